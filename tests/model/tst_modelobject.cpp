/*
 * Exercises the ModelObject base through Probe objects in fresh Documents: id allocation and
 * lookup, value writes that record commands and notifications only once an object is attached,
 * membership calls, lifetime and dependency-graph pairs, removal of dependents, the variant
 * converter registry and visitor dispatch. makeProbe yields a probe that was never added and
 * addProbe one that was. Effects are observed through NotificationLog entries, the undo stack and
 * counters on the probe. Converter misuse is run through runInChild and judged by its abort and
 * error text.
 */
#include "common/DeathTest.h"
#include "common/Probe.h"

#include "model/Document.h"
#include "model/Visitor.h"

#include <QPointer>
#include <QRegularExpression>
#include <QTest>

#include <memory>

using namespace Kavoline;
using namespace KavolineTest;

namespace {

// Keeps every object its ModelObject-level visit receives, in arrival order.
class CountingVisitor : public Visitor
{
public:
    void visit(ModelObject* object) override { visited.append(object); }
    QList<ModelObject*> visited;
};

// Records whether the object reports itself attached while its add and remove
// notifications are delivered.
class AttachedStateLog : public QObject
{
public:
    explicit AttachedStateLog(Document& document)
    {
        connect(&document, &Document::documentChanged, this,
                [this](const Notification& notification) {
                    // The state is read at delivery time; in attachedDuringNotifications the add
                    // and the remove both log true, so an object still reads attached while its
                    // removal is being announced.
                    states.append(notification.getObject()->isAttached());
                });
    }
    QList<bool> states;
};

} // namespace

class TestModelObject : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void init();
    void idsAreUniqueForTheRun();
    void setValueOnUnattachedObjectOnlyWrites();
    void setValueOnAttachedObjectAlwaysRecords();
    void invalidValuesChangeNothing();
    void membershipCallsAreIdempotent();
    void attachedDuringNotifications();
    void neverAddedObjectDiesWithItsLastPointer();
    void referenceWriterMovesItsDependencyPair();
    void removeWithDependentsRemovesFarEndFirst();
    void removeWithDependentsEndsOnCycles();
    void converters();
    void converterMisuseStopsTheProgram_data();
    void converterMisuseStopsTheProgram();
    void visitorDispatch();
};

// A warning here is one the program would not print.
void TestModelObject::init()
{
    // An empty pattern matches every message, and init runs before each test function, so any
    // warning anywhere turns that function into a failure.
    QTest::failOnWarning(QRegularExpression());
}

void TestModelObject::idsAreUniqueForTheRun()
{
    // Ids come from one counter for the whole run: with a first id of 10 the second probe gets 11,
    // and a probe in another document, made after both are gone, gets 12, not 10 again.
    int firstId = 0;
    {
        Document document;
        ProbePtr first = makeProbe(document);
        ProbePtr second = makeProbe(document);
        QCOMPARE(second->getId(), first->getId() + 1);
        QCOMPARE(ModelObject::getById(first->getId()), first.get());
        firstId = first->getId();
    }
    QCOMPARE(ModelObject::getById(firstId), nullptr);
    Document other;
    ProbePtr third = makeProbe(other);
    QCOMPARE(third->getId(), firstId + 2);
}

void TestModelObject::setValueOnUnattachedObjectOnlyWrites()
{
    Document document;
    NotificationLog log(document);
    ProbePtr probe = makeProbe(document);
    // The probe was never added, so the write only stores the value: no notification, no open
    // command and no call of the value-changed hook.
    probe->setNumber(3);
    QCOMPARE(probe->getNumber(), 3.0);
    QVERIFY(log.entries.isEmpty());
    QVERIFY(!document.isCommandOpen());
    QCOMPARE(probe->valueChangedCalls, 0);
}

