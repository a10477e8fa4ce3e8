/*
 * Qt Test cases that push tools onto a form scene and then drive them through a force view, or
 * through a second tab, to check what the tools leave behind. They check highlights, extension
 * previews and selections, open commands, and which document a key acts on. TwoDiagrams builds one
 * document holding a member in each diagram, then shows it in a form view and in a force view
 * built on the form view's scene. Tab gives each instance a document and form view of its own, so
 * two Tabs never share state. Events go in through the views' move, press, click, release and key
 * helpers, and the assertions read the scenes, undo stacks and document state afterwards.
 */
#include "common/ProbeTool.h"
#include "common/ToolTesting.h"

#include "tools/AddPointTool.h"
#include "tools/ClipTool.h"
#include "tools/DeleteTool.h"
#include "tools/ExtendTool.h"
#include "tools/MarqueeSelectionTool.h"
#include "tools/MoveTool.h"
#include "tools/ToolSetup.h"

using namespace Kavoline;
using namespace KavolineTest;

namespace {

// A document with a member (0, 0)-(100, 0) in each diagram, and a point in
// the middle of the force member.
class TwoDiagrams
{
public:
    // The order matters: the objects go into the document first, and the force point is switched
    // to the force diagram in a named step. The views come last, and the force view is built from
    // the form view's scene, so the form view must exist before it.
    TwoDiagrams()
    {
        formMember = drawing.member(QPointF(0, 0), QPointF(100, 0));
        forceMember = KavolineTest::forceMember(drawing, QPointF(0, 0), QPointF(100, 0));
        // The clip row of the data table hovers at (50, 0) to reach this point.
        forcePoint = drawing.onLine(forceMember.get(), 0.5);
        drawing.step(QStringLiteral("Force"), [this] { forcePoint->setSceneType(SceneType::Force); });
        form = std::make_unique<ShownForm>(&drawing.document);
        force = std::make_unique<ShownForce>(form->scene(), &drawing.document);
    }

    Drawing drawing;
    MemberPtr formMember;
    MemberPtr forceMember;
    PointPtr forcePoint;
    // Declared before force, so it is destroyed after it; the force view, built on the form scene,
    // always goes first.
    std::unique_ptr<ShownForm> form;
    std::unique_ptr<ShownForce> force;
};

// A document with one member, shown in a tab of its own.
struct Tab
{
    // Each Tab has its own Drawing, so two Tabs give two separate documents and undo stacks.
    Tab()
    {
        member = drawing.member(QPointF(0, 0), QPointF(100, 0));
        view = std::make_unique<ShownForm>(&drawing.document);
    }

    Drawing drawing;
    MemberPtr member;
    std::unique_ptr<ShownForm> view;
};

} // namespace

// What the tools leave in the scenes they worked in, whichever scene is
// active, when a view or a tab goes, and in which document they act.
class TestToolsAcrossViews : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();

    void toolEndingLeavesTheForceViewClean_data();
    void toolEndingLeavesTheForceViewClean();
    void formSceneTidiesUpBeforeTheForceScene();
    void extendChosenInATabShownWithoutAClick();
    void deleteKeyInATabShownWithoutAClick();
    void bandWhoseViewCloses();
    void dragWhoseViewCloses();
};

// Runs once before every test function; the tools must be installed before any test pushes one.
void TestToolsAcrossViews::initTestCase()
{
    initDiagramTest();
    Kavoline::installTools();
}

// The hover points pick the target: (150, 0) lies past the member's end at x = 100, which suits
// extend. (50, 0) is where the force point sits, which suits clip. (20, 0) is on the member away
// from the point, which suits delete. "lit" names which force-diagram object should then be
// highlighted.
void TestToolsAcrossViews::toolEndingLeavesTheForceViewClean_data()
{
    QTest::addColumn<QString>("tool");
    QTest::addColumn<QPointF>("hover");
    QTest::addColumn<QString>("lit");

    QTest::newRow("extend") << "extend" << QPointF(150, 0) << "member";
    QTest::newRow("clip") << "clip" << QPointF(50, 0) << "point";
    QTest::newRow("delete") << "delete" << QPointF(20, 0) << "member";
}

