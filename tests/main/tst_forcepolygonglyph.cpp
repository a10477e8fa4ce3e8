/*
 * Drives a running Application through simulated mouse and action events to check the force
 * polygon window, the item in the form view that embeds a force diagram with its own toolbar.
 * Before each test, init leaves exactly one fresh document, whose window starts at (500, 50) with
 * size 300 x 400. The helpers find that window through a glyph visitor and press scene points
 * through the form view's viewport. They read the undo stack's texts to see what a gesture
 * recorded. Errors reported through ErrorSink become failures of the running test.
 */
#include "diagram/Diagram.h"
#include "diagram/ForceScene.h"
#include "diagram/FormScene.h"
#include "diagram/glyph/ForcePolygonGlyph.h"
#include "diagram/glyph/GlyphVisitor.h"
#include "diagram/glyph/LabelGlyph.h"
#include "diagram/glyph/SpecialTextItem.h"
#include "common/ContextMenus.h"
#include "common/DiagramTest.h"
#include "main/Application.h"
#include "main/DocumentWidget.h"
#include "main/MainWindow.h"
#include "model/Document.h"
#include "model/kavoline/ForcePolygon.h"
#include "model/kavoline/Grid.h"
#include "model/kavoline/Label.h"
#include "model/kavoline/Point.h"
#include "tools/DeleteTool.h"
#include "tools/MoveForcePolygonTool.h"
#include "ui/Action.h"
#include "ui/UI.h"
#include "util/ErrorSink.h"

#include <QGraphicsProxyWidget>
#include <QLabel>
#include <QMainWindow>
#include <QMenu>
#include <QPointer>
#include <QStandardPaths>
#include <QTabWidget>
#include <QTest>
#include <QToolBar>
#include <QToolButton>

#include <algorithm>
#include <limits>

using namespace Kavoline;

namespace {

// Chooses nothing but the force polygon window.
class WindowFinder : public GlyphVisitor
{
public:
    using GlyphVisitor::visit;
    // Only this overload records anything, so any other glyph kind leaves found null; the
    // using-declaration keeps the base class's other overloads visible instead of hiding them.
    void visit(ForcePolygonGlyph* glyph) override { found = glyph; }
    ForcePolygonGlyph* found = nullptr;
};

} // namespace

// The force polygon window in a document's tab: its place, its frame that
// moves and resizes it, its "Hide" and "Grid" buttons.
class TestForcePolygonGlyph : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void init();
    void cleanupTestCase();

    void windowShowsTheForceDiagram();
    void frameMovesAndResizes_data();
    void frameMovesAndResizes();
    void pressAndReleaseRecordNothing();
    void windowIsNeverDeleted();
    void undoAndTabSwitchInMidDrag();
    void hideAlwaysHides();
    void forceGridTogglesInOneStep();
    void buttonsGoWithTheWindow();
    void noWindowInsideTheForceDiagram();
    void smallWindowIsShownAtTheMinimum_data();
    void smallWindowIsShownAtTheMinimum();
    void titleBandCannotBeHidden();
    void pressInTheWindowEndsAnEditThatRemovesTheLabel();

private:
    // Helpers below read the application's current state on each call, so after a tab switch they
    // follow the new document rather than a cached one.
    MainWindow* window() const { return m_application->getMainWindow(); }
    Document* current() const { return m_application->getCurrentDocument(); }
    FormDiagram* view() const;
    ForcePolygon* forcePolygon() const { return current()->getFirstObjectOfType<ForcePolygon>(); }
    // Null when the current form scene has no glyph for the first force polygon or that glyph is
    // not a ForcePolygonGlyph.
    ForcePolygonGlyph* glyph() const;
    QAction* button(const char* id) const;
    // Places the window without leaving an undo step, so steps() afterwards shows only what the
    // test's own gesture recorded.
    void setWindow(QPointF pos, QSizeF size);
    // Press, two moves and a release at scene points, mapped into the form view's viewport.
    void drag(QPointF from, QPointF to);
    // All command texts from the bottom of the stack up, including undone ones not yet replaced.
    QStringList steps() const;
    // Whether a move tool is still on the stack.
    bool moving() const;

    // Created once for the whole run and torn down in cleanupTestCase; tests share it and only
    // swap its documents.
    std::unique_ptr<Application> m_application;
};

