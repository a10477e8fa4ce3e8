#include "common/DiagramTest.h"
#include "common/Drawing.h"
#include "common/ShownDiagram.h"

#include "diagram/glyph/Glyph.h"
#include "diagram/glyph/MemberGlyph.h"
#include "model/kavoline/Grid.h"
#include "model/kavoline/KavolineDocument.h"
#include "tools/AddMemberTool.h"
#include "tools/AddPointTool.h"
#include "tools/ToolSetup.h"
#include "ui/Action.h"

#include <QPointer>
#include <QPushButton>
#include <QScrollBar>
#include <QTest>

using namespace Kavoline;
using namespace KavolineTest;

namespace {

// A document with points and members made step by step, shown with the
// member tool chosen.
struct MemberToolView
{
    MemberToolView()
        : shown(&drawing.document)
        , tool(std::make_shared<AddMemberTool>(&drawing.document))
    {
        shown.scene()->pushTool(tool);
    }

    Document& document() { return drawing.document; }

    // Where a pixel under the scene point lies in the scene: what the view
    // reports for a mouse event there.
    QPointF snappedToPixel(QPointF scenePos) const { return shown.view.mapToScene(shown.at(scenePos)); }

    // A grid of the default spacing that the crosshairs snap to.
    void addGrid()
    {
        const auto grid = drawing.document.getFactory().create<Grid>();
        grid->setVisible(true);
        grid->setSnaps(true);
        drawing.add(grid.get());
    }

    // Hovers slowly onto the spot, where the crosshairs snap as they may.
    void hoverTo(QPointF pos) { shown.moveSlowly(pos - QPointF(10, 10), pos); }

    // Press at `from`, move slowly to `to` (snapping on the way), release there.
    void draw(QPointF from, QPointF to)
    {
        shown.moveSlowly(from - QPointF(6, 6), from);
        shown.press(from);
        shown.moveSlowly(from, to);
        shown.release(to);
    }

    int countOf(const char* typeName) const
    {
        int count = 0;
        for (const ModelObjectPtr& object : drawing.document.getObjects())
            count += object->getTypeName() == Symbol(typeName);
        return count;
    }

    // As a new tab starts: the scene no larger than what the view shows, and
    // no scroll bars. Returns the scene point in the middle of the view.
    QPointF showWholeScene()
    {
        QGraphicsView& view = shown.view;
        view.setSceneRect(view.mapToScene(view.viewport()->rect()).boundingRect());
        QCoreApplication::processEvents();
        return view.mapToScene(view.viewport()->rect().center());
    }

    // What the user sees of the view's place: the scroll bars and the scene
    // point under the middle of the viewport.
    QString place() const
    {
        const QScrollBar* h = shown.view.horizontalScrollBar();
        const QScrollBar* v = shown.view.verticalScrollBar();
        const QPointF middle = shown.view.mapToScene(shown.viewport()->rect().center());
        const auto bar = [](const QScrollBar* bar) {
            return QStringLiteral("%1 %2..%3 at %4")
                .arg(bar->isVisible())
                .arg(bar->minimum())
                .arg(bar->maximum())
                .arg(bar->value());
        };
        return QStringLiteral("h %1, v %2, middle %3 %4").arg(bar(h), bar(v)).arg(middle.x()).arg(middle.y());
    }

    Drawing drawing;
    ShownDiagram shown;
    std::shared_ptr<AddMemberTool> tool;
};

Point* pointNear(Document& document, QPointF pos)
{
    for (Point* point : document.getObjectsOfType<Point>()) {
        const QPointF d = point->getPos() - pos;
        if (std::hypot(d.x(), d.y()) < 1.5)
            return point;
    }
    return nullptr;
}

} // namespace

class TestAddMemberTool : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();

    void drawATriangle();
    void releaseCases_data();
    void releaseCases();
    void clickWithoutADragDrawsNothing_data();
    void clickWithoutADragDrawsNothing();
    void endAboveTwoCrossingMembersGoesOnTheUpperOne();
    void startFollowsTheCrosshairs();
    void undoDuringADragLeavesNoStep();
    void pressWithoutAReleaseBeforeEndsTheMemberLeft();
    void choosingAnotherToolGivesUpTheMember();
    void doubleClickEndsTheTool();
    void closingTheViewWithASnapShownOnARemovedPoint();
    void viewStaysStillUnderWhatRunsToItsEdge_data();
    void viewStaysStillUnderWhatRunsToItsEdge();
    void memberPastTheVisibleAreaGrowsTheScene();
    void middleButtonDragDrawsNothing();
};

