/*
 * Tests labels and measures together with the subjects they annotate. A label keeps an attachment
 * parameter and distance. Along a member with a direction these two values become a point relative
 * to the member's start. For any other subject the values are a plain offset, and setPos is the
 * inverse of getPos. Moving a label records both values as one undoable step. A subject names its
 * latest label or measure and forgets it when that object is removed or destroyed. Degenerate
 * members and a label that is its own subject must still give finite positions and walks that end.
 * Drawing builds the objects and wraps edits in named steps that the document can undo.
 */
#include "common/Drawing.h"

#include "config/Resources.h"
#include "model/kavoline/Label.h"
#include "model/kavoline/Measure.h"
#include "model/kavoline/ModelTypes.h"

#include <QPointer>
#include <QTest>

#include <cmath>
#include <limits>

using namespace Kavoline;
using namespace KavolineTest;

namespace {

// False when either coordinate is NaN or infinite.
bool isFinite(QPointF p)
{
    return std::isfinite(p.x()) && std::isfinite(p.y());
}

} // namespace

// Labels and measures: both refer to a subject and make themselves known to it.
class TestLabel : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();

    void positionAlongAMember_data();
    void positionAlongAMember();
    void positionAsAnOffset_data();
    void positionAsAnOffset();
    void movingALabelRecordsBothValues();
    void labelFollowsItsSubject();
    void labelPositionIsAlwaysFinite_data();
    void labelPositionIsAlwaysFinite();
    void subjectKnowsItsLabel();
    void lastWrittenOrAttachedLabelIsTheSubjects();
    void droppedLabelOrMeasureLeavesNoReference();
    void removingTheSubjectRemovesItsAnnotations();
    void labelOfItselfEndsEveryWalk();
    void measureShowsItsSubjectsLength();
    void subjectKnowsItsMeasure();
};

void TestLabel::initTestCase()
{
    initResources();
    registerModelTypes();
}

// The position is relative to the member's start; the unit normal of a
// member from (0, 0) to (100, 0) is (0, -1).
void TestLabel::positionAlongAMember_data()
{
    QTest::addColumn<QPointF>("end");
    QTest::addColumn<double>("parameter");
    QTest::addColumn<double>("distance");
    QTest::addColumn<QPointF>("pos");
    // At parameter 0.5 the point on the member is (50, 0); a distance of 10 along the normal (0,
    // -1) adds (0, -10), giving (50, -10).
    QTest::newRow("new label") << QPointF(100, 0) << 0.5 << 10.0 << QPointF(50, -10);
    // A negative distance goes to the other side: (25, 0) plus -4 times (0, -1) is (25, 4).
    QTest::newRow("other side") << QPointF(100, 0) << 0.25 << -4.0 << QPointF(25, 4);
    QTest::newRow("beyond the end") << QPointF(100, 0) << 1.5 << 0.0 << QPointF(150, 0);
    QTest::newRow("before the start") << QPointF(100, 0) << -0.5 << 10.0 << QPointF(-50, -10);
    // The direction is (0, 1) and the normal (1, 0): (0, 5) plus 2 times (1, 0) is (2, 5).
    QTest::newRow("vertical") << QPointF(0, 10) << 0.5 << 2.0 << QPointF(2, 5);
    // The direction is (3, 4)/5 and the normal (4, -3)/5; parameter 1 reaches (3, 4), and distance
    // 5 adds (4, -3), giving (7, 1).
    QTest::newRow("oblique") << QPointF(3, 4) << 1.0 << 5.0 << QPointF(7, 1);
}

void TestLabel::positionAlongAMember()
{
    QFETCH(QPointF, end);
    QFETCH(double, parameter);
    QFETCH(double, distance);
    QFETCH(QPointF, pos);

    Drawing drawing;
    const MemberPtr member = drawing.member({0, 0}, end);
    const LabelPtr label = drawing.label(member.get());
    drawing.step("Move label", [&] {
        label->setAttachmentParameter(parameter);
        label->setAttachmentDistance(distance);
    });
    QCOMPARE(label->getPos(), pos);
    // The anchor is the point on the member at the parameter, without the distance.
    QCOMPARE(label->getAnchor(), member->pointAt(parameter));

    // setPos is the inverse of getPos.
    drawing.step("Reset", [&] {
        label->setAttachmentParameter(0);
        label->setAttachmentDistance(0);
    });
    drawing.step("Move label", [&] { label->setPos(pos); });
    QCOMPARE(label->getAttachmentParameter(), parameter);
    // Compared with an offset: a distance of zero comes back only nearly zero.
    QCOMPARE(label->getAttachmentDistance() + 1.0, distance + 1.0);
}

