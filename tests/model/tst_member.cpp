/*
 * Qt Test cases for Member, a line through a start and an end point that may be clipped by a lower
 * and an upper bound point. The Drawing helper builds points and members in a document and runs
 * edits as named undoable steps. Most cases take a drawingState snapshot before and after a step,
 * then undo and redo and compare the snapshots, so each edit must restore the whole document
 * exactly. Bounds are read as parameters along start-to-end, 0 at the start and 1 at the end, and
 * ±infinity where a side is unbounded. Other cases check point member sets, dependency graph
 * counts and cleanup when objects are dropped or the undo history is cleared.
 */
#include "common/DeathTest.h"
#include "common/Drawing.h"

#include "config/Resources.h"
#include "model/kavoline/Member.h"
#include "model/kavoline/ModelTypes.h"
#include "model/kavoline/OcclusionRegistry.h"
#include "model/kavoline/Point.h"
#include "util/Interval.h"

#include <QTest>

#include <cmath>

using namespace Kavoline;
using namespace KavolineTest;

// QTest runs each private slot as one case; a slot ending in _data supplies the rows for the slot
// of the same name without that suffix.
class TestMember : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();

    void memberFromStartAndEndIsASegment();
    void writersMoveBoundsWithTheirEnds_data();
    void writersMoveBoundsWithTheirEnds();
    void undoingAnEndChangeRestoresBothBounds_data();
    void undoingAnEndChangeRestoresBothBounds();
    void settingTheSameStartChangesNothing();
    void pointsListMembersWhileTheyMeetThem();
    void detachedMembersLeaveThePointSets();
    void boundParametersOfAMemberWithOneEnd();
    void coincidentEndsGiveFiniteParameters();
    void clampParameter_data();
    void clampParameter();
    void movingABoundPastTheOtherSwapsTheBounds();
    void removingABoundPointClearsTheBound();
    void removingAnEndPointRemovesItsMembers();
    void positionsNeedBothEnds();
    void droppedObjectsLeaveNoReferenceBehind();
    void destroyedMemberLeavesTheOcclusionRegistry();
};

// Runs once before any case, so the resources and model types the document factory needs are in
// place for every case.
void TestMember::initTestCase()
{
    initResources();
    registerModelTypes();
}

// A member made by the helper from p to q has its bounds at its ends, so its parameter interval is
// [0, 1] and it counts as a segment.
void TestMember::memberFromStartAndEndIsASegment()
{
    Drawing drawing;
    const PointPtr p = drawing.point({0, 0});
    const PointPtr q = drawing.point({10, 0});
    const MemberPtr member = drawing.member(p.get(), q.get());

    QCOMPARE(member->getLowerBound(), p.get());
    QCOMPARE(member->getUpperBound(), q.get());
    QCOMPARE(member->getLowerBoundParameter(), 0.0);
    QCOMPARE(member->getUpperBoundParameter(), 1.0);
    QVERIFY(member->isSegment());
    QVERIFY(p->isLowerBoundOf(member.get()) && !p->isUpperBoundOf(member.get()));
    QVERIFY(q->isUpperBoundOf(member.get()) && q->isBoundOf(member.get()));
    QCOMPARE(p->getMembers(), QSet<Member*>({member.get()}));
    // The member runs 10 units along x, so parameter 0.25 maps to 0.25 * 10 = 2.5 on that axis.
    QCOMPARE(member->getLength(), 10.0);
    QCOMPARE(member->pointAt(0.25), QPointF(2.5, 0));
    // Only the ends are dependencies, not the bounds.
    QCOMPARE(drawing.document.getDependencyGraph().getDependencies(member.get()).size(), 2);

    // Clearing the upper bound turns the segment into a ray with an infinite upper parameter;
    // clearing the lower one as well gives an infinite line.
    drawing.step("Extend", [&] { member->clearUpperBound(); });
    QCOMPARE(member->getUpperBoundParameter(), Interval::infinity());
    QVERIFY(member->isRay());
    // q is still the end of the member but no longer counts as any of its bounds.
    QVERIFY(!q->isBoundOf(member.get()));
    drawing.step("Extend", [&] { member->clearLowerBound(); });
    QCOMPARE(member->getLowerBoundParameter(), -Interval::infinity());
    QVERIFY(member->isInfiniteLine());
    QCOMPARE(member->getParameterInterval().lower, -Interval::infinity());
}