void TestModelObject::setValueOnAttachedObjectAlwaysRecords()
{
    Document document;
    ProbePtr probe = addProbe(document, 3);
    NotificationLog log(document);
    // The probe already holds 3, yet the write is recorded, opening a command, logging one change
    // and calling the hook once, so no equality check skips it.
    probe->setNumber(3);
    QVERIFY(document.isCommandOpen());
    QCOMPARE(log.entries, QStringList{QStringLiteral("change %1 value").arg(probe->getId())});
    QCOMPARE(probe->valueChangedCalls, 1);

    document.endCommand();
    // Undo and redo replay the stored value without calling the hook, which stays at 1: it counts
    // direct writes only.
    document.getUndoStack().undo();
    document.getUndoStack().redo();
    QCOMPARE(probe->valueChangedCalls, 1);
}

void TestModelObject::invalidValuesChangeNothing()
{
    Document document;
    ProbePtr loose = makeProbe(document, 2);
    loose->setValue(Symbol("value"), QVariant());
    QCOMPARE(loose->getNumber(), 2.0);

    ProbePtr attached = addProbe(document, 4);
    NotificationLog log(document);
    attached->setValue(Symbol("value"), QVariant());
    // Neither setValue nor applyValue accepts the null value on an attached probe, and neither
    // opens a command or notifies.
    attached->applyValue(Symbol("value"), QVariant());
    QCOMPARE(attached->getNumber(), 4.0);
    QVERIFY(log.entries.isEmpty());
    QVERIFY(!document.isCommandOpen());
}

void TestModelObject::membershipCallsAreIdempotent()
{
    Document document;
    ProbePtr probe = addProbe(document);
    const int steps = document.getUndoStack().count();
    probe->addToDocument();
    QVERIFY(!document.isCommandOpen());

    probe->removeFromDocument();
    QCOMPARE(probe->removedCalls, 1);
    probe->removeFromDocument();
    QCOMPARE(probe->removedCalls, 1);
    document.endCommand();
    QCOMPARE(document.getUndoStack().count(), steps + 1);

    // Undoing an addition or redoing a removal is not a removal.
    document.getUndoStack().undo();
    document.getUndoStack().redo();
    QCOMPARE(probe->removedCalls, 1);
}

void TestModelObject::attachedDuringNotifications()
{
    Document document;
    AttachedStateLog log(document);
    // Two notifications arrive, the addition and then the removal, and both see the probe
    // attached; it reads detached only after the removal has been announced.
    ProbePtr probe = addProbe(document);
    probe->removeFromDocument();
    document.endCommand();
    QCOMPARE(log.states, (QList<bool>{true, true}));
    QVERIFY(!probe->isAttached());
}

void TestModelObject::neverAddedObjectDiesWithItsLastPointer()
{
    Document document;
    ProbePtr target = addProbe(document);
    ProbePtr loose = makeProbe(document);
    // A probe that was never added may still reference an attached one, and the graph reports -1
    // for that pair.
    loose->setTarget(target.get());
    Probe* const address = loose.get();
    QCOMPARE(document.getDependencyGraph().countOf(target.get(), address), -1);

    // QPointer clears itself when the QObject dies, so the check below proves that dropping the
    // last ProbePtr destroyed the probe and, with it, its pair.
    const QPointer<Probe> watched(loose.get());
    loose.reset();
    QVERIFY(!watched);
    QCOMPARE(document.getDependencyGraph().countOf(target.get(), address), 0);
}

void TestModelObject::referenceWriterMovesItsDependencyPair()
{
    Document document;
    const DependencyGraph& graph = document.getDependencyGraph();
    ProbePtr first = addProbe(document);
    ProbePtr second = addProbe(document);
    ProbePtr dependent = addProbe(document);

    // Each setTarget on an attached probe moves the dependency pair: one pair to first, then after
    // retargeting none to first and one to second, and undo moves it back.
    dependent->setTarget(first.get());
    document.endCommand();
    QCOMPARE(graph.countOf(first.get(), dependent.get()), 1);
    dependent->setTarget(second.get());
    document.endCommand();
    QCOMPARE(graph.countOf(first.get(), dependent.get()), 0);
    QCOMPARE(graph.countOf(second.get(), dependent.get()), 1);
    document.getUndoStack().undo();
    QCOMPARE(graph.countOf(first.get(), dependent.get()), 1);
    QCOMPARE(graph.countOf(second.get(), dependent.get()), 0);

    // An old target that only the reference held goes with its pair.
    ProbePtr loose = makeProbe(document);
    ProbePtr held = makeProbe(document);
    loose->setTarget(held.get());
    const QPointer<Probe> watched(held.get());
    Probe* const address = held.get();
    held.reset();
    // The reference to held is dropped at this call, not later; the new pair to first reads -1, as
    // for any dependent that was never added.
    loose->setTarget(first.get());
    QVERIFY(!watched);
    QCOMPARE(graph.countOf(address, loose.get()), 0);
    QCOMPARE(graph.countOf(first.get(), loose.get()), -1);
}

