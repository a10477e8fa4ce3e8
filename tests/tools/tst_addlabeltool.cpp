#include "common/Drawing.h"
#include "common/ShownDiagram.h"
#include "common/TestShell.h"

#include "diagram/Diagram.h"
#include "diagram/ForceScene.h"
#include "diagram/FormScene.h"
#include "diagram/glyph/LabelGlyph.h"
#include "diagram/glyph/SpecialTextItem.h"
#include "model/kavoline/Label.h"
#include "model/kavoline/Member.h"
#include "model/kavoline/Region.h"
#include "tools/AddLabelTool.h"
#include "tools/ControlHandlerTool.h"
#include "tools/ToolSetup.h"
#include "ui/Action.h"

#include <QTest>

#include <memory>

using namespace Kavoline;
using namespace KavolineTest;

namespace {

QList<HighlightRegion*> facePreviews(Scene* scene)
{
    QList<HighlightRegion*> previews;
    for (QGraphicsItem* item : scene->items()) {
        if (auto* preview = dynamic_cast<HighlightRegion*>(item))
            previews.append(preview);
    }
    return previews;
}

} // namespace

// The label tool, chosen on the palette and driven through a shown form
// view: labels on elements and on enclosed areas, each edited at once.
class TestAddLabelTool : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void init();
    void cleanup();

    void pressOnAnElementAddsALabelAndEditsIt();
    void pressInsideAnEnclosedAreaLabelsItsRegion();
    void hoverShowsWhatAPressWouldLabel();
    void pressOnNothingEndsTheTool();
    void undoWhileTheNewLabelIsEdited();
    void tabSwitchEndsTheToolAndItsHighlights();
    void nothingDanglesWhenTheForceDiagramGoes();

private:
    AddLabelTool* chooseTool();
    bool activate(QWidget* window);
    // The triangle (0, 0), (200, 0), (0, 200).
    QList<Point*> triangle();

    std::unique_ptr<TestShell> m_shell;
    std::unique_ptr<Drawing> m_drawing;
    std::unique_ptr<ShownDiagram> m_diagram;
    Action* m_addLabel = nullptr;
};

void TestAddLabelTool::initTestCase()
{
    initDiagramTest();
    Kavoline::installTools();
    m_addLabel = new Action(Symbol("Add label"));
    m_addLabel->setCheckable(true);
}

void TestAddLabelTool::init()
{
    m_shell = std::make_unique<TestShell>();
    m_drawing = std::make_unique<Drawing>();
    m_diagram = std::make_unique<ShownDiagram>(&m_drawing->document);
    QVERIFY(m_diagram->waitExposed());
    QVERIFY(activate(&m_diagram->view));
    m_shell->switchTo(&m_drawing->document);
}

void TestAddLabelTool::cleanup()
{
    m_addLabel->setChecked(false);
    m_diagram.reset();
    m_drawing.reset();
    m_shell.reset();
}

bool TestAddLabelTool::activate(QWidget* window)
{
    window->activateWindow();
    window->setFocus();
    return QTest::qWaitForWindowActive(window);
}

AddLabelTool* TestAddLabelTool::chooseTool()
{
    m_addLabel->setChecked(false);
    m_addLabel->setChecked(true);
    return dynamic_cast<AddLabelTool*>(m_diagram->scene()->getCurrentTool().get());
}

QList<Point*> TestAddLabelTool::triangle()
{
    QList<Point*> corners{m_drawing->point(QPointF(0, 0)).get(), m_drawing->point(QPointF(200, 0)).get(),
                          m_drawing->point(QPointF(0, 200)).get()};
    for (int i = 0; i < 3; ++i)
        m_drawing->member(corners[i], corners[(i + 1) % 3]);
    return corners;
}

void TestAddLabelTool::pressOnAnElementAddsALabelAndEditsIt()
{
    Member* member = m_drawing->member(QPointF(0, 0), QPointF(200, 0)).get();
    QVERIFY(chooseTool());
    const QStringList before = stepTexts(m_drawing->document);

    m_diagram->press(QPointF(60, 0));
    m_diagram->release(QPointF(60, 0));
    QCOMPARE(stepTexts(m_drawing->document), before + QStringList({"Add label"}));
    Label* label = member->getLabel();
    QVERIFY(label);
    QCOMPARE(label->getSceneType(), SceneType::Form);
    auto* glyph = dynamic_cast<LabelGlyph*>(m_diagram->scene()->getGlyph(label));
    QVERIFY(glyph->isEditing());
    QTest::keyClicks(m_diagram->viewport(), QStringLiteral("N1"));
    QCOMPARE(label->getText(), QStringLiteral("N1"));

    // A labelled member keeps its label, and the tool stays.
    m_diagram->press(QPointF(140, 0));
    m_diagram->release(QPointF(140, 0));
    QVERIFY(!glyph->isEditing());
    QCOMPARE(member->getLabel(), label);
    QCOMPARE(stepTexts(m_drawing->document), before + QStringList({"Add label", "Edit label", "Edit label"}));
    QVERIFY(dynamic_cast<AddLabelTool*>(m_diagram->scene()->getCurrentTool().get()));
}

