/*
 * Exercises the three point constructions (intersection, parallel and point on a line) through the
 * Drawing helper, which builds members and points inside named undo steps on one document. Each
 * test reads positions, validity, movability and lies-on answers, and often snapshots drawingState
 * before and after a step so undo and redo can be checked for an exact return. Separate tests
 * cover assertions for unset references, the order of add notifications and undo children, the
 * dependency graph, removal cascades and the reordering of clipped bounds. Tests share no state;
 * each builds its own Drawing.
 */
#include "common/DeathTest.h"
#include "common/Drawing.h"
#include "common/Probe.h"

#include "config/Resources.h"
#include "model/kavoline/ModelTypes.h"

#include <QLineF>
#include <QTest>

#include <cmath>

using namespace Kavoline;
using namespace KavolineTest;

class TestConstructions : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();

    void intersection_data();
    void intersection();
    void intersectionKeepsTheLastCrossing();
    void parallel_data();
    void parallel();
    void pointOnLineFollowsItsLine();
    void movingAPointOnALine_data();
    void movingAPointOnALine();
    void pointOnALineOfZeroLengthKeepsItsParameter();
    void liesOn();
    void missingReferencesStopTheProgram();
    void createPointAddsConstructionThenPoint();
    void removingALineRemovesThePointsBuiltOnIt();
    void removingAConstructedPointRemovesItsConstruction();
    void movedConstructedBoundSwapsTheBoundsInItsStep_data();
    void movedConstructedBoundSwapsTheBoundsInItsStep();
    void intersectionFollowsUndoWhileTheLinesDoNotCross();
};

void TestConstructions::initTestCase()
{
    // Runs once, before any test function creates model objects through the factory.
    initResources();
    registerModelTypes();
}

void TestConstructions::intersection_data()
{
    QTest::addColumn<QLineF>("line1");
    QTest::addColumn<bool>("line1AsSegment");
    QTest::addColumn<QLineF>("line2");
    QTest::addColumn<bool>("line2AsSegment");
    QTest::addColumn<bool>("valid");
    QTest::addColumn<QPointF>("position");
    // Most rows cross against this vertical line at x = 1, spanning y from -1 to 1, so any
    // crossing with the x-axis lies at (1, 0).
    const QLineF vertical(1, -1, 1, 1);
    QTest::newRow("crossing") << QLineF(0, 0, 2, 0) << false << vertical << false << true << QPointF(1, 0);
    // The segment ends at x = 0.5, before x = 1, so with line1AsSegment the crossing falls outside
    // it and there is no valid position; invalid rows expect (0, 0).
    QTest::newRow("segment short of the crossing")
        << QLineF(0, 0, 0.5, 0) << true << vertical << false << false << QPointF(0, 0);
    // Same geometry as the row above with the flag off: the line is extended, reaches x = 1, and
    // the crossing (1, 0) is valid.
    QTest::newRow("the same line taken whole")
        << QLineF(0, 0, 0.5, 0) << false << vertical << false << true << QPointF(1, 0);
    // The segment ends exactly on x = 1, so an end point counts as being on the segment.
    QTest::newRow("crossing at a segment's end")
        << QLineF(0, 0, 1, 0) << true << vertical << false << true << QPointF(1, 0);
    // Here the second line is the segment, from y = 1 to 2, so y = 0 lies outside it.
    QTest::newRow("second segment short of the crossing")
        << QLineF(0, 0, 2, 0) << false << QLineF(1, 1, 1, 2) << true << false << QPointF(0, 0);
    QTest::newRow("parallel") << QLineF(0, 0, 2, 0) << false << QLineF(0, 1, 2, 1) << false << false
                              << QPointF(0, 0);
    // Both ends sit at (1, 0): the line has no direction, so no crossing is found even though the
    // point is on the vertical line.
    QTest::newRow("line of zero length") << QLineF(1, 0, 1, 0) << false << vertical << false << false
                                         << QPointF(0, 0);
}