void TestForcePolygonGlyph::initTestCase()
{
    KavolineTest::initDiagramTest();
    m_application = std::make_unique<Application>();
    // QFAIL inside the lambda records a failure in whichever test is running when the error is
    // reported, then returns from the lambda.
    ErrorSink::setHandler([](const QString& message) { QFAIL(qPrintable(message)); });
    window()->resize(1600, 1000);
    QVERIFY(QTest::qWaitForWindowExposed(window()));
}

void TestForcePolygonGlyph::init()
{
    // Closes every document left by the previous test, then opens one new document, so each test
    // starts from the same default window and an empty undo stack.
    while (!m_application->getDocuments().isEmpty())
        m_application->closeDocument(m_application->getDocuments().first());
    m_application->newDocument();
    QVERIFY(QTest::qWaitForWindowExposed(window()));
}

void TestForcePolygonGlyph::cleanupTestCase()
{
    // The application is destroyed while the failing handler is still installed, so errors during
    // teardown still fail the run; only then is the handler cleared.
    m_application.reset();
    ErrorSink::setHandler({});
}

FormDiagram* TestForcePolygonGlyph::view() const
{
    // Assumes the central widget is a tab widget whose current page is a DocumentWidget; the casts
    // are unchecked.
    auto* tabs = static_cast<QTabWidget*>(window()->centralWidget());
    return static_cast<DocumentWidget*>(tabs->currentWidget())->getFormDiagram();
}

ForcePolygonGlyph* TestForcePolygonGlyph::glyph() const
{
    WindowFinder finder;
    // The lookup uses forcePolygon(), the document's first force polygon, so with several force
    // polygons the result depends on which comes first.
    if (Glyph* found = view()->getFormScene()->getGlyph(forcePolygon()))
        found->accept(&finder);
    return finder.found;
}

QAction* TestForcePolygonGlyph::button(const char* id) const
{
    // Searches the first toolbar under the embedded diagram's top-level widget and matches on
    // object name, not on the shown text.
    for (QAction* action : glyph()->getForceDiagram()->window()->findChild<QToolBar*>()->actions()) {
        if (action->objectName() == QLatin1String(id))
            return action;
    }
    return nullptr;
}

void TestForcePolygonGlyph::setWindow(QPointF pos, QSizeF size)
{
    // Position and size are set inside one command, then the stack is cleared so this placement
    // cannot be undone by the test.
    current()->beginCommand(QStringLiteral("Place"));
    forcePolygon()->setPos(pos);
    forcePolygon()->setSize(size);
    current()->endCommand();
    current()->clearUndoStack();
}

void TestForcePolygonGlyph::drag(QPointF from, QPointF to)
{
    QWidget* viewport = view()->viewport();
    QTest::mousePress(viewport, Qt::LeftButton, {}, view()->mapFromScene(from));
    // The midpoint gives the tool an intermediate move before the final one, rather than a single
    // jump from press to target.
    QTest::mouseMove(viewport, view()->mapFromScene((from + to) / 2));
    QTest::mouseMove(viewport, view()->mapFromScene(to));
    QTest::mouseRelease(viewport, Qt::LeftButton, {}, view()->mapFromScene(to));
}

QStringList TestForcePolygonGlyph::steps() const
{
    QStringList texts;
    const QUndoStack& stack = current()->getUndoStack();
    // QUndoStack::count includes commands above the current index, so an undone step stays listed
    // until a new push replaces it.
    for (int i = 0; i < stack.count(); ++i)
        texts.append(stack.text(i));
    return texts;
}

