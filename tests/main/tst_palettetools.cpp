#include "common/ContextMenus.h"
#include "common/DiagramTest.h"
#include "common/DocumentDescription.h"
#include "common/Drawing.h"
#include "common/FakeDialogs.h"
#include "common/ToolTesting.h"

#include "diagram/Diagram.h"
#include "diagram/FormScene.h"
#include "diagram/SceneUI.h"
#include "diagram/glyph/ForcePolygonGlyph.h"
#include "diagram/glyph/LabelGlyph.h"
#include "diagram/glyph/MemberGlyph.h"
#include "io/XMLReader.h"
#include "main/Application.h"
#include "main/MainWindow.h"
#include "model/kavoline/ForcePolygon.h"
#include "model/kavoline/Grid.h"
#include "tools/ClipTool.h"
#include "tools/DeleteTool.h"
#include "tools/ExtendTool.h"
#include "tools/ToolSetup.h"
#include "ui/Action.h"
#include "util/ErrorSink.h"

#include <QFile>
#include <QPointer>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QToolBar>

using namespace Kavoline;
using namespace KavolineTest;

// The clip, extend and delete tools as the palette chooses them, with the
// application around them: what Undo, Redo and the toggles of the tool bars
// do to the work a tool has pending.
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
    void undoKeysTakeBackAPendingClipPointAlone_data();
    void undoKeysTakeBackAPendingClipPointAlone();
    void undoRevertsTheExtendPreviewAndGoesOn();
    void memberBackByRedoIsOfferedToo();
    void pendingClipPointStaysWithItsTab();
    void toggleDropsPendingWorkAndIsItsOwnStep_data();
    void toggleDropsPendingWorkAndIsItsOwnStep();
    void chosenToolWorksFromItsFirstMove_data();
    void chosenToolWorksFromItsFirstMove();
    void saveKeepsTheExtendOffer_data();
    void saveKeepsTheExtendOffer();
    void stepAmidAPickIsItsOwn_data();
    void stepAmidAPickIsItsOwn();
    void savedPickGoesWithItsTool();
    void saveEndsTheLabelEdit_data();
    void saveEndsTheLabelEdit();

private:
    static void choose(const char* id) { Registered<Action>::get(Symbol(id))->setChecked(true); }
    FormDiagram* viewOf(Document* document) const;
    static MemberPtr addMember(Document* document);
    // The main window shown and active, the current document's view centred
    // on (50, 0), where addMember draws.
    FormDiagram* showCurrent();
    static void click(FormDiagram* view, QPointF pos);
    static void hover(FormDiagram* view, QPointF pos);
    static void key(FormDiagram* view, const char* sequence);
    static void drag(FormDiagram* view, QPointF from, QPointF to);
    // A member drawn with "Add member" from (0, 60) to (100, 60), the mouse
    // then moved away from it.
    static Member* drawMember(FormDiagram* view);
    // Reads the file into the document, as "Open" does.
    static bool readFile(const QString& fileName, Document* document);
    // The clip tool chosen, and its first click made on the member at (50,
    // 0): a new point whose step stays open.
    std::shared_ptr<ClipTool> pendClipPoint(FormDiagram* view);

    std::unique_ptr<Application> m_application;
    FakeDialogs* m_dialogs = nullptr;
    QTemporaryDir m_folder;
};

void TestPaletteTools::initTestCase()
{
    initDiagramTest();
    Kavoline::installTools();
    m_application = std::make_unique<Application>();
    m_dialogs = KavolineTest::installFakeDialogs(*m_application);
    QVERIFY(m_folder.isValid());
    ErrorSink::setHandler([](const QString& message) { QFAIL(qPrintable(message)); });
}

void TestPaletteTools::cleanupTestCase()
{
    m_application.reset();
    ErrorSink::setHandler({});
}

void TestPaletteTools::init()
{
    m_dialogs->clear();
    choose("Arrow tool");
    while (!m_application->getDocuments().isEmpty())
        m_application->closeDocument(m_application->getDocuments().first());
    m_application->newDocument();
}

FormDiagram* TestPaletteTools::viewOf(Document* document) const
{
    for (FormDiagram* view : m_application->getMainWindow()->findChildren<FormDiagram*>()) {
        if (view->getFormScene()->getDocument() == document)
            return view;
    }
    return nullptr;
}