// Each row moves one end of a member to a new point. `bound` says where the
// bound on that side was before ("own": at the moved end, "other": at another
// point, "none": cleared); `after` and `afterUndo` say where it is after the
// change and after undoing it ("new": at the new end point). Undo restores
// the member exactly: a ray stays a ray.
void TestMember::writersMoveBoundsWithTheirEnds_data()
{
    QTest::addColumn<bool>("changeStart");
    QTest::addColumn<QString>("bound");
    QTest::addColumn<QString>("after");
    QTest::addColumn<QString>("afterUndo");
    QTest::newRow("start bound at the start follows it") << true << "own" << "new" << "own";
    QTest::newRow("start bound elsewhere stays") << true << "other" << "other" << "other";
    QTest::newRow("start side without bound is bounded at the new start") << true << "none" << "new" << "none";
    QTest::newRow("end bound at the end follows it") << false << "own" << "new" << "own";
    QTest::newRow("end bound elsewhere stays") << false << "other" << "other" << "other";
    QTest::newRow("end side without bound is bounded at the new end") << false << "none" << "new" << "none";
}

// The points sit at distinct places so that start, end, other and next can be told apart in every
// comparison.
void TestMember::writersMoveBoundsWithTheirEnds()
{
    QFETCH(bool, changeStart);
    QFETCH(QString, bound);
    QFETCH(QString, after);
    QFETCH(QString, afterUndo);

    Drawing drawing;
    const PointPtr start = drawing.point({0, 0});
    const PointPtr end = drawing.point({10, 0});
    const PointPtr other = drawing.point({5, 0});
    const PointPtr next = drawing.point({0, 5});
    const MemberPtr member = drawing.member(start.get(), end.get());
    // own is the end being replaced; named() turns the row's words into points, and "none" into
    // nullptr.
    Point* const own = changeStart ? start.get() : end.get();
    auto boundOnSide = [&] { return changeStart ? member->getLowerBound() : member->getUpperBound(); };
    auto setBound = [&](Point* point) {
        changeStart ? member->setLowerBound(point) : member->setUpperBound(point);
    };
    auto named = [&](const QString& name) -> Point* {
        if (name == "own")
            return own;
        if (name == "other")
            return other.get();
        if (name == "new")
            return next.get();
        return nullptr;
    };
    // For "own" nothing is done, because the helper already bounds the member at its ends; the
    // other rows change the bound in their own step, so the undo below reverts only the end
    // change.
    if (bound != "own")
        drawing.step("Set bound", [&] { setBound(named(bound)); });
    // Remembered to check that moving one end leaves the bound on the opposite side untouched.
    Point* const otherSide = changeStart ? member->getUpperBound() : member->getLowerBound();

    const auto before = drawingState(drawing.document);
    drawing.step("Move end", [&] { changeStart ? member->setStart(next.get()) : member->setEnd(next.get()); });
    QCOMPARE(boundOnSide(), named(after));
    QCOMPARE(changeStart ? member->getUpperBound() : member->getLowerBound(), otherSide);
    QVERIFY(next->getMembers().contains(member.get()));
    // The old end loses both its member entry and its dependency edge, while the new end gains
    // exactly one edge.
    QVERIFY(!own->getMembers().contains(member.get()));
    QCOMPARE(drawing.document.getDependencyGraph().countOf(own, member.get()), 0);
    QCOMPARE(drawing.document.getDependencyGraph().countOf(next.get(), member.get()), 1);
    // The bound moves inside the end change: one command, one notification.
    QCOMPARE(drawing.lastStepChildren(), QStringList({changeStart ? "set start" : "set end"}));
    const auto changed = drawingState(drawing.document);

    // One undo must bring back the bound as the row states and the old end, and the snapshot must
    // match the one taken before the move.
    drawing.document.undo();
    QCOMPARE(boundOnSide(), named(afterUndo));
    QCOMPARE(changeStart ? member->getStart() : member->getEnd(), own);
    QCOMPARE(drawingState(drawing.document), before);
    // Redo must rebuild the changed state exactly, not just something equivalent.
    drawing.document.redo();
    QCOMPARE(drawingState(drawing.document), changed);
}

