/*
 * Tests the order in which a form scene's tool stack offers events to its tools, and how tools
 * leave it. Each test builds a View, which is a document with a form diagram whose stack has been
 * emptied. The test pushes ProbeTools that append "name:event" entries to a shared log, then sends
 * presses or finishes tools and checks the log and the stack. The checks cover deferred removal
 * while an event is being offered, palette tools replacing each other, and the arrow action being
 * checked when the last palette tool finishes.
 */
#include "common/DeathTest.h"
#include "common/DiagramTest.h"
#include "common/ProbeTool.h"
#include "common/TestShell.h"

#include "diagram/Diagram.h"
#include "diagram/FormScene.h"
#include "diagram/ToolStack.h"
#include "model/kavoline/KavolineDocument.h"
#include "ui/Action.h"

#include <QFocusEvent>
#include <QTest>

#include <memory>

using namespace Kavoline;
using namespace KavolineTest;

namespace {

// A document with its form view, and the view's tool stack.
struct View
{
    View()
        : diagram(nullptr, &document)
    {
        // The stack alone: the permanent tools would take a press on empty
        // space for the start of a rubber band.
        for (const ToolPtr& tool : scene()->getToolStack().getTools())
            scene()->removeFromToolStack(tool);
    }

    FormScene* scene() { return diagram.getFormScene(); }

    // Creates a probe that logs under name into log, which may be null. palette marks it as a
    // palette tool. The shared pointer is returned so that the test can set its handler and finish
    // or look for it.
    std::shared_ptr<ProbeTool> push(const QString& name, QStringList* log, bool palette = false)
    {
        auto tool = std::make_shared<ProbeTool>(&document, name, log, palette);
        scene()->pushTool(tool);
        return tool;
    }

    bool holds(const ToolPtr& tool) { return scene()->getToolStack().contains(tool); }

    // Sends a scene mouse press at pos; the tests treat the result as whether some tool accepted
    // the press.
    bool press(QPointF pos = QPointF(10, 10))
    {
        return sendSceneMouseEvent(&diagram, QEvent::GraphicsSceneMousePress, pos);
    }

    // The document is declared before the diagram so that it exists when the diagram's constructor
    // is given its address.
    KavolineDocument document;
    FormDiagram diagram;
};

} // namespace

class TestToolStack : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();

    void newestToolIsOfferedFirst();
    void acceptedEventGoesNoFurther();
    void pushingTwiceKeepsThePlace();
    void toolFinishedDuringAnEventLeavesAfterIt();
    void removalOutsideEventsIsImmediate();
    void nestedDispatchKeepsTheOuterRemovals();
    void finishLeavesTheStackThatHoldsTheTool();
    void paletteToolsReplaceEachOther();
    void finishedPaletteToolChecksTheArrow();
    void paletteButtonWithoutItsToolStopsTheProgram();
};

void TestToolStack::initTestCase()
{
    initDiagramTest();
}

void TestToolStack::newestToolIsOfferedFirst()
{
    View view;
    QStringList log;
    view.push("old", &log);
    view.push("new", &log);
    // Neither probe accepts, so the press goes unaccepted after both tools have seen it, the
    // newest first.
    QVERIFY(!view.press());
    QCOMPARE(log, QStringList({"new:press", "old:press"}));
}

void TestToolStack::acceptedEventGoesNoFurther()
{
    View view;
    QStringList log;
    view.push("old", &log);
    // The newer tool takes the press, so the older one never logs it.
    view.push("new", &log)->accepts = true;
    QVERIFY(view.press());
    QCOMPARE(log, QStringList({"new:press"}));
}

void TestToolStack::pushingTwiceKeepsThePlace()
{
    View view;
    QStringList log;
    const auto first = view.push("first", &log);
    view.push("second", &log);
    // Pushing a tool that is already held neither moves it to the top nor adds a second entry:
    // first still comes after second and logs once.
    view.scene()->pushTool(first);
    view.press();
    QCOMPARE(log, QStringList({"second:press", "first:press"}));
}