void TestModelObject::removeWithDependentsRemovesFarEndFirst()
{
    Document document;
    ProbePtr root = addProbe(document);
    ProbePtr middle = addProbe(document);
    ProbePtr end = addProbe(document);
    middle->setTarget(root.get());
    end->setTarget(middle.get());
    document.endCommand();
    const auto before = snapshot(document);

    NotificationLog log(document);
    document.beginCommand(QStringLiteral("Delete"));
    // The log shows the far end removed first: end, then middle, then root, each as its own
    // notification.
    root->removeWithDependents();
    document.endCommand();
    const QStringList expected{QStringLiteral("remove %1").arg(end->getId()),
                               QStringLiteral("remove %1").arg(middle->getId()),
                               QStringLiteral("remove %1").arg(root->getId())};
    QCOMPARE(log.entries, expected);

    // The removals share the one Delete command, so a single undo brings back all three probes
    // with their references, as the snapshot comparison checks.
    document.getUndoStack().undo();
    QCOMPARE(snapshot(document), before);
}

void TestModelObject::removeWithDependentsEndsOnCycles()
{
    Document document;
    ProbePtr first = addProbe(document);
    ProbePtr second = addProbe(document);
    ProbePtr third = addProbe(document);
    first->setTarget(third.get());
    second->setTarget(first.get());
    third->setTarget(second.get());
    document.endCommand();
    const auto before = snapshot(document);

    NotificationLog log(document);
    // The walk must stop on the cycle: each probe is removed once, three in all, and first comes
    // last; the order of the other two is not checked.
    first->removeWithDependents();
    document.endCommand();
    QCOMPARE(log.entries.size(), 3);
    QCOMPARE(log.entries.last(), QStringLiteral("remove %1").arg(first->getId()));
    QVERIFY(document.isEmpty());

    document.getUndoStack().undo();
    QCOMPARE(snapshot(document), before);

    // Break the reference cycle so the probes can be released.
    for (const ProbePtr& probe : {first, second, third})
        probe->writeTarget(nullptr);
}

void TestModelObject::converters()
{
    const int pointerType = QMetaType::fromType<Probe*>().id();
    const int listType = QMetaType::fromType<QList<Probe*>>().id();
    // The registry keys converters by meta type id; registering the same id a second time trips
    // the assertion the pointer type twice row checks.
    ModelObject::registerConverters(
        pointerType, [](const QVariant& value) -> ModelObject* { return value.value<Probe*>(); },
        [](ModelObject* object) { return QVariant::fromValue(qobject_cast<Probe*>(object)); });
    ModelObject::registerListConverters(
        listType,
        [](const QVariant& value) {
            QList<ModelObject*> objects;
            for (Probe* probe : value.value<QList<Probe*>>())
                objects.append(probe);
            return objects;
        },
        [](const QList<ModelObject*>& objects) {
            QList<Probe*> probes;
            for (ModelObject* object : objects)
                probes.append(qobject_cast<Probe*>(object));
            return QVariant::fromValue(probes);
        });

    // The pointer name is an object type and the list name an object list type, but a list name is
    // not an object type.
    QVERIFY(ModelObject::isObjectType(Symbol("KavolineTest::Probe*")));
    QVERIFY(ModelObject::isObjectListType(Symbol("QList<KavolineTest::Probe*>")));
    QVERIFY(!ModelObject::isObjectType(Symbol("QList<KavolineTest::Probe*>")));

    Document document;
    ProbePtr probe = makeProbe(document);
    // The converter is chosen by the type name and returns a variant whose meta type is exactly
    // Probe*.
    const QVariant single = ModelObject::objectToVariant(Symbol("KavolineTest::Probe*"), probe.get());
    QCOMPARE(single.metaType(), QMetaType::fromType<Probe*>());
    QCOMPARE(ModelObject::objectFromVariant(single), probe.get());
    QCOMPARE(ModelObject::objectFromVariant(QVariant::fromValue<Probe*>(nullptr)), nullptr);

    const QList<ModelObject*> objects{probe.get(), nullptr, probe.get()};
    const QVariant list = ModelObject::objectListToVariant(Symbol("QList<KavolineTest::Probe*>"), objects);
    QVERIFY(ModelObject::isObjectListVariant(list));
    QVERIFY(!ModelObject::isObjectListVariant(single));
    QCOMPARE(ModelObject::objectListFromVariant(list), objects);
}