void TestConstructions::intersection()
{
    QFETCH(QLineF, line1);
    QFETCH(bool, line1AsSegment);
    QFETCH(QLineF, line2);
    QFETCH(bool, line2AsSegment);
    QFETCH(bool, valid);
    QFETCH(QPointF, position);

    Drawing drawing;
    const MemberPtr first = drawing.member(line1.p1(), line1.p2());
    const MemberPtr second = drawing.member(line2.p1(), line2.p2());
    const auto construction = drawing.document.getFactory().create<IntersectionPointConstruction>();
    construction->setLine1(first.get());
    construction->setLine1AsSegment(line1AsSegment);
    construction->setLine2(second.get());
    construction->setLine2AsSegment(line2AsSegment);
    const PointPtr point = drawing.constructed(construction.get());

    QCOMPARE(point->getPos(), position);
    QCOMPARE(construction->isValid(), valid);
    // In every row movability follows validity: a point reported at a real crossing is movable,
    // and one without a crossing is not.
    QCOMPARE(point->isMovable(), valid);
    QCOMPARE(point->getConstructionKind(), 2);
}

void TestConstructions::intersectionKeepsTheLastCrossing()
{
    Drawing drawing;
    const MemberPtr first = drawing.member(QPointF(0, 0), QPointF(2, 0));
    const MemberPtr second = drawing.member(QPointF(1, -1), QPointF(1, 1));
    const PointPtr point = drawing.intersection(first.get(), second.get());
    QCOMPARE(point->getPos(), QPointF(1, 0));

    // The second line now runs from (1, -1) to (3, -1), horizontal and parallel to the first, so
    // there is no crossing: the point keeps (1, 0) and stops being movable.
    drawing.step("Move", [&] { second->getEnd()->setPos({3, -1}); });
    QVERIFY(!point->isMovable());
    QCOMPARE(point->getPos(), QPointF(1, 0));

    // The point cannot be moved off the crossing: it returns at the next read.
    drawing.step("Move", [&] { second->getEnd()->setPos({2, 1}); });
    drawing.step("Move", [&] { point->setPos({7, 7}); });
    // The second line now runs from (1, -1) to (2, 1) and reaches y = 0 halfway along, at x = 1.5,
    // which overrides the requested (7, 7).
    QCOMPARE(point->getPos(), QPointF(1.5, 0));
}

void TestConstructions::parallel_data()
{
    QTest::addColumn<QLineF>("parent");
    QTest::addColumn<QPointF>("position");
    // The pivot is (5, 5); each expected position is one unit from it along the parent's
    // start-to-end direction: (0, 10) gives (5, 6), (3, 4) gives (5.6, 5.8), (-10, 0) gives (4,
    // 5).
    QTest::newRow("vertical parent") << QLineF(0, 0, 0, 10) << QPointF(5, 6);
    QTest::newRow("oblique parent") << QLineF(1, 1, 4, 5) << QPointF(5.6, 5.8);
    QTest::newRow("reversed parent") << QLineF(10, 0, 0, 0) << QPointF(4, 5);
    // A parent of zero length has no direction; the row expects the same (5, 6) as the vertical
    // parent.
    QTest::newRow("parent without direction") << QLineF(3, 3, 3, 3) << QPointF(5, 6);
}

void TestConstructions::parallel()
{
    QFETCH(QLineF, parent);
    QFETCH(QPointF, position);
    Drawing drawing;
    const MemberPtr parentLine = drawing.member(parent.p1(), parent.p2());
    const PointPtr pivot = drawing.point({5, 5});
    PointPtr point;
    drawing.step("Add parallel", [&] {
        // Called inside a step so that the construction and the point it adds are recorded
        // together in that step.
        point = ParallelPointConstruction::createPoint(SceneType::Force, parentLine.get(), pivot.get());
    });
    QCOMPARE(point->getPos(), position);
    QCOMPARE(point->getConstructionKind(), 1);
    QVERIFY(point->isMovable());
}

void TestConstructions::pointOnLineFollowsItsLine()
{
    Drawing drawing;
    const MemberPtr line = drawing.member(QPointF(0, 0), QPointF(10, 0));
    const PointPtr point = drawing.onLine(line.get(), 0.25);
    // The parameter is the fraction of the way from start to end: 0.25 of (10, 0) gives (2.5, 0);
    // with the end moved to (0, 20), 0.25 of 20 gives (0, 5).
    QCOMPARE(point->getPos(), QPointF(2.5, 0));
    drawing.step("Move", [&] { line->getEnd()->setPos({0, 20}); });
    QCOMPARE(point->getPos(), QPointF(0, 5));

    // Without a line the point stays where it was put.
    const auto loose = drawing.document.getFactory().create<PointOnLineConstruction>();
    QCOMPARE(loose->getPosition({3, 4}), QPointF(3, 4));
    QCOMPARE(loose->constrain({3, 4}), QPointF(3, 4));
}

