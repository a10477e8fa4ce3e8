/*
 * Tests Region, a model object over a list of points. Its position is the mean of the listed
 * points, and it is found for a face when it has the same set of points, whatever their order or
 * repeats. The tests cover dependency counts per listed point through change and undo, creating a
 * region once for a face inside the open undo step, the face-size assertion, and removing the
 * region and its label with a point. They also check that unattached regions are not listed and
 * that a null point never enters a list. Triangle supplies four points, and faceOf wraps a point
 * list as a Face.
 */
#include "common/DeathTest.h"
#include "common/Drawing.h"

#include "config/Resources.h"
#include "graph/Graph.h"
#include "graph/Topology.h"
#include "model/kavoline/Label.h"
#include "model/kavoline/ModelTypes.h"
#include "model/kavoline/Region.h"
#include "util/TypeInfo.h"

#include <QTest>

using namespace Kavoline;
using namespace KavolineTest;

namespace {

// Only the points of the Face are filled in.
Face faceOf(const QList<Point*>& points)
{
    Face face;
    face.points = points;
    return face;
}

// Three points of a triangle and a fourth one off it.
struct Triangle
{
    Drawing drawing;
    PointPtr p1 = drawing.point({0, 0});
    PointPtr p2 = drawing.point({6, 0});
    PointPtr p3 = drawing.point({0, 6});
    PointPtr other = drawing.point({9, 9});
};

} // namespace

class TestRegion : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();

    void positionIsTheMeanOfTheListedPoints();
    void regionForAFaceIgnoresOrderAndRepetition_data();
    void regionForAFaceIgnoresOrderAndRepetition();
    void regionFoundTwiceForOneFaceIsTheSame();
    void regionIsFoundByThePointsItHasNow();
    void newRegionIsAddedInTheOpenStep();
    void faceMustEncloseSomething();
    void removingAPointRemovesTheRegionAndItsLabel();
    void attachedRegionsOnlyAreListed();
    void aListOfPointsNeverHoldsANull();
};

void TestRegion::initTestCase()
{
    initResources();
    registerModelTypes();
    // Installed once, before any test, after the model types are registered.
    Topology::install();
}

void TestRegion::positionIsTheMeanOfTheListedPoints()
{
    Triangle t;
    const auto region = t.drawing.document.getFactory().create<Region>();
    // A region with no points sits at the origin.
    QCOMPARE(region->getPos(), QPointF(0, 0));
    region->setPoints({t.p1.get(), t.p2.get(), t.p3.get(), t.p2.get()});
    // Repeats count in the mean: x = (0+6+0+6)/4 = 3 and y = (0+0+6+0)/4 = 1.5.
    QCOMPARE(region->getPos(), QPointF(3, 1.5));

    // A point listed twice is a pair counted twice, taken back one at a time.
    const DependencyGraph& graph = t.drawing.document.getDependencyGraph();
    // Before the region is added, the graph holds p2 at -2; adding it turns this into 2.
    QCOMPARE(graph.countOf(t.p2.get(), region.get()), -2);
    t.drawing.add(region.get());
    QCOMPARE(graph.countOf(t.p2.get(), region.get()), 2);
    t.drawing.step("Change", [&] { region->setPoints({t.p2.get(), t.other.get(), t.p3.get()}); });
    // The new list p2, other, p3 lists p2 once and drops p1, so their counts become 1 and 0.
    QCOMPARE(graph.countOf(t.p2.get(), region.get()), 1);
    QCOMPARE(graph.countOf(t.p1.get(), region.get()), 0);
    // Undo restores both the list, with its repeat, and the counts; other goes back to 0.
    t.drawing.document.undo();
    QCOMPARE(region->getPoints(), QList<Point*>({t.p1.get(), t.p2.get(), t.p3.get(), t.p2.get()}));
    QCOMPARE(graph.countOf(t.p2.get(), region.get()), 2);
    QCOMPARE(graph.countOf(t.other.get(), region.get()), 0);

    // Not moved by dragging.
    region->setPos({100, 100});
    QCOMPARE(region->getPos(), QPointF(3, 1.5));
    QVERIFY(region->collectMoveSet().isEmpty());
    QVERIFY(region->canBeLabeled());
}