// Merging or splitting points moves the ends of lines without ends and of
// members whose bounds were swapped; undo gives each back exactly as it was.
void TestMember::undoingAnEndChangeRestoresBothBounds_data()
{
    QTest::addColumn<bool>("changeStart");
    QTest::addColumn<QString>("lower");
    QTest::addColumn<QString>("upper");
    QTest::newRow("infinite line, new start") << true << "none" << "none";
    QTest::newRow("infinite line, new end") << false << "none" << "none";
    QTest::newRow("ray, new start") << true << "none" << "end";
    QTest::newRow("swapped bounds, new start") << true << "end" << "start";
    QTest::newRow("swapped bounds, new end") << false << "end" << "start";
}

// Each row sets the bounds to start, end or none, covering sides without a bound and bounds that
// sit at the opposite ends, so the end change cannot just carry along a bound found at the moved
// end.
void TestMember::undoingAnEndChangeRestoresBothBounds()
{
    QFETCH(bool, changeStart);
    QFETCH(QString, lower);
    QFETCH(QString, upper);

    Drawing drawing;
    const PointPtr start = drawing.point({0, 0});
    const PointPtr end = drawing.point({10, 0});
    const PointPtr next = drawing.point({0, 5});
    const MemberPtr member = drawing.member(start.get(), end.get());
    const auto named = [&](const QString& name) -> Point* {
        return name == "start" ? start.get() : name == "end" ? end.get() : nullptr;
    };
    // Both bounds are set in one step, so a single undo later returns to this state.
    drawing.step("Bounds", [&] {
        member->setLowerBound(named(lower));
        member->setUpperBound(named(upper));
    });
    const auto before = drawingState(drawing.document);

    drawing.step("Merge points", [&] { changeStart ? member->setStart(next.get()) : member->setEnd(next.get()); });
    QCOMPARE(drawing.lastStepChildren(), QStringList({changeStart ? "set start" : "set end"}));
    const auto after = drawingState(drawing.document);
    // The move must show in the snapshot; otherwise the undo comparison below would pass without
    // proving anything.
    QVERIFY(after != before);

    drawing.document.undo();
    QCOMPARE(drawingState(drawing.document), before);
    QCOMPARE(member->getLowerBound(), named(lower));
    QCOMPARE(member->getUpperBound(), named(upper));
    drawing.document.redo();
    QCOMPARE(drawingState(drawing.document), after);
}

// Setting the start to the point it already is keeps a single dependency edge, keeps the lower
// bound at p and does not list the member twice in p's set.
void TestMember::settingTheSameStartChangesNothing()
{
    Drawing drawing;
    const PointPtr p = drawing.point({0, 0});
    const MemberPtr member = drawing.member(p.get(), drawing.point({1, 1}).get());
    drawing.step("Set start", [&] { member->setStart(p.get()); });
    QCOMPARE(drawing.document.getDependencyGraph().countOf(p.get(), member.get()), 1);
    QCOMPARE(member->getLowerBound(), p.get());
    QCOMPARE(p->getMembers().size(), 1);
}

