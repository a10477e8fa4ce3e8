/*
 * Tests the clip tool by driving it with mouse moves and clicks on a shown form view. Each test
 * gets a fresh drawing from init, and choose pushes a new tool onto that view's scene. The tests
 * expect two stages: the first press picks or makes a point on a member and leaves the command
 * open, and the second press, on one side of a member, moves that member's bound to the point as
 * one "Clip line" step. Results are checked against snapshots of the drawing state, the undo index
 * and highlighted glyphs.
 */
#include "common/ToolTesting.h"

#include "tools/AddPointTool.h"
#include "tools/ClipTool.h"
#include "tools/ToolSetup.h"

using namespace Kavoline;
using namespace KavolineTest;

// The clip tool driven through a shown form view: a member (0, 0)-(100, 0),
// a point on it at (50, 0), and a member that starts there and runs down.
class TestClipTool : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void init();
    void cleanup();

    void hoverShowsWhatCanBePicked_data();
    void hoverShowsWhatCanBePicked();
    void pressOnWhatCannotBeClippedEndsTheTool_data();
    void pressOnWhatCannotBeClippedEndsTheTool();
    void clipAtANewPointOnTheMember_data();
    void clipAtANewPointOnTheMember();
    void clipAtAnExistingPoint();
    void memberTheClipPointBoundsIsNotClipped();
    void pressWithoutAMemberKeepsTheNewPointOpen();
    void undoInTheMiddleStartsOver();
    void clipPointRemovedMeanwhileStartsOver();

private:
    // Each call makes a new tool on the current document and returns it, so a test can ask it for
    // its stage and clip point while the scene holds it.
    std::shared_ptr<ClipTool> choose()
    {
        auto tool = std::make_shared<ClipTool>(&m_drawing->document);
        m_view->scene()->pushTool(tool);
        return tool;
    }
    Glyph* glyph(ModelObject* object) const { return m_view->scene()->getGlyph(object); }
    // This is the undo stack's index, not its count, so an undone step stops counting; an equal
    // value before and after means no step was pushed.
    int steps() const { return m_drawing->document.getUndoStack().index(); }

    // The fixture objects are held here so tests can still query them after undo or Delete leaves
    // them detached.
    std::unique_ptr<Drawing> m_drawing;
    std::unique_ptr<ShownForm> m_view;
    PointPtr m_start;
    PointPtr m_end;
    MemberPtr m_member;
    PointPtr m_middle;
    MemberPtr m_branch;
};

void TestClipTool::initTestCase()
{
    initDiagramTest();
    Kavoline::installTools();
}

void TestClipTool::init()
{
    m_drawing = std::make_unique<Drawing>();
    m_start = m_drawing->point(QPointF(0, 0));
    m_end = m_drawing->point(QPointF(100, 0));
    m_member = m_drawing->member(m_start.get(), m_end.get());
    // Half way along the member from (0, 0) to (100, 0), so the point lies at (50, 0), where the
    // tests hover and click to pick it.
    m_middle = m_drawing->onLine(m_member.get(), 0.5);
    // The branch runs from the middle point down to (50, 100), so the middle point bounds the
    // branch but lies inside m_member.
    m_branch = m_drawing->member(m_middle.get(), m_drawing->point(QPointF(50, 100)).get());
    // Something to undo that leaves the drawing above alone.
    m_drawing->point(QPointF(-100, -100));
    m_view = std::make_unique<ShownForm>(&m_drawing->document);
}

// The view is built on the drawing's document, so it is dropped first and the drawing that owns
// the document last.
void TestClipTool::cleanup()
{
    m_view.reset();
    m_branch.reset();
    m_middle.reset();
    m_member.reset();
    m_start.reset();
    m_end.reset();
    m_drawing.reset();
}

// In the first stage only a point lying on a member lights up; an end that only bounds the member
// and the bare member stay dark.
void TestClipTool::hoverShowsWhatCanBePicked_data()
{
    QTest::addColumn<QPointF>("hover");
    QTest::addColumn<bool>("lit");

    QTest::newRow("point on the member") << QPointF(50, 0) << true;
    QTest::newRow("end of the member only") << QPointF(100, 0) << false;
    QTest::newRow("member") << QPointF(20, 0) << false;
}

void TestClipTool::hoverShowsWhatCanBePicked()
{
    QFETCH(QPointF, hover);
    QFETCH(bool, lit);

    QVERIFY(m_view->show());
    choose();
    m_view->move(hover);
    QCOMPARE(highlighted(m_view->scene()), lit ? ids({m_middle.get()}) : QStringList());
}

void TestClipTool::pressOnWhatCannotBeClippedEndsTheTool_data()
{
    QTest::addColumn<QPointF>("pos");

    QTest::newRow("point that only bounds members") << QPointF(100, 0);
    QTest::newRow("empty space") << QPointF(150, 80);
}

