/*
 * Qt tests for the glyph that a form scene shows for a load. They check that the glyph tracks its
 * load's point and vector through undoable steps, and that it hands visitors to its own overload.
 * They also check that the arrow head is repainted when only a strip of it is exposed, that a zero
 * vector paints next to nothing, and that painting stays inside the bounding rect. Each test
 * builds a document with Drawing or TwoLoads, shows it through ShownDiagram and takes the glyph
 * from the scene. It then inspects geometry or renders pixels and counts kLoadColor.
 */
#include "common/Drawing.h"
#include "common/GlyphTesting.h"
#include "common/ShownDiagram.h"
#include "common/TwoLoads.h"

#include "diagram/FormScene.h"
#include "diagram/glyph/GlyphVisitor.h"
#include "diagram/glyph/LoadGlyph.h"
#include "diagram/glyph/LoadTailItem.h"

#include <QImage>
#include <QPainter>
#include <QStyleOptionGraphicsItem>
#include <QTest>

using namespace Kavoline;
using namespace KavolineTest;

namespace {

// Logs the overload a glyph arrives at.
class ClassVisitor : public GlyphVisitor
{
public:
    using GlyphVisitor::visit;
    // Records only the Glyph overload; the using-declaration keeps the inherited overloads visible
    // so this override does not hide them.
    void visit(Glyph*) override { arrivals.append(QStringLiteral("glyph")); }
    QStringList arrivals;
};

// Overrides the LoadGlyph overload. Comparing it with ClassVisitor shows which overload accept
// reaches with and without that override.
class LoadVisitor : public ClassVisitor
{
public:
    using ClassVisitor::visit;
    void visit(LoadGlyph*) override { arrivals.append(QStringLiteral("load")); }
};

// Pixels are compared to this colour for exact equality, so blended edge pixels of another shade
// are not counted.
const QColor kLoadColor(75, 151, 0);

} // namespace

// A load's arrow and its tail handle, seen through a form view.
class TestLoadGlyph : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();

    void glyphFollowsItsLoad();
    void arrowHeadIsRepaintedWhole();
    void loadWithoutLengthHasNoHead();
    void everythingPaintedLiesInTheBoundingRect_data();
    void everythingPaintedLiesInTheBoundingRect();
};

void TestLoadGlyph::initTestCase()
{
    // Shared setup from GlyphTesting, run once before the test functions.
    initDiagramTest();
}

// Worked numbers: after Move the head is (210,160) and the tail handle is (130,160), so the tail
// is the head minus the load vector (80,0). Turn to (0,-40) gives (210,160) - (0,-40) = (210,200).
void TestLoadGlyph::glyphFollowsItsLoad()
{
    TwoLoads loads;
    ShownDiagram diagram(&loads.drawing.document);
    // dynamic_cast yields null for a glyph of another type, so QVERIFY fails instead of the test
    // crashing.
    auto* glyph = dynamic_cast<LoadGlyph*>(diagram.scene()->getGlyph(loads.load.get()));
    QVERIFY(glyph);
    QCOMPARE(glyph->zValue(), 0.0);
    QVERIFY(glyph->flags() & QGraphicsItem::ItemIsSelectable);
    // The head lies on the load's point and the tail handle sits at the tail; the first feature is
    // the tail as well.
    QCOMPARE(glyph->getHead(), QPointF(200, 150));
    QCOMPARE(glyph->getTail(), TwoLoads::kTail);
    QCOMPARE(glyph->getTailItem()->scenePos(), TwoLoads::kTail);
    QCOMPARE(glyph->getFeatures().first().getScenePos(), TwoLoads::kTail);

    // The glyph goes to the LoadGlyph overload when a visitor overrides it. The test expects a
    // visitor without that override to end up in visit(Glyph*).
    LoadVisitor own;
    glyph->accept(&own);
    ClassVisitor fallback;
    glyph->accept(&fallback);
    QCOMPARE(own.arrivals, QStringList{"load"});
    QCOMPARE(fallback.arrivals, QStringList{"glyph"});

    // The glyph is updated through the document's change, with no direct call on the glyph.
    loads.drawing.step("Move", [&] { loads.load->getPoint()->setPos({210, 160}); });
    QCOMPARE(glyph->getHead(), QPointF(210, 160));
    QCOMPARE(glyph->getTailItem()->scenePos(), QPointF(130, 160));
    loads.drawing.step("Turn", [&] { loads.load->setVector({0, -40}); });
    QCOMPARE(glyph->getTail(), QPointF(210, 200));
    // Two undos reverse Turn and then Move, in that order, so the tail handle returns to kTail.
    loads.drawing.document.undo();
    loads.drawing.document.undo();
    QCOMPARE(glyph->getTailItem()->scenePos(), TwoLoads::kTail);
}