void TestToolsAcrossViews::toolEndingLeavesTheForceViewClean()
{
    QFETCH(QString, tool);
    QFETCH(QPointF, hover);
    QFETCH(QString, lit);

    TwoDiagrams diagrams;
    QVERIFY(diagrams.form->show());
    QVERIFY(diagrams.force->show());
    FormScene* formScene = diagrams.form->scene();
    ForceScene* forceScene = diagrams.force->scene();
    // Showing both views leaves the form scene active; the rest of the test leans on that.
    QCOMPARE(Scene::getActiveScene(), formScene);
    Document* document = &diagrams.drawing.document;
    ToolPtr chosen;
    if (tool == "extend")
        chosen = std::make_shared<ExtendTool>(document, ExtendTool::PaletteMode);
    else if (tool == "clip")
        chosen = std::make_shared<ClipTool>(document);
    else
        chosen = std::make_shared<DeleteTool>(document);
    // The tool goes on the form scene's stack, yet the hover below arrives through the force view.
    formScene->pushTool(chosen);

    // A hover does not make the force scene the active one.
    diagrams.force->move(hover);
    QCOMPARE(Scene::getActiveScene(), formScene);
    // Both branches are cast to ModelObject* so the conditional has a single type.
    ModelObject* expected = lit == "point" ? static_cast<ModelObject*>(diagrams.forcePoint.get())
                                           : static_cast<ModelObject*>(diagrams.forceMember.get());
    QCOMPARE(highlighted(forceScene), ids({expected}));

    // Pushing another tool ends the chosen one, which is the moment its cleanup in the force scene
    // is checked.
    formScene->pushTool(std::make_shared<AddPointTool>(document));
    QVERIFY(chosen->isFinished());
    QVERIFY(highlighted(forceScene).isEmpty());
    QVERIFY(!memberGlyph(forceScene, diagrams.forceMember.get())->isExtended());
    QVERIFY(!memberGlyph(formScene, diagrams.formMember.get())->isExtended());
    // An extend preview clears the upper bound (see extendChosenInATabShownWithoutAClick), so this
    // shows the preview was rolled back.
    QVERIFY(diagrams.forceMember->hasUpperBound());
    QVERIFY(!document->isCommandOpen());
}

// An event in the force view passes the form scene's chain too; after it,
// the form scene deletes what it queued first, then the force scene.
void TestToolsAcrossViews::formSceneTidiesUpBeforeTheForceScene()
{
    TwoDiagrams diagrams;
    QVERIFY(diagrams.form->show());
    QVERIFY(diagrams.force->show());
    Glyph* formGlyph = diagrams.form->scene()->getGlyph(diagrams.formMember.get());
    Glyph* forceGlyph = diagrams.force->scene()->getGlyph(diagrams.forcePoint.get());
    QVERIFY(formGlyph && forceGlyph);

    // The probe runs the callback below for each event it sees; it sits on the form scene although
    // the press comes through the force view.
    const auto probe = std::make_shared<ProbeTool>(&diagrams.drawing.document, QStringLiteral("probe"), nullptr);
    QList<const QGraphicsItem*> announced;
    probe->onEvent = [&](QEvent* event) {
        // Each destruction notice is recorded in arrival order, and that order is what the test
        // compares.
        if (auto* destroyed = dynamic_cast<GraphicsItemDestroyedEvent*>(event)) {
            announced.append(destroyed->getItem());
        } else if (event->type() == QEvent::GraphicsSceneMousePress) {
            // The force glyph is queued first.
            diagrams.drawing.step(QStringLiteral("Remove"), [&] {
                diagrams.forcePoint->removeFromDocument();
                diagrams.formMember->removeFromDocument();
            });
        }
    };
    diagrams.form->scene()->pushTool(probe);
    diagrams.force->press(QPointF(20, 60));

    // indexOf gives -1 for a missing item, so both items must have been announced before their
    // order is compared.
    const qsizetype form = announced.indexOf(formGlyph);
    const qsizetype force = announced.indexOf(forceGlyph);
    QVERIFY(form >= 0);
    QVERIFY(force >= 0);
    QVERIFY(form < force);
    // Finishes the press so no half-made gesture is left in the scenes.
    diagrams.force->release(QPointF(20, 60));
}

void TestToolsAcrossViews::extendChosenInATabShownWithoutAClick()
{
    // Made on the heap so the first tab can be closed partway through the test.
    auto first = std::make_unique<Tab>();
    Tab second;
    QVERIFY(first->view->show());
    QVERIFY(second.view->show());
    // A click in the first tab makes its scene the active one; showing the
    // second tab changes nothing about that.
    first->view->click(QPointF(150, 80));
    QCOMPARE(Scene::getActiveScene(), first->view->scene());

    // The tool goes to the second tab's scene even though the first tab's scene is still the
    // active one.
    second.view->scene()->pushTool(std::make_shared<ExtendTool>(&second.drawing.document, ExtendTool::PaletteMode));
    // The first tab's own member is left alone by a tool pushed in another document.
    QVERIFY(!memberGlyph(first->view->scene(), first->member.get())->isExtended());

    // The first tab closes; the tool works on in the second.
    first.reset();
    // (150, 0) is past the member's end at x = 100, so the extend preview starts. The preview
    // stays open and the bound stays cleared until something commits it.
    second.view->move(QPointF(150, 0));
    QVERIFY(memberGlyph(second.view->scene(), second.member.get())->isExtended());
    QVERIFY(second.drawing.document.isPreviewOpen());
    QVERIFY(!second.member->hasUpperBound());
}