bool TestForcePolygonGlyph::moving() const
{
    const QList<ToolPtr> tools = view()->getFormScene()->getToolStack().getTools();
    // A move or resize tool that stayed on the stack after release would show here as a leftover;
    // the tests expect none.
    return std::any_of(tools.cbegin(), tools.cend(), [](const ToolPtr& tool) {
        return std::dynamic_pointer_cast<MoveForcePolygonTool>(tool) != nullptr;
    });
}

void TestForcePolygonGlyph::windowShowsTheForceDiagram()
{
    ForcePolygonGlyph* window = glyph();
    QVERIFY(window);
    QVERIFY(window->isVisible());
    // Default placement: the frame spans (500, 50) to (800, 450) in scene coordinates.
    QCOMPARE(window->pos(), QPointF(500, 50));
    QCOMPARE(window->boundingRect(), QRectF(0, 0, 300, 400));
    QCOMPARE(window->zValue(), 6.0);
    // The content area is inset 4 on each side: 500 + 4 = 504, 50 + 4 = 54, 800 - 4 = 796 and 450
    // - 4 = 446.
    QCOMPARE(window->mapRectToScene(window->getContentRect()), QRectF(QPointF(504, 54), QPointF(796, 446)));
    // The embedded widget is the window's first child item, and the proxy covers exactly the
    // content area.
    const auto* proxy = qgraphicsitem_cast<QGraphicsProxyWidget*>(window->childItems().value(0));
    QVERIFY(proxy);
    QCOMPARE(proxy->sceneBoundingRect(), QRectF(QPointF(504, 54), QPointF(796, 446)));

    ForceDiagram* forceView = window->getForceDiagram();
    // The embedded force scene shares the form scene and the document, so edits in either view go
    // to the same document.
    QCOMPARE(forceView->getForceScene()->getFormScene(), view()->getFormScene());
    QCOMPARE(forceView->getForceScene()->getDocument(), current());
    QVERIFY(button("Force grid")->isChecked());
    QCOMPARE(button("Force close")->text(), QStringLiteral("Hide"));
}

void TestForcePolygonGlyph::frameMovesAndResizes_data()
{
    QTest::addColumn<QSizeF>("size");
    QTest::addColumn<QPointF>("press");
    QTest::addColumn<QPointF>("drag");
    QTest::addColumn<QPointF>("pos");
    QTest::addColumn<QSizeF>("newSize");
    QTest::addColumn<QString>("step");

    // The window lies at (500, 50).
    const QSizeF s(300, 400);
    const QString move = QStringLiteral("Move force polygon");
    const QString resize = QStringLiteral("Resize force polygon");
    QTest::newRow("title bar") << s << QPointF(650, 53) << QPointF(20, 30) << QPointF(520, 80) << s << move;
    // A left-edge drag moves the left side only: (10, 7) gives x 500 + 10 = 510 and width 300 - 10
    // = 290; the vertical part is ignored.
    QTest::newRow("left edge") << s << QPointF(503, 100) << QPointF(10, 7) << QPointF(510, 50) << QSizeF(290, 400)
                               << resize;
    QTest::newRow("right edge") << s << QPointF(797, 100) << QPointF(15, -9) << QPointF(500, 50) << QSizeF(315, 400)
                                << resize;
    QTest::newRow("bottom edge") << s << QPointF(650, 447) << QPointF(-8, 20) << QPointF(500, 50) << QSizeF(300, 420)
                                 << resize;
    QTest::newRow("bottom-left corner") << s << QPointF(502, 444) << QPointF(10, 10) << QPointF(510, 50)
                                        << QSizeF(290, 410) << resize;
    QTest::newRow("bottom-right corner") << s << QPointF(798, 448) << QPointF(10, 12) << QPointF(500, 50)
                                         << QSizeF(310, 412) << resize;
    // Width 150 - 50 would be 100, below the minimum 120, so the width stops at 120, and the right
    // side stays put at 500 + 150 = 650, giving x 650 - 120 = 530.
    QTest::newRow("left edge past the minimum") << QSizeF(150, 400) << QPointF(503, 100) << QPointF(50, 0)
                                                << QPointF(530, 50) << QSizeF(120, 400) << resize;
    QTest::newRow("bottom edge far up") << s << QPointF(650, 447) << QPointF(0, -1000) << QPointF(500, 50)
                                        << QSizeF(300, 120) << resize;
    QTest::newRow("right edge far left") << s << QPointF(797, 100) << QPointF(-1000, 0) << QPointF(500, 50)
                                         << QSizeF(120, 400) << resize;
    // Both sides clamp at 120: the right side stays at 800, so x = 800 - 120 = 680, and the top
    // stays at 50.
    QTest::newRow("bottom-left corner far in") << s << QPointF(502, 444) << QPointF(1000, -1000)
                                               << QPointF(680, 50) << QSizeF(120, 120) << resize;
    // The force view takes what lies inside the frame.
    QTest::newRow("inside the content") << s << QPointF(650, 200) << QPointF(20, 20) << QPointF(500, 50) << s
                                        << QString();
}

