/*
 * Tests the extend tool through a shown form view, both as a palette tool and as the follow-up
 * tool that the member tool hands over after drawing a member. Each test starts from one member
 * running from (0, 0) to (100, 0), with its lower bound at the start point and its upper bound at
 * the end point. Hovering beyond a bound opens a preview that drops that bound, and a press
 * commits it as one "Extend line" step. A press that extends nothing ends the tool and leaves the
 * history alone. The last test covers the static context behaviour and its enabler, apart from any
 * tool.
 */
#include "common/ToolTesting.h"

#include "model/kavoline/Grid.h"
#include "tools/AddMemberTool.h"
#include "tools/DeleteTool.h"
#include "tools/ExtendTool.h"
#include "tools/ToolSetup.h"

#include <QAction>

using namespace Kavoline;
using namespace KavolineTest;

namespace {

// Sample points along the member (0, 0)-(100, 0): inside, and beyond each end.
const QList<double> kAlong{-50, 10, 50, 90, 150};

} // namespace

// The extend tool, as the palette tool and as the member tool's follow-up,
// driven through a shown form view.
class TestExtendTool : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void init();
    void cleanup();

    void hoverPreviewsAndPressExtends();
    void hoverBetweenTheBoundsPreviewsNothing_data();
    void hoverBetweenTheBoundsPreviewsNothing();
    void previewIsNeverTakenOver_data();
    void previewIsNeverTakenOver();
    void undoWhilePreviewing();
    void pressThatExtendsNothingEndsTheTool();
    void followUpAfterADrawnMember();
    void contextBehaviourAndItsEnabler_data();
    void contextBehaviourAndItsEnabler();

private:
    // Pushes a new palette-mode extend tool onto the scene's tool stack. It returns the shared
    // pointer so a test can later check isFinished().
    std::shared_ptr<ExtendTool> choose()
    {
        auto tool = std::make_shared<ExtendTool>(&m_drawing->document, ExtendTool::PaletteMode);
        m_view->scene()->pushTool(tool);
        return tool;
    }
    MemberGlyph* glyph(Member* member) const { return memberGlyph(m_view->scene(), member); }
    // Uses the undo stack's index rather than its count, so the value drops again after an undo.
    // That lets a test compare it with an earlier reading both after committing and after undoing.
    int steps() const { return m_drawing->document.getUndoStack().index(); }

    // These are rebuilt for each test by init(), so every test starts from the same bounded member
    // and a fresh history.
    std::unique_ptr<Drawing> m_drawing;
    std::unique_ptr<ShownForm> m_view;
    PointPtr m_start;
    PointPtr m_end;
    MemberPtr m_member;
};

void TestExtendTool::initTestCase()
{
    initDiagramTest();
    Kavoline::installTools();
}

void TestExtendTool::init()
{
    m_drawing = std::make_unique<Drawing>();
    m_start = m_drawing->point(QPointF(0, 0));
    m_end = m_drawing->point(QPointF(100, 0));
    m_member = m_drawing->member(m_start.get(), m_end.get());
    m_view = std::make_unique<ShownForm>(&m_drawing->document);
}

void TestExtendTool::cleanup()
{
    // The view was built on the drawing's document by address, so it is destroyed before the
    // drawing.
    m_view.reset();
    m_member.reset();
    m_start.reset();
    m_end.reset();
    m_drawing.reset();
}

void TestExtendTool::hoverPreviewsAndPressExtends()
{
    QVERIFY(m_view->show());
    Document& document = m_drawing->document;
    const int before = steps();
    choose();
    QVERIFY(glyph(m_member.get())->isExtended());

    // Hovering at 150 lies beyond the end at 100, so the preview clears only the upper bound. The
    // lower bound stays at the start point.
    m_view->move(QPointF(150, 0));
    QVERIFY(!m_member->hasUpperBound());
    QCOMPARE(m_member->getLowerBound(), m_start.get());
    QVERIFY(document.isPreviewOpen());
    QVERIFY(glyph(m_member.get())->hasState(Glyph::Highlighted));
    // The five samples at -50, 10, 50, 90 and 150 read "----G". Only the part past the old end at
    // 100 glows as the offered extension.
    QCOMPARE(glowAlong(glyph(m_member.get()), kAlong), QStringLiteral("----G"));

    // Back between the bounds: the bound returns.
    m_view->move(QPointF(50, 0));
    // Moving back between the bounds closes the preview without leaving a command open, and it
    // puts the upper bound back.
    QCOMPARE(m_member->getUpperBound(), m_end.get());
    QVERIFY(!document.isCommandOpen());
    QVERIFY(!glyph(m_member.get())->hasState(Glyph::Highlighted));

    // Beyond the start.
    m_view->move(QPointF(-50, 0));
    QVERIFY(!m_member->hasLowerBound());
    QCOMPARE(glowAlong(glyph(m_member.get()), kAlong), QStringLiteral("G----"));

    // The last hover was beyond the start, so this move first switches the preview to the end
    // side. The click then commits that side only.
    m_view->move(QPointF(150, 0));
    m_view->click(QPointF(150, 0));
    QVERIFY(!m_member->hasUpperBound());
    QCOMPARE(m_member->getLowerBound(), m_start.get());
    QCOMPARE(steps(), before + 1);
    QCOMPARE(stepTexts(document).last(), QStringLiteral("Extend line"));
    QVERIFY(!document.isCommandOpen());
    // Carried out, the offer no longer shows: a second click there offers nothing.
    QVERIFY(highlighted(m_view->scene()).isEmpty());

    // One undo reverses the whole extension, bringing back both bounds and the earlier step count.
    document.undo();
    QCOMPARE(m_member->getUpperBound(), m_end.get());
    QCOMPARE(m_member->getLowerBound(), m_start.get());
    QCOMPARE(steps(), before);
}

