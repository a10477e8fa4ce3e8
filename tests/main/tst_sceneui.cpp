/*
 * Drives the application's scene palette through its registered actions and checks what each one
 * does to documents and their form views. Before every slot, init closes every open document and
 * opens one new one, so each toggle starts from a fresh document. Any error reported through the
 * sink fails the running test. Actions are looked up by symbol in the action registry, and a
 * document's form view is found by scanning the main window's tab pages. The palette tool is read
 * from that view's form scene, and undo histories are compared as text lists to show what each
 * toggle records.
 */
#include "common/Drawing.h"
#include "common/DiagramTest.h"

#include "diagram/SceneUI.h"
#include "main/Application.h"
#include "diagram/Diagram.h"
#include "diagram/FormScene.h"
#include "diagram/glyph/Glyph.h"
#include "main/DocumentWidget.h"
#include "main/MainWindow.h"
#include "tools/AddMemberTool.h"
#include "tools/AddPointTool.h"
#include "model/Document.h"
#include "model/kavoline/ForcePolygon.h"
#include "model/kavoline/Grid.h"
#include "model/kavoline/Scale.h"
#include "ui/Action.h"
#include "ui/UI.h"
#include "util/ErrorSink.h"

#include <QActionGroup>
#include <QTabWidget>
#include <QImage>
#include <QScrollBar>
#include <QToolButton>
#include <QTest>
#include <QToolBar>

using namespace Kavoline;
using namespace KavolineTest;

namespace {

// Looks up the action registered under the given id. Ids such as "Scale" or "Show force polygon"
// are not the texts the tool bar shows.
Action* action(const char* id)
{
    return Registered<Action>::get(Symbol(id));
}

// Returns the first grid whose scene type is Form, or nullptr when there is none. A document can
// hold more than one grid, so the scene type picks the one the form view draws.
Grid* formGrid(Document* document)
{
    for (Grid* grid : document->getObjectsOfType<Grid>()) {
        if (grid->getSceneType() == SceneType::Form)
            return grid;
    }
    return nullptr;
}

} // namespace

// The palette with the application around it: which actions it makes, and
// how its toggles follow and change the current document.
class TestSceneUI : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void cleanupTestCase();
    void init();

    void paletteActionsAndBars();
    void startUpDocumentIsClean();
    void gridToggle();
    void scaleToggle();
    void newScaleShowsWhereTheUserLooks_data();
    void newScaleShowsWhereTheUserLooks();
    void forcePolygonToggle();
    void switchingDocumentsRecordsNothing();
    void togglesShowChangesMadeWhileHidden();
    void noDocumentDisablesThePalette();
    void toolActionActsInTheCurrentDocumentOnly();
    void paletteToolEndsWhenItsDocumentComesBack();
    void toolThatEndsItselfBringsBackTheArrow();

private:
    Document* current() const { return m_application->getCurrentDocument(); }
    // Walks the tabs of the main window's central widget with unchecked static casts, so every
    // page must be a DocumentWidget. Returns nullptr when no tab shows the document.
    FormDiagram* viewOf(Document* document) const
    {
        auto* tabs = static_cast<QTabWidget*>(m_application->getMainWindow()->centralWidget());
        for (int i = 0; i < tabs->count(); ++i) {
            auto* page = static_cast<DocumentWidget*>(tabs->widget(i));
            if (page->getDocument() == document)
                return page->getFormDiagram();
        }
        return nullptr;
    }
    // Dereferences viewOf's result, so the document must still be open. The tests below read a
    // null tool as "only the arrow is active".
    ToolPtr paletteToolOf(Document* document) const { return viewOf(document)->getFormScene()->getCurrentTool(); }

    std::unique_ptr<Application> m_application;
};

void TestSceneUI::initTestCase()
{
    initDiagramTest();
    m_application = std::make_unique<Application>();
    // Every error reported during a case fails it at once, so a toggle that reports an error
    // cannot pass silently.
    ErrorSink::setHandler([](const QString& message) { QFAIL(qPrintable(message)); });
}

void TestSceneUI::cleanupTestCase()
{
    m_application.reset();
    // The application is destroyed before the handler is cleared, so errors it reports while
    // closing still fail the run.
    ErrorSink::setHandler({});
}