// A press on something the tool cannot use finishes it and leaves the scene with no current tool,
// no new step, no open command and an unchanged drawing.
void TestClipTool::pressOnWhatCannotBeClippedEndsTheTool()
{
    QFETCH(QPointF, pos);

    QVERIFY(m_view->show());
    const QMap<int, QString> state = drawingState(m_drawing->document);
    const int before = steps();
    const auto tool = choose();
    m_view->move(pos);
    m_view->click(pos);
    QVERIFY(tool->isFinished());
    QVERIFY(m_view->scene()->getCurrentTool() == nullptr);
    QCOMPARE(steps(), before);
    QVERIFY(!m_drawing->document.isCommandOpen());
    QCOMPARE(drawingState(m_drawing->document), state);
}

// Each character of the expected string stands for one sample in order, so the two rows differ on
// which side of the point at 30 is marked.
void TestClipTool::clipAtANewPointOnTheMember_data()
{
    QTest::addColumn<QPointF>("side");
    QTest::addColumn<QString>("glow");
    QTest::addColumn<bool>("lower");

    // Samples at x = 5, 15, 50 and 90; the new point is at 30.
    QTest::newRow("start side") << QPointF(10, 0) << "GG--" << true;
    QTest::newRow("end side") << QPointF(90, 0) << "--GG" << false;
}

// The first click lands on the bare member, so the tool makes a point there inside an open command
// instead of using an existing one.
void TestClipTool::clipAtANewPointOnTheMember()
{
    QFETCH(QPointF, side);
    QFETCH(QString, glow);
    QFETCH(bool, lower);

    QVERIFY(m_view->show());
    Document& document = m_drawing->document;
    const QMap<int, QString> state = drawingState(document);
    const int before = steps();
    const auto tool = choose();

    m_view->move(QPointF(30, 0));
    m_view->click(QPointF(30, 0));
    QVERIFY(!tool->isPicking());
    Point* clipPoint = tool->getClipPoint();
    QVERIFY(clipPoint && clipPoint->isAttached());
    QVERIFY(clipPoint->liesOn(m_member.get()));
    QCOMPARE(clipPoint->getPos(), QPointF(30, 0));
    QCOMPARE(highlighted(m_view->scene()), ids({clipPoint}));
    QVERIFY(document.isCommandOpen());

    m_view->move(side);
    QCOMPARE(highlighted(m_view->scene()), ids({m_member.get()}));
    QCOMPARE(glowAlong(memberGlyph(m_view->scene(), m_member.get()), {5, 15, 50, 90}), glow);

    m_view->click(side);
    QVERIFY(tool->isPicking());
    QVERIFY(!tool->isFinished());
    // On the start side the lower bound moves to the clip point while the upper bound stays m_end;
    // the end side is the mirror case.
    QCOMPARE(lower ? m_member->getLowerBound() : m_member->getUpperBound(), clipPoint);
    QCOMPARE(lower ? m_member->getUpperBound() : m_member->getLowerBound(), lower ? m_end.get() : m_start.get());
    QCOMPARE(stepTexts(document).mid(before), QStringList{"Clip line"});
    QVERIFY(!document.isCommandOpen());
    QVERIFY(highlighted(m_view->scene()).isEmpty());

    // The clip and its point go together.
    document.undo();
    QVERIFY(!clipPoint->isAttached());
    QCOMPARE(drawingState(document), state);
}

// Picking the existing middle point opens no command, and the click at 80 is on the end side, so
// the upper bound becomes m_middle.
void TestClipTool::clipAtAnExistingPoint()
{
    QVERIFY(m_view->show());
    const int before = steps();
    choose();
    m_view->move(QPointF(50, 0));
    m_view->click(QPointF(50, 0));
    QVERIFY(!m_drawing->document.isCommandOpen());
    m_view->move(QPointF(80, 0));
    m_view->click(QPointF(80, 0));
    QCOMPARE(m_member->getUpperBound(), m_middle.get());
    QCOMPARE(m_member->getLowerBound(), m_start.get());
    QCOMPARE(stepTexts(m_drawing->document).mid(before), QStringList{"Clip line"});
}

// The second press lands on the branch, which the chosen point already bounds, so nothing changes
// and the tool goes back to picking.
void TestClipTool::memberTheClipPointBoundsIsNotClipped()
{
    QVERIFY(m_view->show());
    const QMap<int, QString> state = drawingState(m_drawing->document);
    const int before = steps();
    const auto tool = choose();
    m_view->move(QPointF(50, 0));
    m_view->click(QPointF(50, 0));

    // The branch starts at the clip point, which bounds it.
    m_view->move(QPointF(50, 60));
    // The hover over the branch lights nothing new; only the chosen point stays highlighted.
    QCOMPARE(highlighted(m_view->scene()), ids({m_middle.get()}));
    m_view->click(QPointF(50, 60));
    QVERIFY(tool->isPicking());
    QCOMPARE(steps(), before);
    QCOMPARE(drawingState(m_drawing->document), state);
}

