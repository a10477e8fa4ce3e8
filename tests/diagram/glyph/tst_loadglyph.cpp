#include "common/Drawing.h"
#include "common/ShownDiagram.h"

#include "diagram/FormScene.h"
#include "diagram/glyph/GlyphVisitor.h"
#include "diagram/glyph/LoadGlyph.h"
#include "diagram/glyph/LoadTailItem.h"
#include "tools/DeleteTool.h"
#include "tools/ToolSetup.h"

#include <QGraphicsLineItem>
#include <QImage>
#include <QPainter>
#include <QStyleOptionGraphicsItem>
#include <QTabWidget>
#include <QTest>
#include <QUndoStack>

#include <memory>

using namespace Kavoline;
using namespace KavolineTest;

namespace {

// Logs the overload a glyph arrives at.
class ClassVisitor : public GlyphVisitor
{
public:
    using GlyphVisitor::visit;
    void visit(Glyph*) override { arrivals.append(QStringLiteral("glyph")); }
    QStringList arrivals;
};

class LoadVisitor : public ClassVisitor
{
public:
    using ClassVisitor::visit;
    void visit(LoadGlyph*) override { arrivals.append(QStringLiteral("load")); }
};

const QColor kLoadColor(75, 151, 0);
const QColor kSelectionColor(149, 179, 247);

int countPixels(const QImage& image, const QColor& color)
{
    int count = 0;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x)
            count += image.pixelColor(x, y) == color;
    }
    return count;
}

int countLines(const QGraphicsScene* scene)
{
    int lines = 0;
    for (const QGraphicsItem* item : scene->items())
        lines += qgraphicsitem_cast<const QGraphicsLineItem*>(item) != nullptr;
    return lines;
}

// A load of (80, 0) at (200, 150): its tail is at (120, 150). A second one
// of the same vector at (200, 250), with its tail at (120, 250), is added
// after it, or before it.
struct TwoLoads
{
    explicit TwoLoads(bool loadLast = false)
    {
        const PointPtr point = drawing.point({200, 150});
        if (!loadLast)
            load = drawing.load(point.get(), {80, 0});
        const PointPtr otherPoint = drawing.point({200, 250});
        other = drawing.load(otherPoint.get(), {80, 0});
        if (loadLast)
            load = drawing.load(point.get(), {80, 0});
    }

    Drawing drawing;
    LoadPtr load;
    LoadPtr other;
};

const QPointF kTail(120, 150);
const QPointF kOtherTail(120, 250);

} // namespace

// A load's arrow and its tail handle, seen and dragged through a form view.
class TestLoadGlyph : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();

    void glyphFollowsItsLoad();
    void draggingTheTailIsOneStep_data();
    void draggingTheTailIsOneStep();
    void tailSnapsOntoAnotherLoadsTail();
    void undoDuringTheDragEndsIt_data();
    void undoDuringTheDragEndsIt();
    void dragLeftByATabSwitchEndsWhereItWasLeft();
    void arrowHeadIsRepaintedWhole();
    void hitShapeIsTheArrow_data();
    void hitShapeIsTheArrow();
    void loadWithoutLengthHasNoHead();
    void selectedLoadShowsItsSelectionWhileHighlighted();
    void everythingPaintedLiesInTheBoundingRect_data();
    void everythingPaintedLiesInTheBoundingRect();
};

void TestLoadGlyph::initTestCase()
{
    initDrawingLayer();
    Kavoline::installTools();
}

void TestLoadGlyph::glyphFollowsItsLoad()
{
    TwoLoads loads;
    ShownDiagram diagram(&loads.drawing.document);
    auto* glyph = dynamic_cast<LoadGlyph*>(diagram.scene()->getGlyph(loads.load.get()));
    QVERIFY(glyph);
    QCOMPARE(glyph->zValue(), 0.0);
    QVERIFY(glyph->flags() & QGraphicsItem::ItemIsSelectable);
    QCOMPARE(glyph->getHead(), QPointF(200, 150));
    QCOMPARE(glyph->getTail(), kTail);
    QCOMPARE(glyph->getTailItem()->scenePos(), kTail);
    QCOMPARE(glyph->getFeatures().first().getScenePos(), kTail);

    LoadVisitor own;
    glyph->accept(&own);
    ClassVisitor fallback;
    glyph->accept(&fallback);
    QCOMPARE(own.arrivals, QStringList{"load"});
    QCOMPARE(fallback.arrivals, QStringList{"glyph"});

    loads.drawing.step("Move", [&] { loads.load->getPoint()->setPos({210, 160}); });
    QCOMPARE(glyph->getHead(), QPointF(210, 160));
    QCOMPARE(glyph->getTailItem()->scenePos(), QPointF(130, 160));
    loads.drawing.step("Turn", [&] { loads.load->setVector({0, -40}); });
    QCOMPARE(glyph->getTail(), QPointF(210, 200));
    loads.drawing.document.undo();
    loads.drawing.document.undo();
    QCOMPARE(glyph->getTailItem()->scenePos(), kTail);
}