void TestSceneUI::init()
{
    // Each case starts from one new document.
    while (!m_application->getDocuments().isEmpty())
        m_application->closeDocument(m_application->getDocuments().first());
    // closeDocument is given the first document each time until the list is empty; only then is
    // the one fresh document opened.
    m_application->newDocument();
}

void TestSceneUI::paletteActionsAndBars()
{
    QToolBar* tools = UI::instance()->getToolBar(Symbol("Tools"));
    QToolBar* grid = UI::instance()->getToolBar(Symbol("Grid"));
    QVERIFY(tools && grid);
    QCOMPARE(tools->windowTitle(), QStringLiteral("Tools"));
    // The Tools bar docks on the left and the Grid bar on the top.
    QCOMPARE(m_application->getMainWindow()->toolBarArea(tools), Qt::LeftToolBarArea);
    QCOMPARE(m_application->getMainWindow()->toolBarArea(grid), Qt::TopToolBarArea);
    QStringList texts;
    for (QAction* each : tools->actions()) {
        texts.append(each->text());
        QVERIFY(each->isCheckable());
        QVERIFY(each->actionGroup() && each->actionGroup()->isExclusive());
    }
    // QCOMPARE on string lists checks order too, so this fixes the order of the buttons as well as
    // their texts.
    QCOMPARE(texts, QStringList({"Arrow tool", "Delete tool", "Add point", "Add member", "Add load", "Add measurement",
                                 "Add label", "Add parallel", "Clip line", "Extend line"}));
    texts.clear();
    for (QAction* each : grid->actions())
        texts.append(each->text());
    // Only "&Grid" carries the ampersand accelerator marker in its text.
    QCOMPARE(texts, QStringList({"&Grid", "Graphical scale", "Force polygon"}));
}

void TestSceneUI::startUpDocumentIsClean()
{
    QVERIFY(current());
    // A new document starts clean with an empty undo stack: arrow tool active, grid and force
    // polygon shown, no scale.
    QVERIFY(current()->isClean());
    QCOMPARE(current()->getUndoStack().count(), 0);
    QVERIFY(action("Arrow tool")->isChecked());
    QVERIFY(action("Grid")->isChecked());
    QVERIFY(!action("Scale")->isChecked());
    QVERIFY(action("Show force polygon")->isChecked());
}

void TestSceneUI::gridToggle()
{
    Grid* grid = formGrid(current());
    // Setting the action's checked state changes the model, and each change records one undo
    // command.
    action("Grid")->setChecked(false);
    QVERIFY(!grid->isVisible());
    action("Grid")->setChecked(true);
    QVERIFY(grid->isVisible());
    QCOMPARE(historyTexts(current()->getUndoStack()), QStringList({"Disable grid", "Enable grid"}));

    // Undo shows in the toggle, and nothing more is recorded.
    current()->undo();
    QVERIFY(!action("Grid")->isChecked());
    current()->undo();
    QVERIFY(action("Grid")->isChecked());
    // After two undos the index is back at 0, but both commands stay on the stack for redo. A
    // count of 2 shows that updating the action after an undo pushed no further command.
    QCOMPARE(current()->getUndoStack().index(), 0);
    QCOMPARE(current()->getUndoStack().count(), 2);
    QVERIFY(!current()->isCommandOpen());
}

void TestSceneUI::scaleToggle()
{
    // Checking Scale when the document has none creates a visible scale in the form scene as a
    // single "Show graphic scale" command.
    action("Scale")->setChecked(true);
    QCOMPARE(historyTexts(current()->getUndoStack()), QStringList({"Show graphic scale"}));
    Scale* scale = findScale(current());
    QVERIFY(scale);
    QVERIFY(scale->isVisible());
    QCOMPARE(scale->getSceneType(), SceneType::Form);

    action("Scale")->setChecked(false);
    QCOMPARE(historyTexts(current()->getUndoStack()), QStringList({"Show graphic scale", "Hide graphic scale"}));
    QVERIFY(!scale->isVisible());

    // The first undo reverts the hide and the second reverts the creation, so the scale is gone
    // from the document rather than hidden. Redo brings it back with the toggle checked.
    current()->undo();
    current()->undo();
    QVERIFY(!findScale(current()));
    QVERIFY(!action("Scale")->isChecked());
    current()->redo();
    QVERIFY(findScale(current()));
    QVERIFY(action("Scale")->isChecked());
}