// The region's points are p1, p2, p3, p2; each row gives the face's points.
void TestRegion::regionForAFaceIgnoresOrderAndRepetition_data()
{
    QTest::addColumn<QList<int>>("face");
    QTest::addColumn<bool>("found");
    QTest::newRow("other order") << QList<int>{3, 1, 2} << true;
    QTest::newRow("same walk") << QList<int>{1, 2, 3, 2} << true;
    QTest::newRow("repeated differently") << QList<int>{1, 1, 3, 2, 3} << true;
    // A face matches only when its set of distinct points is p1, p2, p3. A missing p3, an extra
    // point or another point all fail.
    QTest::newRow("one point fewer") << QList<int>{1, 2, 2} << false;
    QTest::newRow("one point more") << QList<int>{1, 2, 3, 4} << false;
    QTest::newRow("one point other") << QList<int>{1, 2, 4} << false;
}

void TestRegion::regionForAFaceIgnoresOrderAndRepetition()
{
    QFETCH(QList<int>, face);
    QFETCH(bool, found);

    Triangle t;
    // Index 0 is an unused slot, so that rows can name p1..p3 as 1..3 and the fourth point as 4.
    Point* const points[] = {nullptr, t.p1.get(), t.p2.get(), t.p3.get(), t.other.get()};
    const auto region = t.drawing.document.getFactory().create<Region>();
    region->setPoints({t.p1.get(), t.p2.get(), t.p3.get(), t.p2.get()});
    t.drawing.add(region.get());

    QList<Point*> facePoints;
    for (int index : face)
        facePoints.append(points[index]);
    QCOMPARE(Region::findRegionForFace(&t.drawing.document, faceOf(facePoints)), found ? region.get() : nullptr);
}

void TestRegion::regionFoundTwiceForOneFaceIsTheSame()
{
    Triangle t;
    const Face face = faceOf({t.p1.get(), t.p2.get(), t.p3.get()});
    bool created = false;
    RegionPtr first;
    // The first call creates and attaches a region inside the step, and reports it through
    // created.
    t.drawing.step("Add label", [&] { first = Region::getOrCreateRegionForFace(&t.drawing.document, face, &created); });
    QVERIFY(created);
    QVERIFY(first->isAttached());

    RegionPtr second;
    t.drawing.step("Add label", [&] {
        // The same points in rotated order find the existing region, so nothing is created and the
        // document keeps one region.
        second = Region::getOrCreateRegionForFace(&t.drawing.document, faceOf({t.p2.get(), t.p3.get(), t.p1.get()}),
                                                  &created);
    });
    QVERIFY(!created);
    QCOMPARE(second, first);
    QCOMPARE(t.drawing.document.getObjectsOfType<Region>(), QList<Region*>({first.get()}));
}

// Changed, undone, removed and added again, a region answers for its points of the moment.
void TestRegion::regionIsFoundByThePointsItHasNow()
{
    Triangle t;
    const Face triangle = faceOf({t.p1.get(), t.p2.get(), t.p3.get()});
    const Face other = faceOf({t.p1.get(), t.other.get(), t.p3.get()});
    const auto region = t.drawing.document.getFactory().create<Region>();
    region->setPoints(triangle.points);
    t.drawing.add(region.get());

    t.drawing.step("Change", [&] { region->setPoints(other.points); });
    // The search answers for the current points: after the change only other matches, and after
    // undo only triangle matches again.
    QCOMPARE(Region::findRegionForFace(&t.drawing.document, triangle), nullptr);
    QCOMPARE(Region::findRegionForFace(&t.drawing.document, other), region.get());
    t.drawing.document.undo();
    QCOMPARE(Region::findRegionForFace(&t.drawing.document, triangle), region.get());
    QCOMPARE(Region::findRegionForFace(&t.drawing.document, other), nullptr);

    // A removed region is not found; undoing the removal makes it findable again.
    t.drawing.step("Delete", [&] { region->removeFromDocument(); });
    QCOMPARE(Region::findRegionForFace(&t.drawing.document, triangle), nullptr);
    t.drawing.document.undo();
    QCOMPARE(Region::findRegionForFace(&t.drawing.document, triangle), region.get());
}

void TestRegion::newRegionIsAddedInTheOpenStep()
{
    Triangle t;
    // All the face's points are given the Force scene type, which the new region is expected to
    // carry.
    t.drawing.step("Force", [&] {
        for (const PointPtr& point : {t.p1, t.p2, t.p3})
            point->setSceneType(SceneType::Force);
    });
    const int steps = t.drawing.document.getUndoStack().count();
    bool created = false;
    RegionPtr region;
    t.drawing.step("Add label", [&] {
        region = Region::getOrCreateRegionForFace(&t.drawing.document, faceOf({t.p3.get(), t.p1.get(), t.p2.get()}),
                                                  &created);
    });
    // Creating the region adds exactly one undo step.
    QCOMPARE(t.drawing.document.getUndoStack().count(), steps + 1);
    // Scene type and points are written before the region is added.
    QCOMPARE(t.drawing.lastStepChildren(), QStringList({"add region"}));
    QCOMPARE(region->getSceneType(), SceneType::Force);
    // The points are stored in the face's order, p3, p1, p2, not sorted.
    QCOMPARE(region->getPoints(), QList<Point*>({t.p3.get(), t.p1.get(), t.p2.get()}));
    t.drawing.document.undo();
    // Undoing the step detaches the region, so the face no longer finds one.
    QVERIFY(!region->isAttached());
    QCOMPARE(Region::findRegionForFace(&t.drawing.document, faceOf({t.p1.get(), t.p2.get(), t.p3.get()})), nullptr);
}