void TestAddMemberTool::initTestCase()
{
    initDiagramTest();
    Kavoline::installTools();
}

void TestAddMemberTool::drawATriangle()
{
    MemberToolView view;
    QVERIFY(view.shown.waitExposed());
    const QPointF a(60, 60), b(200, 60), c(130, 180);
    view.draw(a, b);
    view.draw(b, c);
    // Released a few units from the first point: the end snaps onto it.
    view.draw(c, a + QPointF(4, -3));
    QCOMPARE(historyTexts(view.document().getUndoStack()), QStringList({"Add point", "Add point", "Add member"}));
    QCOMPARE(view.countOf("point"), 3);
    QCOMPARE(view.countOf("member"), 3);

    Point* pa = pointNear(view.document(), view.snappedToPixel(a));
    Point* pb = pointNear(view.document(), view.snappedToPixel(b));
    Point* pc = pointNear(view.document(), view.snappedToPixel(c));
    QVERIFY(pa && pb && pc);
    for (Member* member : view.document().getObjectsOfType<Member>()) {
        QVERIFY(view.shown.scene()->getGlyph(member));
        QCOMPARE(member->getLowerBound(), member->getStart());
        QCOMPARE(member->getUpperBound(), member->getEnd());
    }
    QCOMPARE(pa->getMembers().size(), 2);
    QCOMPARE(pb->getMembers().size(), 2);
    QCOMPARE(pc->getMembers().size(), 2);

    const QMap<int, QString> drawn = drawingState(view.document());
    for (int i = 0; i < 3; ++i)
        view.document().undo();
    QCOMPARE(view.countOf("point"), 0);
    QCOMPARE(view.countOf("member"), 0);
    QVERIFY(view.shown.scene()->getGlyphs().isEmpty());
    for (int i = 0; i < 3; ++i)
        view.document().redo();
    QCOMPARE(drawingState(view.document()), drawn);
    QCOMPARE(view.shown.scene()->getGlyphs().size(), 6);
}

void TestAddMemberTool::releaseCases_data()
{
    QTest::addColumn<QPointF>("from");
    QTest::addColumn<QPointF>("to");
    QTest::addColumn<QStringList>("steps");
    QTest::addColumn<int>("points");
    QTest::addColumn<int>("members");

    // A point at (100, 100) and a member from (60, 200) to (260, 200) are there.
    QTest::newRow("existing to existing") << QPointF(100, 100) << QPointF(60, 200) << QStringList({"Add member"}) << 3 << 2;
    QTest::newRow("empty to empty") << QPointF(200, 40) << QPointF(260, 60) << QStringList({"Add point"}) << 5 << 2;
    QTest::newRow("onto a member") << QPointF(100, 100) << QPointF(160, 200) << QStringList({"Add point on line"}) << 4 << 2;
    QTest::newRow("back onto the start point") << QPointF(100, 100) << QPointF(101, 101) << QStringList() << 3 << 1;
    QTest::newRow("click on empty space") << QPointF(200, 40) << QPointF(200, 40) << QStringList() << 3 << 1;
}

void TestAddMemberTool::releaseCases()
{
    QFETCH(QPointF, from);
    QFETCH(QPointF, to);
    QFETCH(QStringList, steps);
    QFETCH(int, points);
    QFETCH(int, members);

    MemberToolView view;
    view.drawing.point(QPointF(100, 100));
    view.drawing.member(QPointF(60, 200), QPointF(260, 200));
    view.document().clearUndoStack();
    QVERIFY(view.shown.waitExposed());
    view.draw(from, to);
    QCOMPARE(historyTexts(view.document().getUndoStack()), steps);
    QCOMPARE(view.countOf("point"), points);
    QCOMPARE(view.countOf("member"), members);
    QVERIFY(!view.document().isCommandOpen());
}

void TestAddMemberTool::clickWithoutADragDrawsNothing_data()
{
    QTest::addColumn<QPointF>("spot");

    // The grid's lines lie every 50 units; a point stands at (230, 70).
    QTest::newRow("on a grid crossing") << QPointF(100, 150);
    QTest::newRow("a few units off a grid crossing") << QPointF(106, 155);
    QTest::newRow("near the point's x only") << QPointF(236, 120);
    QTest::newRow("far from everything") << QPointF(130, 120);
}

