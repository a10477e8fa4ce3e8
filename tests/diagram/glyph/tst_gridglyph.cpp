/*
 * Tests GridGlyph snapping. For a list of moving features, getTargetFeatures returns the nearest
 * grid lines as vertical and horizontal line features owned by the glyph. showSnapIndicator and
 * hideSnapIndicator then draw and remove red lines across the scene's visible area. Features are
 * written as short text by describe and read back by parseFeature, so each data row states its
 * input and its expected targets compactly. Further tests check that indicators vanish when undo
 * removes the grid, and that deleting a grid other than the drawn one leaves the background as it
 * was.
 */
#include "common/Drawing.h"
#include "common/GlyphTesting.h"

#include "diagram/Diagram.h"
#include "diagram/FormScene.h"
#include "diagram/glyph/Feature.h"
#include "diagram/glyph/GridGlyph.h"
#include "model/kavoline/Grid.h"

#include <QGraphicsLineItem>
#include <QGraphicsSceneMouseEvent>
#include <QRegularExpression>
#include <QTest>

#include <limits>
#include <memory>

using namespace Kavoline;
using namespace KavolineTest;

namespace {

using GridPtr = boost::intrusive_ptr<Grid>;

// Stands for whatever is dragged; it sits at the origin, so its features'
// local positions are scene positions.
class Mover : public FeatureProvider
{
public:
    QPointF getScenePos() const override { return {}; }
};

// "p 3,0", "h 3,0" or "v 3,0 #2": a point, horizontal or vertical line at a
// position, with its index when it is not 0.
QString describe(const Feature& feature)
{
    // Indexed by getKind(), so the letters must follow the order of Feature's kinds, as the "phv"
    // in parseFeature does too.
    static const char kinds[] = {'p', 'h', 'v'};
    QString text = QStringLiteral("%1 %2,%3")
                       .arg(QLatin1Char(kinds[feature.getKind()]))
                       .arg(feature.getScenePos().x())
                       .arg(feature.getScenePos().y());
    // The index counts grid steps from the offset: with spacing 20, the line at x=100 is "#5" and
    // the line at y=40 is "#2".
    if (feature.getIndex() != 0)
        text += QStringLiteral(" #%1").arg(feature.getIndex());
    return text;
}

QString describe(const QList<Feature>& features)
{
    QStringList texts;
    for (const Feature& feature : features)
        texts.append(describe(feature));
    return texts.join(QStringLiteral("; "));
}

// Reads the describe format without the index; the pattern accepts signed decimals such as "-31".
Feature parseFeature(FeatureProvider* provider, const QString& text)
{
    static const QRegularExpression pattern(QStringLiteral("^([phv]) (-?[\\d.]+),(-?[\\d.]+)$"));
    const QRegularExpressionMatch match = pattern.match(text);
    // The letter's position in "phv" becomes the Feature kind, matching the table in describe.
    const int kind = QStringLiteral("phv").indexOf(match.captured(1));
    return Feature(provider, QPointF(match.captured(2).toDouble(), match.captured(3).toDouble()), kind);
}

GridPtr makeGrid(Drawing& drawing, double spacing, QPointF offset, bool visible)
{
    // Spacing, offset and visibility are all set before the grid joins the drawing.
    GridPtr grid = drawing.document.getFactory().create<Grid>();
    grid->setSpacing(spacing);
    grid->setOffset(offset);
    grid->setVisible(visible);
    drawing.add(grid.get());
    return grid;
}

// The snap indicators are the only line items in these scenes, so these counts are counts of
// indicators.
QList<QGraphicsLineItem*> lines(QGraphicsScene* scene)
{
    QList<QGraphicsLineItem*> found;
    for (QGraphicsItem* item : scene->items()) {
        if (auto* line = qgraphicsitem_cast<QGraphicsLineItem*>(item))
            found.append(line);
    }
    return found;
}

// Gives the scene one event to handle, for work it leaves until its next event.
void runSceneEvent(QGraphicsScene* scene)
{
    QGraphicsSceneMouseEvent move(QEvent::GraphicsSceneMouseMove);
    QCoreApplication::sendEvent(scene, &move);
}

} // namespace

class TestGridGlyph : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();

    void nearestGridLinesAreTargets_data();
    void nearestGridLinesAreTargets();
    void indicatorsSpanTheVisibleArea();
    void indicatorsGoWithTheGlyph();
    void removingAnotherGridKeepsTheBackground();
};

void TestGridGlyph::initTestCase()
{
    initDiagramTest();
}

