/*
 * Drives the form diagram's palette tools (adding points, loads, measures and parallels) with
 * synthetic mouse events on a shown view, then checks the undo history, the objects in the
 * document and glyph highlight states. Most tests build a ToolView, push a fresh tool onto its
 * scene and wait for the window to be exposed before sending any event, since events sent earlier
 * may not reach the view. Several tests undo, switch tools or send a stray release between a press
 * and its release, then check that no command is left open. createPoint alone bypasses the mouse:
 * it calls the tool's static helper and closes the step itself.
 */
#include "common/ContextMenus.h"
#include "common/DiagramTest.h"
#include "common/Drawing.h"
#include "common/ShownDiagram.h"

#include "diagram/ForceScene.h"
#include "diagram/glyph/Glyph.h"
#include "model/kavoline/Grid.h"
#include "tools/AddLoadTool.h"
#include "tools/AddMeasureTool.h"
#include "tools/AddParallelTool.h"
#include "tools/AddPointTool.h"
#include "tools/ToolSetup.h"

#include <QGraphicsPathItem>
#include <QTest>

#include <functional>

using namespace Kavoline;
using namespace KavolineTest;

namespace {

// Counts the objects of type T that getObjectsOfType returns from the document; tests compare this
// count before and after a step or an undo.
template <typename T> int countOf(Document& document)
{
    return document.getObjectsOfType<T>().size();
}

// A drawing shown in a form view, with one palette tool chosen.
template <typename ToolClass> struct ToolView
{
    // The order of the fields matters here: drawing is declared before shown, so its document
    // already exists when shown is built from it.
    ToolView()
        : shown(&drawing.document)
    {
    }

    // Each call makes a new tool and keeps it in tool, so a test can still ask isFinished or
    // hasPickedParent after the scene has ended it.
    void choose()
    {
        tool = std::make_shared<ToolClass>(&drawing.document);
        shown.scene()->pushTool(tool);
    }

    Document& document() { return drawing.document; }
    // A press and a release at one spot with no move between them; tools that act on hover get a
    // moveSlowly from the test first.
    void click(QPointF scenePos)
    {
        shown.press(scenePos);
        shown.release(scenePos);
    }
    // Sends a scene point through the view position that at gives and back through mapToScene, so
    // expected values match where a synthetic press really lands rather than the point that was
    // asked for.
    QPointF inScene(QPointF scenePos) const { return shown.view.mapToScene(shown.at(scenePos)); }

    Drawing drawing;
    ShownDiagram shown;
    std::shared_ptr<ToolClass> tool;
};

using Setup = std::function<MemberPtr(Drawing&)>;

} // namespace

// Registers the setup lambda type so it can serve as a QTest data column in createPoint_data.
Q_DECLARE_METATYPE(Setup)

class TestDrawingTools : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();

    void createPoint_data();
    void createPoint();
    void pointToolUsesTheSnappedCross();
    void pointToolIgnoresMovesWithTheLeftButtonHeld();

    void loadTool_data();
    void loadTool();
    void loadToolAndUndo();
    void secondButtonWhilePlacingALoad_data();
    void secondButtonWhilePlacingALoad();
    void loadReleaseWithoutItsPressRevertsTheOpenStep();

    void measureTool();
    void measureToolMeasuresOnlyWhatHasALength_data();
    void measureToolMeasuresOnlyWhatHasALength();
    void measureToolAfterUndo();

    void parallelTool_data();
    void parallelTool();
    void parallelParentUndoneBetweenThePresses();
    void parallelToolOutlivesItsScene();
};

void TestDrawingTools::initTestCase()
{
    // Run once before all tests: prepares the diagram test environment and installs the tools that
    // pushTool relies on.
    initDiagramTest();
    Kavoline::installTools();
}

