/*
 * Checks the glyph a form diagram shows for a Scale: its bounds and painted area at whole and
 * fractional positions, how the bar's blocks alternate between the upper and lower halves, and how
 * the glyph follows the scale as it is hidden, moved and shown. ScaleView puts one visible scale
 * into a fresh Drawing, then builds a FormDiagram over that drawing's document, and each test
 * reaches the glyph through the diagram's FormScene.
 */
#include "common/Drawing.h"
#include "common/GlyphTesting.h"

#include "diagram/Diagram.h"
#include "diagram/FormScene.h"
#include "diagram/glyph/ScaleGlyph.h"
#include "model/kavoline/Scale.h"

#include <QTest>

#include <cmath>

using namespace Kavoline;
using namespace KavolineTest;

namespace {

using ScalePtr = boost::intrusive_ptr<Scale>;

// Members are built in declaration order, so drawing exists before scale is made from its
// document's factory. The diagram is declared last, so it is destroyed first, before the scale and
// drawing it shows.
struct ScaleView
{
    Drawing drawing;
    ScalePtr scale;
    std::unique_ptr<FormDiagram> diagram;

    explicit ScaleView(QPointF pos)
        : scale(drawing.document.getFactory().create<Scale>())
    {
        scale->setPos(pos);
        scale->setVisible(true);
        drawing.add(scale.get());
        diagram = std::make_unique<FormDiagram>(nullptr, &drawing.document);
    }

    // Null when the scene holds no glyph for the scale or its glyph is not a ScaleGlyph; callers
    // check with QVERIFY.
    ScaleGlyph* glyph() const { return dynamic_cast<ScaleGlyph*>(diagram->getFormScene()->getGlyph(scale.get())); }
};

bool isBlack(const QColor& color)
{
    // Each channel need only be below 40, so antialiased edges of black still count.
    return color.red() < 40 && color.green() < 40 && color.blue() < 40;
}

} // namespace

class TestScaleGlyph : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();

    void boundsHoldFrameAndBlocks_data();
    void boundsHoldFrameAndBlocks();
    void blocksAlternateBetweenTheHalves();
    void hidingTheScaleHidesTheBar();
};

void TestScaleGlyph::initTestCase()
{
    initDiagramTest();
}

void TestScaleGlyph::boundsHoldFrameAndBlocks_data()
{
    QTest::addColumn<QPointF>("pos");

    // The frame lies on whole units, toward zero from the blocks.
    QTest::newRow("whole units") << QPointF(0, 0);
    QTest::newRow("fractions") << QPointF(10.7, 20.6);
    QTest::newRow("negative fractions") << QPointF(-10.7, -20.6);
    QTest::newRow("mixed") << QPointF(3.2, -7.9);
}

void TestScaleGlyph::boundsHoldFrameAndBlocks()
{
    QFETCH(QPointF, pos);

    ScaleView view(pos);
    ScaleGlyph* glyph = view.glyph();
    QVERIFY(glyph);
    QCOMPARE(glyph->zValue(), 0.0);
    QVERIFY(glyph->flags().testFlag(QGraphicsItem::ItemIsSelectable));

    const QRectF blocks(pos, QSizeF(432, 40));
    // Blocks start exactly at the position, the frame at the position truncated toward zero: for
    // (-10.7, -20.6) the blocks start there and the frame at (-10, -20), and the bounds must hold
    // both.
    const QRectF frame(QPointF(std::trunc(pos.x()), std::trunc(pos.y())), QSizeF(432, 40));
    QVERIFY(glyph->boundingRect().contains(blocks));
    QVERIFY(glyph->boundingRect().contains(frame));

    // The painted pixels must cover blocks and frame, shrunk one unit per side for antialiased
    // edges, and stay inside the scene bounds rounded out.
    const QRect painted = paintedBounds(glyph, QRect(-40, -40, 520, 120));
    QVERIFY(painted.contains((blocks | frame).adjusted(1, 1, -1, -1).toRect()));
    QVERIFY2(glyph->sceneBoundingRect().toAlignedRect().contains(painted),
             qPrintable(QStringLiteral("painted %1,%2 %3x%4")
                            .arg(painted.x())
                            .arg(painted.y())
                            .arg(painted.width())
                            .arg(painted.height())));
}

void TestScaleGlyph::blocksAlternateBetweenTheHalves()
{
    ScaleView view({20.5, 10.25});
    const QRectF area(0, 0, 480, 60);
    const QImage image = renderScene(view.diagram->getFormScene(), area);

    // Widths in units of 7.2: 5, 5, 5, 5, 10, 10, 20.
    double x = 20.5;
    int k = 0;
    for (const double units : {5, 5, 5, 5, 10, 10, 20}) {
        // Each block is sampled at its middle, 10 units into each half of the 40-unit bar; the
        // first spans 20.5 to 56.5, so x is 38.5.
        const double middle = x + units * 7.2 / 2;
        const bool upperBlack = isBlack(pixelAt(image, area, {middle, 10.25 + 10}));
        const bool lowerBlack = isBlack(pixelAt(image, area, {middle, 10.25 + 30}));
        QCOMPARE(upperBlack, k % 2 == 0);
        QCOMPARE(lowerBlack, k % 2 == 1);
        x += units * 7.2;
        ++k;
    }
    // The widths add to 60 units, and 60 × 7.2 is the bar's 432.
    QCOMPARE(x, 20.5 + 432);
}

void TestScaleGlyph::hidingTheScaleHidesTheBar()
{
    ScaleView view({20, 10});
    const QRectF area(0, 0, 480, 60);
    QVERIFY(view.glyph()->isVisible());
    // Scene point (30, 20) lies in the upper half of the first block, black while shown.
    QVERIFY(isBlack(pixelAt(renderScene(view.diagram->getFormScene(), area), area, {30, 20})));

    view.drawing.step(QStringLiteral("Hide scale"), [&] { view.scale->setVisible(false); });
    QVERIFY(!view.glyph()->isVisible());
    QVERIFY(!isBlack(pixelAt(renderScene(view.diagram->getFormScene(), area), area, {30, 20})));

    // The scale moves while hidden, and showing it again must place the glyph at the new position.
    view.drawing.step(QStringLiteral("Move scale"), [&] { view.scale->setPos({100, 10}); });
    view.drawing.step(QStringLiteral("Show scale"), [&] { view.scale->setVisible(true); });
    QVERIFY(view.glyph()->isVisible());
    QVERIFY(view.glyph()->sceneBoundingRect().contains(QRectF(100, 10, 432, 40)));
}

QTEST_MAIN(TestScaleGlyph)
#include "tst_scaleglyph.moc"