void TestGridGlyph::nearestGridLinesAreTargets_data()
{
    QTest::addColumn<double>("spacing");
    QTest::addColumn<QPointF>("gridOffset");
    QTest::addColumn<bool>("visible");
    QTest::addColumn<QStringList>("moving");
    QTest::addColumn<QPointF>("offset");
    QTest::addColumn<QString>("targets");

    const QPointF none;
    // A hidden grid offers no targets.
    QTest::newRow("hidden grid") << 20.0 << none << false << QStringList{"p 103,47"} << none << "";
    // With spacing 20, x=103 is nearest x=100 (step 5) and y=47 nearest y=40 (step 2); each target
    // keeps the moving point's other coordinate.
    QTest::newRow("one point") << 20.0 << none << true << QStringList{"p 103,47"} << none
                               << "v 100,47 #5; h 103,40 #2";
    // (93,37) plus the offset (10,10) is (103,47), so the targets match the row above.
    QTest::newRow("moved by the offset") << 20.0 << none << true << QStringList{"p 93,37"} << QPointF(10, 10)
                                         << "v 100,47 #5; h 103,40 #2";
    // 58 is 2 from its line, 3 is 3 from its own; on y both are on a line
    // and the earlier one is kept.
    QTest::newRow("nearest of two") << 20.0 << none << true << QStringList{"p 3,0", "p 58,0"} << none
                                    << "v 60,0 #3; h 3,0";
    // The horizontal line fixes no x, so only the point chooses x: 103 goes to 100. For y, the
    // line is 7 from 40 and the point 3 from 0, so the point wins: h 103,0.
    QTest::newRow("horizontal line does not choose x")
        << 20.0 << none << true << QStringList{"h 59,47", "p 103,3"} << none << "v 100,3 #5; h 103,0";
    // The vertical line fixes no y. For x, it is 3 from 0 and the point 2 from 60, so the point
    // wins; its y of 47 goes to 40.
    QTest::newRow("vertical line does not choose y")
        << 20.0 << none << true << QStringList{"v 3,59", "p 58,47"} << none << "v 60,47 #3; h 58,40 #2";
    // No moving feature fixes an x, so there is no vertical target.
    QTest::newRow("only horizontal lines") << 20.0 << none << true << QStringList{"h 59,47"} << none << "h 59,40 #2";
    // The offset shifts the lines to 5+20k: 103 goes to 105 (k=5) and 47 to 45 (k=2).
    QTest::newRow("grid offset") << 20.0 << QPointF(5, 5) << true << QStringList{"p 103,47"} << none
                                 << "v 105,47 #5; h 103,45 #2";
    // -31 is 9 from -40 and 11 from -20, while -49 is 9 from -40 and 11 from -60, so both snap to
    // step -2.
    QTest::newRow("below the origin") << 20.0 << none << true << QStringList{"p -31,-49"} << none
                                      << "v -40,-49 #-2; h -31,-40 #-2";
    QTest::newRow("nothing moving") << 20.0 << none << true << QStringList() << none << "";
    // A spacing of 0 leaves only the lines through the offset (5,7), at step 0, so no index is
    // shown.
    QTest::newRow("no spacing") << 0.0 << QPointF(5, 7) << true << QStringList{"p 103,47"} << none
                                << "v 5,47; h 103,7";
    // An infinite spacing gives the same result as zero: only the lines through the offset.
    QTest::newRow("endless spacing") << std::numeric_limits<double>::infinity() << QPointF(5, 7) << true
                                     << QStringList{"p 103,47"} << none << "v 5,47; h 103,7";
}

void TestGridGlyph::nearestGridLinesAreTargets()
{
    QFETCH(double, spacing);
    QFETCH(QPointF, gridOffset);
    QFETCH(bool, visible);
    QFETCH(QStringList, moving);
    QFETCH(QPointF, offset);
    QFETCH(QString, targets);

    Drawing drawing;
    const GridPtr grid = makeGrid(drawing, spacing, gridOffset, visible);
    FormDiagram view(nullptr, &drawing.document);
    auto* glyph = dynamic_cast<GridGlyph*>(view.getFormScene()->getGlyph(grid.get()));
    QVERIFY(glyph);
    // The targets are computed for each move rather than stored, which is why getFeatures stays
    // empty below.
    QVERIFY(glyph->hasDynamicFeatures());

    Mover mover;
    QList<Feature> features;
    for (const QString& text : moving)
        features.append(parseFeature(&mover, text));
    const QList<Feature> found = glyph->getTargetFeatures(features, offset);
    QCOMPARE(describe(found), targets);
    for (const Feature& feature : found) {
        // Every target belongs to the glyph and carries no tag.
        QCOMPARE(feature.getProvider(), static_cast<FeatureProvider*>(glyph));
        QCOMPARE(feature.getTag(), Symbol());
    }
    QVERIFY(glyph->getFeatures().isEmpty());
}