// Every subject but a linear element with a direction takes the two values as
// an offset.
void TestLabel::positionAsAnOffset_data()
{
    QTest::addColumn<QString>("subject");
    QTest::newRow("point") << "point";
    QTest::newRow("member with coincident ends") << "zero member";
    QTest::newRow("member with ends at one point") << "one-point member";
    QTest::newRow("measure") << "measure";
    QTest::newRow("none") << "none";
}

void TestLabel::positionAsAnOffset()
{
    QFETCH(QString, subject);

    Drawing drawing;
    const PointPtr point = drawing.point({7, 8});
    const MemberPtr zeroMember = drawing.member({7, 8}, {7, 8});
    const MemberPtr onePointMember = drawing.member(point.get(), point.get());
    const MeasurePtr measure = drawing.measure(zeroMember.get());
    // The row's name selects the subject; the none row gives a label with a null subject.
    Element* const subjects[] = {point.get(), zeroMember.get(), onePointMember.get(), measure.get(), nullptr};
    const QStringList names{"point", "zero member", "one-point member", "measure", "none"};
    Element* const element = subjects[names.indexOf(subject)];

    const LabelPtr label = drawing.label(element);
    // A fresh label starts at parameter 0.5 and distance 10, which for these subjects read
    // directly as the offset (0.5, 10).
    QCOMPARE(label->getPos(), QPointF(0.5, 10));
    drawing.step("Move label", [&] { label->setPos({3, 4}); });
    QCOMPARE(label->getAttachmentParameter(), 3.0);
    QCOMPARE(label->getAttachmentDistance(), 4.0);
    QCOMPARE(label->getPos(), QPointF(3, 4));
    // Point-like subjects anchor at (7, 8), yet the position stays (3, 4), not (10, 12); a measure
    // or no subject anchors at the origin.
    const QPointF anchor = subject == "point" || subject == "zero member" || subject == "one-point member"
                               ? QPointF(7, 8)
                               : QPointF(0, 0);
    QCOMPARE(label->getAnchor(), anchor);
}

void TestLabel::movingALabelRecordsBothValues()
{
    Drawing drawing;
    const MemberPtr member = drawing.member({0, 0}, {100, 0});
    const LabelPtr label = drawing.label(member.get());
    // On a member from (0, 0) to (100, 0), (20, 5) gives parameter 20/100 = 0.2, and because the
    // normal is (0, -1) the distance is -5.
    drawing.step("Move label", [&] { label->setPos({20, 5}); });
    // One step holds two child commands, one for each property, in this order.
    QCOMPARE(drawing.lastStepChildren(), QStringList({"set attachmentParameter", "set attachmentDistance"}));
    QCOMPARE(label->getAttachmentParameter(), 0.2);
    QCOMPARE(label->getAttachmentDistance(), -5.0);
    drawing.document.undo();
    // Undo restores the defaults, 0.5 and 10, which is (50, -10) on this member.
    QCOMPARE(label->getPos(), QPointF(50, -10));
    drawing.document.redo();
    QCOMPARE(label->getPos(), QPointF(20, 5));
}