// A point lists a member once however it meets it, and keeps it while the
// member still meets it in some way: moving one end of a member whose two
// ends are one point leaves the member at that point. Undo gives back the
// lists as they were.
void TestMember::pointsListMembersWhileTheyMeetThem()
{
    Drawing drawing;
    const PointPtr p = drawing.point({0, 0});
    const PointPtr r = drawing.point({4, 0});
    // Both ends are the same point, so p is both bounds and still lists the member only once.
    const MemberPtr member = drawing.member(p.get(), p.get());
    QCOMPARE(p->getMembers(), QSet<Member*>({member.get()}));
    QVERIFY(p->isLowerBoundOf(member.get()) && p->isUpperBoundOf(member.get()));
    const auto before = drawingState(drawing.document);

    drawing.step("Move start", [&] { member->setStart(r.get()); });
    QCOMPARE(member->getEnd(), p.get());
    QCOMPARE(p->getMembers(), QSet<Member*>({member.get()}));
    QCOMPARE(r->getMembers(), QSet<Member*>({member.get()}));
    // Both bounds were at the old start; the new start takes the lower one.
    QCOMPARE(member->getLowerBound(), r.get());
    // The upper bound, which also sat at the old start, is cleared rather than moved, so the
    // member is left without an upper limit.
    QCOMPARE(member->getUpperBound(), nullptr);
    // p stays in the member's point set because it is still the end, even though it is no longer a
    // bound.
    QVERIFY(!p->isBoundOf(member.get()));
    const auto after = drawingState(drawing.document);

    drawing.document.undo();
    QCOMPARE(drawingState(drawing.document), before);
    // After undo, r no longer lists the member, so undo removes entries as well as restoring them.
    QVERIFY(r->getMembers().isEmpty());
    drawing.document.redo();
    QCOMPARE(drawingState(drawing.document), after);
}

void TestMember::detachedMembersLeaveThePointSets()
{
    Drawing drawing;
    const PointPtr p = drawing.point({0, 0});
    const PointPtr q = drawing.point({3, 0});
    const MemberPtr member = drawing.member(p.get(), q.get());
    const auto before = drawingState(drawing.document);

    // Removing the member takes it out of both points' member sets and bound checks.
    drawing.step("Delete", [&] { member->removeFromDocument(); });
    QVERIFY(p->getMembers().isEmpty());
    QVERIFY(!p->isBoundOf(member.get()));
    QVERIFY(q->getMembers().isEmpty());
    QVERIFY(!q->isBoundOf(member.get()));
    // The removed member keeps its points for an undo.
    QCOMPARE(member->getStart(), p.get());

    drawing.document.undo();
    QCOMPARE(drawingState(drawing.document), before);
    // Undo puts q back as the upper bound, so removal and undo register the member with its points
    // again.
    QVERIFY(q->isUpperBoundOf(member.get()));
}

// Members made straight from the factory have no ends and are not added to the document. Without a
// start, the lower parameter is -infinity; a lone start or a lone end still fixes its own side at
// 0 or 1 while the other side stays infinite.
void TestMember::boundParametersOfAMemberWithOneEnd()
{
    Drawing drawing;
    const PointPtr p = drawing.point({2, 2});
    const MemberPtr onlyStart = drawing.document.getFactory().create<Member>();
    QCOMPARE(onlyStart->getLowerBoundParameter(), -Interval::infinity());
    onlyStart->setStart(p.get());
    QCOMPARE(onlyStart->getLowerBoundParameter(), 0.0);
    QCOMPARE(onlyStart->getUpperBoundParameter(), Interval::infinity());
    onlyStart->clearLowerBound();
    QCOMPARE(onlyStart->getLowerBoundParameter(), -Interval::infinity());

    const MemberPtr onlyEnd = drawing.document.getFactory().create<Member>();
    onlyEnd->setEnd(p.get());
    QCOMPARE(onlyEnd->getUpperBoundParameter(), 1.0);
    QCOMPARE(onlyEnd->getLowerBoundParameter(), -Interval::infinity());
    onlyEnd->clearUpperBound();
    QCOMPARE(onlyEnd->getUpperBoundParameter(), Interval::infinity());
}