void TestDrawingTools::createPoint_data()
{
    QTest::addColumn<Setup>("setup");
    QTest::addColumn<QPointF>("at");
    QTest::addColumn<bool>("leaveOut");
    QTest::addColumn<QString>("step");
    QTest::addColumn<QPointF>("expected");

    // Each setup returns the member to leave out, when a row asks for it.
    const Setup crossing = [](Drawing& d) {
        // The unreturned member runs from (0, 100) to (100, 0) and crosses the returned diagonal
        // from (0, 0) to (100, 100) at (50, 50).
        d.member(QPointF(0, 100), QPointF(100, 0));
        return d.member(QPointF(0, 0), QPointF(100, 100));
    };
    const Setup one = [](Drawing& d) { return d.member(QPointF(0, 0), QPointF(100, 0)); };
    const Setup collinear = [](Drawing& d) {
        d.member(QPointF(0, 0), QPointF(100, 0));
        return d.member(QPointF(20, 0), QPointF(120, 0));
    };
    const Setup parallel = [](Drawing& d) {
        d.member(QPointF(0, 3), QPointF(100, 3));
        return d.member(QPointF(0, 0), QPointF(100, 0));
    };
    const Setup nearlyParallel = [](Drawing& d) {
        d.member(QPointF(0, 3), QPointF(100, 2));
        return d.member(QPointF(0, 0), QPointF(100, 0));
    };

    // The press at (51, 50) lies near both members, so it snaps to their crossing (50, 50) and the
    // step is an intersection.
    QTest::newRow("crossing") << crossing << QPointF(51, 50) << false << "Add intersection" << QPointF(50, 50);
    QTest::newRow("one member") << one << QPointF(30, 2) << false << "Add point on line" << QPointF(30, 0);
    QTest::newRow("nothing") << one << QPointF(300, 300) << false << "Add point" << QPointF(300, 300);
    // With the diagonal left out, only the member on x + y = 100 is a candidate: (51, 50) has x +
    // y = 101, so the projection moves it back by (0.5, 0.5) to (50.5, 49.5).
    QTest::newRow("crossing, one left out") << crossing << QPointF(51, 50) << true << "Add point on line"
                                            << QPointF(50.5, 49.5);
    // The only member is the one left out, so nothing is near and the point stays where it was
    // pressed, at (30, 2).
    QTest::newRow("only the one left out") << one << QPointF(30, 2) << true << "Add point" << QPointF(30, 2);
    // Both members lie on y = 0, so they have no single crossing and the press at (50, 1) is
    // dropped onto the line at (50, 0).
    QTest::newRow("collinear members") << collinear << QPointF(50, 1) << false << "Add point on line" << QPointF(50, 0);
    // Parallel members never cross; the press at y = 1 lies 1 from the member on y = 0 and 2 from
    // the one on y = 3, and lands on y = 0.
    QTest::newRow("parallel members") << parallel << QPointF(50, 1) << false << "Add point on line" << QPointF(50, 0);
    // The upper member, y = 3 - x/100, meets y = 0 only at x = 300, far from the press at x = 50,
    // so the result is a point on the line, not that crossing.
    QTest::newRow("crossing far away") << nearlyParallel << QPointF(50, 1) << false << "Add point on line"
                                       << QPointF(50, 0);
}

void TestDrawingTools::createPoint()
{
    QFETCH(Setup, setup);
    QFETCH(QPointF, at);
    QFETCH(bool, leaveOut);
    QFETCH(QString, step);
    QFETCH(QPointF, expected);

    Drawing drawing;
    ShownDiagram shown(&drawing.document);
    const MemberPtr leftOut = setup(drawing);
    // Counted after the setup, so the new step, if any, has index steps.
    const int steps = drawing.document.getUndoStack().count();
    const PointPtr point = AddPointTool::createPoint(shown.scene(), at, leaveOut ? leftOut.get() : nullptr);
    // Closes the open step so the stack gains exactly one entry, whose text names the kind of snap
    // that was chosen.
    drawing.document.endCommand();
    QCOMPARE(drawing.document.getUndoStack().count(), steps + 1);
    QCOMPARE(drawing.document.getUndoStack().text(steps), step);
    QVERIFY(point->isAttached());
    QCOMPARE(point->getSceneType(), SceneType::Form);
    // A tolerance instead of exact equality, since the projections and crossings are worked out in
    // floating point.
    QVERIFY(std::hypot(point->getPos().x() - expected.x(), point->getPos().y() - expected.y()) < 1e-9);
}