void TestConstructions::movingAPointOnALine_data()
{
    QTest::addColumn<QPointF>("requested");
    QTest::addColumn<QPointF>("position");
    QTest::addColumn<double>("parameter");
    // The requested point is projected onto the line: (4, 3) lands at (4, 0), which is 4 of the 10
    // units, so the parameter becomes 0.4.
    QTest::newRow("inside the line") << QPointF(4, 3) << QPointF(4, 0) << 0.4;
    // Projection is not clamped to the line's ends: (-5, 1) lands at (-5, 0) and the parameter
    // goes negative, -0.5.
    QTest::newRow("before the start") << QPointF(-5, 1) << QPointF(-5, 0) << -0.5;
}

void TestConstructions::movingAPointOnALine()
{
    QFETCH(QPointF, requested);
    QFETCH(QPointF, position);
    QFETCH(double, parameter);
    Drawing drawing;
    const MemberPtr line = drawing.member(QPointF(0, 0), QPointF(10, 0));
    const PointPtr point = drawing.onLine(line.get(), 0.8);
    auto* construction = qobject_cast<PointOnLineConstruction*>(point->getConstruction());
    // Snapshot of the whole document, so undo is checked for an exact return and not just for this
    // point's position.
    const auto before = drawingState(drawing.document);

    drawing.step("Move", [&] { point->setPos(requested); });
    QCOMPARE(point->getPos(), position);
    QCOMPARE(construction->getParameter(), parameter);
    // One move records two child commands, the parameter change before the position change.
    QCOMPARE(drawing.lastStepChildren(), QStringList({"set parameter", "set pos"}));
    const auto after = drawingState(drawing.document);

    drawing.document.undo();
    QCOMPARE(drawingState(drawing.document), before);
    // Undo puts the parameter back to 0.8, so the point is again 0.8 of the 10 units along the
    // line.
    QCOMPARE(point->getPos(), QPointF(8, 0));
    drawing.document.redo();
    QCOMPARE(drawingState(drawing.document), after);
}

// A line whose ends were snapped onto each other has no direction to project
// on: the point goes to the line's start and its parameter stays a number.
void TestConstructions::pointOnALineOfZeroLengthKeepsItsParameter()
{
    Drawing drawing;
    const MemberPtr line = drawing.member(QPointF(2, 2), QPointF(2, 2));
    const PointPtr point = drawing.onLine(line.get(), 0.7);
    auto* construction = qobject_cast<PointOnLineConstruction*>(point->getConstruction());

    drawing.step("Move", [&] { point->setPos({5, 5}); });
    QCOMPARE(construction->getParameter(), 0.7);
    QCOMPARE(point->getPos(), QPointF(2, 2));
    QVERIFY(std::isfinite(point->getPos().x()) && std::isfinite(point->getPos().y()));
    // Only the position child is recorded, since the parameter did not change.
    QCOMPARE(drawing.lastStepChildren(), QStringList({"set pos"}));

    // Once the line has a length again, the parameter places the point.
    drawing.step("Move", [&] { line->getEnd()->setPos({12, 2}); });
    // The line now runs 10 units from (2, 2) to (12, 2), so the kept 0.7 gives x = 2 + 7 = 9.
    QCOMPARE(point->getPos(), QPointF(9, 2));
}

void TestConstructions::liesOn()
{
    Drawing drawing;
    const MemberPtr first = drawing.member(QPointF(0, 0), QPointF(2, 0));
    const MemberPtr second = drawing.member(QPointF(1, -1), QPointF(1, 1));
    const MemberPtr third = drawing.member(QPointF(5, 5), QPointF(6, 6));
    const PointPtr crossing = drawing.intersection(first.get(), second.get());
    const PointPtr onLine = drawing.onLine(third.get(), 0.5);
    PointPtr direction;
    drawing.step("Add parallel", [&] {
        direction = ParallelPointConstruction::createPoint(SceneType::Form, first.get(), onLine.get());
    });

    // An intersection point lies on both lines it was built from, but not on an unrelated third
    // line.
    QVERIFY(crossing->liesOn(first.get()) && crossing->liesOn(second.get()));
    QVERIFY(!crossing->liesOn(third.get()));
    QVERIFY(onLine->liesOn(third.get()) && !onLine->liesOn(first.get()));
    // The parallel point is built from first but is not on it: being built from a line is not the
    // same as lying on it.
    QVERIFY(!direction->liesOn(first.get()));
    // A plain end point lies on its own member and not on another one.
    QVERIFY(first->getStart()->liesOn(first.get()));
    QVERIFY(!first->getStart()->liesOn(second.get()));
    // Each construction answers false for a null member instead of failing.
    for (const PointPtr& point : {crossing, onLine, direction})
        QVERIFY(!point->getConstruction()->liesOn(nullptr));
}