void TestLoadGlyph::draggingTheTailIsOneStep_data()
{
    QTest::addColumn<QPointF>("grab");
    QTest::addColumn<QList<QPointF>>("moves");
    QTest::addColumn<QPointF>("vector");

    QTest::newRow("drag") << QPointF() << QList<QPointF>{{-10, -10}, {-20, -30}} << QPointF(100, 30);
    // The tail keeps its distance to the cursor: it does not jump under it.
    QTest::newRow("drag grabbed off its centre")
        << QPointF(2, 1) << QList<QPointF>{{-10, -10}, {-20, -30}} << QPointF(100, 30);
    QTest::newRow("click without a move") << QPointF() << QList<QPointF>{} << QPointF(80, 0);
}

void TestLoadGlyph::draggingTheTailIsOneStep()
{
    QFETCH(QPointF, grab);
    QFETCH(QList<QPointF>, moves);
    QFETCH(QPointF, vector);

    TwoLoads loads;
    Document& document = loads.drawing.document;
    ShownDiagram diagram(&document);
    QVERIFY(diagram.waitExposed());
    const int steps = document.getUndoStack().count();

    const QPointF press = kTail + grab;
    diagram.press(press);
    for (const QPointF& move : moves)
        diagram.move(press + move);
    diagram.release(moves.isEmpty() ? press : press + moves.last());

    QCOMPARE(document.getUndoStack().count(), steps + 1);
    QCOMPARE(document.getUndoStack().text(steps), QStringLiteral("Move load tail"));
    QVERIFY(!document.isCommandOpen());
    QCOMPARE(loads.load->getVector(), vector);
    auto* glyph = static_cast<LoadGlyph*>(diagram.scene()->getGlyph(loads.load.get()));
    QCOMPARE(glyph->getTail(), QPointF(200, 150) - vector);

    document.undo();
    QCOMPARE(loads.load->getVector(), QPointF(80, 0));
    QCOMPARE(glyph->getTail(), kTail);
    // The handle let go at the release: moving on changes nothing.
    diagram.move(press + QPointF(30, 30));
    QCOMPARE(loads.load->getVector(), QPointF(80, 0));
    QVERIFY(!document.isCommandOpen());
}

void TestLoadGlyph::tailSnapsOntoAnotherLoadsTail()
{
    TwoLoads loads;
    ShownDiagram diagram(&loads.drawing.document);
    QVERIFY(diagram.waitExposed());

    // Grabbed off its centre, dragged slowly to 3 left of and 6 above the other tail.
    const QPointF press = kTail + QPointF(2, 1);
    diagram.press(press);
    diagram.moveSlowly(press, press + QPointF(3, 94));
    QCOMPARE(loads.load->getVector(), QPointF(200, 150) - kOtherTail);
    // The other tail shows the snap, on each axis.
    QCOMPARE(countLines(diagram.scene()), 2);

    diagram.release(press + QPointF(3, 94));
    QCOMPARE(countLines(diagram.scene()), 0);
    QCOMPARE(loads.load->getVector(), QPointF(80, -100));
    QCOMPARE(loads.drawing.document.getUndoStack().text(loads.drawing.document.getUndoStack().index() - 1),
             QStringLiteral("Move load tail"));
}

void TestLoadGlyph::undoDuringTheDragEndsIt_data()
{
    QTest::addColumn<bool>("draggedLast");

    QTest::newRow("undo takes the dragged load away") << true;
    QTest::newRow("undo takes the load snapped to away") << false;
}