void TestDrawingTools::pointToolUsesTheSnappedCross()
{
    ToolView<AddPointTool> view;
    view.drawing.point(QPointF(100, 100));
    view.choose();
    QVERIFY(view.shown.waitExposed());
    // A press before any hover takes the press position.
    view.shown.press(QPointF(200, 60));
    view.shown.release(QPointF(200, 60));
    // Index 1, because index 0 is the step that added the point at (100, 100).
    QCOMPARE(view.document().getUndoStack().text(1), QStringLiteral("Add point"));
    QCOMPARE(view.document().getObjectsOfType<Point>().size(), 2);

    // After a hover the cross snaps onto the point, and the press takes its place.
    view.shown.moveSlowly(QPointF(110, 110), QPointF(105, 104));
    view.shown.press(QPointF(105, 104));
    view.shown.release(QPointF(105, 104));
    // The original point and the new snapped one both sit exactly at (100, 100), giving 2.
    int onTheFirst = 0;
    for (Point* point : view.document().getObjectsOfType<Point>())
        onTheFirst += point->getPos() == QPointF(100, 100);
    QCOMPARE(onTheFirst, 2);
    // One setup step plus one step per press.
    QCOMPARE(historyTexts(view.document().getUndoStack()).size(), 3);
    // Placing a point does not end the tool: it stays chosen for the next press.
    QVERIFY(!view.tool->isFinished());
}

// A drag with the left button held is no hover: no crosshairs follow it.
void TestDrawingTools::pointToolIgnoresMovesWithTheLeftButtonHeld()
{
    ToolView<AddPointTool> view;
    view.drawing.point(QPointF(100, 100));
    view.choose();
    QVERIFY(view.shown.waitExposed());
    // Counts path items in the scene, which in these tests are the crosshairs drawn while
    // hovering.
    const auto crosses = [&view] {
        int count = 0;
        for (QGraphicsItem* item : view.shown.scene()->items())
            count += qgraphicsitem_cast<QGraphicsPathItem*>(item) != nullptr;
        return count;
    };
    view.shown.moveSlowly(QPointF(220, 80), QPointF(200, 60));
    QCOMPARE(crosses(), 1);
    view.shown.press(QPointF(200, 60));
    // The press takes the hover cross away, and the drag that follows brings none back.
    QCOMPARE(crosses(), 0);
    view.shown.moveSlowly(QPointF(200, 60), QPointF(105, 104));
    QCOMPARE(crosses(), 0);
    view.shown.release(QPointF(105, 104));
    // The release still adds one point, so there are the existing point and the new one.
    QCOMPARE(countOf<Point>(view.document()), 2);
}

void TestDrawingTools::loadTool_data()
{
    QTest::addColumn<Qt::MouseButton>("button");
    QTest::addColumn<QPointF>("from");
    QTest::addColumn<QPointF>("via");
    QTest::addColumn<QPointF>("to");
    QTest::addColumn<QString>("actsAt");

    // A point stands at (150, 150).
    QTest::newRow("click without a move") << Qt::LeftButton << QPointF(50, 50) << QPointF(50, 50) << QPointF(50, 50)
                                          << "nothing";
    // The drag places a load on a new point at the release position, its vector running from the
    // press to the release.
    QTest::newRow("dragged") << Qt::LeftButton << QPointF(50, 50) << QPointF(90, 70) << QPointF(90, 70)
                             << "a new point";
    // Released over the existing point, the load is attached to that point and no point is added.
    QTest::newRow("released over a point") << Qt::LeftButton << QPointF(50, 50) << QPointF(150, 150)
                                           << QPointF(150, 150) << "the point";
    // Back near its tail the dragged point snaps onto it.
    QTest::newRow("dragged back beside the press")
        << Qt::LeftButton << QPointF(50, 50) << QPointF(90, 70) << QPointF(54, 51) << "nothing";
    // Both ends of the drag fall on the existing point at (150, 150), so no load is made.
    QTest::newRow("pressed and released on one point")
        << Qt::LeftButton << QPointF(153, 151) << QPointF(149, 152) << QPointF(149, 152) << "nothing";
    // Only the left button places loads; this row also checks that no context menu opens.
    QTest::newRow("right button") << Qt::RightButton << QPointF(50, 50) << QPointF(90, 70) << QPointF(90, 70)
                                  << "nothing";
}

