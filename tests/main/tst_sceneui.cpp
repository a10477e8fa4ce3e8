#include "common/Drawing.h"
#include "common/DiagramTest.h"

#include "diagram/SceneUI.h"
#include "main/Application.h"
#include "diagram/Diagram.h"
#include "diagram/FormScene.h"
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
#include <QTest>
#include <QToolBar>

using namespace Kavoline;
using namespace KavolineTest;

namespace {

Action* action(const char* id)
{
    return Registered<Action>::get(Symbol(id));
}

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
    void forcePolygonToggle();
    void switchingDocumentsRecordsNothing();
    void togglesShowChangesMadeWhileHidden();
    void noDocumentDisablesThePalette();
    void toolActionActsInTheCurrentDocumentOnly();
    void paletteToolEndsWhenItsDocumentComesBack();
    void toolThatEndsItselfBringsBackTheArrow();

private:
    Document* current() const { return m_application->getCurrentDocument(); }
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
    ToolPtr paletteToolOf(Document* document) const { return viewOf(document)->getFormScene()->getCurrentTool(); }

    std::unique_ptr<Application> m_application;
};

void TestSceneUI::initTestCase()
{
    initDiagramTest();
    m_application = std::make_unique<Application>();
    ErrorSink::setHandler([](const QString& message) { QFAIL(qPrintable(message)); });
}

void TestSceneUI::cleanupTestCase()
{
    m_application.reset();
    ErrorSink::setHandler({});
}

void TestSceneUI::init()
{
    // Each case starts from one new document.
    while (!m_application->getDocuments().isEmpty())
        m_application->closeDocument(m_application->getDocuments().first());
    m_application->newDocument();
}

void TestSceneUI::paletteActionsAndBars()
{
    QToolBar* tools = UI::instance()->getToolBar(Symbol("Tools"));
    QToolBar* grid = UI::instance()->getToolBar(Symbol("Grid"));
    QVERIFY(tools && grid);
    QCOMPARE(tools->windowTitle(), QStringLiteral("Tools"));
    QCOMPARE(m_application->getMainWindow()->toolBarArea(tools), Qt::LeftToolBarArea);
    QCOMPARE(m_application->getMainWindow()->toolBarArea(grid), Qt::TopToolBarArea);
    QStringList texts;
    for (QAction* each : tools->actions()) {
        texts.append(each->text());
        QVERIFY(each->isCheckable());
        QVERIFY(each->actionGroup() && each->actionGroup()->isExclusive());
    }
    QCOMPARE(texts, QStringList({"Arrow tool", "Delete tool", "Add point", "Add member", "Add load", "Add measurement",
                                 "Add label", "Add parallel", "Clip line", "Extend line"}));
    texts.clear();
    for (QAction* each : grid->actions())
        texts.append(each->text());
    QCOMPARE(texts, QStringList({"&Grid", "Graphical scale", "Force polygon"}));
}

void TestSceneUI::startUpDocumentIsClean()
{
    QVERIFY(current());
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
    QCOMPARE(current()->getUndoStack().index(), 0);
    QCOMPARE(current()->getUndoStack().count(), 2);
    QVERIFY(!current()->isCommandOpen());
}

void TestSceneUI::scaleToggle()
{
    action("Scale")->setChecked(true);
    QCOMPARE(historyTexts(current()->getUndoStack()), QStringList({"Show graphic scale"}));
    Scale* scale = findScale(current());
    QVERIFY(scale);
    QVERIFY(scale->isVisible());
    QCOMPARE(scale->getSceneType(), SceneType::Form);
    QCOMPARE(scale->getPos().x(), 0.0);

    action("Scale")->setChecked(false);
    QCOMPARE(historyTexts(current()->getUndoStack()), QStringList({"Show graphic scale", "Hide graphic scale"}));
    QVERIFY(!scale->isVisible());

    current()->undo();
    current()->undo();
    QVERIFY(!findScale(current()));
    QVERIFY(!action("Scale")->isChecked());
    current()->redo();
    QVERIFY(findScale(current()));
    QVERIFY(action("Scale")->isChecked());
}

void TestSceneUI::forcePolygonToggle()
{
    ForcePolygon* forcePolygon = findForcePolygon(current());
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
    hidden->setClean();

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
    QVERIFY(!action("Scale")->isChecked());
    QVERIFY(action("Show force polygon")->isChecked());

    m_application->setCurrentDocument(hidden);
    QVERIFY(action("Scale")->isChecked());
    QVERIFY(!action("Show force polygon")->isChecked());
    hidden->undo();
    QVERIFY(!action("Scale")->isChecked());
    QVERIFY(action("Show force polygon")->isChecked());
    m_application->setCurrentDocument(shown);
    hidden->redo();
    m_application->setCurrentDocument(hidden);
    QVERIFY(action("Scale")->isChecked());
    QVERIFY(!action("Show force polygon")->isChecked());
}

void TestSceneUI::noDocumentDisablesThePalette()
{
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
    QVERIFY(dynamic_cast<AddMemberTool*>(paletteToolOf(current()).get()));
    QVERIFY(!paletteToolOf(other));
    action("Add point")->setChecked(true);
    QVERIFY(dynamic_cast<AddPointTool*>(paletteToolOf(current()).get()));
    action("Arrow tool")->setChecked(true);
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
    m_application->setCurrentDocument(second);
    QVERIFY(action("Arrow tool")->isChecked());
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
    QVERIFY(action("Arrow tool")->isChecked());
    QVERIFY(!paletteToolOf(current()));
}

QTEST_MAIN(TestSceneUI)
#include "tst_sceneui.moc"