// Snapping one end of a member onto the other leaves a line without a
// direction; its bounds must still be numbers.
void TestMember::coincidentEndsGiveFiniteParameters()
{
    Drawing drawing;
    const PointPtr p = drawing.point({0, 0});
    const PointPtr q = drawing.point({10, 0});
    const PointPtr far = drawing.point({7, 1});
    const MemberPtr member = drawing.member(p.get(), q.get());

    // Moving q onto p gives zero length, so parameters can no longer be measured along
    // start-to-end; the loop still needs finite values and every clamped point at (0, 0) for t
    // below, inside and above [0, 1].
    drawing.step("Snap end", [&] { q->setPos(p->getPos()); });
    QCOMPARE(member->getLength(), 0.0);
    QVERIFY(member->isSegment());
    QCOMPARE(member->getLowerBound(), p.get());
    QCOMPARE(member->getUpperBound(), q.get());
    for (double t : {-5.0, 0.5, 5.0}) {
        QVERIFY(std::isfinite(member->getLowerBoundParameter()));
        QVERIFY(std::isfinite(member->getUpperBoundParameter()));
        QVERIFY(std::isfinite(member->clampParameter(t)));
        QCOMPARE(member->pointAtClamped(t), QPointF(0, 0));
    }

    // A bound elsewhere on a line without direction is a number too.
    drawing.step("Clip", [&] { member->setUpperBound(far.get()); });
    QVERIFY(std::isfinite(member->getUpperBoundParameter()));
    QVERIFY(std::isfinite(member->clampParameter(5)));
    QCOMPARE(member->getLowerBound(), p.get());
}

// lower and upper say which bounds stay on a member from (0, 0) to (10, 0); t is a parameter and
// clamped the expected result. For example, t = -1 on a ray bounded below at 0 gives 0, t = 2 on a
// segment gives 1, and an unbounded side leaves t as it is.
void TestMember::clampParameter_data()
{
    QTest::addColumn<bool>("lower");
    QTest::addColumn<bool>("upper");
    QTest::addColumn<double>("t");
    QTest::addColumn<double>("clamped");
    QTest::newRow("ray, before its bound") << true << false << -1.0 << 0.0;
    QTest::newRow("ray, along it") << true << false << 5.0 << 5.0;
    QTest::newRow("reversed ray, past its bound") << false << true << 2.0 << 1.0;
    QTest::newRow("reversed ray, along it") << false << true << -3.0 << -3.0;
    QTest::newRow("segment, past the end") << true << true << 2.0 << 1.0;
    QTest::newRow("segment, before the start") << true << true << -1.0 << 0.0;
    QTest::newRow("segment, inside") << true << true << 0.5 << 0.5;
    QTest::newRow("infinite line") << false << false << 7.0 << 7.0;
}

void TestMember::clampParameter()
{
    QFETCH(bool, lower);
    QFETCH(bool, upper);
    QFETCH(double, t);
    QFETCH(double, clamped);
    Drawing drawing;
    // makeMember builds the member without adding it to the document, so the bounds are cleared
    // directly, outside any step.
    const MemberPtr member = drawing.makeMember(drawing.point({0, 0}).get(), drawing.point({10, 0}).get());
    if (!lower)
        member->clearLowerBound();
    if (!upper)
        member->clearUpperBound();
    QCOMPARE(member->clampParameter(t), clamped);
    // The member runs 10 units along x, so the clamped point is (10 * clamped, 0); for instance, t
    // = 2 on a segment gives (10, 0).
    QCOMPARE(member->pointAtClamped(t), QPointF(10 * clamped, 0));
}