void TestDrawingTools::loadTool()
{
    QFETCH(Qt::MouseButton, button);
    QFETCH(QPointF, from);
    QFETCH(QPointF, via);
    QFETCH(QPointF, to);
    QFETCH(QString, actsAt);

    ToolView<AddLoadTool> view;
    const PointPtr existing = view.drawing.point(QPointF(150, 150));
    view.choose();
    QVERIFY(view.shown.waitExposed());
    view.shown.press(from, button);
    // The window system asks for the context menu right after a right press.
    const bool menuShown =
        button == Qt::RightButton && chooseFromContextMenu(&view.shown.view, from, QString()).shown;
    view.shown.moveSlowly(from, via);
    view.shown.moveSlowly(via, to);
    view.shown.release(to, button);

    // The right press must not bring up a context menu while the load tool has the mouse.
    QVERIFY(!menuShown);
    QVERIFY(!view.document().isCommandOpen());
    if (actsAt == "nothing") {
        // Only the setup step that added the point at (150, 150) is in the history.
        QCOMPARE(historyTexts(view.document().getUndoStack()), QStringList({"Add"}));
        QCOMPARE(countOf<Load>(view.document()), 0);
        QCOMPARE(countOf<Point>(view.document()), 1);
        return;
    }
    QCOMPARE(historyTexts(view.document().getUndoStack()), QStringList({"Add", "Add load"}));
    QCOMPARE(countOf<Load>(view.document()), 1);
    Load* load = view.document().getObjectsOfType<Load>().first();
    QVERIFY(view.shown.scene()->getGlyph(load));
    if (actsAt == "the point") {
        QCOMPARE(load->getPoint(), existing.get());
        QCOMPARE(countOf<Point>(view.document()), 1);
    } else {
        QCOMPARE(countOf<Point>(view.document()), 2);
        // Compared through inScene, because the press and release land on whole view pixels.
        QCOMPARE(load->getPoint()->getPos(), view.inScene(to));
        QCOMPARE(load->getVector(), view.inScene(to) - view.inScene(from));
    }
    // One undo takes back the load and, in the dragged case, the point made for it.
    view.document().undo();
    QCOMPARE(countOf<Load>(view.document()), 0);
    QCOMPARE(countOf<Point>(view.document()), 1);
}

void TestDrawingTools::secondButtonWhilePlacingALoad_data()
{
    QTest::addColumn<Qt::MouseButton>("button");
    QTest::newRow("middle") << Qt::MiddleButton;
    QTest::newRow("right, with its menu") << Qt::RightButton;
}

// A second button pressed and released while a load is placed starts no
// second load, opens no menu over the load and ends nothing: the load goes
// on following the mouse until the left button is let go.
void TestDrawingTools::secondButtonWhilePlacingALoad()
{
    QFETCH(Qt::MouseButton, button);
    ToolView<AddLoadTool> view;
    view.choose();
    QVERIFY(view.shown.waitExposed());
    // No setup step is made here, so steps is the count before any press.
    const int steps = view.document().getUndoStack().count();
    view.shown.press(QPointF(50, 50));
    view.shown.moveSlowly(QPointF(50, 50), QPointF(90, 50));
    view.shown.press(QPointF(90, 50), button);
    const bool menuShown =
        button == Qt::RightButton && chooseFromContextMenu(&view.shown.view, QPointF(90, 50), QString()).shown;
    view.shown.release(QPointF(90, 50), button);
    view.shown.moveSlowly(QPointF(90, 50), QPointF(110, 50));
    view.shown.release(QPointF(110, 50));

    QVERIFY(!menuShown);

    // The second button's press and release add no step of their own; only the left release
    // records one.
    QCOMPARE(view.document().getUndoStack().count(), steps + 1);
    QCOMPARE(view.document().getUndoStack().text(steps), QStringLiteral("Add load"));
    QCOMPARE(countOf<Load>(view.document()), 1);
    QCOMPARE(countOf<Point>(view.document()), 1);
    // The load's point follows the mouse to the final left release at (110, 50), not to where the
    // second button was pressed.
    QCOMPARE(view.document().getObjectsOfType<Point>().first()->getPos(), view.inScene(QPointF(110, 50)));
}