void TestToolStack::toolFinishedDuringAnEventLeavesAfterIt()
{
    View view;
    QStringList log;
    view.push("old", &log);
    const auto finishing = view.push("finishing", &log);
    bool heldDuringPress = false;
    // The tool finishes itself while it is being offered the press, and records whether the stack
    // still held it at that moment.
    finishing->onEvent = [&](QEvent*) {
        finishing->finish();
        heldDuringPress = view.holds(finishing);
    };
    view.press();
    QVERIFY(heldDuringPress);
    QVERIFY(!view.holds(finishing));
    QVERIFY(finishing->isFinished());
    // The reset is logged right after its own press, and the press still goes on to old because
    // finishing did not accept it.
    QCOMPARE(log, QStringList({"finishing:press", "finishing:reset", "old:press"}));

    log.clear();
    // A second press shows that the finished tool is gone for good.
    view.press();
    QCOMPARE(log, QStringList({"old:press"}));
}

void TestToolStack::removalOutsideEventsIsImmediate()
{
    View view;
    const auto tool = view.push("tool", nullptr);
    view.scene()->removeFromToolStack(tool);
    QVERIFY(!view.holds(tool));
}

void TestToolStack::nestedDispatchKeepsTheOuterRemovals()
{
    // A tool that opens a menu in its handler makes the view lose the focus
    // while the press is still being offered.
    View view;
    QStringList log;
    const auto finishing = view.push("finishing", &log);
    finishing->onEvent = [&](QEvent* event) {
        if (event->type() != QEvent::GraphicsSceneMousePress)
            return;
        finishing->finish();
        // An unaccepted focus-out handled inside the press dispatch stands for the nested event.
        // The removal queued by finish() must still happen once the outer dispatch ends.
        QFocusEvent focusOut(QEvent::FocusOut, Qt::PopupFocusReason);
        focusOut.setAccepted(false);
        view.scene()->handleEvent(&focusOut);
    };
    view.press();
    QVERIFY(!view.holds(finishing));
}

void TestToolStack::finishLeavesTheStackThatHoldsTheTool()
{
    View first;
    View second;
    // The first view's scene is active; the tool lives in the second's stack.
    first.press();
    QCOMPARE(Scene::getActiveScene(), first.scene());
    const auto tool = second.push("tool", nullptr, true);
    const auto bystander = first.push("bystander", nullptr, true);
    // Finishing must remove the tool from the second view's stack, where it lives, and not touch
    // the active scene's palette tool.
    tool->finish();
    QVERIFY(!second.holds(tool));
    QVERIFY(first.holds(bystander));
    QVERIFY(!bystander->isFinished());
}

void TestToolStack::paletteToolsReplaceEachOther()
{
    View view;
    QStringList log;
    const auto permanent = view.push("permanent", &log);
    const auto first = view.push("first", &log, true);
    // The second palette tool finishes the first, which logs its reset. The non-palette tool stays
    // below both.
    const auto second = view.push("second", &log, true);
    QVERIFY(first->isFinished());
    QVERIFY(!view.holds(first));
    QVERIFY(view.holds(second));
    QVERIFY(view.holds(permanent));
    QCOMPARE(view.scene()->getCurrentTool(), ToolPtr(second));
    QCOMPARE(log, QStringList({"first:reset"}));
}

void TestToolStack::finishedPaletteToolChecksTheArrow()
{
    // Created before the view and made checkable, so that finishing the last palette tool can be
    // seen as the arrow becoming checked.
    Action arrow(Symbol("Arrow tool"));
    arrow.setCheckable(true);
    View view;
    const auto replaced = view.push("replaced", nullptr, true);
    // Replacing one palette tool with another leaves the palette alone.
    view.push("tool", nullptr, true);
    QVERIFY(replaced->isFinished());
    QVERIFY(!arrow.isChecked());

    // With the only palette tool finished and the permanent tools removed in View's constructor,
    // no current tool is left.
    view.scene()->getCurrentTool()->finish();
    QVERIFY(arrow.isChecked());
    QVERIFY(!view.scene()->getCurrentTool());
}

void TestToolStack::paletteButtonWithoutItsToolStopsTheProgram()
{
    // No tools are installed here: the catalog has no tool for the button.
    TestShell shell;
    View view;
    // Checking the button while this document is current looks for its tool, which is absent, so
    // an assertion naming the button is expected.
    shell.switchTo(&view.document);
    Action addPoint(Symbol("Add point"));
    addPoint.setCheckable(true);
    KAVOLINE_EXPECT_ASSERTION(addPoint.setChecked(true), "tool for \"Add point\"");
}

QTEST_MAIN(TestToolStack)
#include "tst_toolstack.moc"