void TestForcePolygonGlyph::frameMovesAndResizes()
{
    QFETCH(QSizeF, size);
    QFETCH(QPointF, press);
    QFETCH(QPointF, drag);
    QFETCH(QPointF, pos);
    QFETCH(QSizeF, newSize);
    QFETCH(QString, step);
    // The window is re-placed per row because the "left edge past the minimum" row starts from a
    // narrower width.
    setWindow(QPointF(500, 50), size);

    this->drag(press, press + drag);
    QCOMPARE(forcePolygon()->getPos(), pos);
    QCOMPARE(forcePolygon()->getSize(), newSize);
    QCOMPARE(glyph()->pos(), pos);
    QCOMPARE(glyph()->boundingRect().size(), newSize);
    // One drag gives exactly one named step, or none when the press lands in the content and the
    // force view takes it.
    QCOMPARE(steps(), step.isEmpty() ? QStringList() : QStringList{step});
    QVERIFY(!current()->isCommandOpen());
    QVERIFY(!moving());

    // Undo must restore both the element and its glyph; for the content row the stack is empty and
    // nothing changes.
    current()->undo();
    QCOMPARE(forcePolygon()->getPos(), QPointF(500, 50));
    QCOMPARE(forcePolygon()->getSize(), size);
    QCOMPARE(glyph()->pos(), QPointF(500, 50));
}

void TestForcePolygonGlyph::pressAndReleaseRecordNothing()
{
    QWidget* viewport = view()->viewport();
    // The first point is the top frame band, which moves the window; the second is the right edge,
    // which resizes it. A click without motion on either must not push an empty command.
    for (const QPointF at : {QPointF(650, 53), QPointF(797, 100)}) {
        QTest::mousePress(viewport, Qt::LeftButton, {}, view()->mapFromScene(at));
        QTest::mouseRelease(viewport, Qt::LeftButton, {}, view()->mapFromScene(at));
    }
    // Back to where it began: the window is where it was, and nothing is recorded.
    drag(QPointF(650, 53), QPointF(650, 53));
    // A right click on the frame must not open a command either.
    QTest::mouseClick(viewport, Qt::RightButton, {}, view()->mapFromScene(QPointF(650, 53)));
    QVERIFY(steps().isEmpty());
    QVERIFY(!current()->isCommandOpen());
    QCOMPARE(forcePolygon()->getPos(), QPointF(500, 50));
    QVERIFY(!moving());
}