// The second click at (20, 80) hits no member, so the tool keeps the made point and its open
// command instead of giving them up.
void TestClipTool::pressWithoutAMemberKeepsTheNewPointOpen()
{
    QVERIFY(m_view->show());
    Document& document = m_drawing->document;
    const QMap<int, QString> state = drawingState(document);
    const int before = steps();
    const auto tool = choose();
    m_view->move(QPointF(20, 0));
    m_view->click(QPointF(20, 0));
    const PointPtr made = tool->getClipPoint();

    m_view->move(QPointF(20, 80));
    m_view->click(QPointF(20, 80));
    QVERIFY(tool->isPicking());
    QVERIFY(made->isAttached());
    QVERIFY(document.isCommandOpen());

    // Ending the tool drops the point no clip used.
    m_view->scene()->pushTool(std::make_shared<AddPointTool>(&document));
    QVERIFY(tool->isFinished());
    QVERIFY(!made->isAttached());
    QVERIFY(!document.isCommandOpen());
    QCOMPARE(steps(), before);
    QCOMPARE(drawingState(document), state);
}

void TestClipTool::undoInTheMiddleStartsOver()
{
    QVERIFY(m_view->show());
    Document& document = m_drawing->document;
    const auto tool = choose();
    m_view->move(QPointF(20, 0));
    m_view->click(QPointF(20, 0));
    QVERIFY(!tool->isPicking());

    // Undo takes the new point away with its open step, and the last step.
    document.undo();
    // The snapshot is taken after the undo, so the final undo of the clip must return the drawing
    // exactly to this.
    const QMap<int, QString> state = drawingState(document);
    const int before = steps();
    m_view->move(QPointF(80, 0));
    QVERIFY(tool->isPicking());
    QVERIFY(highlighted(m_view->scene()).isEmpty());

    // Back in the first stage, the press picks a new point on the member.
    m_view->click(QPointF(80, 0));
    QVERIFY(!tool->isPicking());
    QCOMPARE(tool->getClipPoint()->getPos(), QPointF(80, 0));
    QCOMPARE(m_member->getUpperBound(), m_end.get());
    QCOMPARE(m_member->getLowerBound(), m_start.get());
    // The click at 90 lies past the new point at 80, on the end side, so the upper bound moves to
    // that new point.
    m_view->move(QPointF(90, 0));
    m_view->click(QPointF(90, 0));
    QVERIFY(m_member->getUpperBound() && m_member->getUpperBound()->isAttached());
    QCOMPARE(m_member->getUpperBound()->getPos(), QPointF(80, 0));
    QCOMPARE(stepTexts(document).mid(before), QStringList{"Clip line"});
    document.undo();
    QCOMPARE(drawingState(document), state);
}

void TestClipTool::clipPointRemovedMeanwhileStartsOver()
{
    QVERIFY(m_view->show());
    Document& document = m_drawing->document;
    // Selected with the arrow, before the clip tool is chosen.
    m_view->click(QPointF(50, 0));
    QCOMPARE(selected(m_view->scene()), ids({m_middle.get()}));
    const auto tool = choose();
    m_view->move(QPointF(50, 0));
    m_view->click(QPointF(50, 0));
    QCOMPARE(tool->getClipPoint(), m_middle.get());

    // Delete acts on the selection made with the arrow before the tool was chosen, removing the
    // point the tool holds as its clip point.
    m_view->key(Qt::Key_Delete);
    QVERIFY(!m_middle->isAttached());
    QCOMPARE(stepTexts(document).last(), QStringLiteral("Remove item"));
    const int before = steps();

    // The press is one of the first stage again: it picks a new point.
    m_view->move(QPointF(80, 0));
    m_view->click(QPointF(80, 0));
    QCOMPARE(m_member->getUpperBound(), m_end.get());
    QCOMPARE(m_member->getLowerBound(), m_start.get());
    QVERIFY(!tool->isPicking());
    QVERIFY(tool->getClipPoint() != m_middle.get());
    QCOMPARE(steps(), before);
    // No member may keep a bound that the removal detached.
    for (Member* member : document.getObjectsOfType<Member>()) {
        for (Point* bound : {member->getLowerBound(), member->getUpperBound()})
            QVERIFY(!bound || bound->isAttached());
    }
}

QTEST_MAIN(TestClipTool)
#include "tst_cliptool.moc"