// The label keeps its place along and beside its member when the member turns.
void TestLabel::labelFollowsItsSubject()
{
    Drawing drawing;
    const PointPtr start = drawing.point({0, 0});
    const PointPtr end = drawing.point({100, 0});
    const MemberPtr member = drawing.member(start.get(), end.get());
    const LabelPtr label = drawing.label(member.get());
    drawing.step("Move", [&] { end->setPos({0, 100}); });
    // The member now runs from (0, 0) to (0, 100) with normal (1, 0): half of it is (0, 50), plus
    // 10 along the normal gives (10, 50).
    QCOMPARE(label->getPos(), QPointF(10, 50));
    drawing.step("Move", [&] { start->setPos({0, 50}); });
    // Positions are relative to the start, (0, 50): half the member's vector (0, 50) is (0, 25),
    // plus (10, 0) gives (10, 25); the stored values do not change.
    QCOMPARE(label->getPos(), QPointF(10, 25));
    QCOMPARE(label->getAttachmentParameter(), 0.5);
    QCOMPARE(label->getAttachmentDistance(), 10.0);
}

// Ends that coincide, lie almost on each other, far apart or at no number give
// a subject without a direction: never a division by zero.
void TestLabel::labelPositionIsAlwaysFinite_data()
{
    const double nan = std::numeric_limits<double>::quiet_NaN();
    QTest::addColumn<QPointF>("start");
    QTest::addColumn<QPointF>("end");
    QTest::newRow("coincident") << QPointF(5, 5) << QPointF(5, 5);
    QTest::newRow("coincident at the origin") << QPointF(0, 0) << QPointF(0, 0);
    QTest::newRow("equal within rounding") << QPointF(1, 1) << QPointF(1 + 1e-15, 1);
    QTest::newRow("tiny but distinct") << QPointF(1e-200, 1e-200) << QPointF(2e-200, 2e-200);
    // The squared coordinates of 1e300 overflow a double, so a length taken from summing squares
    // would be infinite.
    QTest::newRow("too far apart to square") << QPointF(-1e300, 0) << QPointF(1e300, 0);
    QTest::newRow("end not a number") << QPointF(0, 0) << QPointF(nan, 0);
}

void TestLabel::labelPositionIsAlwaysFinite()
{
    QFETCH(QPointF, start);
    QFETCH(QPointF, end);

    Drawing drawing;
    const MemberPtr member = drawing.member(start, end);
    const LabelPtr label = drawing.label(member.get());
    QVERIFY(isFinite(label->getPos()));
    // Each of these members is treated as having no direction, so the values act as a plain offset
    // and the point comes back exactly.
    drawing.step("Move label", [&] { label->setPos({30, -40}); });
    QVERIFY(std::isfinite(label->getAttachmentParameter()));
    QVERIFY(std::isfinite(label->getAttachmentDistance()));
    QCOMPARE(label->getPos(), QPointF(30, -40));
}

void TestLabel::subjectKnowsItsLabel()
{
    Drawing drawing;
    const PointPtr a = drawing.point({0, 0});
    const PointPtr b = drawing.point({1, 0});
    const LabelPtr label = drawing.label(a.get());
    QCOMPARE(a->getLabel(), label.get());

    drawing.step("Relabel", [&] { label->setSubject(b.get()); });
    QVERIFY(!a->hasLabel());
    QCOMPARE(b->getLabel(), label.get());
    // Changing the subject also moves the dependency edge from a to b.
    QCOMPARE(drawing.document.getDependencyGraph().getDependents(b.get()), QList<ModelObject*>({label.get()}));
    QVERIFY(drawing.document.getDependencyGraph().getDependents(a.get()).isEmpty());

    drawing.step("Delete", [&] { label->removeFromDocument(); });
    QVERIFY(!b->hasLabel());
    // Each undo reverses one step: first the deletion, then the relabel, then the label's addition
    // made by drawing.label.
    drawing.document.undo();
    QCOMPARE(b->getLabel(), label.get());
    drawing.document.undo();
    QCOMPARE(a->getLabel(), label.get());
    QVERIFY(!b->hasLabel());
    // Undoing the addition takes the label away, redoing it brings it back.
    drawing.document.undo();
    QVERIFY(!a->hasLabel());
    drawing.document.redo();
    QCOMPARE(a->getLabel(), label.get());
}