// Without its force polygon a document could never show or edit its force
// diagram again: neither the frame's menu nor the delete tool removes it.
void TestForcePolygonGlyph::windowIsNeverDeleted()
{
    const QPointF onFrame(650, 52);
    const QPointF beside(450, 100);
    // The point is added in its own command, so the stack holds one step before the deletion
    // attempts.
    const auto point = current()->getFactory().create<Point>();
    point->setPos(beside);
    current()->beginCommand(QStringLiteral("Add point"));
    point->addToDocument();
    current()->endCommand();
    const QStringList before = steps();
    QWidget* viewport = view()->viewport();

    // The frame consumes the context request without showing any menu, so there is no delete entry
    // to pick.
    const KavolineTest::ContextMenuChoice menu = KavolineTest::chooseFromContextMenu(view(), onFrame, QString());
    QVERIFY(!menu.shown);
    QVERIFY(menu.accepted);

    view()->getFormScene()->pushTool(std::make_shared<DeleteTool>(current()));
    QTest::mouseMove(viewport, view()->mapFromScene(beside));
    // Hovering with the delete tool highlights deletable glyphs, so the point lights up while the
    // frame never does.
    QVERIFY(view()->getFormScene()->getGlyph(point.get())->hasState(Glyph::Highlighted));
    QTest::mouseMove(viewport, view()->mapFromScene(onFrame));
    QVERIFY(!view()->getFormScene()->getGlyph(point.get())->hasState(Glyph::Highlighted));
    QVERIFY(!glyph()->hasState(Glyph::Highlighted));
    // A click on the frame with the delete tool must remove nothing and add no step.
    QTest::mouseClick(viewport, Qt::LeftButton, {}, view()->mapFromScene(onFrame));

    QVERIFY(forcePolygon());
    QVERIFY(glyph());
    QCOMPARE(steps(), before);
}

void TestForcePolygonGlyph::undoAndTabSwitchInMidDrag()
{
    Document* document = current();
    FormDiagram* formView = view();
    QWidget* viewport = formView->viewport();
    // The press on the top band at (650, 53) starts a move; 10 units of motion puts the element at
    // (510, 60).
    QTest::mousePress(viewport, Qt::LeftButton, {}, formView->mapFromScene(QPointF(650, 53)));
    QTest::mouseMove(viewport, formView->mapFromScene(QPointF(660, 63)));
    // Undo waits for the drag, which owns the open step.
    Registered<Action>::get(Symbol("Undo"))->trigger();
    QVERIFY(document->isCommandOpen());
    QCOMPARE(forcePolygon()->getPos(), QPointF(510, 60));

    // Opening a document switches the current tab, but the drag continues on the captured viewport
    // of the first document.
    m_application->newDocument();
    QTest::mouseMove(viewport, formView->mapFromScene(QPointF(670, 73)));
    QTest::mouseRelease(viewport, Qt::LeftButton, {}, formView->mapFromScene(QPointF(670, 73)));
    // The release finishes on the first document: total motion (20, 20) gives (520, 70) and a
    // single "Move force polygon" step there, while the new document's stack stays empty.
    QCOMPARE(document->getFirstObjectOfType<ForcePolygon>()->getPos(), QPointF(520, 70));
    QCOMPARE(document->getUndoStack().count(), 1);
    QCOMPARE(document->getUndoStack().text(0), QStringLiteral("Move force polygon"));
    QVERIFY(current()->getUndoStack().count() == 0);
    QVERIFY(!Diagram::isMouseButtonHeld());
}

void TestForcePolygonGlyph::hideAlwaysHides()
{
    // The global toggle for showing the window mirrors its visibility.
    Action* show = Registered<Action>::get(Symbol("Show force polygon"));
    QVERIFY(show->isChecked());
    button("Force close")->trigger();
    QVERIFY(!forcePolygon()->isVisible());
    QVERIFY(!glyph()->isVisible());
    QVERIFY(!show->isChecked());
    QCOMPARE(steps(), QStringList{"Hide force polygon"});

    current()->undo();
    QVERIFY(forcePolygon()->isVisible());
    QVERIFY(glyph()->isVisible());
    // Hiding again after an undo replaces the undone step, so the stack still holds one entry.
    button("Force close")->trigger();
    QVERIFY(!forcePolygon()->isVisible());
    QCOMPARE(steps(), QStringList{"Hide force polygon"});

    // Even when the toggle does not show the window as shown.
    current()->undo();
    {
        // The blocker keeps the action's signals from firing, so the action disagrees with the
        // still-shown window; "Hide" must still hide rather than toggle.
        const QSignalBlocker quiet(show);
        show->setChecked(false);
    }
    button("Force close")->trigger();
    QVERIFY(!forcePolygon()->isVisible());
    QVERIFY(!glyph()->isVisible());
    QCOMPARE(steps(), QStringList{"Hide force polygon"});
    // Index 1 means the hide step is applied, not merely present.
    QCOMPARE(current()->getUndoStack().index(), 1);
}