// The second release of a double click follows no press of the tool: a step
// open then is none of its own, and it keeps none of it.
void TestDrawingTools::loadReleaseWithoutItsPressRevertsTheOpenStep()
{
    ToolView<AddLoadTool> view;
    view.choose();
    QVERIFY(view.shown.waitExposed());
    const int steps = view.document().getUndoStack().count();
    // A foreign step is opened and a point added inside it, so that the stray release finds a
    // command already open.
    view.document().beginCommand(QStringLiteral("Other"));
    const PointPtr open = view.drawing.makePoint(QPointF(50, 50));
    open->addToDocument();

    // The release goes straight to the scene, with no press the tool has seen.
    QVERIFY(sendSceneMouseEvent(&view.shown.view, QEvent::GraphicsSceneMouseRelease, QPointF(80, 80)));
    QVERIFY(!view.document().isCommandOpen());
    // The open step is reverted, not kept: the point added inside it is detached and the stack
    // does not grow.
    QVERIFY(!open->isAttached());
    QCOMPARE(view.document().getUndoStack().count(), steps);
    QCOMPARE(countOf<Load>(view.document()), 0);
}

void TestDrawingTools::loadToolAndUndo()
{
    ToolView<AddLoadTool> view;
    view.choose();
    QVERIFY(view.shown.waitExposed());
    // Undo between the press and the release.
    view.shown.press(QPointF(50, 50));
    view.shown.moveSlowly(QPointF(50, 50), QPointF(80, 50));
    // Undo while the left button is still down; the drag goes on afterwards and the release must
    // not record a load.
    view.document().undo();
    view.shown.moveSlowly(QPointF(80, 50), QPointF(100, 50));
    view.shown.release(QPointF(100, 50));
    QCOMPARE(view.document().getUndoStack().count(), 0);
    QVERIFY(!view.document().isCommandOpen());
    QCOMPARE(countOf<Load>(view.document()), 0);

    // Another tool chosen in the middle of placing a load gives it up.
    view.shown.press(QPointF(50, 50));
    view.shown.moveSlowly(QPointF(50, 50), QPointF(80, 50));
    // A new tool pushed mid-drag ends the load tool, which closes its open step without keeping a
    // load.
    view.shown.scene()->pushTool(std::make_shared<AddPointTool>(&view.document()));
    QVERIFY(!view.document().isCommandOpen());
    QCOMPARE(countOf<Load>(view.document()), 0);
    view.shown.release(QPointF(80, 50));
    // The release that follows belongs to the new tool and records nothing.
    QCOMPARE(view.document().getUndoStack().count(), 0);
}

void TestDrawingTools::measureTool()
{
    ToolView<AddMeasureTool> view;
    const MemberPtr member = view.drawing.member(QPointF(40, 40), QPointF(200, 40));
    const LoadPtr load = view.drawing.load(view.drawing.point(QPointF(100, 150)).get(), QPointF(0, 60));
    view.choose();
    QVERIFY(view.shown.waitExposed());

    // Hovering down onto the member highlights it, as the tool offers what it can measure.
    view.shown.moveSlowly(QPointF(100, 30), QPointF(100, 40));
    QVERIFY(view.shown.scene()->getGlyph(member.get())->hasState(Glyph::Highlighted));
    view.click(QPointF(100, 40));
    QVERIFY(member->hasMeasure());
    // A second click on a measured member takes its measure away.
    view.click(QPointF(100, 40));
    QVERIFY(!member->hasMeasure());
    view.click(QPointF(100, 120));
    QVERIFY(load->hasMeasure());
    // mid(5) skips the five setup entries made by the drawing helpers; the size check further down
    // confirms 5 plus 3.
    QCOMPARE(historyTexts(view.document().getUndoStack()).mid(5), QStringList({"Add measure", "Remove measure", "Add measure"}));

    // On a point (or nothing linear) the tool ends, and the press goes on
    // to the older tools: it selects the point.
    view.shown.moveSlowly(QPointF(40, 50), QPointF(40, 40));
    view.click(QPointF(40, 40));
    QVERIFY(view.tool->isFinished());
    // (40, 40) is the member's start point, so the press, passed on once the tool has ended,
    // selects that point's glyph.
    QCOMPARE(view.shown.scene()->getSelectedGlyphs(), QList<Glyph*>({view.shown.scene()->getGlyph(member->getStart())}));
    // Ending the tool and selecting add no step: still the five setup entries plus the three
    // measure steps.
    QCOMPARE(historyTexts(view.document().getUndoStack()).size(), 8);
}