void TestModelObject::converterMisuseStopsTheProgram_data()
{
    // misuse picks the case in the switch below; expression is the assertion text expected in the
    // error output, matched verbatim, so the spacing inside the parentheses must stay as written.
    QTest::addColumn<int>("misuse");
    QTest::addColumn<QString>("expression");
    QTest::newRow("pointer type twice") << 0 << QStringLiteral("!g_fromVariantConverters.contains(typeID)");
    QTest::newRow("list type twice") << 1 << QStringLiteral("!g_fromListVariantConverters.contains(typeID)");
    QTest::newRow("not a pointer value") << 2
                                         << QStringLiteral("g_fromVariantConverters.contains(variant.userType())");
    QTest::newRow("not a list value") << 3
                                      << QStringLiteral("g_fromListVariantConverters.contains(variant.userType())");
    QTest::newRow("unknown pointer type name") << 4 << QStringLiteral("g_toVariantConverters.contains( typeID )");
    QTest::newRow("unknown list type name") << 5 << QStringLiteral("g_toListVariantConverters.contains( typeID )");
}

void TestModelObject::converterMisuseStopsTheProgram()
{
    QFETCH(int, misuse);
    QFETCH(QString, expression);
    const auto noObject = [](const QVariant&) -> ModelObject* { return nullptr; };
    const auto noValue = [](ModelObject*) { return QVariant(); };
    const auto noObjects = [](const QVariant&) { return QList<ModelObject*>(); };
    const auto noList = [](const QList<ModelObject*>&) { return QVariant(); };
    const int type = QMetaType::fromType<QObject*>().id();
    const int listType = QMetaType::fromType<QList<QObject*>>().id();

    // runInChild reports whether the misuse aborted and what it wrote to its error output; every
    // case must abort.
    const DeathResult result = runInChild([&] {
        switch (misuse) {
        case 0:
            ModelObject::registerConverters(type, noObject, noValue);
            ModelObject::registerConverters(type, noObject, noValue);
            break;
        case 1:
            ModelObject::registerListConverters(listType, noObjects, noList);
            ModelObject::registerListConverters(listType, noObjects, noList);
            break;
        case 2:
            ModelObject::objectFromVariant(QVariant(5));
            break;
        case 3:
            ModelObject::objectListFromVariant(QVariant(5));
            break;
        case 4:
            ModelObject::objectToVariant(Symbol("Nothing*"), nullptr);
            break;
        case 5:
            ModelObject::objectListToVariant(Symbol("QList<Nothing*>"), {});
            break;
        }
    });
    QVERIFY(result.aborted);
    QVERIFY2(result.errorOutput.contains(("Assertion failed: " + expression).toUtf8()),
             result.errorOutput.constData());
}

void TestModelObject::visitorDispatch()
{
    Document document;
    ProbePtr probe = makeProbe(document);
    CountingVisitor counting;
    counting.dispatch(probe.get());
    QCOMPARE(counting.visited, QList<ModelObject*>{probe.get()});

    Visitor plain;
    // A visitor without overrides must take the object quietly: since init fails on any warning,
    // dispatch of an unhandled object must not warn.
    plain.dispatch(probe.get());
}

// The built-in configuration gives actions their icons, which need a GUI application.
QTEST_MAIN(TestModelObject)
#include "tst_modelobject.moc"