// Checks that rendering only part of the head still draws that part, not a clipped or skipped
// head.
void TestLoadGlyph::arrowHeadIsRepaintedWhole()
{
    // A horizontal load: the head reaches 10 to each side of the shaft.
    Drawing drawing;
    const PointPtr point = drawing.point({200, 150});
    drawing.load(point.get(), {100, 0});
    ShownDiagram diagram(&drawing.document);

    // Only a strip along the lower edge of the head is repainted, 7 to 10
    // below the shaft, as when something moved away from there.
    const QRectF strip(170, 157, 30, 3);
    // The 30 by 3 strip drawn into 120 by 12 pixels is a 4x scale on both axes, so each scene unit
    // covers 4 pixels and the strip gives 1440 pixels.
    QImage image(120, 12, QImage::Format_ARGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    diagram.scene()->render(&painter, QRectF(image.rect()), strip);
    painter.end();

    // Counts pixels of exactly the load colour; more than 20 out of 1440 means the head reached
    // into the strip. The count is printed on failure.
    int green = 0;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x)
            green += image.pixelColor(x, y) == kLoadColor;
    }
    QVERIFY2(green > 20, qPrintable(QString::number(green)));
}

// A load of no length is its tail handle on its point: no shaft, no head.
void TestLoadGlyph::loadWithoutLengthHasNoHead()
{
    Drawing drawing;
    const PointPtr point = drawing.point({200, 150});
    const LoadPtr load = drawing.load(point.get(), {0, 0});
    ShownDiagram diagram(&drawing.document);
    // static_cast assumes the scene made a LoadGlyph for this load.
    auto* glyph = static_cast<LoadGlyph*>(diagram.scene()->getGlyph(load.get()));
    QCOMPARE(glyph->getTail(), QPointF(200, 150));
    QCOMPARE(glyph->getTailItem()->scenePos(), QPointF(200, 150));

    QImage image(100, 100, QImage::Format_ARGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    // The shift puts paint coordinate (200,150) at the centre of the 100 by 100 image.
    painter.translate(-150, -100);
    QStyleOptionGraphicsItem option;
    // Calls paint directly with a default style option and no widget, so only this glyph is drawn.
    glyph->paint(&painter, &option, nullptr);
    painter.end();
    // At most the dot a shaft's pen leaves where it starts and ends.
    QVERIFY(countPixels(image, kLoadColor) <= 9);
}

// Four directions crossed with a state bitmask: bit 1 is selected and bit 2 is highlighted. That
// gives 16 rows, from 0 (plain) to 3 (both).
void TestLoadGlyph::everythingPaintedLiesInTheBoundingRect_data()
{
    QTest::addColumn<QPointF>("vector");
    QTest::addColumn<int>("state");

    const QList<QPair<const char*, QPointF>> directions{
        {"to the right", {100, 0}}, {"to the left", {-100, 0}}, {"down", {0, 100}}, {"slanted", {60, -80}}};
    for (const auto& [name, vector] : directions) {
        QTest::addRow("%s, plain", name) << vector << 0;
        QTest::addRow("%s, selected", name) << vector << 1;
        QTest::addRow("%s, highlighted", name) << vector << 2;
        QTest::addRow("%s, selected and highlighted", name) << vector << 3;
    }
}

void TestLoadGlyph::everythingPaintedLiesInTheBoundingRect()
{
    QFETCH(QPointF, vector);
    QFETCH(int, state);

    Drawing drawing;
    // The point at the origin keeps the arrow, up to 100 long, well inside the 400 by 400 image
    // once it is translated by 200.
    const PointPtr point = drawing.point({0, 0});
    const LoadPtr load = drawing.load(point.get(), vector);
    ShownDiagram diagram(&drawing.document);
    auto* glyph = static_cast<LoadGlyph*>(diagram.scene()->getGlyph(load.get()));
    if (state & 1)
        glyph->setSelected(true);
    if (state & 2)
        glyph->setState(Glyph::Highlighted, true);

    // The glyph alone, as the view paints it, one pixel per unit around the origin.
    QImage image(400, 400, QImage::Format_ARGB32_Premultiplied);
    // A transparent fill makes any alpha above zero count as paint.
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.translate(200, 200);
    QStyleOptionGraphicsItem option;
    glyph->paint(&painter, &option, nullptr);
    painter.end();

    // Starts as a null rect. Uniting with a null rect returns the other rect, so the loop grows
    // the box around every painted pixel, shifted back by 200 into paint coordinates.
    QRect painted;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            if (qAlpha(image.pixel(x, y)) > 0)
                painted |= QRect(x - 200, y - 200, 1, 1);
        }
    }
    // Guards against a vacuous pass when nothing is painted.
    QVERIFY(!painted.isEmpty());
    // Antialiasing may touch the pixel beside an edge.
    const QRectF bounds = glyph->boundingRect().adjusted(-1, -1, 1, 1);
    QVERIFY2(bounds.contains(QRectF(painted)),
             qPrintable(QStringLiteral("painted %1 %2 %3 %4 outside %5 %6 %7 %8")
                            .arg(painted.x())
                            .arg(painted.y())
                            .arg(painted.width())
                            .arg(painted.height())
                            .arg(bounds.x())
                            .arg(bounds.y())
                            .arg(bounds.width())
                            .arg(bounds.height())));
}

QTEST_MAIN(TestLoadGlyph)
#include "tst_loadglyph.moc"
