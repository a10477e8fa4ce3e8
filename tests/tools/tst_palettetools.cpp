/*
 * Tests that checking a palette action in a running Application puts the matching palette tool on
 * the current form scene, and that choosing the arrow tool afterwards finishes it. It also tests
 * that a tool chosen while another tab's scene is still the active one reaches the current tab's
 * view. Before each test, init resets the palette to the arrow tool and leaves exactly one fresh
 * document. viewOf finds a document's view among the main window's children, and addMember builds
 * one member inside a single command. Any message reported through ErrorSink fails the running
 * test.
 */
#include "common/DiagramTest.h"
#include "common/Drawing.h"

#include "diagram/Diagram.h"
#include "diagram/FormScene.h"
#include "diagram/glyph/MemberGlyph.h"
#include "main/Application.h"
#include "main/MainWindow.h"
#include "tools/ClipTool.h"
#include "tools/DeleteTool.h"
#include "tools/ExtendTool.h"
#include "ui/Action.h"
#include "util/ErrorSink.h"

#include <QTest>

using namespace Kavoline;
using namespace KavolineTest;

// The clip, extend and delete tools as the palette chooses them, with the
// application around them.
class TestPaletteTools : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void cleanupTestCase();
    void init();

    void paletteChoosesTheTool_data();
    void paletteChoosesTheTool();
    void extendChosenInATabShownWithoutAClick();

private:
    // Checking the registered action with this id is how the palette chooses a tool; the id must
    // name a registered action, since the result of get is dereferenced.
    static void choose(const char* id) { Registered<Action>::get(Symbol(id))->setChecked(true); }
    FormDiagram* viewOf(Document* document) const;
    static MemberPtr addMember(Document* document);

    std::unique_ptr<Application> m_application;
};

void TestPaletteTools::initTestCase()
{
    initDiagramTest();
    m_application = std::make_unique<Application>();
    // Turns every error-sink message into a failure of the test that is running.
    ErrorSink::setHandler([](const QString& message) { QFAIL(qPrintable(message)); });
}

void TestPaletteTools::cleanupTestCase()
{
    m_application.reset();
    // Reset only after the application is destroyed, so messages raised during its teardown still
    // fail.
    ErrorSink::setHandler({});
}

void TestPaletteTools::init()
{
    // Going back to the arrow tool first finishes any palette tool left by the previous test
    // before its documents close.
    choose("Arrow tool");
    // Closing until the list is empty and then opening one document gives every test exactly one
    // current document.
    while (!m_application->getDocuments().isEmpty())
        m_application->closeDocument(m_application->getDocuments().first());
    m_application->newDocument();
}

FormDiagram* TestPaletteTools::viewOf(Document* document) const
{
    // Yields nullptr when no view shows the document; callers dereference the result, so the
    // document must be open.
    for (FormDiagram* view : m_application->getMainWindow()->findChildren<FormDiagram*>()) {
        if (view->getFormScene()->getDocument() == document)
            return view;
    }
    return nullptr;
}

MemberPtr TestPaletteTools::addMember(Document* document)
{
    // Both end points and the member are added within one command.
    document->beginCommand(QStringLiteral("Add member"));
    const auto start = document->getFactory().create<Point>();
    start->setPos(QPointF(0, 0));
    start->addToDocument();
    const auto end = document->getFactory().create<Point>();
    end->setPos(QPointF(100, 0));
    end->addToDocument();
    MemberPtr member = document->getFactory().create<Member>();
    member->setStart(start.get());
    member->setEnd(end.get());
    member->addToDocument();
    document->endCommand();
    return member;
}

void TestPaletteTools::paletteChoosesTheTool_data()
{
    QTest::addColumn<QString>("action");
    QTest::addColumn<QString>("tool");

    QTest::newRow("Delete tool") << "Delete tool" << "delete";
    QTest::newRow("Clip line") << "Clip line" << "clip";
    QTest::newRow("Extend line") << "Extend line" << "extend";
}

void TestPaletteTools::paletteChoosesTheTool()
{
    QFETCH(QString, action);
    QFETCH(QString, tool);

    FormScene* scene = viewOf(m_application->getCurrentDocument())->getFormScene();
    choose(action.toLatin1().constData());
    const ToolPtr chosen = scene->getCurrentTool();
    QVERIFY(chosen);
    QVERIFY(chosen->isPaletteTool());
    // Only "delete" and "clip" are matched by name; any other tool string is checked as an extend
    // tool.
    const bool ofKind = tool == "delete" ? bool(std::dynamic_pointer_cast<DeleteTool>(chosen))
                        : tool == "clip" ? bool(std::dynamic_pointer_cast<ClipTool>(chosen))
                                         : bool(std::dynamic_pointer_cast<ExtendTool>(chosen));
    QVERIFY(ofKind);
    // The chosen tool must be the first entry on the scene's tool stack.
    QCOMPARE(scene->getToolStack().getTools().first(), chosen);

    choose("Arrow tool");
    // Choosing the arrow tool ends the palette tool and leaves the scene with no current tool.
    QVERIFY(chosen->isFinished());
    QVERIFY(!scene->getCurrentTool());
}

void TestPaletteTools::extendChosenInATabShownWithoutAClick()
{
    Document* first = m_application->getCurrentDocument();
    const MemberPtr firstMember = addMember(first);
    m_application->newDocument();
    Document* second = m_application->getCurrentDocument();
    const MemberPtr secondMember = addMember(second);
    FormScene* secondScene = viewOf(second)->getFormScene();
    // Opening a document makes its scene the active scene at once.
    QCOMPARE(Scene::getActiveScene(), secondScene);

    // Back to the first tab: its scene is not the active one until a click in it.
    m_application->setCurrentDocument(first);
    QCOMPARE(Scene::getActiveScene(), secondScene);
    choose("Extend line");
    FormDiagram* firstView = viewOf(first);
    // The extend tool lands on the current document's scene even though the active scene is still
    // the second one, whose member stays unextended.
    QVERIFY(std::dynamic_pointer_cast<ExtendTool>(firstView->getFormScene()->getCurrentTool()));
    const auto secondGlyph = dynamic_cast<MemberGlyph*>(secondScene->getGlyph(secondMember.get()));
    QVERIFY(!secondGlyph->isExtended());

    // With the second document closed, a buttonless move over the first view is enough to extend
    // the first member's glyph, and no command is left open.
    m_application->closeDocument(second);
    sendSceneMouseEvent(firstView, QEvent::GraphicsSceneMouseMove, QPointF(50, 50), Qt::NoButton);
    const auto firstGlyph = dynamic_cast<MemberGlyph*>(firstView->getFormScene()->getGlyph(firstMember.get()));
    QVERIFY(firstGlyph->isExtended());
    QVERIFY(!first->isCommandOpen());
}

QTEST_MAIN(TestPaletteTools)
#include "tst_palettetools.moc"