void TestLoadGlyph::undoDuringTheDragEndsIt()
{
    QFETCH(bool, draggedLast);

    // The load added last goes with the undo: the dragged one, or the one
    // its tail is snapped to, which shows a hint then.
    TwoLoads loads(draggedLast);
    Document& document = loads.drawing.document;
    ShownDiagram diagram(&document);
    QVERIFY(diagram.waitExposed());
    const QStringList before = historyTexts(document.getUndoStack());
    Load* undone = draggedLast ? loads.load.get() : loads.other.get();
    Load* kept = draggedLast ? loads.other.get() : loads.load.get();

    diagram.press(kTail);
    diagram.moveSlowly(kTail, kTail + QPointF(3, 94));
    QCOMPARE(countLines(diagram.scene()), 2);

    // The first Undo takes back the drag's own step; the second moves the
    // history under the drag.
    document.undo();
    QVERIFY(undone->isAttached());
    document.undo();
    QVERIFY(!undone->isAttached());
    // The next move finds the drag's step gone; the glyph taken away is
    // deleted after it.
    diagram.move(kTail + QPointF(4, 95));
    diagram.move(kTail + QPointF(5, 96));
    diagram.release(kTail + QPointF(5, 96));

    QVERIFY(!document.isCommandOpen());
    QCOMPARE(historyTexts(document.getUndoStack()), before);
    QCOMPARE(document.getUndoStack().index(), before.size() - 1);
    QCOMPARE(diagram.scene()->getGlyph(undone), nullptr);
    QCOMPARE(kept->getVector(), QPointF(80, 0));
    QCOMPARE(countLines(diagram.scene()), 0);

    document.redo();
    QVERIFY(undone->isAttached());
    QCOMPARE(loads.load->getVector(), QPointF(80, 0));
}

void TestLoadGlyph::dragLeftByATabSwitchEndsWhereItWasLeft()
{
    TwoLoads loads;
    Drawing elsewhere;
    QTabWidget tabs;
    ShownDiagram first(&loads.drawing.document, &tabs);
    ShownDiagram second(&elsewhere.document, &tabs);
    tabs.addTab(&first.view, QStringLiteral("first"));
    tabs.addTab(&second.view, QStringLiteral("second"));
    tabs.resize(400, 300);
    tabs.show();
    QVERIFY(QTest::qWaitForWindowExposed(&tabs));
    const int steps = loads.drawing.document.getUndoStack().count();

    first.press(kTail);
    first.move(kTail + QPointF(-10, -10));
    // The other tab comes to the front; the button goes up over its view.
    tabs.setCurrentIndex(1);
    second.release(kTail);
    tabs.setCurrentIndex(0);
    QVERIFY(QTest::qWaitForWindowExposed(&tabs));
    first.move(kTail + QPointF(-30, -30));
    first.move(kTail + QPointF(-40, -40));

    QCOMPARE(loads.load->getVector(), QPointF(90, 10));
    QVERIFY(!loads.drawing.document.isCommandOpen());
    QCOMPARE(loads.drawing.document.getUndoStack().count(), steps + 1);
    QCOMPARE(loads.drawing.document.getUndoStack().text(steps), QStringLiteral("Move load tail"));
    QCOMPARE(elsewhere.document.getUndoStack().count(), 0);
}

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
    QImage image(120, 12, QImage::Format_ARGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    diagram.scene()->render(&painter, QRectF(image.rect()), strip);
    painter.end();

    int green = 0;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x)
            green += image.pixelColor(x, y) == kLoadColor;
    }
    QVERIFY2(green > 20, qPrintable(QString::number(green)));
}

void TestLoadGlyph::hitShapeIsTheArrow_data()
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
void TestLoadGlyph::hitShapeIsTheArrow()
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

// A load of no length is its tail handle on its point: no shaft, no head.
void TestLoadGlyph::loadWithoutLengthHasNoHead()
{
    Drawing drawing;
    const PointPtr point = drawing.point({200, 150});
    const LoadPtr load = drawing.load(point.get(), {0, 0});
    ShownDiagram diagram(&drawing.document);
    auto* glyph = static_cast<LoadGlyph*>(diagram.scene()->getGlyph(load.get()));
    QCOMPARE(glyph->getTail(), QPointF(200, 150));
    QCOMPARE(glyph->getTailItem()->scenePos(), QPointF(200, 150));

    QImage image(100, 100, QImage::Format_ARGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.translate(-150, -100);
    QStyleOptionGraphicsItem option;
    glyph->paint(&painter, &option, nullptr);
    painter.end();
    // At most the dot a shaft's pen leaves where it starts and ends.
    QVERIFY(countPixels(image, kLoadColor) <= 9);
}

// A selected load under the delete tool shows that it is selected as well
// as that the tool points at it.
void TestLoadGlyph::selectedLoadShowsItsSelectionWhileHighlighted()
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
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.translate(200, 200);
    QStyleOptionGraphicsItem option;
    glyph->paint(&painter, &option, nullptr);
    painter.end();

    QRect painted;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            if (qAlpha(image.pixel(x, y)) > 0)
                painted |= QRect(x - 200, y - 200, 1, 1);
        }
    }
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