void TestRegion::faceMustEncloseSomething()
{
    Triangle t;
    // created starts as true, and the two-point face must fail the assertion before anything is
    // reported.
    bool created = true;
    KAVOLINE_EXPECT_ASSERTION(
        Region::getOrCreateRegionForFace(&t.drawing.document, faceOf({t.p1.get(), t.p2.get()}), &created),
        "face.points.size() > 2");
}

void TestRegion::removingAPointRemovesTheRegionAndItsLabel()
{
    Triangle t;
    bool created = false;
    // Called outside step(), so the command is closed with endCommand before the label is added.
    const RegionPtr region =
        Region::getOrCreateRegionForFace(&t.drawing.document, faceOf({t.p1.get(), t.p2.get(), t.p3.get()}), &created);
    t.drawing.document.endCommand();
    const LabelPtr label = t.drawing.label(region.get());

    // Removing p2 with its dependents takes the region and its label but leaves p1.
    t.drawing.step("Delete", [&] { t.p2->removeWithDependents(); });
    QVERIFY(!region->isAttached());
    QVERIFY(!label->isAttached());
    QVERIFY(t.p1->isAttached());
    t.drawing.document.undo();
    QVERIFY(region->isAttached() && label->isAttached());
    // Undo reattaches both and restores the region's link to its label.
    QCOMPARE(region->getLabel(), label.get());
}

void TestRegion::attachedRegionsOnlyAreListed()
{
    Triangle t;
    const auto unattached = t.drawing.document.getFactory().create<Region>();
    unattached->setPoints({t.p1.get(), t.p2.get(), t.p3.get()});
    const Face face = faceOf({t.p1.get(), t.p2.get(), t.p3.get()});
    // A region that was created but never added is neither found for its face nor listed.
    QCOMPARE(Region::findRegionForFace(&t.drawing.document, face), nullptr);
    QVERIFY(t.drawing.document.getObjectsOfType<Region>().isEmpty());
    QCOMPARE(t.drawing.document.getObjectsOfType<Point>().size(), 4);
    // The Element count equals the four points, so the unattached region is not among them.
    QCOMPARE(t.drawing.document.getObjectsOfType<Element>().size(), 4);
}

// A null among the points is refused wherever a list is converted or set,
// so that the list can always be written as ids.
void TestRegion::aListOfPointsNeverHoldsANull()
{
    Triangle t;
    const RegionPtr region = t.drawing.region({t.p1.get(), t.p2.get(), t.p3.get()});
    const QList<Point*> points{t.p1.get(), t.p2.get(), t.p3.get()};
    const QList<Point*> withNull{t.p1.get(), nullptr, t.p3.get()};

    // The list with a null is refused, and the step records no child.
    t.drawing.step("Change", [&] { region->setPoints(withNull); });
    QVERIFY(t.drawing.lastStepChildren().isEmpty());
    // Setting the list through the property is refused as well, leaving the three original points.
    region->setProperty("points", QVariant::fromValue(withNull));
    QCOMPARE(region->getPoints(), points);
    // Converting a list that holds a null gives an invalid variant.
    QVERIFY(!ModelObject::objectListToVariant(Symbol("QList<Kavoline::Point*>"),
                                              {t.p1.get(), nullptr, t.p3.get()})
                 .isValid());
    // The stored value is written as the points' ids, separated by commas.
    QCOMPARE(TypeInfo::toString(region->getValue(Symbol("points"))),
             QStringLiteral("%1,%2,%3").arg(t.p1->getId()).arg(t.p2->getId()).arg(t.p3->getId()));

    // Unattached, the same.
    const RegionPtr loose = t.drawing.document.getFactory().create<Region>();
    // An unattached region refuses the list too, and keeps its empty list.
    loose->setPoints(withNull);
    QVERIFY(loose->getPoints().isEmpty());
}

QTEST_MAIN(TestRegion)
#include "tst_region.moc"