void TestExtendTool::hoverBetweenTheBoundsPreviewsNothing_data()
{
    QTest::addColumn<bool>("dropLower");
    QTest::addColumn<bool>("dropUpper");
    QTest::addColumn<QPointF>("hover");

    QTest::newRow("segment, between its bounds") << false << false << QPointF(50, 0);
    // This is a ray with its upper bound gone. At 150 the line already runs on without a bound, so
    // there is nothing left to extend.
    QTest::newRow("ray, beyond its open end") << false << true << QPointF(150, 0);
    QTest::newRow("infinite line") << true << true << QPointF(150, 0);
}

void TestExtendTool::hoverBetweenTheBoundsPreviewsNothing()
{
    QFETCH(bool, dropLower);
    QFETCH(bool, dropUpper);
    QFETCH(QPointF, hover);

    // The bounds are changed in a step of their own before the view is shown. That way the tool
    // starts on an already committed ray or line.
    m_drawing->step(QStringLiteral("Bounds"), [&] {
        if (dropLower)
            m_member->clearLowerBound();
        if (dropUpper)
            m_member->clearUpperBound();
    });
    QVERIFY(m_view->show());
    // The snapshot is taken before the tool is chosen. The click below must leave the drawing
    // exactly as it was.
    const QMap<int, QString> state = drawingState(m_drawing->document);
    const int before = steps();
    const auto tool = choose();

    m_view->move(hover);
    QVERIFY(!m_drawing->document.isCommandOpen());
    QVERIFY(highlighted(m_view->scene()).isEmpty());

    // A press there extends nothing: the tool ends and lets the press pass on.
    m_view->click(hover);
    // The tool finishes even though neither the step count nor the drawing state changes.
    QVERIFY(tool->isFinished());
    QCOMPARE(steps(), before);
    QCOMPARE(drawingState(m_drawing->document), state);
}

void TestExtendTool::previewIsNeverTakenOver_data()
{
    QTest::addColumn<QString>("action");
    // A ray bounded at its start only, offered beyond its start; else the
    // segment, offered beyond its end.
    QTest::addColumn<bool>("ray");
    QTest::addColumn<QStringList>("newSteps");
    // Whether the extend tool still offers the extension afterwards.
    QTest::addColumn<bool>("offered");

    QTest::newRow("grid") << "grid" << false << QStringList{"Enable grid"} << true;
    QTest::newRow("grid, ray") << "grid" << true << QStringList{"Enable grid"} << true;
    QTest::newRow("Delete key") << "delete" << false << QStringList{"Remove item"} << true;
    QTest::newRow("Delete key, ray") << "delete" << true << QStringList{"Remove item"} << true;
    QTest::newRow("context behaviour") << "behaviour" << false << QStringList{"Extend line"} << true;
    QTest::newRow("another palette tool") << "tool" << false << QStringList() << false;
    // The extension made, undone and offered again: Redo makes it once
    // more, and nothing is left there to extend.
    QTest::newRow("redo of the extension") << "redo" << false << QStringList{"Extend line"} << false;
}