MemberPtr TestPaletteTools::addMember(Document* document)
{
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

FormDiagram* TestPaletteTools::showCurrent()
{
    MainWindow* window = m_application->getMainWindow();
    // Wide enough that the view shows the member and well beyond its end.
    window->resize(1000, 700);
    window->show();
    window->activateWindow();
    if (!QTest::qWaitForWindowActive(window))
        return nullptr;
    FormDiagram* view = viewOf(m_application->getCurrentDocument());
    // The new size is laid out first, so that the view is centred at its own size.
    QCoreApplication::processEvents();
    scrollTo(view, QPointF(50, 0));
    // Shown there, as the user sees it before moving the mouse.
    view->viewport()->repaint();
    view->setFocus();
    return view;
}

void TestPaletteTools::click(FormDiagram* view, QPointF pos)
{
    hover(view, pos);
    QTest::mouseClick(view->viewport(), Qt::LeftButton, Qt::NoModifier, view->mapFromScene(pos));
}

void TestPaletteTools::hover(FormDiagram* view, QPointF pos)
{
    hoverAt(view, view->mapFromScene(pos));
}

void TestPaletteTools::key(FormDiagram* view, const char* sequence)
{
    QTest::keySequence(view->viewport(), QKeySequence(QString::fromLatin1(sequence)));
}

void TestPaletteTools::drag(FormDiagram* view, QPointF from, QPointF to)
{
    hover(view, from);
    QTest::mousePress(view->viewport(), Qt::LeftButton, Qt::NoModifier, view->mapFromScene(from));
    QTest::mouseMove(view->viewport(), view->mapFromScene((from + to) / 2));
    QTest::mouseMove(view->viewport(), view->mapFromScene(to));
    QTest::mouseRelease(view->viewport(), Qt::LeftButton, Qt::NoModifier, view->mapFromScene(to));
}

Member* TestPaletteTools::drawMember(FormDiagram* view)
{
    Document* document = view->getFormScene()->getDocument();
    const QList<Member*> before = document->getObjectsOfType<Member>();
    choose("Add member");
    drag(view, QPointF(0, 60), QPointF(100, 60));
    hover(view, QPointF(-150, 250));
    for (Member* member : document->getObjectsOfType<Member>()) {
        if (!before.contains(member))
            return member;
    }
    return nullptr;
}

bool TestPaletteTools::readFile(const QString& fileName, Document* document)
{
    QFile file(fileName);
    return file.open(QIODevice::ReadOnly | QIODevice::Text) && XMLReader().read(&file, document);
}

std::shared_ptr<ClipTool> TestPaletteTools::pendClipPoint(FormDiagram* view)
{
    choose("Clip line");
    auto tool = std::dynamic_pointer_cast<ClipTool>(view->getFormScene()->getCurrentTool());
    click(view, QPointF(50, 0));
    return tool;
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
    const bool ofKind = tool == "delete" ? bool(std::dynamic_pointer_cast<DeleteTool>(chosen))
                        : tool == "clip" ? bool(std::dynamic_pointer_cast<ClipTool>(chosen))
                                         : bool(std::dynamic_pointer_cast<ExtendTool>(chosen));
    QVERIFY(ofKind);
    QCOMPARE(scene->getToolStack().getTools().first(), chosen);

    choose("Arrow tool");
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
    QCOMPARE(Scene::getActiveScene(), secondScene);

    // Back to the first tab: its scene is the active one again, without a click in it.
    m_application->setCurrentDocument(first);
    FormDiagram* firstView = viewOf(first);
    QCOMPARE(Scene::getActiveScene(), firstView->getFormScene());
    choose("Extend line");
    QVERIFY(std::dynamic_pointer_cast<ExtendTool>(firstView->getFormScene()->getCurrentTool()));
    const auto secondGlyph = dynamic_cast<MemberGlyph*>(secondScene->getGlyph(secondMember.get()));
    QVERIFY(!secondGlyph->isExtended());

    m_application->closeDocument(second);
    sendSceneMouseEvent(firstView, QEvent::GraphicsSceneMouseMove, QPointF(50, 50), Qt::NoButton);
    const auto firstGlyph = dynamic_cast<MemberGlyph*>(firstView->getFormScene()->getGlyph(firstMember.get()));
    QVERIFY(firstGlyph->isExtended());
    QVERIFY(!first->isCommandOpen());
}

void TestPaletteTools::undoKeysTakeBackAPendingClipPointAlone_data()
{
    QTest::addColumn<QString>("keys");
    QTest::newRow("Undo") << "Ctrl+Z";
    QTest::newRow("Redo") << "Ctrl+Y";
}

void TestPaletteTools::undoKeysTakeBackAPendingClipPointAlone()
{
    QFETCH(QString, keys);
    Document* document = m_application->getCurrentDocument();
    const MemberPtr member = addMember(document);
    // A step to redo.
    addMember(document);
    document->getUndoStack().undo();
    FormDiagram* view = showCurrent();
    QVERIFY(view);
    const QMap<int, QString> before = drawingState(*document);

    const std::shared_ptr<ClipTool> tool = pendClipPoint(view);
    QVERIFY(tool && !tool->isPicking());
    QVERIFY(document->isCommandOpen());
    key(view, qPrintable(keys));

    // Only the point goes; the member drawn before it stays, and the history stays where it was.
    QVERIFY(!document->isCommandOpen());
    QCOMPARE(drawingState(*document), before);
    QCOMPARE(document->getUndoStack().index(), 1);
    QCOMPARE(document->getUndoStack().count(), 2);

    // The tool is choosing a point again: a click on the member makes one, the next one clips.
    hover(view, QPointF(40, 0));
    QVERIFY(tool->isPicking());
    click(view, QPointF(30, 0));
    QVERIFY(!tool->isPicking());
    click(view, QPointF(10, 0));
    QCOMPARE(stepTexts(*document), QStringList({"Add member", "Clip line"}));
    QVERIFY(std::abs(member->getLowerBound()->getPos().x() - 30) < 1);
}

void TestPaletteTools::undoRevertsTheExtendPreviewAndGoesOn()
{
    Document* document = m_application->getCurrentDocument();
    const MemberPtr first = addMember(document);
    FormDiagram* view = showCurrent();
    QVERIFY(view);
    choose("Extend line");
    hover(view, QPointF(130, 0));
    QVERIFY(document->isPreviewOpen());
    QVERIFY(!first->hasUpperBound());

    key(view, "Ctrl+Z");
    QVERIFY(!document->isCommandOpen());
    QCOMPARE(document->getUndoStack().index(), 0);
    QVERIFY(!first->isAttached());
    key(view, "Ctrl+Y");
    QVERIFY(first->isAttached());
    QVERIFY(first->hasUpperBound());
}

// A member that Undo takes away and Redo brings back while "Extend line" is
// chosen comes back drawn across the view like every other, and offered.
void TestPaletteTools::memberBackByRedoIsOfferedToo()
{
    Document* document = m_application->getCurrentDocument();
    addMember(document);
    FormDiagram* view = showCurrent();
    QVERIFY(view);
    const MemberPtr drawn = drawMember(view);
    QVERIFY(drawn);
    choose("Extend line");
    key(view, "Ctrl+Z");
    QVERIFY(!drawn->isAttached());
    key(view, "Ctrl+Y");
    QVERIFY(drawn->isAttached());
    const auto* glyph = dynamic_cast<MemberGlyph*>(view->getFormScene()->getGlyph(drawn.get()));
    QVERIFY(glyph);
    QVERIFY(glyph->isExtended());

    const QStringList steps = stepTexts(*document);
    hover(view, QPointF(130, 60));
    QVERIFY(document->isPreviewOpen());
    QCOMPARE(highlighted(view->getFormScene()), ids({drawn.get()}));
    click(view, QPointF(130, 60));
    QCOMPARE(stepTexts(*document), steps + QStringList{"Extend line"});
    QVERIFY(!drawn->hasUpperBound());
}

// Each tab keeps its own pending work, and its own history: Undo and the
// toggles in another tab leave it alone. It goes when its tab comes back,
// since the palette tool ends then.
void TestPaletteTools::pendingClipPointStaysWithItsTab()
{
    Document* first = m_application->getCurrentDocument();
    addMember(first);
    FormDiagram* firstView = showCurrent();
    QVERIFY(firstView);
    const QMap<int, QString> before = drawingState(*first);
    const std::shared_ptr<ClipTool> tool = pendClipPoint(firstView);
    QVERIFY(first->isCommandOpen());

    m_application->newDocument();
    Document* second = m_application->getCurrentDocument();
    const MemberPtr secondMember = addMember(second);
    FormDiagram* secondView = showCurrent();
    key(secondView, "Ctrl+Z");
    QVERIFY(!secondMember->isAttached());
    Registered<Action>::get(Symbol("Grid"))->trigger();
    QCOMPARE(historyTexts(second->getUndoStack()), QStringList({"Disable grid"}));
    QVERIFY(first->isCommandOpen());
    QCOMPARE(first->getUndoStack().index(), 1);

    m_application->setCurrentDocument(first);
    QVERIFY(tool->isFinished());
    QVERIFY(!first->isCommandOpen());
    QCOMPARE(drawingState(*first), before);
    QCOMPARE(first->getUndoStack().index(), 1);
}

void TestPaletteTools::toggleDropsPendingWorkAndIsItsOwnStep_data()
{
    QTest::addColumn<QString>("toggle");
    QTest::addColumn<QString>("step");

    QTest::newRow("Grid") << "Grid" << "Disable grid";
    QTest::newRow("Show force polygon") << "Show force polygon" << "Hide force polygon";
    QTest::newRow("Force close") << "Force close" << "Hide force polygon";
    QTest::newRow("Force grid") << "Force grid" << "Disable grid";
}

void TestPaletteTools::toggleDropsPendingWorkAndIsItsOwnStep()
{
    QFETCH(QString, toggle);
    QFETCH(QString, step);
    Document* document = m_application->getCurrentDocument();
    addMember(document);
    FormDiagram* view = showCurrent();
    QVERIFY(view);
    const QMap<int, QString> before = drawingState(*document);
    const auto shown = [document] {
        QStringList visible;
        for (Grid* grid : document->getObjectsOfType<Grid>())
            visible.append(QStringLiteral("grid %1 %2").arg(grid->getSceneType()).arg(grid->isVisible()));
        visible.sort();
        visible.append(QStringLiteral("force polygon %1").arg(findForcePolygon(document)->isVisible()));
        return visible;
    };
    const QStringList untoggled = shown();
    pendClipPoint(view);
    QVERIFY(document->isCommandOpen());

    // The force window's own buttons, or the palette's.
    QAction* button = nullptr;
    auto* window = dynamic_cast<ForcePolygonGlyph*>(view->getFormScene()->getGlyph(findForcePolygon(document)));
    for (QAction* each : window->getForceDiagram()->window()->findChild<QToolBar*>()->actions()) {
        if (each->objectName() == toggle)
            button = each;
    }
    if (!button)
        button = Registered<Action>::get(Symbol(toggle));
    button->trigger();

    QVERIFY(!document->isCommandOpen());
    QCOMPARE(historyTexts(document->getUndoStack()), QStringList({"Add member", step}));
    QCOMPARE(drawingState(*document), before);
    const QStringList toggled = shown();
    QVERIFY(toggled != untoggled);

    // Undoing it takes back the toggle alone.
    key(view, "Ctrl+Z");
    QCOMPARE(drawingState(*document), before);
    QCOMPARE(document->getUndoStack().index(), 1);
    QCOMPARE(shown(), untoggled);
    key(view, "Ctrl+Y");
    QCOMPARE(shown(), toggled);
}

void TestPaletteTools::chosenToolWorksFromItsFirstMove_data()
{
    // What the tool used before left: "member" a member just drawn, the
    // member tool's follow-up waiting; "clip" a point picked to clip at;
    // "parallel" a line picked; "preview" the follow-up's extension shown.
    QTest::addColumn<QString>("before");
    QTest::addColumn<QString>("tool");
    QTest::addColumn<QString>("step");

    QTest::newRow("Extend line after a member") << "member" << "Extend line" << "Extend line";
    QTest::newRow("Clip line after a member") << "member" << "Clip line" << "Clip line";
    QTest::newRow("Add parallel after a member") << "member" << "Add parallel" << "Add parallel";
    QTest::newRow("Add member after a member") << "member" << "Add member" << "Add point";
    QTest::newRow("Extend line after a clip point") << "clip" << "Extend line" << "Extend line";
    QTest::newRow("Extend line after a parallel's line") << "parallel" << "Extend line" << "Extend line";
    QTest::newRow("Extend line during an extend preview") << "preview" << "Extend line" << "Extend line";
}

// Ending the tool in use never takes away what the tool chosen next shows
// or holds: the new one does what it offers from its first move on.
void TestPaletteTools::chosenToolWorksFromItsFirstMove()
{
    QFETCH(QString, before);
    QFETCH(QString, tool);
    QFETCH(QString, step);
    Document* document = m_application->getCurrentDocument();
    addMember(document);
    FormDiagram* view = showCurrent();
    QVERIFY(view);
    Member* drawn = drawMember(view);
    QVERIFY(drawn);
    QCOMPARE(stepTexts(*document).last(), QStringLiteral("Add point"));
    const QMap<int, QString> drawing = drawingState(*document);
    const QStringList steps = stepTexts(*document);

    if (before == QLatin1String("clip")) {
        QVERIFY(!pendClipPoint(view)->isPicking());
    } else if (before == QLatin1String("parallel")) {
        choose("Add parallel");
        click(view, QPointF(50, 0));
        QCOMPARE(highlighted(view->getFormScene()).size(), 1);
    } else if (before == QLatin1String("preview")) {
        hover(view, QPointF(130, 60));
        QVERIFY(document->isPreviewOpen());
    }
    choose(qPrintable(tool));

    if (tool == QLatin1String("Extend line")) {
        hover(view, QPointF(130, 60));
        QVERIFY(document->isPreviewOpen());
        QVERIFY(!drawn->hasUpperBound());
        QCOMPARE(highlighted(view->getFormScene()), ids({drawn}));
        click(view, QPointF(130, 60));
        QVERIFY(!drawn->hasUpperBound());
    } else if (tool == QLatin1String("Clip line")) {
        click(view, QPointF(50, 60));
        click(view, QPointF(20, 60));
        QVERIFY(std::abs(drawn->getLowerBound()->getPos().x() - 50) < 1);
    } else if (tool == QLatin1String("Add parallel")) {
        click(view, QPointF(50, 60));
        click(view, QPointF(50, 150));
        QCOMPARE(document->getObjectsOfType<Member>().size(), 3);
    } else {
        drag(view, QPointF(0, -100), QPointF(100, -100));
        QCOMPARE(document->getObjectsOfType<Member>().size(), 3);
    }
    QCOMPARE(stepTexts(*document), steps + QStringList{step});

    key(view, "Ctrl+Z");
    QCOMPARE(drawingState(*document), drawing);
    QCOMPARE(stepTexts(*document), steps);
}

void TestPaletteTools::saveKeepsTheExtendOffer_data()
{
    QTest::addColumn<bool>("saveAs");
    QTest::newRow("Ctrl+S") << false;
    QTest::newRow("Save As") << true;
}

// A save writes the drawing without what the extend tool previews, and
// leaves the offer as it was: a click where it shows extends the line.
void TestPaletteTools::saveKeepsTheExtendOffer()
{
    QFETCH(bool, saveAs);
    const QString fileName = m_folder.filePath(QStringLiteral("offer.kvd"));
    Document* document = m_application->getCurrentDocument();
    addMember(document);
    FormDiagram* view = showCurrent();
    QVERIFY(view);
    if (!saveAs) {
        m_dialogs->saveNames = {fileName};
        QVERIFY(m_application->saveAs());
    }
    Member* drawn = drawMember(view);
    QVERIFY(drawn);
    choose("Arrow tool");
    choose("Extend line");
    hover(view, QPointF(130, 60));
    QVERIFY(document->isPreviewOpen());
    const QStringList steps = stepTexts(*document);

    if (saveAs) {
        m_dialogs->saveNames = {fileName};
        Registered<Action>::get(Symbol("SaveAs"))->trigger();
    } else {
        key(view, "Ctrl+S");
    }
    QVERIFY(document->isClean());
    KavolineDocument saved;
    QVERIFY(readFile(fileName, &saved));
    const QList<Member*> members = saved.getObjectsOfType<Member>();
    QCOMPARE(members.size(), 2);
    for (const Member* member : members)
        QVERIFY(member->isSegment());

    // The offer shows as it did, and a click without a move carries it out.
    QVERIFY(document->isPreviewOpen());
    QVERIFY(!drawn->hasUpperBound());
    QCOMPARE(highlighted(view->getFormScene()), ids({drawn}));
    QTest::mouseClick(view->viewport(), Qt::LeftButton, Qt::NoModifier, view->mapFromScene(QPointF(130, 60)));
    QCOMPARE(stepTexts(*document), steps + QStringList{"Extend line"});
    QVERIFY(!drawn->hasUpperBound());
    QVERIFY(!document->isClean());
    key(view, "Ctrl+Z");
    QVERIFY(drawn->isSegment());
    QVERIFY(document->isClean());
}

void TestPaletteTools::stepAmidAPickIsItsOwn_data()
{
    // What the tool has picked with its first click on the member at (50,
    // 0): "clip" a new point to clip at, "parallel" the line to draw a
    // parallel to.
    QTest::addColumn<QString>("pick");
    QTest::addColumn<QString>("action");
    // The step the action records; none for a save.
    QTest::addColumn<QString>("step");
    // The steps done after the tool's next click, beyond those before the pick.
    QTest::addColumn<QStringList>("afterClick");

    for (const QString& pick : {QStringLiteral("clip"), QStringLiteral("parallel")}) {
        const QString toolStep = pick == QLatin1String("clip") ? QStringLiteral("Clip line") : QStringLiteral("Add parallel");
        // A step of its own drops a point picked to clip at, so the next
        // click picks again; the line picked for a parallel is no change of
        // the drawing and stays picked.
        const auto after = [&](const QString& step) {
            return pick == QLatin1String("clip") ? QStringList{step} : QStringList{step, toolStep};
        };
        QTest::newRow(qPrintable(pick + QStringLiteral(", Delete key")))
            << pick << "Delete key" << "Remove item" << after(QStringLiteral("Remove item"));
        QTest::newRow(qPrintable(pick + QStringLiteral(", context menu")))
            << pick << "context menu" << "Delete member" << after(QStringLiteral("Delete member"));
        QTest::newRow(qPrintable(pick + QStringLiteral(", Ctrl+S"))) << pick << "Ctrl+S" << QString() << QStringList{toolStep};
    }
}

// A step taken while a tool has a pick pending records only itself, and a
// save writes the drawing without the pick and leaves it pending: the
// tool's own step is never split, and Undo never leaves half of it behind.
void TestPaletteTools::stepAmidAPickIsItsOwn()
{
    QFETCH(QString, pick);
    QFETCH(QString, action);
    QFETCH(QString, step);
    QFETCH(QStringList, afterClick);
    const QString fileName = m_folder.filePath(QStringLiteral("pick.kvd"));
    Document* document = m_application->getCurrentDocument();
    addMember(document);
    FormDiagram* view = showCurrent();
    QVERIFY(view);
    Member* other = drawMember(view);
    QVERIFY(other);
    choose("Arrow tool");
    click(view, QPointF(50, 60));
    QCOMPARE(selected(view->getFormScene()), ids({other}));
    const QStringList steps = stepTexts(*document);
    const QMap<int, QString> beforePick = drawingState(*document);
    const QStringList described = describe(*document);

    if (pick == QLatin1String("clip")) {
        QVERIFY(!pendClipPoint(view)->isPicking());
        QVERIFY(document->isCommandOpen());
    } else {
        choose("Add parallel");
        click(view, QPointF(50, 0));
    }
    QCOMPARE(selected(view->getFormScene()), ids({other}));

    if (action == QLatin1String("Delete key")) {
        key(view, "Delete");
    } else if (action == QLatin1String("context menu")) {
        QVERIFY(chooseFromContextMenu(view, QPointF(50, 60), QStringLiteral("Delete member")).shown);
        // The closed menu gives the keys back, as a window system does.
        view->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(view->window()));
        view->setFocus();
    } else {
        m_dialogs->saveNames = {fileName};
        key(view, "Ctrl+S");
    }

    // What the steps hold: the drawing before the pick, less what the action removed.
    QMap<int, QString> kept = beforePick;
    const QStringList stepsKept = step.isEmpty() ? steps : steps + QStringList{step};
    QCOMPARE(stepTexts(*document), stepsKept);
    if (step.isEmpty()) {
        QVERIFY(document->isClean());
        KavolineDocument saved;
        QVERIFY(readFile(fileName, &saved));
        QCOMPARE(describe(saved), described);
        QCOMPARE(document->isCommandOpen(), pick == QLatin1String("clip"));
    } else {
        QVERIFY(!other->isAttached());
        QVERIFY(!document->isCommandOpen());
        QList<int> left = beforePick.keys();
        left.removeOne(other->getId());
        QCOMPARE(drawingState(*document).keys(), left);
        kept = drawingState(*document);
    }

    if (pick == QLatin1String("clip"))
        click(view, QPointF(20, 0));
    else
        click(view, QPointF(50, -100));
    QCOMPARE(stepTexts(*document), steps + afterClick);

    key(view, "Ctrl+Z");
    QVERIFY(!document->isCommandOpen());
    QCOMPARE(stepTexts(*document), stepsKept);
    QCOMPARE(drawingState(*document), kept);
    QCOMPARE(document->isClean(), step.isEmpty());
    QFile::remove(fileName);
}