void TestSceneUI::newScaleShowsWhereTheUserLooks_data()
{
    // Where the view shows the scene's origin, as parts of its width and
    // height, once scrolled through a large scene; null: as it starts.
    QTest::addColumn<QPointF>("origin");
    // True when the new scale is expected to start at x = 0; false when it is expected one unit
    // inside the left edge of what is visible.
    QTest::addColumn<bool>("atZero");

    QTest::newRow("as the view starts") << QPointF() << false;
    QTest::newRow("origin in sight, room for the bar") << QPointF(0.2, 0.4) << true;
    // At 0.9 of the width the origin is in sight, but the bar starting there would run past the
    // right edge.
    QTest::newRow("origin in sight, too near the right edge") << QPointF(0.9, 0.4) << false;
    QTest::newRow("origin out of sight to the left") << QPointF(-1.5, 0.4) << false;
    QTest::newRow("origin out of sight to the right and below") << QPointF(2.5, 3.0) << false;
    // Only the horizontal position decides x. At y = -2.0 the origin is out of sight above, yet x
    // = 0 lies 0.2 of the width in, so the bar still starts at 0.
    QTest::newRow("origin out of sight above") << QPointF(0.2, -2.0) << true;
}

// "Scale" on the "Grid" tool bar puts a new scale inside what the view
// shows, 60 units above its bottom, at x = 0 wherever the whole bar shows
// there; the view stays where it is, and a scale shown again stays where it was.
void TestSceneUI::newScaleShowsWhereTheUserLooks()
{
    QFETCH(QPointF, origin);
    QFETCH(bool, atZero);
    MainWindow* window = m_application->getMainWindow();
    // A fixed window size makes the viewport, and so the fractional positions in the data rows,
    // the same on every run.
    window->resize(1200, 800);
    window->show();
    QVERIFY(QTest::qWaitForWindowExposed(window));
    FormDiagram* view = viewOf(current());
    // Growing the scene rect to a 10000-unit square around the origin gives the view room to
    // scroll the origin far out of sight.
    if (!origin.isNull())
        view->setSceneRect(view->sceneRect() | QRectF(-5000, -5000, 10000, 10000));
    // The scroll bars come in a queued call.
    for (int i = 0; i < 3; ++i)
        QCoreApplication::processEvents();
    const QRect viewport = view->viewport()->rect();
    if (!origin.isNull()) {
        // Centring on the viewport centre minus originPixel puts the scene origin originPixel from
        // the viewport's top-left, when one scene unit maps to one pixel. For example, width 1000
        // and x 0.2 give centre 500 - 200 = 300, so the origin lands 200 px in.
        const QPointF originPixel(origin.x() * viewport.width(), origin.y() * viewport.height());
        view->centerOn(QPointF(viewport.center()) - originPixel);
        QCoreApplication::processEvents();
    }
    const QRectF visible = view->mapToScene(viewport).boundingRect();
    const QPointF topLeft = view->mapToScene(QPoint(0, 0));
    const QRectF sceneRect = view->sceneRect();
    // Records the scroll bars' state before the click, so the test can show that adding the scale
    // did not make the scene grow.
    const bool barsShown = view->horizontalScrollBar()->isVisible() || view->verticalScrollBar()->isVisible();
    if (!origin.isNull()) {
        // The origin should be visible exactly when both fractions lie strictly between 0 and 1;
        // this checks the scroll set-up before the scale itself is tested.
        QCOMPARE(visible.contains(QPointF(0, 0)),
                 origin.x() > 0 && origin.x() < 1 && origin.y() > 0 && origin.y() < 1);
    }

    QToolBar* grid = UI::instance()->getToolBar(Symbol("Grid"));
    auto* button = qobject_cast<QToolButton*>(grid->widgetForAction(action("Scale")));
    QVERIFY(button);
    // Clicking the real tool button, rather than calling setChecked, goes through the same path a
    // user takes.
    QTest::mouseClick(button, Qt::LeftButton);
    QCoreApplication::processEvents();
    QCOMPARE(historyTexts(current()->getUndoStack()), QStringList({"Show graphic scale"}));
    Scale* scale = findScale(current());
    QVERIFY(scale);
    const QPointF pos = scale->getPos();
    // Expected x is 0 when atZero; otherwise it is the visible left edge rounded up, plus one. For
    // example, left -312.4 gives -312 + 1 = -311. Expected y is 60 units above the visible bottom.
    QCOMPARE(pos, QPointF(atZero ? 0.0 : std::ceil(visible.left()) + 1, visible.bottom() - 60));
    // Its frame and hairline: the scene needs no more room for it.
    QVERIFY(visible.contains(view->getFormScene()->getGlyph(scale)->sceneBoundingRect()));
    QCOMPARE(view->sceneRect(), sceneRect);
    QCOMPARE(view->horizontalScrollBar()->isVisible() || view->verticalScrollBar()->isVisible(), barsShown);
    QCOMPARE(view->mapToScene(QPoint(0, 0)), topLeft);
    // Its first block, black, where the user looks.
    const QImage shown = view->viewport()->grab().toImage();
    // A point 10 units in from the scale's position should fall inside its first block, so the
    // grabbed viewport must be black there.
    QCOMPARE(shown.pixelColor(view->mapFromScene(pos + QPointF(10, 10))), QColor(Qt::black));

    // Hidden and shown again elsewhere, it stays where it was.
    QTest::mouseClick(button, Qt::LeftButton);
    // Scrolls 300 units right and 200 down between hiding and showing, so any repositioning of the
    // scale would show up in its position.
    view->centerOn(view->mapToScene(viewport.center()) + QPointF(300, 200));
    QTest::mouseClick(button, Qt::LeftButton);
    QVERIFY(scale->isVisible());
    QCOMPARE(scale->getPos(), pos);

    // The three undos revert, in order, the second show, the hide and the creation. After the last
    // one the form scene holds no glyph for the scale.
    current()->undo();
    current()->undo();
    current()->undo();
    QVERIFY(!findScale(current()));
    QVERIFY(!view->getFormScene()->getGlyph(scale));
    QVERIFY(!action("Scale")->isChecked());
}