void TestConstructions::missingReferencesStopTheProgram()
{
    Drawing drawing;
    const MemberPtr line = drawing.member(QPointF(0, 0), QPointF(1, 0));
    const auto intersection = drawing.document.getFactory().create<IntersectionPointConstruction>();
    // Each call with an unset reference is expected to fail an assertion naming the missing
    // member; line1 is checked before line2, so once line1 is set the failure moves to m_line2.
    KAVOLINE_EXPECT_ASSERTION(intersection->getPosition({}), "m_line1");
    KAVOLINE_EXPECT_ASSERTION(intersection->isValid(), "m_line1");
    intersection->setLine1(line.get());
    KAVOLINE_EXPECT_ASSERTION(intersection->getPosition({}), "m_line2");
    KAVOLINE_EXPECT_ASSERTION(intersection->isValid(), "m_line2");

    const auto parallel = drawing.document.getFactory().create<ParallelPointConstruction>();
    // The parallel construction behaves the same way: the parent is checked first, then the pivot.
    KAVOLINE_EXPECT_ASSERTION(parallel->getPosition({}), "m_parallelParent");
    parallel->setParallelParent(line.get());
    KAVOLINE_EXPECT_ASSERTION(parallel->getPosition({}), "m_pivot");
}

void TestConstructions::createPointAddsConstructionThenPoint()
{
    Drawing drawing;
    const MemberPtr line = drawing.member(QPointF(0, 0), QPointF(0, 10));
    const PointPtr pivot = drawing.point({5, 5});
    // Records the document's add notifications from this point on, so only the four objects
    // created below appear.
    NotificationLog log(drawing.document);

    PointPtr direction;
    PointPtr onLine;
    drawing.step("Add parallel", [&] {
        direction = ParallelPointConstruction::createPoint(SceneType::Force, line.get(), pivot.get());
        onLine = PointOnLineConstruction::createPoint(SceneType::Force, line.get(), 0.3);
    });
    auto* parallel = qobject_cast<ParallelPointConstruction*>(direction->getConstruction());
    auto* pointOnLine = qobject_cast<PointOnLineConstruction*>(onLine->getConstruction());
    QVERIFY(parallel && pointOnLine);
    // For each createPoint the construction is announced before the point that depends on it, both
    // in the notifications and in the step's child commands.
    QCOMPARE(log.entries, QStringList({QStringLiteral("add %1").arg(parallel->getId()),
                                       QStringLiteral("add %1").arg(direction->getId()),
                                       QStringLiteral("add %1").arg(pointOnLine->getId()),
                                       QStringLiteral("add %1").arg(onLine->getId())}));
    QCOMPARE(drawing.lastStepChildren(),
             QStringList({"add ParallelPointConstruction", "add point", "add PointOnLineConstruction", "add point"}));
    QCOMPARE(direction->getSceneType(), SceneType::Force);
    QCOMPARE(parallel->getPivot(), pivot.get());
    QCOMPARE(parallel->getParallelParent(), line.get());
    QCOMPARE(pointOnLine->getLine(), line.get());
    QCOMPARE(pointOnLine->getParameter(), 0.3);
    // 0.3 of the way along the line from (0, 0) to (0, 10).
    QCOMPARE(onLine->getPos(), QPointF(0, 3));

    const DependencyGraph& graph = drawing.document.getDependencyGraph();
    // The constructed point depends only on its construction; that construction has two
    // dependencies, and the line lists the point-on-line construction among its dependents.
    QCOMPARE(graph.getDependencies(direction.get()), QList<ModelObject*>({parallel}));
    QCOMPARE(graph.getDependencies(parallel).size(), 2);
    QVERIFY(graph.getDependents(line.get()).contains(pointOnLine));

    drawing.document.undo();
    // Undoing the single step detaches everything both createPoint calls added.
    QVERIFY(!direction->isAttached() && !parallel->isAttached() && !onLine->isAttached());
}