void TestGridGlyph::indicatorsSpanTheVisibleArea()
{
    Drawing drawing;
    const GridPtr grid = makeGrid(drawing, 20, {}, true);
    FormDiagram view(nullptr, &drawing.document);
    // A shown, sized window gives the scene a visible rect for the indicators to span.
    view.resize(300, 200);
    view.show();
    QVERIFY(QTest::qWaitForWindowExposed(&view));
    FormScene* scene = view.getFormScene();
    auto* glyph = dynamic_cast<GridGlyph*>(scene->getGlyph(grid.get()));
    const QRectF visible = scene->getVisibleRect();
    QVERIFY(!visible.isEmpty());

    Mover mover;
    const Feature moving(&mover, QPointF(103, 47));
    // Spacing 20 turns (103,47) into v 100 and h 40, as in the "one point" row.
    const QList<Feature> targets = glyph->getTargetFeatures({moving}, {});
    QCOMPARE(targets.size(), 2);
    for (const Feature& target : targets)
        glyph->showSnapIndicator(scene, target, moving, {});
    QList<QLineF> shown;
    for (QGraphicsLineItem* line : lines(scene)) {
        shown.append(line->line());
        // Red, cosmetic so the width ignores zoom, and deaf to mouse buttons.
        QCOMPARE(line->pen().color(), QColor(Qt::red));
        QVERIFY(line->pen().isCosmetic());
        QCOMPARE(line->acceptedMouseButtons(), Qt::NoButton);
    }
    QCOMPARE(shown.size(), 2);
    // The vertical indicator runs from the top of the visible area to its bottom, and the
    // horizontal one from left to right.
    QVERIFY(shown.contains(QLineF(100, visible.top(), 100, visible.bottom())));
    QVERIFY(shown.contains(QLineF(visible.left(), 40, visible.right(), 40)));

    // One line of each kind at a time; a point target gets none.
    glyph->showSnapIndicator(scene, Feature(glyph, QPointF(3, 60), Feature::HorizontalLine), moving, {});
    glyph->showSnapIndicator(scene, Feature(glyph, QPointF(3, 60), Feature::Point), moving, {});
    shown.clear();
    for (QGraphicsLineItem* line : lines(scene))
        shown.append(line->line());
    // Still two: the new horizontal at y=60 replaced the one at 40 and the vertical stayed, while
    // the point target added nothing.
    QCOMPARE(shown.size(), 2);
    QVERIFY(shown.contains(QLineF(visible.left(), 60, visible.right(), 60)));

    // Hiding for one target removes every indicator the glyph shows, the horizontal one included.
    glyph->hideSnapIndicator(scene, targets.first(), moving);
    QCOMPARE(lines(scene).size(), 0);
}

void TestGridGlyph::indicatorsGoWithTheGlyph()
{
    Drawing drawing;
    makeGrid(drawing, 20, {}, true);
    FormDiagram view(nullptr, &drawing.document);
    FormScene* scene = view.getFormScene();
    // getGrid returns the grid the scene draws, here the one made above.
    auto* glyph = dynamic_cast<GridGlyph*>(scene->getGlyph(scene->getGrid()));
    Mover mover;
    glyph->showSnapIndicator(scene, Feature(glyph, QPointF(100, 0), Feature::VerticalLine), Feature(&mover, {}), {});
    glyph->showSnapIndicator(scene, Feature(glyph, QPointF(0, 40), Feature::HorizontalLine), Feature(&mover, {}), {});
    QCOMPARE(lines(scene).size(), 2);

    // Undoing the grid's addition takes its glyph away, and its indicators must go with it.
    drawing.document.undo();
    runSceneEvent(scene);
    QVERIFY(!scene->getGrid());
    QCOMPARE(lines(scene).size(), 0);
}

void TestGridGlyph::removingAnotherGridKeepsTheBackground()
{
    // A file may hold two grids of one diagram; the one drawn is the last
    // one the view met.
    Drawing drawing;
    const GridPtr first = makeGrid(drawing, 20, {}, true);
    FormDiagram view(nullptr, &drawing.document);
    FormScene* scene = view.getFormScene();
    // Added while the view is open, so it becomes the grid the scene draws.
    const GridPtr second = makeGrid(drawing, 25, {}, true);
    QCOMPARE(scene->getGrid(), second.get());
    const QRectF area(0, 0, 80, 80);
    // Rendered with the 25-spaced grid in the background.
    const QImage drawn = renderScene(scene, area);

    // Removing the grid that is not drawn must change neither the scene's grid nor its pixels.
    drawing.step(QStringLiteral("Delete"), [&] { first->removeFromDocument(); });
    QCOMPARE(scene->getGrid(), second.get());
    QCOMPARE(renderScene(scene, area), drawn);

    drawing.step(QStringLiteral("Delete"), [&] { second->removeFromDocument(); });
    QVERIFY(!scene->getGrid());
    // With no grid left the background changes, which shows the earlier image held the grid.
    QVERIFY(renderScene(scene, area) != drawn);
}

QTEST_MAIN(TestGridGlyph)
#include "tst_gridglyph.moc"