// The member is built from two positions, and the bounds are separate points lying off the line at
// y = 1.
void TestMember::movingABoundPastTheOtherSwapsTheBounds()
{
    Drawing drawing;
    const MemberPtr member = drawing.member(QPointF(0, 0), QPointF(10, 0));
    const PointPtr lower = drawing.point({2, 1});
    const PointPtr upper = drawing.point({8, 1});
    drawing.step("Clip", [&] {
        member->setLowerBound(lower.get());
        member->setUpperBound(upper.get());
    });

    // Equal parameters leave the bounds alone.
    drawing.step("Move", [&] { lower->setPos({8, -1}); });
    // Only the position change is recorded; no bound writes follow it.
    QCOMPARE(member->getLowerBound(), lower.get());
    QCOMPARE(drawing.lastStepChildren(), QStringList({"set pos"}));

    const auto before = drawingState(drawing.document);
    // (9, 0) lies past the upper bound at x = 8, so the bounds trade places. The step records the
    // position change, then the upper and then the lower bound write, all as one undoable step.
    drawing.step("Move", [&] { lower->setPos({9, 0}); });
    QCOMPARE(member->getLowerBound(), upper.get());
    QCOMPARE(member->getUpperBound(), lower.get());
    QVERIFY(upper->isLowerBoundOf(member.get()) && lower->isUpperBoundOf(member.get()));
    QCOMPARE(drawing.lastStepChildren(), QStringList({"set pos", "set upperBound", "set lowerBound"}));
    const auto swapped = drawingState(drawing.document);

    // A single undo reverts the move together with both bound writes.
    drawing.document.undo();
    QCOMPARE(drawingState(drawing.document), before);
    QCOMPARE(member->getLowerBound(), lower.get());
    drawing.document.redo();
    QCOMPARE(drawingState(drawing.document), swapped);
}

void TestMember::removingABoundPointClearsTheBound()
{
    Drawing drawing;
    const MemberPtr member = drawing.member(QPointF(0, 0), QPointF(10, 0));
    const PointPtr clip = drawing.point({5, 0});
    drawing.step("Clip", [&] { member->setUpperBound(clip.get()); });
    const auto before = drawingState(drawing.document);

    // clip is only a bound, not an end, so removing it with its dependents keeps the member in the
    // document and just clears its upper bound, leaving a ray.
    drawing.step("Delete", [&] { clip->removeWithDependents(); });
    QVERIFY(member->isAttached());
    QCOMPARE(member->getUpperBound(), nullptr);
    QVERIFY(member->isRay());
    const auto after = drawingState(drawing.document);
    // The stack size after the delete is kept to check that redo neither pushes nor leaves open a
    // new command.
    const int steps = drawing.document.getUndoStack().count();

    drawing.document.undo();
    QCOMPARE(drawingState(drawing.document), before);
    QCOMPARE(member->getUpperBound(), clip.get());

    // Redoing clears the bound again without leaving an edit step behind.
    drawing.document.redo();
    QCOMPARE(drawingState(drawing.document), after);
    QVERIFY(!drawing.document.isCommandOpen());
    QCOMPARE(drawing.document.getUndoStack().count(), steps);
    // Index equal to count means redo has moved back to the top of the stack and added no entries.
    QCOMPARE(drawing.document.getUndoStack().index(), steps);
}

void TestMember::removingAnEndPointRemovesItsMembers()
{
    Drawing drawing;
    // shared is the start of outgoing and the end of incoming, so removing it with dependents
    // takes both members along.
    const PointPtr shared = drawing.point({0, 0});
    const PointPtr q = drawing.point({10, 0});
    const PointPtr r = drawing.point({0, 10});
    const MemberPtr outgoing = drawing.member(shared.get(), q.get());
    const MemberPtr incoming = drawing.member(r.get(), shared.get());
    const auto before = drawingState(drawing.document);

    drawing.step("Delete", [&] { shared->removeWithDependents(); });
    QVERIFY(!shared->isAttached() && !outgoing->isAttached() && !incoming->isAttached());
    // The far ends q and r stay in the document, but they no longer list or bound the removed
    // members.
    QVERIFY(q->isAttached() && r->isAttached());
    QVERIFY(q->getMembers().isEmpty());
    QVERIFY(!r->isBoundOf(incoming.get()));
    const auto after = drawingState(drawing.document);

    drawing.document.undo();
    // A single undo restores the point and both members, and redo removes all three again.
    QCOMPARE(drawingState(drawing.document), before);
    drawing.document.redo();
    QCOMPARE(drawingState(drawing.document), after);
}