void TestToolsAcrossViews::deleteKeyInATabShownWithoutAClick()
{
    Tab first;
    Tab second;
    QVERIFY(first.view->show());
    QVERIFY(second.view->show());
    first.view->click(QPointF(50, 0));
    QCOMPARE(selected(first.view->scene()), ids({first.member.get()}));
    // The counts are taken after the selecting click, so only the key press can change them.
    const int firstSteps = first.drawing.document.getUndoStack().count();
    const int secondSteps = second.drawing.document.getUndoStack().count();

    // The key goes to a tab with nothing selected. Neither document may change: the selected
    // member stays, no command is left open, and neither undo stack grows.
    second.view->key(Qt::Key_Delete);
    QVERIFY(first.member->isAttached());
    QVERIFY(!first.drawing.document.isCommandOpen());
    QCOMPARE(first.drawing.document.getUndoStack().count(), firstSteps);
    QCOMPARE(second.drawing.document.getUndoStack().count(), secondSteps);
    QVERIFY(second.member->isAttached());

    // In its own tab the key removes it.
    first.view->key(Qt::Key_Delete);
    QVERIFY(!first.member->isAttached());
    // The removal is recorded as one undo step with this text.
    QCOMPARE(stepTexts(first.drawing.document).last(), QStringLiteral("Remove item"));
}

void TestToolsAcrossViews::bandWhoseViewCloses()
{
    TwoDiagrams diagrams;
    QVERIFY(diagrams.form->show());
    QVERIFY(diagrams.force->show());
    FormScene* formScene = diagrams.form->scene();
    // The band from (-50, -50) to (150, 50) encloses the whole force member at y = 0, along with
    // its two end points and the point at (50, 0). All four are then selected.
    diagrams.force->press(QPointF(-50, -50));
    diagrams.force->move(QPointF(150, 50));
    // The marquee tool sits on the form scene's stack, even though the drag started in the force
    // view.
    const auto marquee = std::dynamic_pointer_cast<MarqueeSelectionTool>(formScene->getToolStack().getTools().first());
    QVERIFY(marquee && marquee->getBand());
    Member* member = diagrams.forceMember.get();
    QCOMPARE(selected(diagrams.force->scene()),
             ids({member, diagrams.forcePoint.get(), member->getStart(), member->getEnd()}));

    // The window goes, with the band; the rest of the drag reaches the form view.
    diagrams.force.reset();
    diagrams.form->move(QPointF(100, 100));
    diagrams.form->release(QPointF(100, 100));
    QVERIFY(marquee->isFinished());
    // Finishing the band in the form view selects nothing, since the band went away with its view.
    QVERIFY(selected(formScene).isEmpty());
}

void TestToolsAcrossViews::dragWhoseViewCloses()
{
    TwoDiagrams diagrams;
    QVERIFY(diagrams.form->show());
    QVERIFY(diagrams.force->show());
    Document& document = diagrams.drawing.document;
    // A snapshot of the document and its undo count, compared at the end to show the interrupted
    // drag left no trace.
    const QMap<int, QString> state = drawingState(document);
    const int before = document.getUndoStack().count();
    Point* start = diagrams.forceMember->getStart();
    // Clicking at (0, 0) selects only the force member's start point; the press and two moves then
    // drag it to (0, 20) live.
    diagrams.force->click(QPointF(0, 0));
    QCOMPARE(selected(diagrams.force->scene()), ids({start}));
    diagrams.force->press(QPointF(0, 0));
    diagrams.force->move(QPointF(0, 10));
    diagrams.force->move(QPointF(0, 20));
    const auto mover = std::dynamic_pointer_cast<MoveTool>(diagrams.form->scene()->getToolStack().getTools().first());
    QVERIFY(mover);
    QCOMPARE(start->getPos(), QPointF(0, 20));

    // Closing the force view mid-drag. The release then arrives in the form view, and the move
    // must end with no open command, no new undo step and the document back as it was.
    diagrams.force.reset();
    diagrams.form->move(QPointF(0, 30));
    diagrams.form->release(QPointF(0, 30));
    QVERIFY(mover->isFinished());
    QVERIFY(!document.isCommandOpen());
    QCOMPARE(document.getUndoStack().count(), before);
    QCOMPARE(drawingState(document), state);
}

// QTEST_MAIN makes the application object and runs the slots; the .moc include is needed because
// the class with Q_OBJECT lives in this .cpp file.
QTEST_MAIN(TestToolsAcrossViews)
#include "tst_toolsacrossviews.moc"
