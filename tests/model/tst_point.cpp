/*
 * Tests points, members and point constructions in a Drawing, whose helpers build free and
 * constructed points and run edits as undoable steps. The slots cover factory and converter
 * registration of the types, references that convert by exact declared type, moves and cache
 * refreshes and what each records, how often shared constructions are evaluated, construction
 * kinds, move sets and the visitor overload each class reaches. initTestCase must run first:
 * registerModelTypes provides the factory constructors and converters the other slots use.
 */
#include "common/Drawing.h"
#include "common/Probe.h"

#include "config/Resources.h"
#include "model/Factory.h"
#include "model/Notification.h"
#include "model/ModelObjectConverters.h"
#include "model/Visitor.h"
#include "model/kavoline/ModelData.h"
#include "model/kavoline/ModelTypes.h"

#include <QMetaType>
#include <QTest>

#include <algorithm>
#include <tuple>
#include <utility>

using namespace Kavoline;
using namespace KavolineTest;

namespace {

// Records the level at which each visited object arrives.
class LevelVisitor : public Visitor
{
public:
    // Only the base and two intermediate levels are overridden, so each object lands at its
    // nearest overridden ancestor: a member at LinearElement, a point and ModelData at
    // ModelObject.
    void visit(ModelObject*) override { levels.append("ModelObject"); }
    void visit(LinearElement*) override { levels.append("LinearElement"); }
    void visit(PointConstruction*) override { levels.append("PointConstruction"); }
    QStringList levels;
};

// Overrides the concrete classes: each object arrives at its own.
class ClassVisitor : public Visitor
{
public:
    // No base overload is overridden, so an object of no listed class, such as ModelData in
    // visitorLevels, adds nothing: six objects give five entries.
    void visit(Point*) override { classes.append("Point"); }
    void visit(Member*) override { classes.append("Member"); }
    void visit(ParallelPointConstruction*) override { classes.append("Parallel"); }
    void visit(PointOnLineConstruction*) override { classes.append("PointOnLine"); }
    void visit(IntersectionPointConstruction*) override { classes.append("Intersection"); }
    QStringList classes;
};

// Sorted ids let move sets be compared whatever order collectMoveSet returns them in; both sides
// sort the same strings, so lexical order is enough.
QStringList sortedIds(const QList<ModelObject*>& objects)
{
    QStringList ids;
    for (const ModelObject* object : objects)
        ids.append(idOf(object));
    std::sort(ids.begin(), ids.end());
    return ids;
}

QStringList sortedIds(std::initializer_list<ModelObject*> objects)
{
    return sortedIds(QList<ModelObject*>(objects));
}

} // namespace

class TestPoint : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();

    void typesAreRegistered_data();
    void typesAreRegistered();
    void referencesTravelAsTheirDeclaredTypes();
    void movingAFreePointIsOneChange();
    void readingAConstructedPointRecordsNothing();
    void sharedConstructionsAreReadOncePerPoint();
    void readsDuringARecordedCrossingAreRefreshedByTheNextChange();
    void constructionKinds();
    void moveSets();
    void visitorLevels();
};

void TestPoint::initTestCase()
{
    initResources();
    registerModelTypes();
}

void TestPoint::typesAreRegistered_data()
{
    QTest::addColumn<QString>("typeName");
    QTest::addColumn<QString>("className");
    QTest::addColumn<bool>("constructible");
    QTest::newRow("point") << "point" << "Kavoline::Point" << true;
    QTest::newRow("member") << "member" << "Kavoline::Member" << true;
    QTest::newRow("on line") << "PointOnLineConstruction" << "Kavoline::PointOnLineConstruction" << true;
    QTest::newRow("parallel") << "ParallelPointConstruction" << "Kavoline::ParallelPointConstruction" << true;
    QTest::newRow("intersection") << "IntersectionPointConstruction" << "Kavoline::IntersectionPointConstruction"
                                  << true;
    // These two levels have no factory constructor but still need the object and list type
    // registration checked below.
    QTest::newRow("construction") << "PointConstruction" << "Kavoline::PointConstruction" << false;
    QTest::newRow("linear element") << "LinearElement" << "Kavoline::LinearElement" << false;
}