void TestDrawingTools::measureToolMeasuresOnlyWhatHasALength_data()
{
    QTest::addColumn<bool>("lowerBound");
    QTest::addColumn<bool>("upperBound");
    QTest::addColumn<bool>("measured");
    QTest::addColumn<QString>("step");

    QTest::newRow("segment") << true << true << false << "Add measure";
    // With no upper bound, the member has no length, so no step is expected and the tool ends.
    QTest::newRow("ray") << true << false << false << "";
    QTest::newRow("line") << false << false << false << "";
    // As an extended member or a file may have it: taking it away is harmless.
    QTest::newRow("ray with a measure") << false << true << true << "Remove measure";
}

// A ray or a line has no length: it does not show offered, and a press on
// it ends the tool as a press on nothing it measures does.
void TestDrawingTools::measureToolMeasuresOnlyWhatHasALength()
{
    QFETCH(bool, lowerBound);
    QFETCH(bool, upperBound);
    QFETCH(bool, measured);
    QFETCH(QString, step);

    ToolView<AddMeasureTool> view;
    const MemberPtr member = view.drawing.member(QPointF(40, 40), QPointF(200, 40));
    // Both bounds are cleared inside one step, so the history before the press is fixed for every
    // row.
    view.drawing.step(QStringLiteral("Extend line"), [&] {
        if (!lowerBound)
            member->clearLowerBound();
        if (!upperBound)
            member->clearUpperBound();
    });
    if (measured)
        view.drawing.measure(member.get());
    view.choose();
    QVERIFY(view.shown.waitExposed());
    const QStringList before = historyTexts(view.document().getUndoStack());

    view.shown.moveSlowly(QPointF(100, 30), QPointF(100, 40));
    // The member is highlighted under the mouse exactly when the press will record a step.
    QCOMPARE(view.shown.scene()->getGlyph(member.get())->hasState(Glyph::Highlighted), !step.isEmpty());
    view.click(QPointF(100, 40));

    QVERIFY(!view.document().isCommandOpen());
    // The tool ends exactly when the press records nothing.
    QCOMPARE(view.tool->isFinished(), step.isEmpty());
    QStringList after = before;
    if (!step.isEmpty())
        after.append(step);
    QCOMPARE(historyTexts(view.document().getUndoStack()), after);
    // True only for the segment row; for the ray with a measure the press has just removed it.
    QCOMPARE(member->hasMeasure(), step == "Add measure");
}

void TestDrawingTools::measureToolAfterUndo()
{
    ToolView<AddMeasureTool> view;
    view.drawing.member(QPointF(40, 40), QPointF(200, 40));
    view.choose();
    QVERIFY(view.shown.waitExposed());
    view.shown.moveSlowly(QPointF(100, 30), QPointF(100, 40));
    // The member goes before the press, and another step drops it from the history.
    view.document().undo();
    view.document().undo();
    view.shown.scene()->setGridEnabled(true);
    view.click(QPointF(100, 40));
    QVERIFY(view.tool->isFinished());
    // The press ended the tool without adding a measure step.
    QCOMPARE(historyTexts(view.document().getUndoStack()), QStringList({"Add", "Enable grid"}));
    QCOMPARE(countOf<Measure>(view.document()), 0);
}

void TestDrawingTools::parallelTool_data()
{
    QTest::addColumn<bool>("onAPoint");
    QTest::newRow("through an existing point") << true;
    QTest::newRow("through a new point") << false;
}