// A save leaves the clip tool's pick its own: ending the tool drops it as it
// would have without the save.
void TestPaletteTools::savedPickGoesWithItsTool()
{
    const QString fileName = m_folder.filePath(QStringLiteral("pick.kvd"));
    Document* document = m_application->getCurrentDocument();
    addMember(document);
    FormDiagram* view = showCurrent();
    QVERIFY(view);
    const QMap<int, QString> before = drawingState(*document);
    const std::shared_ptr<ClipTool> tool = pendClipPoint(view);
    m_dialogs->saveNames = {fileName};
    key(view, "Ctrl+S");
    QVERIFY(document->isClean());
    QVERIFY(document->isCommandOpen());

    choose("Arrow tool");
    QVERIFY(tool->isFinished());
    QVERIFY(!document->isCommandOpen());
    QCOMPARE(drawingState(*document), before);
    QCOMPARE(stepTexts(*document), QStringList{"Add member"});
    QVERIFY(document->isClean());
    QFile::remove(fileName);
}

void TestPaletteTools::saveEndsTheLabelEdit_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<bool>("saveAs");
    QTest::newRow("empty, Ctrl+S") << QString() << false;
    QTest::newRow("empty, Save As") << QString() << true;
    QTest::newRow("typed, Ctrl+S") << QStringLiteral("AB") << false;
    QTest::newRow("typed, Save As") << QStringLiteral("AB") << true;
}