void TestExtendTool::previewIsNeverTakenOver()
{
    QFETCH(QString, action);
    QFETCH(bool, ray);
    QFETCH(QStringList, newSteps);
    QFETCH(bool, offered);

    // This loose point is selected by the click below, so the Delete key removes it rather than
    // the member under the preview.
    const PointPtr loose = m_drawing->point(QPointF(50, -100));
    // A second member at y = 100 is the target of the context behaviour. It gets an "Extend line"
    // step of its own while the first member's preview stays open.
    const MemberPtr other = m_drawing->member(QPointF(0, 100), QPointF(100, 100));
    if (ray)
        m_drawing->step(QStringLiteral("Bounds"), [&] { m_member->clearUpperBound(); });
    // In the ray case only the lower bound is left, so the offer lies beyond the start at -50.
    // Otherwise it lies beyond the end at 150.
    const QPointF beyond = ray ? QPointF(-50, 0) : QPointF(150, 0);
    // The bound beyond which the extension is offered.
    const auto bounded = [&] {
        return ray ? m_member->getLowerBound() == m_start.get() : m_member->getUpperBound() == m_end.get();
    };
    // Redo makes the extension itself; the other steps leave the member as it was.
    const bool extended = action == "redo";
    QVERIFY(m_view->show());
    m_view->click(QPointF(50, -100));
    QCOMPARE(selected(m_view->scene()), ids({loose.get()}));
    Document& document = m_drawing->document;
    const QStringList before = stepTexts(document);
    const QMap<int, QString> state = drawingState(document);
    choose();
    // For the redo row, the extension is made and then undone, so the history holds a redoable
    // "Extend line" before the preview reopens.
    if (action == "redo") {
        m_view->move(beyond);
        m_view->click(beyond);
        document.undo();
        // Moving off the member to (50, 50) closes the preview. The following move beyond the
        // bound then opens it afresh.
        m_view->move(QPointF(50, 50));
    }
    m_view->move(beyond);
    QVERIFY(document.isPreviewOpen());
    QVERIFY(!bounded());

    // Left open, the preview meets another step.
    if (action == "grid")
        m_view->scene()->setGridEnabled(true);
    else if (action == "delete")
        m_view->key(Qt::Key_Delete);
    else if (action == "behaviour")
        ExtendTool::extendBehavior(other.get(), m_view->scene(), QPointF(50, 100));
    else if (action == "redo")
        document.redo();
    else
        m_view->scene()->pushTool(std::make_shared<DeleteTool>(&document));

    // Every action except redo leaves the previewed bound in place. The preview is dropped rather
    // than folded into another step or kept open under it.
    QCOMPARE(bounded(), !extended);
    QVERIFY(!document.isCommandOpen());
    QCOMPARE(stepTexts(document), before + newSteps);

    // A press there carries out what the drawing still offers, and only that.
    QCOMPARE(highlighted(m_view->scene()), offered ? ids({m_member.get()}) : QStringList());
    // A press beyond the bound commits only when the member is still highlighted. Otherwise it
    // changes nothing, which the checks after the branch confirm.
    m_view->click(beyond);
    if (offered) {
        QVERIFY(!bounded());
        QCOMPARE(stepTexts(document), before + newSteps + QStringList{"Extend line"});
        document.undo();
    }
    QCOMPARE(bounded(), !extended);
    QCOMPARE(stepTexts(document), before + newSteps);

    // Undoing the other step gives the drawing back as it was.
    if (!newSteps.isEmpty()) {
        // Undoing the other action restores the snapshot taken before the tool was chosen. In the
        // grid row this also means no Grid object is left in the document.
        document.undo();
        QCOMPARE(drawingState(document), state);
        QVERIFY(document.getObjectsOfType<Grid>().isEmpty());
    }
}

void TestExtendTool::undoWhilePreviewing()
{
    QVERIFY(m_view->show());
    Document& document = m_drawing->document;
    const auto tool = choose();
    m_view->move(QPointF(150, 0));
    QVERIFY(document.isPreviewOpen());

    // Undo reverts the preview, then takes the member away.
    document.undo();
    // A single undo first reverts the open preview and then also undoes the step that added the
    // member, so the member leaves the document.
    QVERIFY(!m_member->isAttached());
    QVERIFY(!document.isCommandOpen());
    // With the member detached, hovering where its extension was offered opens no preview. The
    // next click ends the tool.
    m_view->move(QPointF(160, 0));
    QVERIFY(!document.isCommandOpen());
    m_view->click(QPointF(160, 0));
    QVERIFY(tool->isFinished());

    // Redo brings the member back with both bounds. This shows the dropped preview never reached
    // the history.
    document.redo();
    QVERIFY(m_member->isAttached());
    QCOMPARE(m_member->getUpperBound(), m_end.get());
    QCOMPARE(m_member->getLowerBound(), m_start.get());
}

void TestExtendTool::pressThatExtendsNothingEndsTheTool()
{
    QVERIFY(m_view->show());
    const auto tool = choose();
    m_view->move(QPointF(150, 0));
    // The first move opens the preview, and this move to (150, 80), off the member's line, closes
    // it before the press.
    m_view->move(QPointF(150, 80));
    QVERIFY(!m_drawing->document.isCommandOpen());
    m_view->click(QPointF(150, 80));
    QVERIFY(tool->isFinished());
    // The finished tool leaves the stack entirely, so the scene has no current tool at all.
    QVERIFY(!m_view->scene()->getToolStack().contains(tool));
    QVERIFY(m_view->scene()->getCurrentTool() == nullptr);
    QVERIFY(!glyph(m_member.get())->isExtended());
    QVERIFY(highlighted(m_view->scene()).isEmpty());
    QCOMPARE(m_member->getUpperBound(), m_end.get());
}