void TestConstructions::removingALineRemovesThePointsBuiltOnIt()
{
    Drawing drawing;
    const MemberPtr first = drawing.member(QPointF(0, 0), QPointF(2, 0));
    const MemberPtr second = drawing.member(QPointF(1, -1), QPointF(1, 1));
    const PointPtr crossing = drawing.intersection(first.get(), second.get());
    const PointPtr onLine = drawing.onLine(first.get(), 0.5);
    // A member hanging off the crossing, so removal is checked two levels deep: from the line to
    // the crossing to this member.
    const MemberPtr fromCrossing = drawing.member(crossing.get(), drawing.point({5, 5}).get());
    const auto before = drawingState(drawing.document);

    // Removing the second line also removes the crossing, its construction and the member built on
    // the crossing; the point on the first line stays.
    drawing.step("Delete", [&] { second->removeWithDependents(); });
    QVERIFY(!second->isAttached());
    QVERIFY(!crossing->isAttached() && !crossing->getConstruction()->isAttached());
    QVERIFY(!fromCrossing->isAttached());
    QVERIFY(onLine->isAttached() && first->isAttached());
    const auto after = drawingState(drawing.document);

    drawing.document.undo();
    // Undo restores the exact earlier state, with the crossing back at (1, 0).
    QCOMPARE(drawingState(drawing.document), before);
    QCOMPARE(crossing->getPos(), QPointF(1, 0));
    drawing.document.redo();
    QCOMPARE(drawingState(drawing.document), after);
}

void TestConstructions::removingAConstructedPointRemovesItsConstruction()
{
    Drawing drawing;
    const MemberPtr line = drawing.member(QPointF(0, 0), QPointF(4, 0));
    const PointPtr onLine = drawing.onLine(line.get(), 0.5);
    PointConstruction* construction = onLine->getConstruction();
    const auto before = drawingState(drawing.document);

    drawing.step("Delete", [&] { onLine->removeWithDependents(); });
    QVERIFY(!onLine->isAttached());
    QVERIFY(!construction->isAttached());
    QVERIFY(line->isAttached());
    // Removal runs in the reverse order of creation: the point goes before the construction it
    // depends on.
    QCOMPARE(drawing.lastStepChildren(), QStringList({"remove point", "remove PointOnLineConstruction"}));

    drawing.document.undo();
    QCOMPARE(drawingState(drawing.document), before);
    QVERIFY(construction->isAttached());
}

void TestConstructions::movedConstructedBoundSwapsTheBoundsInItsStep_data()
{
    QTest::addColumn<bool>("readDuringStep");
    QTest::newRow("read during the step") << true;
    QTest::newRow("not read until the step ends") << false;
}