void TestLabel::lastWrittenOrAttachedLabelIsTheSubjects()
{
    Drawing drawing;
    const PointPtr point = drawing.point({0, 0});
    const LabelPtr first = drawing.label(point.get());
    // makeLabel creates without adding, yet the point already names second: writing the subject is
    // enough for the point to take it over.
    const LabelPtr second = drawing.makeLabel(point.get());
    QCOMPARE(point->getLabel(), second.get());
    drawing.add(second.get());
    // Removing first clears the point's label even though the point had named second; undo
    // re-attaches first, which becomes the point's label again.
    drawing.step("Delete", [&] { first->removeFromDocument(); });
    QVERIFY(!point->hasLabel());
    drawing.document.undo();
    QCOMPARE(point->getLabel(), first.get());
    drawing.step("Delete", [&] { second->removeFromDocument(); });
    QVERIFY(!point->hasLabel());
}

// An object made but never added leaves no pointer to itself behind when it
// is destroyed; one that the subject no longer names leaves the subject alone.
void TestLabel::droppedLabelOrMeasureLeavesNoReference()
{
    Drawing drawing;
    const MemberPtr member = drawing.member({0, 0}, {10, 0});

    // The returned pointer is dropped at once, and destroying the label leaves the member without
    // one; the same holds for the measure.
    drawing.makeLabel(member.get());
    QVERIFY(!member->hasLabel());
    drawing.makeMeasure(member.get());
    QVERIFY(!member->hasMeasure());

    // Made first, so the kept ones are named by the member when these go.
    LabelPtr dropped = drawing.makeLabel(member.get());
    MeasurePtr droppedMeasure = drawing.makeMeasure(member.get());
    const LabelPtr kept = drawing.label(member.get());
    const MeasurePtr keptMeasure = drawing.measure(member.get());
    // The member no longer names these, so destroying them leaves kept and keptMeasure in place.
    dropped.reset();
    droppedMeasure.reset();
    QCOMPARE(member->getLabel(), kept.get());
    QCOMPARE(member->getMeasure(), keptMeasure.get());

    // Annotations destroyed with their document while their subject lives on.
    MemberPtr survivor;
    {
        Drawing other;
        // Leaving the block destroys other with its label and measure, while survivor still holds
        // the member, which must then forget both.
        survivor = other.member({0, 0}, {10, 0});
        other.label(survivor.get());
        other.measure(survivor.get());
        QVERIFY(survivor->hasLabel() && survivor->hasMeasure());
    }
    QVERIFY(!survivor->hasLabel());
    QVERIFY(!survivor->hasMeasure());
}

void TestLabel::removingTheSubjectRemovesItsAnnotations()
{
    Drawing drawing;
    const PointPtr start = drawing.point({0, 0});
    const MemberPtr member = drawing.member(start.get(), drawing.point({10, 0}).get());
    const LabelPtr label = drawing.label(member.get());
    const MeasurePtr measure = drawing.measure(member.get());
    const LabelPtr measureLabel = drawing.label(measure.get());

    // Removing the start point takes the member, its label, its measure and the measure's label in
    // one step.
    drawing.step("Delete", [&] { start->removeWithDependents(); });
    const QList<ModelObject*> removed{member.get(), label.get(), measure.get(), measureLabel.get()};
    for (ModelObject* object : removed)
        QVERIFY(!object->isAttached());
    QVERIFY(!member->hasLabel() && !member->hasMeasure() && !measure->hasLabel());
    // One undo restores every link between subject and annotation.
    drawing.document.undo();
    QCOMPARE(member->getLabel(), label.get());
    QCOMPARE(member->getMeasure(), measure.get());
    QCOMPARE(measure->getLabel(), measureLabel.get());
    QVERIFY(measureLabel->isAttached());
}