void TestDrawingTools::parallelTool()
{
    QFETCH(bool, onAPoint);
    ToolView<AddParallelTool> view;
    // The parent runs from (40, 40) to (200, 80), direction (160, 40).
    const MemberPtr parent = view.drawing.member(QPointF(40, 40), QPointF(200, 80));
    const PointPtr pivot = view.drawing.point(QPointF(100, 160));
    view.choose();
    QVERIFY(view.shown.waitExposed());
    const int points = countOf<Point>(view.document());

    view.shown.moveSlowly(QPointF(120, 40), QPointF(120, 60));
    QVERIFY(view.shown.scene()->getGlyph(parent.get())->hasState(Glyph::Highlighted));
    view.click(QPointF(120, 60));
    QVERIFY(view.tool->hasPickedParent());
    view.shown.moveSlowly(QPointF(120, 60), QPointF(160, 160));
    // The parent stays highlighted while the second press, the one through which the parallel
    // runs, is chosen.
    QVERIFY(view.shown.scene()->getGlyph(parent.get())->hasState(Glyph::Highlighted));
    const QPointF through = onAPoint ? QPointF(100, 160) : QPointF(60, 200);
    view.click(through);

    QVERIFY(view.tool->isFinished());
    QCOMPARE(historyTexts(view.document().getUndoStack()).last(), QStringLiteral("Add parallel"));
    // Once the parallel is added, the parent's highlight is taken away.
    QVERIFY(!view.shown.scene()->getGlyph(parent.get())->hasState(Glyph::Highlighted));
    Member* line = nullptr;
    for (Member* member : view.document().getObjectsOfType<Member>()) {
        if (member != parent.get())
            line = member;
    }
    QVERIFY(line);
    // The new member has neither bound: it is an unbounded line.
    QVERIFY(!line->getLowerBound() && !line->getUpperBound());
    if (onAPoint)
        QCOMPARE(line->getStart(), pivot.get());
    else
        QCOMPARE(line->getStart()->getPos(), view.inScene(through));
    // One point is added as the line's far end; a press away from the pivot also adds the point it
    // runs through.
    QCOMPARE(countOf<Point>(view.document()), points + (onAPoint ? 1 : 2));
    // That far end has no glyph in the scene.
    QVERIFY(!view.shown.scene()->getGlyph(line->getEnd()));
    const QPointF d = line->getEndPos() - line->getStartPos();
    // A zero cross product with (160, 40) means the line's direction is parallel to the parent's.
    QVERIFY(std::abs(d.x() * 40 - d.y() * 160) < 1e-9);
}

void TestDrawingTools::parallelParentUndoneBetweenThePresses()
{
    ToolView<AddParallelTool> view;
    view.drawing.member(QPointF(40, 40), QPointF(200, 40));
    view.choose();
    QVERIFY(view.shown.waitExposed());
    view.shown.moveSlowly(QPointF(120, 30), QPointF(120, 40));
    view.click(QPointF(120, 40));
    QVERIFY(view.tool->hasPickedParent());
    // The parent is undone after it was picked; the grid step then discards it from the history.
    view.document().undo();
    view.shown.scene()->setGridEnabled(true);
    // The second press finds no parent: it chooses again, over nothing.
    view.click(QPointF(120, 100));
    QVERIFY(view.tool->isFinished());
    QCOMPARE(countOf<Member>(view.document()), 0);
    QVERIFY(!view.document().isCommandOpen());
}

void TestDrawingTools::parallelToolOutlivesItsScene()
{
    Drawing drawing;
    ShownDiagram shown(&drawing.document);
    auto forceView = std::make_unique<ForceDiagram>(nullptr, shown.scene(), &drawing.document);
    forceView->resize(300, 200);
    // Away from the form view: the mouse reaches the window under it.
    forceView->move(600, 400);
    forceView->show();
    QVERIFY(QTest::qWaitForWindowExposed(forceView.get()));
    const MemberPtr member = drawing.makeMember(drawing.makePoint(QPointF(10, 10)).get(),
                                                drawing.makePoint(QPointF(150, 10)).get());
    // The member and both its points are marked as force elements, so the force view, not the form
    // view, shows them.
    for (ModelObject* object : {static_cast<ModelObject*>(member->getStart()), static_cast<ModelObject*>(member->getEnd()),
                                static_cast<ModelObject*>(member.get())})
        static_cast<Element*>(object)->setSceneType(SceneType::Force);
    drawing.step("Add", [&] {
        member->getStart()->addToDocument();
        member->getEnd()->addToDocument();
        member->addToDocument();
    });
    auto tool = std::make_shared<AddParallelTool>(&drawing.document);
    shown.scene()->pushTool(tool);
    const QPoint at = forceView->mapFromScene(QPointF(80, 10));
    // The move before the press lets the tool highlight the member it is about to pick.
    QTest::mouseMove(forceView->viewport(), at);
    QTest::mousePress(forceView->viewport(), Qt::LeftButton, {}, at);
    QVERIFY(tool->hasPickedParent());
    // The view the parent was picked in is destroyed while the tool still holds that pick;
    // finishing the tool afterwards must still succeed.
    forceView.reset();
    tool->finish();
    QVERIFY(tool->isFinished());
}

QTEST_MAIN(TestDrawingTools)
#include "tst_drawingtools.moc"
