/*
 * Tests that the control handler tool, first on the form scene's tool stack, passes mouse events
 * to handle items found from the item under the cursor, keeps a handle while it reports itself
 * active, and drops it once it turns inactive, is destroyed, or its force diagram closes. A
 * ProbeControl writes each event it receives into a shared log list, and each test compares that
 * list with the expected sequence. init builds a fresh document, shown diagram and probe with a
 * child item for every test. cleanup destroys the diagram before the document it shows.
 */
#include "common/ShownDiagram.h"

#include "diagram/Diagram.h"
#include "diagram/ForceScene.h"
#include "diagram/FormScene.h"
#include "diagram/glyph/Control.h"
#include "model/Document.h"
#include "tools/ControlHandlerTool.h"
#include "tools/ToolSetup.h"

#include <QGraphicsRectItem>
#include <QGraphicsSceneMouseEvent>
#include <QTest>

#include <memory>

using namespace Kavoline;
using namespace KavolineTest;

namespace {

// A handle that logs what it is given. It stays active from a press until
// its release, or until it has had `movesLeft` moves.
class ProbeControl : public QGraphicsRectItem, public Control
{
public:
    ProbeControl(QStringList* log, const QRectF& rect)
        : QGraphicsRectItem(rect)
        , m_log(log)
    {
        // With no accepted buttons the scene itself does not hand presses to this item, so every
        // logged event comes through the tool.
        setAcceptedMouseButtons(Qt::NoButton);
    }

    void mouseDoubleClickEvent(QGraphicsSceneMouseEvent*) override { m_log->append(QStringLiteral("double click")); }
    void mousePressEvent(QGraphicsSceneMouseEvent*) override
    {
        m_log->append(QStringLiteral("press"));
        // With activatedByPress false the handle is inactive straight after the press, so the tool
        // should pass it nothing more.
        m_active = activatedByPress;
    }
    void mouseMoveEvent(QGraphicsSceneMouseEvent*) override
    {
        m_log->append(QStringLiteral("move"));
        // A negative movesLeft never runs out; a positive one counts down. For example, 1 drops to
        // 0 on the first move, which is logged before the handle turns inactive.
        if (movesLeft > 0 && --movesLeft == 0)
            m_active = false;
    }
    void mouseReleaseEvent(QGraphicsSceneMouseEvent*) override
    {
        m_log->append(QStringLiteral("release"));
        m_active = false;
    }
    // The tool keeps passing moves and the release to the handle only while this returns true.
    bool isActive() const override { return m_active; }

    bool activatedByPress = true;
    int movesLeft = -1;

private:
    QStringList* m_log;
    // False until a press, so hovering never reaches the handle unless a press made it active.
    bool m_active = false;
};

// Scene positions inside the probe's 0..40 square, inside its child at x 100..140, and outside
// both.
const QPointF kOnControl(20, 20);
const QPointF kOnChild(120, 20);
const QPointF kBesideIt(250, 150);

} // namespace

// The control handler tool hands the mouse to the handles inside glyphs,
// seen through a form view and the log of a probe handle.
class TestControlHandlerTool : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void init();
    void cleanup();

    void isOfferedEventsBeforeEveryOtherTool();
    void heldControlGetsEveryMoveAndTheRelease_data();
    void heldControlGetsEveryMoveAndTheRelease();
    void controlThatTurnsInactiveIsLetGo_data();
    void controlThatTurnsInactiveIsLetGo();
    void doubleClickGoesToTheControl();
    void destroyedHeldControlIsForgotten();
    void controlOfAClosedForceDiagramIsForgotten();

private:
    std::unique_ptr<Document> m_document;
    std::unique_ptr<ShownDiagram> m_diagram;
    ProbeControl* m_control = nullptr;
    QStringList m_log;
};

void TestControlHandlerTool::initTestCase()
{
    initDiagramTest();
    Kavoline::installTools();
}

void TestControlHandlerTool::init()
{
    m_document = std::make_unique<Document>();
    m_diagram = std::make_unique<ShownDiagram>(m_document.get());
    QVERIFY(m_diagram->waitExposed());
    m_log.clear();
    // A handle with a plain item inside it, beside it.
    m_control = new ProbeControl(&m_log, QRectF(0, 0, 40, 40));
    // The child is a plain item, not a handle, so a press on it reaches the probe only if the tool
    // climbs from the child to its parent.
    new QGraphicsRectItem(QRectF(100, 0, 40, 40), m_control);
    m_diagram->scene()->addItem(m_control);
}

void TestControlHandlerTool::cleanup()
{
    m_diagram.reset();
    m_document.reset();
}

void TestControlHandlerTool::isOfferedEventsBeforeEveryOtherTool()
{
    const QList<ToolPtr> tools = m_diagram->scene()->getToolStack().getTools();
    QVERIFY(!tools.isEmpty());
    QVERIFY(std::dynamic_pointer_cast<ControlHandlerTool>(tools.first()));
    // findControl climbs from an item to the handle that contains it and maps null to null.
    QCOMPARE(ControlHandlerTool::findControl(m_control->childItems().first()), m_control);
    QCOMPARE(ControlHandlerTool::findControl(nullptr), nullptr);
}