void TestForcePolygonGlyph::forceGridTogglesInOneStep()
{
    ForceScene* forceScene = glyph()->getForceDiagram()->getForceScene();
    // The grid found here belongs to the force scene, separate from the form scene's grid checked
    // below.
    Grid* grid = forceScene->findGrid();
    QVERIFY(grid->isVisible());
    QAction* gridButton = button("Force grid");
    QVERIFY(gridButton->isCheckable());

    gridButton->trigger();
    QVERIFY(!grid->isVisible());
    QCOMPARE(steps(), QStringList{"Disable grid"});
    // The form diagram's grid is another.
    QVERIFY(view()->getFormScene()->findGrid()->isVisible());

    // Undo must bring back both the grid and the button's checked state.
    current()->undo();
    QVERIFY(grid->isVisible());
    QVERIFY(gridButton->isChecked());
    gridButton->trigger();
    QVERIFY(!grid->isVisible());
    gridButton->trigger();
    QVERIFY(grid->isVisible());
    // The first trigger after undo pushes a new "Disable grid" that replaces the undone one, then
    // "Enable grid" follows, so each toggle is one step.
    QCOMPARE(steps(), (QStringList{"Disable grid", "Enable grid"}));
}

void TestForcePolygonGlyph::buttonsGoWithTheWindow()
{
    const auto made = [] {
        int count = 0;
        // Counts the window buttons by their "Force " name prefix under the UI object that parents
        // them.
        for (const QAction* action : UI::instance()->findChildren<QAction*>()) {
            if (action->objectName().startsWith(QLatin1String("Force ")))
                ++count;
        }
        return count;
    };
    const int before = made();
    QPointer<QAction> gridButton = button("Force grid");
    QPointer<QAction> closeButton = button("Force close");
    // Three windows are created and destroyed; the count returning to its start shows each
    // window's buttons are freed with it.
    for (int i = 0; i < 3; ++i) {
        m_application->newDocument();
        m_application->closeDocument(current());
    }
    QCOMPARE(made(), before);
    // Closing the remaining document destroys its buttons, which QPointer shows by going null.
    m_application->closeDocument(current());
    QVERIFY(gridButton.isNull());
    QVERIFY(closeButton.isNull());
}

void TestForcePolygonGlyph::noWindowInsideTheForceDiagram()
{
    // A file may place a force polygon in the force diagram. (Looked up
    // first: with two force polygons, which one is found first is open.)
    ForceScene* forceScene = glyph()->getForceDiagram()->getForceScene();
    const auto inner = current()->getFactory().create<ForcePolygon>();
    // A force polygon whose scene type is Force gets no glyph in the force scene or the form
    // scene, so the window cannot nest inside itself.
    inner->setSceneType(SceneType::Force);
    current()->beginCommand(QStringLiteral("Add"));
    inner->addToDocument();
    current()->endCommand();
    QVERIFY(!forceScene->getGlyph(inner.get()));
    QVERIFY(!view()->getFormScene()->getGlyph(inner.get()));
}