// A save ends the editing of a label's text first, as a click elsewhere
// does: the file holds what the drawing keeps, and the drawing shows saved.
void TestPaletteTools::saveEndsTheLabelEdit()
{
    QFETCH(QString, typed);
    QFETCH(bool, saveAs);
    const QString fileName = m_folder.filePath(QStringLiteral("label.kvd"));
    Document* document = m_application->getCurrentDocument();
    const MemberPtr member = addMember(document);
    FormDiagram* view = showCurrent();
    QVERIFY(view);
    m_dialogs->saveNames = {fileName};
    QVERIFY(m_application->saveAs());

    choose("Add label");
    click(view, QPointF(50, 0));
    QVERIFY(member->hasLabel());
    const LabelPtr label = member->getLabel();
    const QPointer<LabelGlyph> glyph = dynamic_cast<LabelGlyph*>(view->getFormScene()->getGlyph(label.get()));
    QVERIFY(glyph && glyph->isEditing());
    QTest::keyClicks(view->viewport(), typed);
    QCOMPARE(label->getText(), typed);

    if (saveAs) {
        m_dialogs->saveNames = {fileName};
        Registered<Action>::get(Symbol("SaveAs"))->trigger();
    } else {
        key(view, "Ctrl+S");
    }
    QVERIFY(!glyph || !glyph->isEditing());
    QCOMPARE(label->isAttached(), !typed.isEmpty());
    QCOMPARE(stepTexts(*document).last(), typed.isEmpty() ? QStringLiteral("Remove label") : QStringLiteral("Edit label"));
    QVERIFY(document->isClean());
    const auto* tabs = static_cast<QTabWidget*>(m_application->getMainWindow()->centralWidget());
    QCOMPARE(tabs->tabText(tabs->currentIndex()), QStringLiteral("label.kvd"));
    KavolineDocument saved;
    QVERIFY(readFile(fileName, &saved));
    QStringList savedTexts;
    for (const Label* each : saved.getObjectsOfType<Label>())
        savedTexts.append(each->getText());
    QCOMPARE(savedTexts, typed.isEmpty() ? QStringList() : QStringList{typed});

    // A click elsewhere finds nothing more to end.
    const QStringList steps = stepTexts(*document);
    choose("Arrow tool");
    click(view, QPointF(50, 200));
    QCOMPARE(stepTexts(*document), steps);
    QVERIFY(document->isClean());
    QCOMPARE(member->hasLabel(), !typed.isEmpty());
    QCOMPARE(label->getText(), typed);
    QFile::remove(fileName);
}

QTEST_MAIN(TestPaletteTools)
#include "tst_palettetools.moc"
