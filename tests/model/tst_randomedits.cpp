// A long, seeded sequence of random edits on a drawing with constructions,
// bounds, labels, loads and regions, each edit a step of its own (some given
// up half way). After every step the whole model is recorded; then every step
// is undone and redone, and the model must be exactly as recorded each time.
// No step may ever be open between steps, however the model is read.
//
// CI runs a short sequence with a fixed seed. KAVOLINE_RANDOM_EDITS and
// KAVOLINE_RANDOM_SEED set the length and the seed (scripts/random-edits
// runs a long one).
#include "common/Drawing.h"
#include "common/RandomRun.h"

#include "config/Resources.h"
#include "model/kavoline/ModelTypes.h"
#include "util/TypeInfo.h"

#include <QMetaProperty>
#include <QTest>

#include <algorithm>
#include <functional>
#include <random>

using namespace Kavoline;
using namespace KavolineTest;

namespace {

// The attached objects of one class, by id: the same seed picks the same objects.
template <typename T> QList<T*> byId(const Document& document)
{
    // Sorting by id removes any reliance on the order in which the document returns its objects.
    QList<T*> objects = document.getObjectsOfType<T>();
    std::sort(objects.begin(), objects.end(), [](T* a, T* b) { return a->getId() < b->getId(); });
    return objects;
}

// Every property of every attached object, by id, as value texts that keep
// every digit; a point also lists the members at it, and a member whether
// its bound points know they bound it.
QMap<int, QString> modelState(const Document& document)
{
    // Keyed by id, so two states are compared object by object. Each text starts with the type
    // name, followed by one "name=value" entry per meta-object property.
    QMap<int, QString> state;
    for (const ModelObjectPtr& object : document.getObjects()) {
        QStringList texts{object->getTypeName().toString()};
        const QMetaObject* metaObject = object->metaObject();
        for (int i = 0; i < metaObject->propertyCount(); ++i) {
            const QMetaProperty property = metaObject->property(i);
            texts.append(QStringLiteral("%1=%2").arg(QString::fromLatin1(property.name()),
                                                     TypeInfo::toExactString(property.read(object.get()))));
        }
        if (const auto* point = qobject_cast<const Point*>(object.get()))
            texts.append(QStringLiteral("members=%1").arg(idsOf(point->getMembers())));
        if (auto* member = qobject_cast<Member*>(object.get())) {
            // Each flag is true when that bound is absent or when the bound point reports bounding
            // this member.
            texts.append(QStringLiteral("bounds known=%1,%2")
                             .arg(!member->getLowerBound() || member->getLowerBound()->isLowerBoundOf(member))
                             .arg(!member->getUpperBound() || member->getUpperBound()->isUpperBoundOf(member)));
        }
        state.insert(object->getId(), texts.join(QLatin1Char(' ')));
    }
    return state;
}

// For each expected id, a differing or missing text gives an expected/actual pair; ids found only
// in the actual state are listed as unexpected. An empty result means the states match.
QString difference(const QMap<int, QString>& actual, const QMap<int, QString>& expected)
{
    QStringList lines;
    for (auto it = expected.cbegin(); it != expected.cend(); ++it) {
        if (actual.value(it.key()) != it.value())
            lines << QStringLiteral("expected %1").arg(it.value()) << QStringLiteral("actual   %1").arg(actual.value(it.key()));
    }
    for (auto it = actual.cbegin(); it != actual.cend(); ++it) {
        if (!expected.contains(it.key()))
            lines << QStringLiteral("unexpected %1").arg(it.value());
    }
    return lines.join(QLatin1Char('\n'));
}

// Makes the edits of one sequence on one drawing.
class RandomEditor
{
public:
    // Every random choice draws from m_random, so the same seed on the same drawing repeats the
    // same choices.
    RandomEditor(Drawing& drawing, unsigned seed)
        : m_drawing(drawing)
        , m_document(drawing.document)
        , m_random(seed)
    {
    }