// The start is made where the crosshairs snapped; a click without a drag
// must not leave a stub from there to the raw press a few units away.
void TestAddMemberTool::clickWithoutADragDrawsNothing()
{
    QFETCH(QPointF, spot);

    MemberToolView view;
    view.addGrid();
    view.drawing.point(QPointF(230, 70));
    view.document().clearUndoStack();
    QVERIFY(view.shown.waitExposed());
    const QMap<int, QString> before = drawingState(view.document());

    view.hoverTo(spot);
    view.shown.press(spot);
    view.shown.release(spot);
    QCOMPARE(view.document().getUndoStack().count(), 0);
    QVERIFY(!view.document().isCommandOpen());
    QCOMPARE(drawingState(view.document()), before);
    QVERIFY(!view.tool->getFollowUpTool());
}

void TestAddMemberTool::endAboveTwoCrossingMembersGoesOnTheUpperOne()
{
    MemberToolView view;
    view.drawing.member(QPointF(100, 60), QPointF(200, 160));
    const MemberPtr upper = view.drawing.member(QPointF(200, 60), QPointF(100, 160));
    view.document().clearUndoStack();
    QVERIFY(view.shown.waitExposed());
    // The new member's own glyph lies above both under its end.
    view.draw(QPointF(40, 110), QPointF(150, 110));
    QCOMPARE(historyTexts(view.document().getUndoStack()), QStringList({"Add point on line"}));
    Member* drawn = nullptr;
    for (Member* member : view.document().getObjectsOfType<Member>()) {
        if (member->getStart()->getPos().x() < 50)
            drawn = member;
    }
    QVERIFY(drawn);
    QCOMPARE(drawn->getEnd()->getConstructionKind(), int(PointConstruction::PointOnLine));
}

void TestAddMemberTool::startFollowsTheCrosshairs()
{
    MemberToolView view;
    view.drawing.point(QPointF(100, 100));
    QVERIFY(view.shown.waitExposed());
    // Hovering snaps the cross onto the point; the press starts there.
    view.shown.moveSlowly(QPointF(110, 110), QPointF(104, 103));
    view.shown.press(QPointF(104, 103));
    view.shown.moveSlowly(QPointF(104, 103), QPointF(200, 100));
    view.shown.release(QPointF(200, 100));
    QCOMPARE(view.countOf("point"), 2);
    QCOMPARE(view.document().getUndoStack().text(1), QStringLiteral("Add point"));
}

void TestAddMemberTool::undoDuringADragLeavesNoStep()
{
    MemberToolView view;
    QVERIFY(view.shown.waitExposed());
    view.shown.press(QPointF(50, 50));
    view.shown.moveSlowly(QPointF(50, 50), QPointF(90, 50));
    view.document().undo();
    QVERIFY(!view.document().isCommandOpen());
    QCOMPARE(view.countOf("point"), 0);
    view.shown.moveSlowly(QPointF(90, 50), QPointF(120, 60));
    view.shown.release(QPointF(120, 60));
    QCOMPARE(view.document().getUndoStack().count(), 0);
    QCOMPARE(view.countOf("point"), 0);
    QCOMPARE(view.countOf("member"), 0);

    // The next member is drawn as usual.
    view.draw(QPointF(50, 150), QPointF(150, 150));
    QCOMPARE(historyTexts(view.document().getUndoStack()), QStringList({"Add point"}));
}

// The release of a drag can go to another window. The member ends where
// the view last saw the mouse, as that release would have left it, and the
// next press starts a member of its own.
void TestAddMemberTool::pressWithoutAReleaseBeforeEndsTheMemberLeft()
{
    MemberToolView view;
    QVERIFY(view.shown.waitExposed());
    view.shown.press(QPointF(50, 50));
    view.shown.moveSlowly(QPointF(50, 50), QPointF(90, 50));
    QPushButton elsewhere;
    QTest::mouseRelease(&elsewhere, Qt::LeftButton);
    view.draw(QPointF(50, 150), QPointF(150, 150));

    QCOMPARE(historyTexts(view.document().getUndoStack()), QStringList({"Add point", "Add point"}));
    QVERIFY(!view.document().isCommandOpen());
    QCOMPARE(view.countOf("member"), 2);
    QCOMPARE(view.countOf("point"), 4);
    QVERIFY(pointNear(view.document(), QPointF(90, 50)));
}