// A label named as its own subject (only a damaged file does that) must not
// make any walk over subjects or dependencies run forever, nor keep itself
// alive.
void TestLabel::labelOfItselfEndsEveryWalk()
{
    Drawing drawing;
    QPointer<Label> watch;
    {
        const LabelPtr label = drawing.document.getFactory().create<Label>();
        watch = label.get();
        // The write setters set values directly, outside any undo step, as a file reader would;
        // add then attaches the label.
        label->writeSubject(label.get());
        label->writeAttachmentParameter(3);
        label->writeAttachmentDistance(4);
        drawing.add(label.get());
        QCOMPARE(label->getLabel(), label.get());

        const DependencyGraph& graph = drawing.document.getDependencyGraph();
        // Each walk over the self-loop yields the label once and stops.
        QCOMPARE(graph.getAllDependents(label.get()), QList<ModelObject*>({label.get()}));
        QCOMPARE(graph.getAllDependencies(label.get()), QList<ModelObject*>({label.get()}));
        QCOMPARE(label->collectMoveSet(), QList<ModelObject*>({label.get()}));
        // With itself as subject the values act as an offset: position and anchor are both (3, 4).
        QCOMPARE(label->getPos(), QPointF(3, 4));
        QCOMPARE(label->getAnchor(), QPointF(3, 4));
        drawing.step("Move label", [&] { label->setPos({5, 6}); });
        QCOMPARE(label->getPos(), QPointF(5, 6));

        drawing.step("Delete", [&] { label->removeWithDependents(); });
        // Only one remove command, although the label is both its own subject and its own
        // dependent.
        QCOMPARE(drawing.lastStepChildren(), QStringList({"remove label"}));
        QVERIFY(!label->hasLabel());
        drawing.document.undo();
        QVERIFY(label->isAttached());
        QCOMPARE(label->getLabel(), label.get());
        drawing.document.redo();
    }
    // Clearing the undo stack drops the commands' references; the null QPointer shows that the
    // self-reference did not keep the label alive.
    drawing.document.clearUndoStack();
    QVERIFY(watch.isNull());
}

void TestLabel::measureShowsItsSubjectsLength()
{
    Drawing drawing;
    const MeasurePtr unattached = drawing.document.getFactory().create<Measure>();
    // With no subject the value is 0.
    QCOMPARE(unattached->getValue(), 0.0);

    const PointPtr end = drawing.point({3, 4});
    const MemberPtr member = drawing.member(drawing.point({0, 0}).get(), end.get());
    const MeasurePtr measure = drawing.measure(member.get());
    // The member from (0, 0) to (3, 4) has length 5.
    QCOMPARE(measure->getValue(), 5.0);
    drawing.step("Move", [&] { end->setPos({0, 7}); });
    QCOMPARE(measure->getValue(), 7.0);

    // Not moved by dragging: no position, nothing to move.
    QCOMPARE(measure->getPos(), QPointF());
    // setPos is accepted and has no effect.
    measure->setPos({9, 9});
    QCOMPARE(measure->getPos(), QPointF());
    QVERIFY(measure->getMoveDependencies().isEmpty());
    QVERIFY(measure->collectMoveSet().isEmpty());
    QVERIFY(measure->canBeLabeled());
}

void TestLabel::subjectKnowsItsMeasure()
{
    Drawing drawing;
    const MemberPtr a = drawing.member({0, 0}, {10, 0});
    const MemberPtr b = drawing.member({0, 0}, {0, 20});
    const MeasurePtr measure = drawing.measure(a.get());
    QCOMPARE(a->getMeasure(), measure.get());

    drawing.step("Remeasure", [&] { measure->setSubject(b.get()); });
    QVERIFY(!a->hasMeasure());
    QCOMPARE(b->getMeasure(), measure.get());
    QCOMPARE(measure->getValue(), 20.0);
    // The measure now depends only on b.
    QCOMPARE(drawing.document.getDependencyGraph().getDependencies(measure.get()), QList<ModelObject*>({b.get()}));

    drawing.step("Delete", [&] { measure->removeFromDocument(); });
    QVERIFY(!b->hasMeasure());
    // Undo first restores the deleted measure to b, then returns it to a, then removes the measure
    // that drawing.measure added.
    drawing.document.undo();
    QCOMPARE(b->getMeasure(), measure.get());
    drawing.document.undo();
    QCOMPARE(a->getMeasure(), measure.get());
    QVERIFY(!b->hasMeasure());
    drawing.document.undo();
    QVERIFY(!a->hasMeasure());
    drawing.document.redo();
    QCOMPARE(a->getMeasure(), measure.get());
}

QTEST_MAIN(TestLabel)
#include "tst_label.moc"