void TestSceneUI::forcePolygonToggle()
{
    ForcePolygon* forcePolygon = findForcePolygon(current());
    // Unchecking records one "Hide force polygon" command. The undo brings the document back to
    // its clean index 0, so isClean holds again.
    action("Show force polygon")->setChecked(false);
    QVERIFY(!forcePolygon->isVisible());
    QCOMPARE(historyTexts(current()->getUndoStack()), QStringList({"Hide force polygon"}));
    current()->undo();
    QVERIFY(forcePolygon->isVisible());
    QVERIFY(action("Show force polygon")->isChecked());
    QVERIFY(current()->isClean());
}

void TestSceneUI::switchingDocumentsRecordsNothing()
{
    Document* shown = current();
    m_application->newDocument();
    Document* hidden = current();
    action("Show force polygon")->setChecked(false);
    // Marks the hidden document clean at its current index, so later checks can show that
    // switching documents does not dirty it.
    hidden->setClean();

    // Making a document current sets the toggle from that document's state without pushing a
    // command on either stack.
    m_application->setCurrentDocument(shown);
    QVERIFY(action("Show force polygon")->isChecked());
    m_application->setCurrentDocument(hidden);
    QVERIFY(!action("Show force polygon")->isChecked());
    m_application->setCurrentDocument(shown);

    QVERIFY(shown->isClean());
    QCOMPARE(shown->getUndoStack().count(), 0);
    QVERIFY(hidden->isClean());
    QCOMPARE(historyTexts(hidden->getUndoStack()), QStringList({"Hide force polygon"}));
}