void TestAddMemberTool::choosingAnotherToolGivesUpTheMember()
{
    MemberToolView view;
    QVERIFY(view.shown.waitExposed());
    view.shown.press(QPointF(50, 50));
    view.shown.moveSlowly(QPointF(50, 50), QPointF(90, 50));
    view.shown.scene()->pushTool(std::make_shared<AddPointTool>(&view.document()));
    QVERIFY(view.tool->isFinished());
    QVERIFY(!view.document().isCommandOpen());
    QCOMPARE(view.countOf("point"), 0);
    view.shown.release(QPointF(90, 50));
    QCOMPARE(view.document().getUndoStack().count(), 0);
}

// A double click arrives as press, release, double click and release; its
// first click is one where the crosshairs snapped.
void TestAddMemberTool::doubleClickEndsTheTool()
{
    Action arrow(Symbol("Arrow tool"));
    arrow.setCheckable(true);
    MemberToolView view;
    view.addGrid();
    view.document().clearUndoStack();
    QVERIFY(view.shown.waitExposed());
    const QMap<int, QString> before = drawingState(view.document());

    const QPointF spot(106, 155);
    const QPoint pixel = view.shown.at(spot);
    view.hoverTo(spot);
    QTest::mousePress(view.shown.viewport(), Qt::LeftButton, Qt::NoModifier, pixel);
    QTest::mouseRelease(view.shown.viewport(), Qt::LeftButton, Qt::NoModifier, pixel);
    QTest::mouseDClick(view.shown.viewport(), Qt::LeftButton, Qt::NoModifier, pixel);
    QTest::mouseRelease(view.shown.viewport(), Qt::LeftButton, Qt::NoModifier, pixel);

    QVERIFY(view.tool->isFinished());
    QVERIFY(!view.shown.scene()->getToolStack().contains(view.tool));
    QVERIFY(arrow.isChecked());
    QCOMPARE(view.document().getUndoStack().count(), 0);
    QVERIFY(!view.document().isCommandOpen());
    QCOMPARE(drawingState(view.document()), before);
}

void TestAddMemberTool::closingTheViewWithASnapShownOnARemovedPoint()
{
    auto view = std::make_unique<MemberToolView>();
    QVERIFY(view->shown.waitExposed());
    // The end snaps back onto the new start point, whose glyph shows the
    // hint; the step then goes from outside any event, and the view with it.
    view->shown.press(QPointF(50, 50));
    view->shown.moveSlowly(QPointF(50, 50), QPointF(80, 50));
    view->shown.moveSlowly(QPointF(80, 50), QPointF(53, 51));
    const QList<Point*> points = view->document().getObjectsOfType<Point>();
    QCOMPARE(points.size(), 2);
    QCOMPARE(points.at(0)->getPos(), points.at(1)->getPos());
    view->document().abortCommand();
    QCOMPARE(view->countOf("point"), 0);
    QVERIFY(!view->document().isCommandOpen());
    const QPointer<QGraphicsScene> scene = view->shown.scene();
    view.reset();
    QVERIFY(scene.isNull());
}

void TestAddMemberTool::viewStaysStillUnderWhatRunsToItsEdge_data()
{
    QTest::addColumn<QString>("change");
    // The member tool's follow-up draws the new member across the view at
    // once, and a preview as soon as the mouse rests beyond one of its ends.
    QTest::newRow("preview beyond the end") << "hover beyond the end";
    QTest::newRow("preview beyond the start") << "hover beyond the start";
    QTest::newRow("ray") << "drop the upper bound";
    QTest::newRow("line") << "drop both bounds";
}