void TestExtendTool::followUpAfterADrawnMember()
{
    QVERIFY(m_view->show());
    Document& document = m_drawing->document;
    const int before = steps();
    auto memberTool = std::make_shared<AddMemberTool>(&document);
    m_view->scene()->pushTool(memberTool);

    // Drawing the member by press, moves and release adds exactly one step, after which the member
    // tool sets up its follow-up.
    m_view->press(QPointF(0, 60));
    m_view->move(QPointF(50, 60));
    m_view->move(QPointF(100, 60));
    m_view->release(QPointF(100, 60));
    QCOMPARE(steps(), before + 1);
    const QList<Member*> members = document.getObjectsOfType<Member>();
    QCOMPARE(members.size(), 2);
    // The order returned by getObjectsOfType is not relied on. The drawn member is whichever one
    // is not the member made in init().
    Member* drawn = members.first() == m_member.get() ? members.last() : members.first();
    const auto followUp = std::dynamic_pointer_cast<ExtendTool>(memberTool->getFollowUpTool());
    QVERIFY(followUp);
    QVERIFY(!followUp->isPaletteTool());
    // The follow-up is found at the front of the tool stack's tools, not as the member tool
    // itself.
    QCOMPARE(m_view->scene()->getToolStack().getTools().first(), followUp);
    // Only the member just drawn shows the look.
    QVERIFY(glyph(drawn)->isExtended());
    QVERIFY(!glyph(m_member.get())->isExtended());

    m_view->move(QPointF(150, 60));
    QVERIFY(document.isPreviewOpen());
    QVERIFY(!drawn->hasUpperBound());

    // A press elsewhere ends it and starts the next member.
    m_view->move(QPointF(0, -60));
    // This press both finishes the follow-up, putting the drawn member's upper bound back, and
    // begins the next member for the member tool.
    m_view->press(QPointF(0, -60));
    QVERIFY(followUp->isFinished());
    QVERIFY(drawn->hasUpperBound());
    QVERIFY(!glyph(drawn)->isExtended());
    m_view->move(QPointF(50, -60));
    m_view->move(QPointF(100, -60));
    m_view->release(QPointF(100, -60));
    QCOMPARE(steps(), before + 2);
    // The test expects both drawn members to be recorded as "Add point" steps, and no step from
    // the cancelled extension.
    QCOMPARE(stepTexts(document).mid(before), QStringList({"Add point", "Add point"}));
    QCOMPARE(document.getObjectsOfType<Member>().size(), 3);
    QVERIFY(memberTool->getFollowUpTool() != followUp);

    // Ending the member tool ends its follow-up.
    const ToolPtr last = memberTool->getFollowUpTool();
    memberTool->finish();
    QVERIFY(last->isFinished());
}

void TestExtendTool::contextBehaviourAndItsEnabler_data()
{
    QTest::addColumn<bool>("dropLower");
    QTest::addColumn<bool>("dropUpper");
    QTest::addColumn<bool>("enabled");
    QTest::addColumn<bool>("lowerAfter");
    QTest::addColumn<bool>("upperAfter");

    // For a segment, the behaviour drops only the lower bound and keeps the upper one.
    QTest::newRow("segment: the start side first") << false << false << true << false << true;
    QTest::newRow("ray: its bound") << true << false << true << false << false;
    QTest::newRow("infinite line") << true << true << false << false << false;
}

void TestExtendTool::contextBehaviourAndItsEnabler()
{
    QFETCH(bool, dropLower);
    QFETCH(bool, dropUpper);
    QFETCH(bool, enabled);
    QFETCH(bool, lowerAfter);
    QFETCH(bool, upperAfter);

    m_drawing->step(QStringLiteral("Bounds"), [&] {
        if (dropLower)
            m_member->clearLowerBound();
        if (dropUpper)
            m_member->clearUpperBound();
    });
    const int before = steps();
    QAction action;
    // The enabler is asked with a null position, and its answer must match whether the behaviour
    // below adds a step.
    QCOMPARE(ExtendTool::canExtend(&action, m_member.get(), m_view->scene(), QPointF()), enabled);
    ExtendTool::extendBehavior(m_member.get(), m_view->scene(), QPointF());
    QCOMPARE(m_member->hasLowerBound(), lowerAfter);
    QCOMPARE(m_member->hasUpperBound(), upperAfter);
    // For the infinite line the behaviour runs anyway, but it must add no step.
    QCOMPARE(steps(), before + (enabled ? 1 : 0));
}

QTEST_MAIN(TestExtendTool)
#include "tst_extendtool.moc"