void TestControlHandlerTool::heldControlGetsEveryMoveAndTheRelease_data()
{
    QTest::addColumn<QPointF>("pressAt");
    QTest::addColumn<QStringList>("log");

    const QStringList held{"press", "move", "move", "release"};
    QTest::newRow("press on the control") << kOnControl << held;
    QTest::newRow("press on an item inside it") << kOnChild << held;
    // A press on empty space holds no handle, so the moves, the release and the later hover all
    // leave the log empty.
    QTest::newRow("press beside it") << kBesideIt << QStringList();
}

void TestControlHandlerTool::heldControlGetsEveryMoveAndTheRelease()
{
    QFETCH(QPointF, pressAt);
    QFETCH(QStringList, log);

    m_diagram->press(pressAt);
    // Off the handle: it still holds the mouse.
    m_diagram->move(kBesideIt + QPointF(10, 0));
    m_diagram->move(kBesideIt + QPointF(20, 0));
    m_diagram->release(kBesideIt + QPointF(20, 0));
    // Let go: a hover over it reaches it no more.
    m_diagram->move(kOnControl);
    QCOMPARE(m_log, log);
}

void TestControlHandlerTool::controlThatTurnsInactiveIsLetGo_data()
{
    QTest::addColumn<bool>("activatedByPress");
    QTest::addColumn<int>("movesLeft");
    QTest::addColumn<QStringList>("log");

    // Only the press is logged: the moves and release that follow stay with the other tools.
    QTest::newRow("inactive after the press") << false << -1 << QStringList{"press"};
    // The first move empties movesLeft, so the second move and the release are not passed on.
    QTest::newRow("inactive after a move") << true << 1 << QStringList{"press", "move"};
}

void TestControlHandlerTool::controlThatTurnsInactiveIsLetGo()
{
    QFETCH(bool, activatedByPress);
    QFETCH(int, movesLeft);
    QFETCH(QStringList, log);

    m_control->activatedByPress = activatedByPress;
    m_control->movesLeft = movesLeft;
    m_diagram->press(kOnControl);
    m_diagram->move(kOnControl + QPointF(10, 0));
    m_diagram->move(kOnControl + QPointF(20, 0));
    m_diagram->release(kOnControl + QPointF(20, 0));
    QCOMPARE(m_log, log);
}

void TestControlHandlerTool::doubleClickGoesToTheControl()
{
    QTest::mouseDClick(m_diagram->viewport(), Qt::LeftButton, Qt::NoModifier, m_diagram->at(kOnControl));
    // The log is joined into the failure message to show what the handle received instead.
    QVERIFY2(m_log.contains("double click"), qPrintable(m_log.join(", ")));
}

void TestControlHandlerTool::destroyedHeldControlIsForgotten()
{
    m_diagram->press(kOnControl);
    // Taken away the way a glyph is: deleted after the next event.
    FormScene* scene = m_diagram->scene();
    scene->destroyLater(m_control);
    // Removed from the scene but not yet deleted, the handle is still held by the tool.
    scene->removeItem(m_control);
    m_diagram->move(kBesideIt);
    // Deleted after that move; the tool must not reach it again.
    m_diagram->move(kBesideIt + QPointF(10, 0));
    m_diagram->release(kBesideIt + QPointF(10, 0));
    // The first move still reaches the handle before its deletion runs. The second move and the
    // release must not, or they would touch a deleted object.
    QCOMPARE(m_log, QStringList({"press", "move"}));
}

void TestControlHandlerTool::controlOfAClosedForceDiagramIsForgotten()
{
    // A second window with its own force scene, holding a second probe that the tool will hold.
    auto force = std::make_unique<ForceDiagram>(nullptr, m_diagram->scene(), m_document.get());
    force->resize(300, 200);
    force->show();
    QVERIFY(QTest::qWaitForWindowExposed(force.get()));
    auto* control = new ProbeControl(&m_log, QRectF(0, 0, 40, 40));
    force->getForceScene()->addItem(control);

    QTest::mousePress(force->viewport(), Qt::LeftButton, Qt::NoModifier, force->mapFromScene(kOnControl));
    QCOMPARE(m_log, QStringList{"press"});
    // The window closes while the handle holds the mouse; its scene takes the handle along.
    force.reset();
    m_diagram->move(kBesideIt);
    m_diagram->release(kBesideIt);
    // After the window and its scene are gone, the tool holds nothing, so moves and the release on
    // the form view reach no deleted probe.
    QCOMPARE(m_log, QStringList{"press"});
}

QTEST_MAIN(TestControlHandlerTool)
#include "tst_controlhandlertool.moc"