// A bound placed by a construction moves when its lines move. The bounds are
// put back in order in the step that moved the line, whether or not anything
// read the bound's position meanwhile; after the step, reading changes nothing.
void TestConstructions::movedConstructedBoundSwapsTheBoundsInItsStep()
{
    QFETCH(bool, readDuringStep);

    Drawing drawing;
    const MemberPtr member = drawing.member(QPointF(0, 0), QPointF(10, 0));
    const MemberPtr near = drawing.member(QPointF(2, -5), QPointF(2, 5));
    const MemberPtr far = drawing.member(QPointF(8, -5), QPointF(8, 5));
    const PointPtr lower = drawing.intersection(member.get(), near.get());
    const PointPtr upper = drawing.intersection(member.get(), far.get());
    drawing.step("Clip", [&] {
        member->setLowerBound(lower.get());
        member->setUpperBound(upper.get());
    });
    // The near line crosses at x = 2 of the 10-unit member, hence 0.2; the far one at x = 8 sits
    // at 0.8.
    QCOMPARE(member->getLowerBoundParameter(), 0.2);
    const QUndoStack& history = drawing.document.getUndoStack();
    const int steps = history.count();
    const auto before = drawingState(drawing.document);

    drawing.step("Move line", [&] {
        // Moving the near line to x = 9 puts the lower bound at 0.9, past the upper bound's 0.8,
        // so the two have to swap.
        near->getStart()->setPos({9, -5});
        near->getEnd()->setPos({9, 5});
        if (readDuringStep)
            QCOMPARE(lower->getPos(), QPointF(9, 0));
    });
    // Still only one new step: the swap is folded into the step that moved the line instead of
    // being recorded as a step of its own.
    QCOMPARE(history.count(), steps + 1);
    // After the two moves come the stored crossing update and the swap of both bounds, in this
    // order, whether or not the position was read during the step.
    QCOMPARE(drawing.lastStepChildren(),
             QStringList({"set pos", "set pos", "set lastCrossing", "set upperBound", "set lowerBound"}));
    QCOMPARE(member->getLowerBound(), upper.get());
    QCOMPARE(member->getUpperBound(), lower.get());
    const auto after = drawingState(drawing.document);

    // Reading every value must neither leave a command open nor add a step; this is checked after
    // the step, after undo and after redo.
    const auto readingOpensNoStep = [&] {
        readEverything(drawing.document);
        QVERIFY(!drawing.document.isCommandOpen());
        QCOMPARE(history.count(), steps + 1);
    };
    readingOpensNoStep();
    drawing.document.undo();
    readingOpensNoStep();
    QCOMPARE(drawingState(drawing.document), before);
    // Undo restores the old order, with the lower bound back on the near crossing.
    QCOMPARE(member->getLowerBound(), lower.get());
    drawing.document.redo();
    readingOpensNoStep();
    QCOMPARE(drawingState(drawing.document), after);

    // A step that moves the line and is given up leaves the settled order.
    drawing.document.beginCommand(QStringLiteral("Move line"));
    near->getStart()->setPos({1, -5});
    near->getEnd()->setPos({1, 5});
    // abortCommand drops both moves, so the state matches the settled one and no swap back is
    // recorded.
    drawing.document.abortCommand();
    readingOpensNoStep();
    QCOMPARE(drawingState(drawing.document), after);
}

// While its lines do not cross, an intersection point stays at the last
// crossing found; undo and redo bring that crossing back with the edits.
void TestConstructions::intersectionFollowsUndoWhileTheLinesDoNotCross()
{
    Drawing drawing;
    const MemberPtr first = drawing.member(QPointF(0, 0), QPointF(10, 0));
    const MemberPtr second = drawing.member(QPointF(0, 5), QPointF(10, 5));
    const PointPtr point = drawing.intersection(first.get(), second.get());
    // Horizontal lines at y = 0 and y = 5 never cross; the point is expected at (0, 0) because no
    // crossing has been found yet.
    QCOMPARE(point->getPos(), QPointF(0, 0));
    const auto parallel = drawingState(drawing.document);

    drawing.step("Move", [&] { second->getEnd()->setPos({10, -5}); });
    // The second line now falls from (0, 5) to (10, -5) and meets y = 0 at x = 5.
    QCOMPARE(point->getPos(), QPointF(5, 0));
    const auto crossing = drawingState(drawing.document);

    drawing.document.undo();
    // Undo takes the point back to the earlier (0, 0) together with the line edit.
    QCOMPARE(point->getPos(), QPointF(0, 0));
    // What a save would write.
    QCOMPARE(point->getValue(Symbol("pos")).toPointF(), QPointF(0, 0));
    QCOMPARE(drawingState(drawing.document), parallel);
    drawing.document.redo();
    QCOMPARE(drawingState(drawing.document), crossing);

    // Parallel again: the point stays at (5, 0), through undo and redo.
    drawing.step("Move", [&] { second->getEnd()->setPos({10, 5}); });
    QCOMPARE(point->getPos(), QPointF(5, 0));
    const auto parallelAgain = drawingState(drawing.document);
    // Two undos pass back through the crossing state to the first parallel one, and two redos
    // return to parallelAgain.
    drawing.document.undo();
    drawing.document.undo();
    QCOMPARE(drawingState(drawing.document), parallel);
    drawing.document.redo();
    drawing.document.redo();
    QCOMPARE(drawingState(drawing.document), parallelAgain);
    // No undo or redo leaves a command open behind it.
    QVERIFY(!drawing.document.isCommandOpen());
}

QTEST_MAIN(TestConstructions)
#include "tst_constructions.moc"