// The region is made in the label's step; a label that lies inside the area
// is no element to label, so a press on it reaches the area too.
void TestAddLabelTool::pressInsideAnEnclosedAreaLabelsItsRegion()
{
    const QList<Point*> corners = triangle();
    Label* inside = m_drawing->label(corners[0]).get();
    m_drawing->step("Name", [inside] { inside->setText(QStringLiteral("corner")); });
    const QPointF onInside = m_diagram->scene()->getGlyph(inside)->sceneBoundingRect().center();
    QVERIFY(chooseTool());
    const QStringList before = stepTexts(m_drawing->document);

    m_diagram->press(onInside);
    m_diagram->release(onInside);
    QCOMPARE(stepTexts(m_drawing->document), before + QStringList({"Add label"}));
    const QList<Region*> regions = m_drawing->document.getObjectsOfType<Region>();
    QCOMPARE(regions.size(), 1);
    Region* region = regions.first();
    const QList<Point*> boundary = region->getPoints();
    QCOMPARE(QSet<Point*>(boundary.cbegin(), boundary.cend()),
             QSet<Point*>(corners.cbegin(), corners.cend()));
    Label* label = region->getLabel();
    QVERIFY(label);
    // Where the press landed, to the pixel.
    const QPointF pressed = m_diagram->view.mapToScene(m_diagram->at(onInside));
    QCOMPARE(label->getPos(), pressed - region->getPos());
    QTest::keyClicks(m_diagram->viewport(), QStringLiteral("R"));

    // The area has its label now: a press there ends the tool.
    m_diagram->press(QPointF(50, 50));
    m_diagram->release(QPointF(50, 50));
    QVERIFY(!m_diagram->scene()->getCurrentTool());
    QCOMPARE(stepTexts(m_drawing->document), before + QStringList({"Add label", "Edit label"}));

    // One step: its undo takes the region along.
    m_drawing->document.undo();
    m_drawing->document.undo();
    QVERIFY(m_drawing->document.getObjectsOfType<Region>().isEmpty());
    QVERIFY(!label->isAttached());
}

void TestAddLabelTool::hoverShowsWhatAPressWouldLabel()
{
    const QList<Point*> corners = triangle();
    Member* outside = m_drawing->member(QPointF(250, 0), QPointF(250, 200)).get();
    scrollTo(&m_diagram->view, QPointF(125, 100));
    QVERIFY(chooseTool());
    FormScene* scene = m_diagram->scene();

    m_diagram->move(QPointF(250, 100));
    QVERIFY(scene->getGlyph(outside)->hasState(Glyph::Highlighted));
    QVERIFY(facePreviews(scene).isEmpty());

    m_diagram->move(QPointF(50, 50));
    QVERIFY(!scene->getGlyph(outside)->hasState(Glyph::Highlighted));
    const QList<HighlightRegion*> previews = facePreviews(scene);
    QCOMPARE(previews.size(), 1);
    QCOMPARE(previews.first()->brush().color(), QColor(220, 240, 0, 100));
    QCOMPARE(previews.first()->pen().style(), Qt::NoPen);
    QCOMPARE(previews.first()->polygon().boundingRect(), QRectF(0, 0, 200, 200));

    // Where the area has a region already, nothing is shown.
    m_drawing->region(corners);
    m_diagram->move(QPointF(52, 50));
    QVERIFY(facePreviews(scene).isEmpty());
}

void TestAddLabelTool::pressOnNothingEndsTheTool()
{
    m_drawing->member(QPointF(0, 0), QPointF(200, 0));
    QVERIFY(chooseTool());
    const int steps = m_drawing->document.getUndoStack().count();
    m_diagram->move(QPointF(60, 0));

    m_diagram->press(QPointF(100, 100));
    m_diagram->release(QPointF(100, 100));
    QVERIFY(!m_diagram->scene()->getCurrentTool());
    QCOMPARE(m_drawing->document.getUndoStack().count(), steps);
    for (Glyph* glyph : m_diagram->scene()->getGlyphs())
        QVERIFY(!glyph->hasState(Glyph::Highlighted));
}

