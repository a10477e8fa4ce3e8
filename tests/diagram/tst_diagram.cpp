#include "common/DiagramTest.h"
#include "common/Drawing.h"
#include "common/ProbeTool.h"

#include "diagram/Diagram.h"
#include "diagram/ForceScene.h"
#include "diagram/FormScene.h"
#include "model/kavoline/KavolineDocument.h"
#include "util/Signals.h"

#include <QCoreApplication>
#include <QGraphicsRectItem>
#include <QMouseEvent>
#include <QScrollBar>
#include <QTest>

using namespace Kavoline;
using namespace KavolineTest;

class TestDiagram : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();

    void sceneRectangleGrowsAndNeverShrinks_data();
    void sceneRectangleGrowsAndNeverShrinks();
    void movesWithoutButtonsReachTheScene();
    void onlyTheLeftButtonHolds_data();
    void onlyTheLeftButtonHolds();
    void forceViewHandsItsEventsToTheFormScene();
    void emptyForceDiagramReachesItsOrigin();
    void forceSceneOutlivingItsFormScene();
    void visibleAreaNotice();
};

void TestDiagram::initTestCase()
{
    initDiagramTest();
}

void TestDiagram::sceneRectangleGrowsAndNeverShrinks_data()
{
    QTest::addColumn<bool>("glyph");
    QTest::newRow("item") << false;
    // The scene was filled, and its rectangle set, before the glyph came.
    QTest::newRow("glyph made after the scene was filled") << true;
}

void TestDiagram::sceneRectangleGrowsAndNeverShrinks()
{
    QFETCH(bool, glyph);
    Drawing drawing;
    if (glyph)
        drawing.point(QPointF(0, 0));
    FormDiagram view(nullptr, &drawing.document);
    view.resize(300, 200);
    view.show();
    QVERIFY(QTest::qWaitForWindowExposed(&view));
    QVERIFY(view.sceneRect().contains(view.mapToScene(view.viewport()->rect()).boundingRect()));

    const QRectF farArea(2000, 1500, 10, 10);
    QGraphicsItem* farItem = nullptr;
    if (glyph) {
        drawing.point(farArea.center());
        QVERIFY(view.scene()->sceneRect().contains(farArea.center()));
    } else {
        farItem = view.scene()->addRect(farArea);
    }
    // The glyph, or the item, is all in.
    const auto covered = [&] {
        return glyph ? view.sceneRect().contains(farArea.center()) : view.sceneRect().contains(farArea);
    };
    QEvent layout(QEvent::LayoutRequest);
    QCoreApplication::sendEvent(&view, &layout);
    QVERIFY(covered());

    if (glyph)
        drawing.document.undo();
    else
        delete farItem;
    QCoreApplication::processEvents();
    QCoreApplication::sendEvent(&view, &layout);
    QVERIFY(covered());
}

void TestDiagram::movesWithoutButtonsReachTheScene()
{
    KavolineDocument document;
    FormDiagram view(nullptr, &document);
    view.resize(300, 200);
    view.show();
    QVERIFY(QTest::qWaitForWindowExposed(&view));
    QList<QPointF> positions;
    const boost::signals2::scoped_connection watching =
        Signals::instance().cursorMoved.connect([&](const QPointF& pos) { positions.append(pos); });
    const QPoint at = view.mapFromScene(QPointF(40, 30));
    QTest::mouseMove(view.viewport(), at);
    QVERIFY(!positions.isEmpty());
    QCOMPARE(positions.last(), view.mapToScene(at));
}

void TestDiagram::onlyTheLeftButtonHolds_data()
{
    QTest::addColumn<Qt::MouseButtons>("buttons");
    QTest::addColumn<bool>("held");
    QTest::newRow("none") << Qt::MouseButtons() << false;
    QTest::newRow("left") << Qt::MouseButtons(Qt::LeftButton) << true;
    QTest::newRow("left and right") << (Qt::LeftButton | Qt::RightButton) << true;
    // A right press opens a context menu, which takes the release: the
    // button must not count as held, or Undo would wait for a move.
    QTest::newRow("right") << Qt::MouseButtons(Qt::RightButton) << false;
    QTest::newRow("middle") << Qt::MouseButtons(Qt::MiddleButton) << false;
}