void TestPoint::typesAreRegistered()
{
    QFETCH(QString, typeName);
    QFETCH(QString, className);
    QFETCH(bool, constructible);
    QCOMPARE(Factory::hasConstructor(Symbol(typeName)), constructible);
    // The pointer and list type names are built from the class name, as in Kavoline::Point* and
    // QList<Kavoline::Point*>.
    const QString pointerType = className + "*";
    QVERIFY(ModelObject::isObjectType(Symbol(pointerType)));
    QVERIFY(ModelObject::isObjectListType(Symbol(QStringLiteral("QList<%1>").arg(pointerType))));
    if (constructible) {
        Document document;
        // A factory-made object has the registered type name and starts unattached.
        const ModelObjectPtr object = document.getFactory().create(Symbol(typeName));
        QCOMPARE(QString(object->metaObject()->className()), className);
        QCOMPARE(object->getTypeName(), Symbol(typeName));
        QVERIFY(!object->isAttached());
    }
}

// A document file gives references as the pointer type the property declares.
void TestPoint::referencesTravelAsTheirDeclaredTypes()
{
    Drawing drawing;
    const MemberPtr line = drawing.member(QPointF(0, 0), QPointF(1, 0));
    const auto construction = drawing.document.getFactory().create<PointOnLineConstruction>();
    // The reference arrives as a LinearElement* variant, the type the line property declares, and
    // reads back as the same object.
    construction->setValue(Symbol("line"),
                           ModelObject::objectToVariant(Symbol("Kavoline::LinearElement*"), line.get()));
    QCOMPARE(construction->getLine(), line.get());
    QCOMPARE(ModelObject::objectFromVariant(construction->getValue(Symbol("line"))), line.get());
    // A member reference is not a line reference: the exact type decides.
    QCOMPARE(convertFromVariant<LinearElement>(convertToVariant<Member>(line.get())), nullptr);

    const PointPtr point = drawing.makePoint({1, 2});
    point->setValue(Symbol("construction"),
                    ModelObject::objectToVariant(Symbol("Kavoline::PointConstruction*"), construction.get()));
    QCOMPARE(point->getConstruction(), construction.get());
    // A point is not a construction: the reference stays as it was.
    point->setValue(Symbol("construction"),
                    ModelObject::objectToVariant(Symbol("Kavoline::PointConstruction*"), line->getStart()));
    QCOMPARE(point->getConstruction(), construction.get());
}

void TestPoint::movingAFreePointIsOneChange()
{
    Drawing drawing;
    // makePoint leaves the point out of the document, so setting its position records no undo
    // step.
    const PointPtr unattached = drawing.makePoint({1, 1});
    QCOMPARE(unattached->getPos(), QPointF(1, 1));
    QCOMPARE(drawing.document.getUndoStack().count(), 0);

    const PointPtr point = drawing.point({0, 0});
    NotificationLog log(drawing.document);
    // step wraps the move in one command, and the log holds exactly one pos change; undo restores
    // the old position.
    drawing.step("Move", [&] { point->setPos({3, 4}); });
    QCOMPARE(point->getPos(), QPointF(3, 4));
    QCOMPARE(log.entries, QStringList({QStringLiteral("change %1 pos").arg(point->getId())}));
    drawing.document.undo();
    QCOMPARE(point->getPos(), QPointF(0, 0));
}

// The stored position of a constructed point is a cache: refreshing it is
// not an edit.
void TestPoint::readingAConstructedPointRecordsNothing()
{
    Drawing drawing;
    const MemberPtr line = drawing.member(QPointF(0, 0), QPointF(10, 0));
    const PointPtr point = drawing.onLine(line.get(), 0.5);
    // The point sits at parameter 0.5 of a line from (0,0) to (10,0), at (5,0); moving the end to
    // (20,0) puts it at (10,0).
    drawing.step("Move", [&] { line->getEnd()->setPos({20, 0}); });
    const int steps = drawing.document.getUndoStack().count();
    NotificationLog log(drawing.document);
    // Both reads refresh the cached position yet log nothing, open no command and add no undo
    // step.
    QCOMPARE(point->getPos(), QPointF(10, 0));
    QCOMPARE(point->getValue(Symbol("pos")).toPointF(), QPointF(10, 0));
    QVERIFY(log.entries.isEmpty());
    QVERIFY(!drawing.document.isCommandOpen());
    QCOMPARE(drawing.document.getUndoStack().count(), steps);
}

namespace {

// Counts how often its rule is evaluated.
class CountingOnLine : public PointOnLineConstruction
{
public:
    using PointOnLineConstruction::PointOnLineConstruction;
    QPointF getPosition(QPointF current) override
    {
        // Counted in one static shared by every instance, reset before each measured read.
        ++evaluations;
        return PointOnLineConstruction::getPosition(current);
    }
    static inline int evaluations = 0;
};

} // namespace