void TestMember::positionsNeedBothEnds()
{
    Drawing drawing;
    // A factory member without ends; each position read is expected to hit an assertion naming the
    // missing end.
    const MemberPtr member = drawing.document.getFactory().create<Member>();
    KAVOLINE_EXPECT_ASSERTION(member->getStartPos(), "m_start");
    KAVOLINE_EXPECT_ASSERTION(member->getEndPos(), "m_end");
    member->setStart(drawing.point({1, 1}).get());
    // With only a start set, getLength still needs the end and asserts on m_end.
    KAVOLINE_EXPECT_ASSERTION(member->getLength(), "m_end");
}

// A tool may make objects and drop them without adding them; nothing may
// keep pointing at them afterwards.
void TestMember::droppedObjectsLeaveNoReferenceBehind()
{
    Drawing drawing;
    const PointPtr p = drawing.point({0, 0});
    const PointPtr q = drawing.point({10, 0});
    const PointPtr bound = drawing.point({5, 0});
    // Kept only to compare identity after the member is destroyed; it is never dereferenced.
    Member* dropped = nullptr;
    {
        const MemberPtr member = drawing.makeMember(p.get(), q.get());
        member->setLowerBound(bound.get());
        QVERIFY(p->getMembers().contains(member.get()));
        QVERIFY(bound->isLowerBoundOf(member.get()));
        dropped = member.get();
    }
    // Once the block's MemberPtr is gone, the points' member sets, the bound checks and the
    // dependency graph must hold nothing for it.
    QVERIFY(p->getMembers().isEmpty());
    QVERIFY(q->getMembers().isEmpty());
    QVERIFY(!q->isUpperBoundOf(dropped));
    QVERIFY(!bound->isLowerBoundOf(dropped));
    QCOMPARE(drawing.document.getDependencyGraph().getDependents(p.get()).size(), 0);

    // A bound point made and dropped leaves its member without that bound.
    MemberPtr member = drawing.makeMember(p.get(), q.get());
    {
        // The point is made without being added, and it is destroyed at the end of the block.
        const PointPtr clip = drawing.makePoint({4, 0});
        member->setUpperBound(clip.get());
    }
    QCOMPARE(member->getUpperBound(), nullptr);
    QVERIFY(member->isRay());

    // A member that dies with the history is no longer listed either.
    drawing.add(member.get());
    // Kept for lookups after the member is destroyed.
    Member* removed = member.get();
    drawing.step("Delete", [&] { member->removeFromDocument(); });
    // Dropping the test's own reference leaves the undo history as the holder, so clearing the
    // stack destroys the member.
    member.reset();
    drawing.document.clearUndoStack();
    QVERIFY(!p->getMembers().contains(removed));
    QVERIFY(!p->isLowerBoundOf(removed));
}

void TestMember::destroyedMemberLeavesTheOcclusionRegistry()
{
    Drawing drawing;
    // An empty subclass, used only to have an entry object to register.
    struct Marker : OcclusionRegistry::Entry
    {
    } marker;
    OcclusionRegistry::Entry* occlusion = &marker;
    // Kept so the registry can be queried after the member is gone.
    const ModelObject* subject = nullptr;
    {
        const MemberPtr member = drawing.member(QPointF(0, 0), QPointF(1, 0));
        OcclusionRegistry::add(member.get(), occlusion);
        QVERIFY(OcclusionRegistry::contains(member.get(), occlusion));
        subject = member.get();
        drawing.step("Delete", [&] { member->removeFromDocument(); });
        // Removed but still held by the history: the entry stays.
        QVERIFY(OcclusionRegistry::contains(subject, occlusion));
    }
    // Clearing the history destroys the removed member, and the registry must then hold no entries
    // for it.
    drawing.document.clearUndoStack();
    QVERIFY(OcclusionRegistry::getOcclusions(subject).isEmpty());
}

// QTEST_MAIN provides main for this test class; the moc include is needed because the Q_OBJECT
// class is declared in this .cpp file.
QTEST_MAIN(TestMember)
#include "tst_member.moc"