// Whether a drag owns the open step, as the buttons of the last mouse event
// over a view tell.
void TestDiagram::onlyTheLeftButtonHolds()
{
    QFETCH(Qt::MouseButtons, buttons);
    QFETCH(bool, held);
    KavolineDocument document;
    FormDiagram view(nullptr, &document);
    view.resize(300, 200);
    view.show();
    QVERIFY(QTest::qWaitForWindowExposed(&view));
    const QPointF at = view.mapFromScene(QPointF(40, 30));
    QMouseEvent move(QEvent::MouseMove, at, view.viewport()->mapToGlobal(at), Qt::NoButton, buttons,
                     Qt::NoModifier);
    QCoreApplication::sendEvent(view.viewport(), &move);
    QCOMPARE(Diagram::isMouseButtonHeld(), held);
    QMouseEvent free(QEvent::MouseMove, at, view.viewport()->mapToGlobal(at), Qt::NoButton, Qt::NoButton,
                     Qt::NoModifier);
    QCoreApplication::sendEvent(view.viewport(), &free);
    QVERIFY(!Diagram::isMouseButtonHeld());
}

void TestDiagram::forceViewHandsItsEventsToTheFormScene()
{
    KavolineDocument document;
    FormDiagram formView(nullptr, &document);
    ForceDiagram forceView(nullptr, formView.getFormScene(), &document);
    forceView.resize(300, 200);
    forceView.show();
    QVERIFY(QTest::qWaitForWindowExposed(&forceView));
    QStringList log;
    auto probe = std::make_shared<ProbeTool>(&document, "tool", &log);
    // Taken here, the press starts no rubber band that would take the release.
    probe->accepts = true;
    formView.getFormScene()->pushTool(probe);

    QList<QPointF> positions;
    const boost::signals2::scoped_connection watching =
        Signals::instance().cursorMoved.connect([&](const QPointF& pos) { positions.append(pos); });
    const QPoint at = forceView.mapFromScene(QPointF(10, 10));
    QTest::mouseMove(forceView.viewport(), at);
    // Both scenes' handlers see the move.
    QCOMPARE(positions.size(), 2);
    QCOMPARE(positions.at(0), positions.at(1));

    QTest::mousePress(forceView.viewport(), Qt::LeftButton, {}, at);
    QCOMPARE(Scene::getActiveScene(), forceView.getForceScene());
    QTest::mouseRelease(forceView.viewport(), Qt::LeftButton, {}, at);
    QCOMPARE(log, QStringList({"tool:move", "tool:press", "tool:release"}));

    // Tools pushed through the force scene live in the form scene's stack.
    auto pushed = std::make_shared<ProbeTool>(&document, "pushed", nullptr);
    forceView.getForceScene()->pushTool(pushed);
    QVERIFY(formView.getFormScene()->getToolStack().contains(pushed));
    QCOMPARE(pushed->getHolder(), formView.getFormScene());
}

void TestDiagram::emptyForceDiagramReachesItsOrigin()
{
    KavolineDocument document;
    FormDiagram formView(nullptr, &document);
    ForceDiagram forceView(nullptr, formView.getFormScene(), &document);
    forceView.show();
    QVERIFY(QTest::qWaitForWindowExposed(&forceView));
    QVERIFY(forceView.getForceScene()->itemsBoundingRect().contains(QRectF(-20, -20, 20, 20)));
    QVERIFY(forceView.sceneRect().contains(QRectF(-20, -20, 20, 20)));
    QCOMPARE(forceView.getForceScene()->getSceneType(), SceneType::Force);
}

void TestDiagram::forceSceneOutlivingItsFormScene()
{
    KavolineDocument document;
    auto formView = std::make_unique<FormDiagram>(nullptr, &document);
    ForceDiagram forceView(nullptr, formView->getFormScene(), &document);
    forceView.show();
    QVERIFY(QTest::qWaitForWindowExposed(&forceView));
    formView.reset();
    QVERIFY(!forceView.getForceScene()->getFormScene());
    QVERIFY(!forceView.getForceScene()->getDelegate());
    const QPoint at = forceView.mapFromScene(QPointF(10, 10));
    QTest::mouseClick(forceView.viewport(), Qt::LeftButton, {}, at);
    forceView.getForceScene()->pushTool(std::make_shared<ProbeTool>(&document, "orphan", nullptr));
}

void TestDiagram::visibleAreaNotice()
{
    KavolineDocument document;
    FormDiagram view(nullptr, &document);
    view.resize(300, 200);
    view.show();
    QVERIFY(QTest::qWaitForWindowExposed(&view));
    // A scene larger than the view can be scrolled.
    view.scene()->addRect(QRectF(0, 0, 3000, 3000));
    QCoreApplication::processEvents();
    const QRectF before = view.getScene()->getVisibleRect();
    view.horizontalScrollBar()->setValue(view.horizontalScrollBar()->value() + 100);
    const QRectF after = view.getScene()->getVisibleRect();
    QCOMPARE(after.left(), before.left() + 100);
    QCOMPARE(after.size(), before.size());
}

QTEST_MAIN(TestDiagram)
#include "tst_diagram.moc"