// Each level of this lattice builds two points on a member between the two
// points of the level before: the paths to the last level double with each
// level, the points only grow by two. Reads must follow the points.
void TestPoint::sharedConstructionsAreReadOncePerPoint()
{
    Drawing drawing;
    const PointPtr first = drawing.point({0, 0});
    PointPtr a = first;
    PointPtr b = drawing.point({100, 10});
    const int levels = 20;
    for (int level = 0; level < levels; ++level) {
        const MemberPtr member = drawing.member(a.get(), b.get());
        const auto at = [&](double parameter) {
            // Each construction places a point at its parameter along the member between the
            // previous a and b; 20 levels make 40 constructed points.
            const auto construction = boost::intrusive_ptr<CountingOnLine>(new CountingOnLine(&drawing.document));
            construction->setParameter(parameter);
            construction->setLine(member.get());
            return drawing.constructed(construction.get());
        };
        a = at(0.25);
        b = at(0.75);
    }
    // Where the last level lies, worked out along the levels.
    const auto expected = [&](QPointF start, QPointF end) {
        for (int level = 0; level < levels; ++level) {
            const QPointF d = end - start;
            // Both new ends come from the old start, because the pair is built before tie assigns
            // it. From (0,0) and (100,10), d is (100,10), giving (25,2.5) and (75,7.5).
            std::tie(start, end) = std::pair(start + 0.25 * d, start + 0.75 * d);
        }
        return std::pair(start, end);
    };

    for (const QPointF moved : {QPointF(-8, 3), QPointF(40, -20)}) {
        drawing.step("Move", [&] { first->setPos(moved); });
        // Reset after the step, so only the evaluations the two reads below cause are counted.
        CountingOnLine::evaluations = 0;
        const auto [start, end] = expected(moved, {100, 10});
        QCOMPARE(a->getPos(), start);
        QCOMPARE(b->getPos(), end);
        // At most one evaluation per constructed point, 40 here, however many paths lead to the
        // last level.
        QVERIFY2(CountingOnLine::evaluations <= 2 * levels, qPrintable(QString::number(CountingOnLine::evaluations)));
    }
    // One undo takes back only the second move, so the lattice follows first back to (-8,3).
    drawing.document.undo();
    const auto [start, end] = expected({-8, 3}, {100, 10});
    QCOMPARE(a->getPos(), start);
    QCOMPARE(b->getPos(), end);
}

// Recording where two lines now cross tells the document's listeners, which
// may read other points then; the next change must still refresh those reads.
void TestPoint::readsDuringARecordedCrossingAreRefreshedByTheNextChange()
{
    Drawing drawing;
    const MemberPtr horizontal = drawing.member(QPointF(0, 0), QPointF(10, 0));
    const MemberPtr vertical = drawing.member(QPointF(5, -5), QPointF(5, 5));
    // The vertical line at x=5 crosses the horizontal one at (5,0); middle is halfway along the
    // other line, at (5,10).
    const PointPtr crossing = drawing.intersection(horizontal.get(), vertical.get());
    QCOMPARE(crossing->getPos(), QPointF(5, 0));
    const MemberPtr other = drawing.member(QPointF(0, 10), QPointF(10, 10));
    const PointPtr middle = drawing.onLine(other.get(), 0.5);

    bool crossingRecorded = false;
    const QMetaObject::Connection listening = QObject::connect(
        &drawing.document, &Document::documentChanged, [&](const Notification& notification) {
            if (notification.getType() == Notification::Change
                && static_cast<const ChangeNotification&>(notification).getPropertyName() == Symbol("lastCrossing")) {
                crossingRecorded = true;
                // Read while the crossing is being recorded, after the vertical line moved to x=6;
                // middle itself is still at (5,10).
                QCOMPARE(middle->getPos(), QPointF(5, 10));
            }
        });
    drawing.step("Move line", [&] {
        vertical->getStart()->setPos({6, -5});
        vertical->getEnd()->setPos({6, 5});
    });
    QVERIFY(crossingRecorded);
    // Disconnected so the listener's check no longer applies once middle moves in the next step.
    QObject::disconnect(listening);

    drawing.step("Move", [&] { other->getStart()->setPos({4, 10}); });
    // With the start at (4,10) and the end at (10,10), the midpoint is (7,10); a stale read would
    // still give (5,10).
    QCOMPARE(middle->getPos(), QPointF(7, 10));
}