void TestAddLabelTool::undoWhileTheNewLabelIsEdited()
{
    Member* member = m_drawing->member(QPointF(0, 0), QPointF(200, 0)).get();
    QVERIFY(chooseTool());
    m_diagram->press(QPointF(60, 0));
    m_diagram->release(QPointF(60, 0));
    const LabelPtr label = member->getLabel();
    QVERIFY(label);
    const QStringList added = stepTexts(m_drawing->document);

    m_drawing->document.undo();
    QVERIFY(!label->isAttached());
    QCOMPARE(stepTexts(m_drawing->document), added.mid(0, added.size() - 1));
    QCOMPARE(m_drawing->document.getUndoStack().count(), added.size());

    // The tool goes on.
    m_diagram->press(QPointF(60, 0));
    m_diagram->release(QPointF(60, 0));
    QVERIFY(member->hasLabel());
    QCOMPARE(stepTexts(m_drawing->document), added);
}

void TestAddLabelTool::tabSwitchEndsTheToolAndItsHighlights()
{
    const QList<Point*> corners = triangle();
    QVERIFY(chooseTool());
    m_diagram->move(QPointF(50, 50));
    QCOMPARE(facePreviews(m_diagram->scene()).size(), 1);

    Drawing other;
    m_shell->switchTo(&other.document);
    m_shell->switchTo(&m_drawing->document);
    QVERIFY(!m_diagram->scene()->getCurrentTool());
    QVERIFY(facePreviews(m_diagram->scene()).isEmpty());
    Q_UNUSED(corners);
}

// The force diagram closes (its window is deleted) while a label in it holds
// the mouse and the label tool keeps its highlights there: no tool may reach
// into the scene that went.
void TestAddLabelTool::nothingDanglesWhenTheForceDiagramGoes()
{
    auto force = std::make_unique<ForceDiagram>(nullptr, m_diagram->scene(), &m_drawing->document);
    force->resize(300, 200);
    // Beside the form view: a move goes to the window under the cursor.
    force->move(m_diagram->view.frameGeometry().right() + 20, 0);
    force->show();
    QVERIFY(QTest::qWaitForWindowExposed(force.get()));
    QVERIFY(activate(force.get()));
    const auto forcePoint = [this](QPointF pos) {
        PointPtr point = m_drawing->makePoint(pos);
        point->setSceneType(SceneType::Force);
        m_drawing->add(point.get());
        return point.get();
    };
    MemberPtr member = m_drawing->makeMember(forcePoint(QPointF(0, 100)), forcePoint(QPointF(150, 100)));
    member->setSceneType(SceneType::Force);
    m_drawing->add(member.get());
    LabelPtr label = m_drawing->makeLabel(member.get());
    label->setSceneType(SceneType::Force);
    label->setText(QStringLiteral("F"));
    m_drawing->add(label.get());
    ForceScene* forceScene = force->getForceScene();
    auto* glyph = dynamic_cast<LabelGlyph*>(forceScene->getGlyph(label.get()));
    QVERIFY(glyph);
    scrollTo(force.get(), QPointF(75, 100));

    // Edit the label, move off it: it keeps the mouse.
    const QPointF onText = glyph->getTextItem()->sceneBoundingRect().center();
    QTest::mouseDClick(force->viewport(), Qt::LeftButton, Qt::NoModifier, force->mapFromScene(onText));
    QTest::mouseRelease(force->viewport(), Qt::LeftButton, Qt::NoModifier, force->mapFromScene(onText));
    QVERIFY(glyph->isEditing());
    QTest::mouseMove(force->viewport(), force->mapFromScene(QPointF(60, 60)));
    // The press that ends the editing goes to the window's frame, never to the tools.
    forceScene->clearFocus();
    QVERIFY(!glyph->isEditing());

    // The label tool, offered the moves first, highlights in the force diagram.
    QVERIFY(chooseTool());
    QTest::mouseMove(force->viewport(), force->mapFromScene(QPointF(100, 100)));
    QVERIFY(forceScene->getGlyph(member.get())->hasState(Glyph::Highlighted));

    force.reset();
    // The label tool moves on to the form diagram, and ends.
    m_diagram->move(QPointF(40, 40));
    m_diagram->scene()->getCurrentTool()->finish();
    QVERIFY(!m_diagram->scene()->getCurrentTool());
    // The control handler tool is offered the moves now.
    m_diagram->move(QPointF(50, 40));
    m_diagram->move(QPointF(60, 40));
    QVERIFY(label->isAttached());
}

QTEST_MAIN(TestAddLabelTool)
#include "tst_addlabeltool.moc"