    // One user edit, chosen at random among those that fit the drawing.
    QString edit()
    {
        // Above 250 objects, removal is forced. Above 40, it has a 15% chance. At 40 or fewer,
        // chance is never called thanks to short-circuiting, so no number is drawn.
        const int objects = int(m_document.getObjects().size());
        // The drawing stays between a few and some hundred objects.
        if (objects > 250 || (objects > 40 && chance(0.15)))
            return remove();
        // Repeated entries set the weights: "move point" fills 3 of the 18 entries (1 in 6), and
        // "clip" fills 2 (1 in 9).
        const std::vector<std::pair<const char*, std::function<bool()>>> edits = {
            {"add point", [this] { return addPoint(); }},
            {"add member", [this] { return addMember(); }},
            {"move point", [this] { return movePoint(); }},
            {"move point", [this] { return movePoint(); }},
            {"move point", [this] { return movePoint(); }},
            {"add intersection", [this] { return addIntersection(); }},
            {"add point on line", [this] { return addPointOnLine(); }},
            {"add parallel", [this] { return addParallel(); }},
            {"clip", [this] { return clip(); }},
            {"clip", [this] { return clip(); }},
            {"extend", [this] { return extend(); }},
            {"move end", [this] { return moveEnd(); }},
            {"add label", [this] { return addLabel(); }},
            {"move label", [this] { return moveLabel(); }},
            {"add region", [this] { return addRegion(); }},
            {"add load", [this] { return addLoad(); }},
            {"add measure", [this] { return addMeasure(); }},
            {"slide point on line", [this] { return slidePointOnLine(); }},
        };
        // Picks again until an edit applies. addPoint always returns true, so the loop ends.
        for (;;) {
            const auto& [name, make] = edits[pick(edits.size())];
            if (make())
                return QString::fromLatin1(name);
        }
    }

    // Public because the test also draws from it to decide which edits are given up.
    bool chance(double p) { return std::uniform_real_distribution<double>(0, 1)(m_random) < p; }

private:
    // count must be at least 1; any() checks for an empty list before calling it.
    size_t pick(size_t count) { return std::uniform_int_distribution<size_t>(0, count - 1)(m_random); }
    template <typename T> T* any(const QList<T*>& objects) { return objects.isEmpty() ? nullptr : objects.at(pick(objects.size())); }
    // Coarse coordinates: lines often come out parallel, points often coincide.
    double coordinate() { return std::uniform_int_distribution<int>(-20, 20)(m_random) * 5.0; }
    // Coordinates are multiples of 5 from -100 to 100, which gives 41 values per axis.
    QPointF position() { return QPointF(coordinate(), coordinate()); }

    QString remove()
    {
        // With no elements, nothing is removed, but the edit still counts as "remove".
        if (Element* element = any(byId<Element>(m_document)))
            element->removeWithDependents();
        return QStringLiteral("remove");
    }

    bool addPoint()
    {
        const PointPtr point = m_drawing.makePoint(position());
        point->addToDocument();
        return true;
    }

    // Between points of the drawing or new ones.
    bool addMember()
    {
        const QList<Point*> points = byId<Point>(m_document);
        // The start reuses an existing point 60% of the time and the end 50% of the time,
        // otherwise a new point is made. When both draws return the same point, the edit is
        // rejected.
        PointPtr start(chance(0.6) ? any(points) : nullptr);
        PointPtr end(chance(0.5) ? any(points) : nullptr);
        if (!start)
            start = m_drawing.makePoint(position());
        if (!end)
            end = m_drawing.makePoint(position());
        if (start == end)
            return false;
        start->addToDocument();
        end->addToDocument();
        m_drawing.makeMember(start.get(), end.get())->addToDocument();
        return true;
    }

    bool addMeasure()
    {
        Member* member = any(byId<Member>(m_document));
        if (!member)
            return false;
        m_drawing.makeMeasure(member)->addToDocument();
        return true;
    }

    bool movePoint()
    {
        Point* point = any(byId<Point>(m_document));
        if (!point)
            return false;
        point->setPos(position());
        return true;
    }

