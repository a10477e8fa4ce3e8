#include "common/Drawing.h"
#include "common/GlyphTesting.h"
#include "common/ShownDiagram.h"
#include "common/ShownDrawing.h"

#include "diagram/FormScene.h"
#include "diagram/glyph/MemberGlyph.h"
#include "tools/DeleteTool.h"
#include "tools/ToolSetup.h"

#include <QTest>

#include <memory>

using namespace Kavoline;
using namespace KavolineTest;

namespace {

const QColor kSelectionColor(149, 179, 247);

} // namespace

// What a click or a band of the arrow picks, by the shapes the glyphs give
// for hits, and how a picked glyph shows it.
class TestGlyphPicking : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();

    void hitShapeIsTheArrow_data();
    void hitShapeIsTheArrow();
    void selectedLoadShowsItsSelectionWhileHighlighted();
    void bandGrazingAnEndTakesThePointAlone();
    void memberIsPickedAlongItsNewCourse();
};

void TestGlyphPicking::initTestCase()
{
    initDiagramTest();
    Kavoline::installTools();
}

void TestGlyphPicking::hitShapeIsTheArrow_data()
{
    QTest::addColumn<QPointF>("vector");
    QTest::addColumn<QPointF>("click");
    QTest::addColumn<bool>("picked");

    // The load of (80, 0) at (200, 150): its shaft runs from (120, 150) to
    // the back of its head at (176, 150), the head 20 wide to its tip at the point.
    QTest::newRow("on the shaft") << QPointF(80, 0) << QPointF(140, 150) << true;
    QTest::newRow("beside the shaft") << QPointF(80, 0) << QPointF(140, 156) << false;
    QTest::newRow("on a wing of the head") << QPointF(80, 0) << QPointF(181, 157) << true;
    QTest::newRow("behind the tail") << QPointF(80, 0) << QPointF(114, 150) << false;
    QTest::newRow("slanted, on the shaft") << QPointF(60, -80) << QPointF(170, 190) << true;
    QTest::newRow("slanted, beside the shaft") << QPointF(60, -80) << QPointF(175, 194) << false;
    // Nothing but its point is there.
    QTest::newRow("no length, at its point") << QPointF(0, 0) << QPointF(200, 150) << false;
}

// What a click picks: the shaft, 8 wide, and the head.
void TestGlyphPicking::hitShapeIsTheArrow()
{
    QFETCH(QPointF, vector);
    QFETCH(QPointF, click);
    QFETCH(bool, picked);

    Drawing drawing;
    const PointPtr point = drawing.point({200, 150});
    const LoadPtr load = drawing.load(point.get(), vector);
    ShownDiagram diagram(&drawing.document);
    QVERIFY(diagram.waitExposed());
    diagram.press(click);
    diagram.release(click);
    QCOMPARE(diagram.scene()->getGlyph(load.get())->isSelected(), picked);
}

// A selected load under the delete tool shows that it is selected as well
// as that the tool points at it.
void TestGlyphPicking::selectedLoadShowsItsSelectionWhileHighlighted()
{
    Drawing drawing;
    const PointPtr point = drawing.point({200, 150});
    const LoadPtr load = drawing.load(point.get(), {80, 0});
    ShownDiagram diagram(&drawing.document);
    QVERIFY(diagram.waitExposed());
    Glyph* glyph = diagram.scene()->getGlyph(load.get());
    const QPointF onShaft(140, 150);
    QCOMPARE(countPixels(diagram.view.viewport()->grab().toImage(), kSelectionColor), 0);

    diagram.press(onShaft);
    diagram.release(onShaft);
    QVERIFY(glyph->isSelected());
    diagram.scene()->pushTool(std::make_shared<DeleteTool>(&drawing.document));
    diagram.move(onShaft + QPointF(1, 0));
    diagram.move(onShaft);
    QVERIFY(glyph->hasState(Glyph::Highlighted));

    const int selection = countPixels(diagram.view.viewport()->grab().toImage(), kSelectionColor);
    QVERIFY2(selection > 50, qPrintable(QString::number(selection)));
}

// A band that touches a member's end point and the space beyond it selects
// the point: the member ends where its line ends.
void TestGlyphPicking::bandGrazingAnEndTakesThePointAlone()
{
    ShownDrawing shown;
    QVERIFY(shown.show());
    const PointPtr end = shown.drawing.point({100, 0});
    const MemberPtr member = shown.drawing.member(shown.drawing.point({0, 0}).get(), end.get());
    QWidget* viewport = shown.diagram.viewport();
    const auto at = [&shown](QPointF scenePos) { return shown.diagram.mapFromScene(scenePos); };

    QTest::mousePress(viewport, Qt::LeftButton, Qt::NoModifier, at(QPointF(103, -20)));
    QTest::mouseMove(viewport, at(QPointF(110, 0)));
    QTest::mouseMove(viewport, at(QPointF(120, 20)));
    QTest::mouseRelease(viewport, Qt::LeftButton, Qt::NoModifier, at(QPointF(120, 20)));
    QVERIFY(shown.scene()->getGlyph(end.get())->isSelected());
    QVERIFY(!shown.glyphOf(member.get())->isSelected());
}

// The scene finds a member along the course it has now, however far its
// end was moved.
void TestGlyphPicking::memberIsPickedAlongItsNewCourse()
{
    ShownDrawing shown;
    QVERIFY(shown.show());
    // The drawing reaches as far already.
    shown.drawing.point({120, 250});
    const PointPtr end = shown.drawing.point({100, 0});
    const MemberPtr member = shown.drawing.member(shown.drawing.point({0, 0}).get(), end.get());
    MemberGlyph* glyph = shown.glyphOf(member.get());
    // The scene files its items by place once the drawing has rested a while.
    QTest::qWait(2500);
    QVERIFY(shown.scene()->items(QPointF(50, 0)).contains(glyph));

    shown.drawing.step(QStringLiteral("Move point"), [&] { end->setPos(QPointF(100, 200)); });
    QVERIFY(shown.scene()->items(QPointF(50, 100)).contains(glyph));
    QVERIFY(!shown.scene()->items(QPointF(80, 0)).contains(glyph));
    const QPoint onNewCourse = shown.diagram.mapFromScene(QPointF(40, 80));
    QTest::mouseClick(shown.diagram.viewport(), Qt::LeftButton, Qt::NoModifier, onNewCourse);
    QVERIFY(glyph->isSelected());
}

QTEST_MAIN(TestGlyphPicking)
#include "tst_glyphpicking.moc"