void TestForcePolygonGlyph::smallWindowIsShownAtTheMinimum_data()
{
    QTest::addColumn<QSizeF>("size");
    QTest::addColumn<QSizeF>("shown");
    // Any width or height below 120, including zero, negative and NaN, is shown as 120; a larger
    // dimension is kept, as the 500 and 300 heights show.
    QTest::newRow("small") << QSizeF(50, 30) << QSizeF(120, 120);
    QTest::newRow("empty") << QSizeF(0, 0) << QSizeF(120, 120);
    QTest::newRow("negative width") << QSizeF(-20, 500) << QSizeF(120, 500);
    QTest::newRow("no number") << QSizeF(std::numeric_limits<double>::quiet_NaN(), 300) << QSizeF(120, 300);
}

void TestForcePolygonGlyph::smallWindowIsShownAtTheMinimum()
{
    QFETCH(QSizeF, size);
    QFETCH(QSizeF, shown);
    setWindow(QPointF(500, 50), size);
    QCOMPARE(glyph()->boundingRect(), QRectF(QPointF(0, 0), shown));
    // The content keeps the 4-unit inset of the shown size: for 120 x 120 it is (4, 4, 112, 112).
    QCOMPARE(glyph()->getContentRect(), QRectF(4, 4, shown.width() - 8, shown.height() - 8));

    // A move keeps the element's own size.
    drag(QPointF(550, 53), QPointF(560, 63));
    // A move from the top band by (10, 10) changes only the position.
    QCOMPARE(forcePolygon()->getPos(), QPointF(510, 60));
    // Only the height is compared, because a NaN width never compares equal to itself; the stored
    // height stays as set, for example 30, not the shown 120.
    QCOMPARE(forcePolygon()->getSize().height(), size.height());
    current()->undo();

    // The frame's right edge follows the mouse from the first unit.
    const QPointF rightEdge(500 + shown.width() - 3, 90);
    drag(rightEdge, rightEdge + QPointF(10, 5));
    // Resizing starts from the shown size, so 120 + 10 gives 130 regardless of the stored 50, 0,
    // -20 or NaN.
    QCOMPARE(forcePolygon()->getSize(), QSizeF(shown.width() + 10, shown.height()));
    QCOMPARE(steps(), (QStringList{"Resize force polygon"}));
}


void TestForcePolygonGlyph::titleBandCannotBeHidden()
{
    // The embedded diagram's top-level widget is a QMainWindow, and its toolbar is the title band.
    auto* window = qobject_cast<QMainWindow*>(glyph()->getForceDiagram()->window());
    QVERIFY(window);
    auto* band = window->findChild<QToolBar*>();
    QVERIFY(band->isVisible());
    // The empty part of the band, between the title and the buttons.
    const QPoint empty = band->rect().center();
    QWidget* underMouse = band->childAt(empty);
    QVERIFY(underMouse);
    // The band's centre must hit a plain part of the band, not the title label or a button, so the
    // click reaches the band itself.
    QVERIFY(!qobject_cast<QLabel*>(underMouse) && !qobject_cast<QToolButton*>(underMouse));
    const auto* proxy = window->graphicsProxyWidget();
    // The point goes from band to window coordinates, then through the proxy into the scene, and
    // then into the form view's viewport.
    const QPoint at = view()->mapFromScene(proxy->mapToScene(QPointF(band->mapTo(window, empty))));

    // A right click there, through the form view and the item that holds
    // the window: the press, then the request for a menu, then the release.
    QTest::mousePress(view()->viewport(), Qt::RightButton, {}, at);
    // QTest mouse presses do not produce context menu events, so the request is built and sent
    // explicitly, starting unaccepted.
    QContextMenuEvent request(QContextMenuEvent::Mouse, at, view()->viewport()->mapToGlobal(at));
    request.setAccepted(false);
    QCoreApplication::sendEvent(view()->viewport(), &request);
    QTest::mouseRelease(view()->viewport(), Qt::RightButton, {}, at);
    // A menu of the window is shown within the item that holds it.
    QStringList offered;
    // QMainWindow offers by default a menu of toolbar toggles; any visible menu under the window
    // is searched for entries.
    for (QMenu* menu : window->findChildren<QMenu*>()) {
        if (!menu->isVisible())
            continue;
        QList<QPointer<QAction>> entries;
        for (QAction* action : menu->actions()) {
            if (action->isVisible() && !action->isSeparator()) {
                offered.append(action->text());
                // QPointer guards each entry, since triggering one may delete others before they
                // are reached.
                entries.append(action);
            }
        }
        // Whatever it offers, chosen as a user could.
        for (const QPointer<QAction>& entry : entries) {
            if (entry)
                entry->trigger();
        }
        menu->close();
    }
    // No entries may be offered, and whatever ran must leave the band shown.
    QCOMPARE(offered, QStringList());
    QVERIFY(!band->isHidden());

    // Hiding and showing the window shows the band with it.
    button("Force close")->trigger();
    current()->undo();
    QVERIFY(glyph()->isVisible());
    QVERIFY(band->isVisible());
}