    bool addIntersection()
    {
        const QList<Member*> members = byId<Member>(m_document);
        Member* first = any(members);
        Member* second = any(members);
        // The two draws may pick the same member, which cannot intersect itself. The first line is
        // treated as a segment 20% of the time.
        if (!first || first == second)
            return false;
        const auto construction = m_document.getFactory().create<IntersectionPointConstruction>();
        construction->setLine1(first);
        construction->setLine2(second);
        construction->setLine1AsSegment(chance(0.2));
        addConstructed(construction.get());
        return true;
    }

    bool addPointOnLine()
    {
        Member* line = any(byId<Member>(m_document));
        if (!line)
            return false;
        const auto construction = m_document.getFactory().create<PointOnLineConstruction>();
        // The parameter runs from -1 to 2 in steps of 0.25.
        construction->setParameter(std::uniform_int_distribution<int>(-4, 8)(m_random) / 4.0);
        construction->setLine(line);
        addConstructed(construction.get());
        return true;
    }

    void addConstructed(PointConstruction* construction)
    {
        // The construction is set on the point before either is attached, and the construction is
        // attached first.
        const PointPtr point = m_document.getFactory().create<Point>();
        point->setConstruction(construction);
        construction->addToDocument();
        point->addToDocument();
    }

    // As the parallel tool does: a line without ends through a pivot.
    bool addParallel()
    {
        Member* parent = any(byId<Member>(m_document));
        Point* pivot = any(byId<Point>(m_document));
        if (!parent || !pivot)
            return false;
        // The direction point comes from the parallel construction. The member from the pivot to
        // it then loses both bounds, so it becomes a line without ends.
        const PointPtr direction = ParallelPointConstruction::createPoint(SceneType::Form, parent, pivot);
        const MemberPtr line = m_drawing.makeMember(pivot, direction.get());
        line->addToDocument();
        line->clearLowerBound();
        line->clearUpperBound();
        return true;
    }

    // As the clip tool does: a bound at a point, then the bounds in order.
    bool clip()
    {
        Member* member = any(byId<Member>(m_document));
        Point* point = any(byId<Point>(m_document));
        if (!member || !point)
            return false;
        chance(0.5) ? member->setLowerBound(point) : member->setUpperBound(point);
        member->normalizeBounds();
        return true;
    }

    bool extend()
    {
        Member* member = any(byId<Member>(m_document));
        if (!member)
            return false;
        chance(0.5) ? member->clearLowerBound() : member->clearUpperBound();
        return true;
    }

    // As merging and splitting points do. A point built on the member itself
    // would make the member depend on itself: no tool does that.
    bool moveEnd()
    {
        Member* member = any(byId<Member>(m_document));
        Point* point = any(byId<Point>(m_document));
        if (!member || !point || m_document.getDependencyGraph().getAllDependencies(point).contains(member))
            return false;
        chance(0.5) ? member->setStart(point) : member->setEnd(point);
        return true;
    }

    bool addLabel()
    {
        // Only elements that can be labelled are eligible. The label's text includes its id, so
        // every label reads differently.
        QList<Element*> subjects;
        for (Element* element : byId<Element>(m_document)) {
            if (element->canBeLabeled())
                subjects.append(element);
        }
        Element* subject = any(subjects);
        if (!subject)
            return false;
        const LabelPtr label = m_drawing.makeLabel(subject);
        label->setText(QStringLiteral("L%1").arg(label->getId()));
        label->addToDocument();
        return true;
    }

    bool moveLabel()
    {
        Label* label = any(byId<Label>(m_document));
        if (!label)
            return false;
        label->setPos(position());
        return true;
    }

    bool addRegion()
    {
        const QList<Point*> points = byId<Point>(m_document);
        if (points.size() < 3)
            return false;
        QList<Point*> boundary;
        // Draws until three distinct points are found; this ends because the list holds at least
        // three.
        while (boundary.size() < 3) {
            Point* point = any(points);
            if (!boundary.contains(point))
                boundary.append(point);
        }
        const RegionPtr region = m_document.getFactory().create<Region>();
        region->setPoints(boundary);
        region->addToDocument();
        return true;
    }

    bool addLoad()
    {
        Point* point = any(byId<Point>(m_document));
        if (!point)
            return false;
        const LoadPtr load = m_document.getFactory().create<Load>();
        load->setPoint(point);
        load->setVector(position());
        load->addToDocument();
        return true;
    }