void TestSceneUI::togglesShowChangesMadeWhileHidden()
{
    Document* hidden = current();
    m_application->newDocument();
    Document* shown = current();

    // A scale comes into the hidden document, and its force polygon goes.
    hidden->beginCommand(QStringLiteral("Edit"));
    const auto scale = hidden->getFactory().create<Scale>();
    scale->setVisible(true);
    scale->addToDocument();
    findForcePolygon(hidden)->removeFromDocument();
    hidden->endCommand();
    // The toggles still show the current document's state, untouched by the edit to hidden.
    QVERIFY(!action("Scale")->isChecked());
    QVERIFY(action("Show force polygon")->isChecked());

    m_application->setCurrentDocument(hidden);
    QVERIFY(action("Scale")->isChecked());
    QVERIFY(!action("Show force polygon")->isChecked());
    // Undo in the current document updates the toggles at once.
    hidden->undo();
    QVERIFY(!action("Scale")->isChecked());
    QVERIFY(action("Show force polygon")->isChecked());
    m_application->setCurrentDocument(shown);
    // Redo while hidden is not current; the toggles must pick the change up on the switch back.
    hidden->redo();
    m_application->setCurrentDocument(hidden);
    QVERIFY(action("Scale")->isChecked());
    QVERIFY(!action("Show force polygon")->isChecked());
}

void TestSceneUI::noDocumentDisablesThePalette()
{
    // With no current document the palette actions are disabled, and opening a new document
    // enables them again.
    m_application->closeDocument(current());
    QVERIFY(!current());
    QVERIFY(!action("Add member")->isEnabled());
    QVERIFY(!action("Grid")->isEnabled());
    QVERIFY(!action("Show force polygon")->isEnabled());
    m_application->newDocument();
    QVERIFY(action("Add member")->isEnabled());
    QVERIFY(action("Grid")->isEnabled());
}

void TestSceneUI::toolActionActsInTheCurrentDocumentOnly()
{
    Document* other = current();
    m_application->newDocument();
    action("Add member")->setChecked(true);
    // Checking a tool action installs that tool in the current document's form scene only; the
    // other document's scene keeps none.
    QVERIFY(dynamic_cast<AddMemberTool*>(paletteToolOf(current()).get()));
    QVERIFY(!paletteToolOf(other));
    action("Add point")->setChecked(true);
    QVERIFY(dynamic_cast<AddPointTool*>(paletteToolOf(current()).get()));
    action("Arrow tool")->setChecked(true);
    // The arrow tool is represented by having no palette tool at all.
    QVERIFY(!paletteToolOf(current()));
}

void TestSceneUI::paletteToolEndsWhenItsDocumentComesBack()
{
    Document* first = current();
    m_application->newDocument();
    Document* second = current();
    m_application->setCurrentDocument(first);
    action("Add member")->setChecked(true);
    const ToolPtr tool = paletteToolOf(first);
    QVERIFY(tool);
    // The second document has no tool of its own, so the palette shows the arrow while it is
    // current.
    m_application->setCurrentDocument(second);
    QVERIFY(action("Arrow tool")->isChecked());
    // Coming back ends the first document's tool instead of resuming it: the tool is finished and
    // removed from that scene's tool stack.
    m_application->setCurrentDocument(first);
    QVERIFY(action("Arrow tool")->isChecked());
    QVERIFY(tool->isFinished());
    QVERIFY(!paletteToolOf(first));
    QVERIFY(!viewOf(first)->getFormScene()->getToolStack().contains(tool));
}

void TestSceneUI::toolThatEndsItselfBringsBackTheArrow()
{
    m_application->getMainWindow()->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_application->getMainWindow()));
    FormDiagram* view = viewOf(current());
    action("Add measure")->setChecked(true);
    QVERIFY(!action("Arrow tool")->isChecked());
    // A press on nothing measurable ends the measure tool.
    const QPoint at = view->mapFromScene(QPointF(10, 10));
    QTest::mouseClick(view->viewport(), Qt::LeftButton, Qt::NoModifier, at);
    // When a tool ends itself, the palette goes back to the arrow and the scene keeps no tool.
    QVERIFY(action("Arrow tool")->isChecked());
    QVERIFY(!paletteToolOf(current()));
}

QTEST_MAIN(TestSceneUI)
#include "tst_sceneui.moc"