// A press in the window reaches the force scene while the form scene is
// still delivering its own press, which holds what it found selected. A
// label whose editing that press ends without text goes, and its glyph is
// deleted only once the form scene's press is over.
void TestForcePolygonGlyph::pressInTheWindowEndsAnEditThatRemovesTheLabel()
{
    FormScene* formScene = view()->getFormScene();
    const auto point = current()->getFactory().create<Point>();
    point->setPos(QPointF(300, 200));
    const auto label = current()->getFactory().create<Label>();
    label->setSubject(point.get());
    current()->beginCommand(QStringLiteral("Add point"));
    point->addToDocument();
    label->addToDocument();
    current()->endCommand();
    // A label added without text is the case whose editing ends by removing it.
    QVERIFY(label->getText().isEmpty());
    // The main window is activated so the label's text editing can take keyboard focus.
    window()->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(window()));

    // The arrow selects the label, then edits it.
    auto* labelGlyph = dynamic_cast<LabelGlyph*>(formScene->getGlyph(label.get()));
    QVERIFY(labelGlyph);
    QWidget* viewport = view()->viewport();
    const QPoint onLabel = view()->mapFromScene(labelGlyph->getTextItem()->sceneBoundingRect().center());
    // The click selects the label, the double-click starts editing, and the extra release closes
    // the double-click's press.
    QTest::mouseClick(viewport, Qt::LeftButton, {}, onLabel);
    QTest::mouseDClick(viewport, Qt::LeftButton, {}, onLabel);
    QTest::mouseRelease(viewport, Qt::LeftButton, {}, onLabel);
    QVERIFY(labelGlyph->isEditing());
    QCOMPARE(Scene::getActiveSelection(), QList<Element*>{label.get()});

    ForceScene* forceScene = glyph()->getForceDiagram()->getForceScene();
    // (650, 250) lies inside the content area 504 to 796 by 54 to 446, so the press reaches the
    // force scene.
    const QPoint inForceView = view()->mapFromScene(QPointF(650, 250));
    QTest::mousePress(viewport, Qt::LeftButton, {}, inForceView);
    // During that single press the force scene becomes active and the empty label is already
    // removed, with its own "Remove label" step.
    QCOMPARE(Scene::getActiveScene(), forceScene);
    QVERIFY(!label->isAttached());
    QVERIFY(!formScene->getGlyph(label.get()));
    QCOMPARE(steps(), (QStringList{"Add point", "Remove label"}));
    QTest::mouseRelease(viewport, Qt::LeftButton, {}, inForceView);
    // The release must not leave a command open after the nested presses.
    QVERIFY(!current()->isCommandOpen());

    // Undo restores the label and its glyph, but not the selection it had before.
    current()->undo();
    QVERIFY(label->isAttached());
    QVERIFY(formScene->getGlyph(label.get()));
    QVERIFY(Scene::getActiveSelection().isEmpty());
}

QTEST_MAIN(TestForcePolygonGlyph)
#include "tst_forcepolygonglyph.moc"