// What is drawn to the edge of the visible area needs no room beyond it:
// the view must not grow scroll bars or shift under a resting mouse.
void TestAddMemberTool::viewStaysStillUnderWhatRunsToItsEdge()
{
    QFETCH(QString, change);
    MemberToolView view;
    QVERIFY(view.shown.waitExposed());
    const QPointF middle = view.showWholeScene();
    QVERIFY(!view.shown.view.horizontalScrollBar()->isVisible());
    QVERIFY(!view.shown.view.verticalScrollBar()->isVisible());
    const QPointF start = middle + QPointF(-60, 20), end = middle + QPointF(60, 20);
    const bool hover = change.startsWith(QLatin1String("hover"));
    if (!hover) {
        view.tool->finish();
        view.drawing.member(start, end);
    }
    QCoreApplication::processEvents();
    const QString before = view.place();
    if (hover) {
        view.draw(start, end);
        QCOMPARE(view.place(), before);
    }
    QCOMPARE(view.countOf("member"), 1);
    Member* member = view.document().getObjectsOfType<Member>().first();
    auto* glyph = dynamic_cast<MemberGlyph*>(view.shown.scene()->getGlyph(member));

    if (change == QLatin1String("hover beyond the end")) {
        view.shown.moveSlowly(end + QPointF(10, 0), end + QPointF(28, 0));
        QVERIFY(!member->hasUpperBound());
    } else if (change == QLatin1String("hover beyond the start")) {
        view.shown.moveSlowly(start - QPointF(10, 0), start - QPointF(28, 0));
        QVERIFY(!member->hasLowerBound());
    } else {
        view.document().beginCommand(QStringLiteral("Unbound"));
        member->clearUpperBound();
        if (change == QLatin1String("drop both bounds"))
            member->clearLowerBound();
        view.document().endCommand();
    }
    // Drawn from edge to edge of what the view shows.
    const QRectF visible = view.shown.view.mapToScene(view.shown.viewport()->rect()).boundingRect();
    QVERIFY(std::abs(glyph->getDrawnEnd().x() - visible.right()) < 1.0);
    QCoreApplication::processEvents();
    QCOMPARE(view.place(), before);
    // The view's own events (a layout request, a repaint) leave it so as well.
    QEvent layout(QEvent::LayoutRequest);
    QCoreApplication::sendEvent(&view.shown.view, &layout);
    view.shown.view.viewport()->repaint();
    QCOMPARE(view.place(), before);
}

// A member whose own geometry lies beyond what is shown still makes room for it.
void TestAddMemberTool::memberPastTheVisibleAreaGrowsTheScene()
{
    MemberToolView view;
    QVERIFY(view.shown.waitExposed());
    const QPointF middle = view.showWholeScene();
    view.draw(middle + QPointF(-60, 20), middle + QPointF(60, 20));
    const QRectF visible = view.shown.view.mapToScene(view.shown.viewport()->rect()).boundingRect();
    const QScrollBar* bar = view.shown.view.horizontalScrollBar();
    QCOMPARE(bar->maximum(), bar->minimum());
    const PointPtr far = view.drawing.point(QPointF(visible.right() + 500, middle.y() + 20));
    view.drawing.member(view.document().getObjectsOfType<Point>().first(), far.get());
    QCoreApplication::processEvents();
    QVERIFY(view.shown.view.sceneRect().contains(far->getPos()));
    // The user can scroll to it.
    QVERIFY(bar->maximum() > bar->minimum());
    view.shown.view.horizontalScrollBar()->setValue(bar->maximum());
    QVERIFY(view.shown.view.mapToScene(view.shown.viewport()->rect()).boundingRect().contains(far->getPos()));
}

// Only the left button draws: a drag with the middle button leaves the
// drawing and the steps as they were, with no step open, and the next left
// drag draws as usual.
void TestAddMemberTool::middleButtonDragDrawsNothing()
{
    MemberToolView view;
    view.drawing.point(QPointF(100, 100));
    view.document().clearUndoStack();
    QVERIFY(view.shown.waitExposed());
    const QMap<int, QString> before = drawingState(view.document());

    view.hoverTo(QPointF(60, 60));
    view.shown.press(QPointF(60, 60), Qt::MiddleButton);
    view.shown.moveSlowly(QPointF(60, 60), QPointF(200, 80));
    view.shown.release(QPointF(200, 80), Qt::MiddleButton);
    QVERIFY(!view.document().isCommandOpen());
    QCOMPARE(view.document().getUndoStack().count(), 0);
    QCOMPARE(drawingState(view.document()), before);
    QVERIFY(!view.tool->getFollowUpTool());

    view.draw(QPointF(60, 160), QPointF(200, 160));
    QCOMPARE(historyTexts(view.document().getUndoStack()), QStringList({"Add point"}));
    QCOMPARE(view.countOf("member"), 1);
}

QTEST_MAIN(TestAddMemberTool)
#include "tst_addmembertool.moc"