void TestPoint::constructionKinds()
{
    Drawing drawing;
    const MemberPtr first = drawing.member(QPointF(0, 0), QPointF(2, 0));
    const MemberPtr second = drawing.member(QPointF(1, -1), QPointF(1, 1));
    const PointPtr free = drawing.point({0, 0});
    PointPtr direction;
    drawing.step("Add parallel", [&] {
        // The parallel construction makes a new point from the member first and the through point
        // free; the step records it.
        direction = ParallelPointConstruction::createPoint(SceneType::Form, first.get(), free.get());
    });
    // The tested kinds: 0 for a free point, which is movable, 1 for the parallel, 2 for an
    // intersection and 4 for a point on a line.
    QCOMPARE(free->getConstructionKind(), 0);
    QVERIFY(free->isMovable());
    QCOMPARE(direction->getConstructionKind(), 1);
    QCOMPARE(drawing.intersection(first.get(), second.get())->getConstructionKind(), 2);
    QCOMPARE(drawing.onLine(first.get(), 0.5)->getConstructionKind(), 4);
}

void TestPoint::moveSets()
{
    Drawing drawing;
    const MemberPtr first = drawing.member(QPointF(0, 0), QPointF(2, 0));
    const MemberPtr second = drawing.member(QPointF(1, -1), QPointF(1, 1));
    const PointPtr free = drawing.point({5, 5});
    const PointPtr onLine = drawing.onLine(first.get(), 0.5);
    const PointPtr crossing = drawing.intersection(first.get(), second.get());
    PointPtr direction;
    drawing.step("Add parallel", [&] {
        direction = ParallelPointConstruction::createPoint(SceneType::Form, second.get(), free.get());
    });
    const MemberPtr parallel = drawing.member(free.get(), direction.get());
    const MemberPtr reversedParallel = drawing.member(direction.get(), free.get());

    // A free point's set is empty, a point on a line moves alone and a member moves its two end
    // points.
    QVERIFY(free->collectMoveSet().isEmpty());
    QCOMPARE(onLine->collectMoveSet(), QList<ModelObject*>({onLine.get()}));
    QCOMPARE(sortedIds(first->collectMoveSet()), sortedIds({first->getStart(), first->getEnd()}));
    // Through the construction, which is not collected, to both lines and their points.
    QCOMPARE(sortedIds(crossing->collectMoveSet()),
             sortedIds({first.get(), second.get(), first->getStart(), first->getEnd(), second->getStart(),
                        second->getEnd()}));
    // A parallel is moved by its through point alone.
    QCOMPARE(parallel->collectMoveSet(), QList<ModelObject*>({free.get()}));
    // The same holds whichever end of the member the through point is.
    QCOMPARE(reversedParallel->collectMoveSet(), QList<ModelObject*>({free.get()}));
}

void TestPoint::visitorLevels()
{
    Drawing drawing;
    const MemberPtr first = drawing.member(QPointF(0, 0), QPointF(2, 0));
    const MemberPtr second = drawing.member(QPointF(1, -1), QPointF(1, 1));
    const PointPtr onLine = drawing.onLine(first.get(), 0.5);
    const PointPtr crossing = drawing.intersection(first.get(), second.get());
    PointPtr direction;
    drawing.step("Add parallel", [&] {
        direction = ParallelPointConstruction::createPoint(SceneType::Form, second.get(), onLine.get());
    });
    // ModelData comes from the factory and is only dispatched, never added.
    const auto modelData = drawing.document.getFactory().create<ModelData>();
    const QList<ModelObject*> objects{first.get(),
                                      onLine.get(),
                                      direction->getConstruction(),
                                      onLine->getConstruction(),
                                      crossing->getConstruction(),
                                      modelData.get()};

    LevelVisitor levels;
    ClassVisitor classes;
    for (ModelObject* object : objects) {
        levels.dispatch(object);
        classes.dispatch(object);
    }
    // In list order: member, point, the three constructions and ModelData.
    QCOMPARE(levels.levels, QStringList({"LinearElement", "ModelObject", "PointConstruction", "PointConstruction",
                                         "PointConstruction", "ModelObject"}));
    QCOMPARE(classes.classes, QStringList({"Member", "Point", "Parallel", "PointOnLine", "Intersection"}));
}

QTEST_MAIN(TestPoint)
#include "tst_point.moc"