    bool slidePointOnLine()
    {
        PointOnLineConstruction* construction = any(byId<PointOnLineConstruction>(m_document));
        if (!construction)
            return false;
        construction->setParameter(std::uniform_int_distribution<int>(-4, 8)(m_random) / 4.0);
        return true;
    }

    Drawing& m_drawing;
    Document& m_document;
    std::mt19937 m_random;
};

} // namespace

class TestRandomEdits : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void undoAndRedoRestoreEveryStateExactly();
};

void TestRandomEdits::initTestCase()
{
    initResources();
    registerModelTypes();
}

void TestRandomEdits::undoAndRedoRestoreEveryStateExactly()
{
    const int edits = randomRunSetting("KAVOLINE_RANDOM_EDITS", 400);
    const auto seed = unsigned(randomRunSetting("KAVOLINE_RANDOM_SEED", 20240611));
    qInfo("%d random edits, seed %u", edits, seed);

    Drawing drawing;
    Document& document = drawing.document;
    RandomEditor editor(drawing, seed);
    // Whatever reads the model between steps opens no step.
    const auto stepOpenAfterReading = [&] {
        readEverything(document);
        return document.isCommandOpen();
    };

    // states[0] is the starting model and states[k] the model after the k-th kept edit, whose name
    // is names[k - 1]. Given-up edits add to neither list.
    QList<QMap<int, QString>> states{modelState(document)};
    QStringList names;
    for (int i = 0; i < edits; ++i) {
        // Some edits are given up half way, as a tool's preview is.
        const bool givenUp = editor.chance(0.05);
        document.beginCommand(QStringLiteral("Edit"));
        const QString name = editor.edit();
        if (givenUp) {
            // Aborting must leave the model exactly as it was after the last kept step.
            document.abortCommand();
            QVERIFY2(!stepOpenAfterReading(), qPrintable(QStringLiteral("after giving up %1").arg(name)));
            const QString differs = difference(modelState(document), states.last());
            QVERIFY2(differs.isEmpty(), qPrintable(QStringLiteral("giving up edit %1 (%2), seed %3:\n%4")
                                                       .arg(i)
                                                       .arg(name)
                                                       .arg(seed)
                                                       .arg(differs)));
            continue;
        }
        document.endCommand();
        QVERIFY2(!stepOpenAfterReading(), qPrintable(QStringLiteral("after edit %1 (%2)").arg(i).arg(name)));
        states.append(modelState(document));
        names.append(name);
    }

    QUndoStack& history = document.getUndoStack();
    const int steps = int(names.size());
    // The undo index equals the number of kept steps, so an aborted command leaves no entry in the
    // history.
    QCOMPARE(history.index(), steps);
    // Undoes from the last step back. After undoing step k, the model must equal states[k], the
    // state before that edit. With three steps, it is compared to states[2], then states[1], then
    // states[0].
    for (int step = steps; step-- > 0;) {
        document.undo();
        QVERIFY2(!stepOpenAfterReading(), qPrintable(QStringLiteral("after undoing %1").arg(step)));
        const QString differs = difference(modelState(document), states.at(step));
        QVERIFY2(differs.isEmpty(), qPrintable(QStringLiteral("undoing edit %1 (%2), seed %3:\n%4")
                                                   .arg(step)
                                                   .arg(names.at(step))
                                                   .arg(seed)
                                                   .arg(differs)));
    }
    // Redo walks forward again. After redoing step k, the model must equal states[k + 1].
    for (int step = 0; step < steps; ++step) {
        document.redo();
        QVERIFY2(!stepOpenAfterReading(), qPrintable(QStringLiteral("after redoing %1").arg(step)));
        const QString differs = difference(modelState(document), states.at(step + 1));
        QVERIFY2(differs.isEmpty(), qPrintable(QStringLiteral("redoing edit %1 (%2), seed %3:\n%4")
                                                   .arg(step)
                                                   .arg(names.at(step))
                                                   .arg(seed)
                                                   .arg(differs)));
    }
}

QTEST_MAIN(TestRandomEdits)
#include "tst_randomedits.moc"
