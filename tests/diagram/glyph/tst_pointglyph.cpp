/*
 * Tests of point glyphs in a form view. They cover the rings that mark points within 10 of
 * another, the glyph's position, flags and snap features, the red indicator lines it adds to a
 * scene while snapping, and painting that stays inside the bounding rect. View bundles a Drawing
 * with a FormDiagram opened on demand, so a test can open it before or after points exist. Its
 * wrongMarks recomputes coincidence by comparing every pair and serves as the reference in
 * randomized edit runs. Mover is a minimal FeatureProvider standing for a dragged item, and lines
 * collects indicator lines from a scene.
 */
#include "common/Drawing.h"
#include "common/GlyphTesting.h"

#include "diagram/Diagram.h"
#include "diagram/FormScene.h"
#include "diagram/glyph/Feature.h"
#include "diagram/glyph/PointGlyph.h"

#include <QGraphicsLineItem>
#include <QGraphicsSceneMouseEvent>
#include <QRandomGenerator>
#include <QTest>

#include <memory>

using namespace Kavoline;
using namespace KavolineTest;

namespace {

// A document and its form view, as a tab shows them.
struct View
{
    // Declared before diagram, so the diagram, which holds a pointer to drawing.document, is
    // destroyed first.
    Drawing drawing;
    std::unique_ptr<FormDiagram> diagram;

    // May be called before or after points are added; calling it again replaces the previous view.
    void open() { diagram = std::make_unique<FormDiagram>(nullptr, &drawing.document); }
    // Dereferences diagram, so it is valid only after open.
    FormScene* scene() const { return diagram->getFormScene(); }
    PointGlyph* glyphOf(Point* point) const { return dynamic_cast<PointGlyph*>(scene()->getGlyph(point)); }

    QList<PointGlyph*> pointGlyphs() const
    {
        QList<PointGlyph*> glyphs;
        for (Glyph* glyph : scene()->getGlyphs()) {
            if (auto* pointGlyph = dynamic_cast<PointGlyph*>(glyph))
                glyphs.append(pointGlyph);
        }
        return glyphs;
    }

    // The glyphs whose rings differ from what comparing every pair gives:
    // with the built-in size, points up to 10 apart overlap.
    QStringList wrongMarks() const
    {
        // Distances are compared squared, so exactly 10 apart counts. For example, (3,4) and
        // (9,12) differ by (6,8), and 36 + 64 = 100. Only the glyph itself is excluded, so two
        // glyphs at one place mark each other.
        QStringList wrong;
        const QList<PointGlyph*> glyphs = pointGlyphs();
        for (PointGlyph* glyph : glyphs) {
            bool expected = false;
            for (PointGlyph* other : glyphs) {
                const QPointF d = other->pos() - glyph->pos();
                expected = expected || (other != glyph && d.x() * d.x() + d.y() * d.y() <= 100.0);
            }
            if (glyph->isCoincident() != expected)
                wrong.append(QStringLiteral("(%1, %2)").arg(glyph->x()).arg(glyph->y()));
        }
        return wrong;
    }

    // Runs one scene event, after which the glyphs removed during it are deleted.
    void runSceneEvent() const
    {
        // The event is delivered synchronously to the scene at a spot far from every point used
        // here.
        QGraphicsSceneMouseEvent move(QEvent::GraphicsSceneMouseMove);
        move.setScenePos(QPointF(-500, -500));
        QCoreApplication::sendEvent(scene(), &move);
    }
};

// Stands for whatever is dragged: its features lie where it is.
class Mover : public FeatureProvider
{
public:
    // The position is fixed at construction; it is the only thing a feature asks of its provider
    // in these tests.
    explicit Mover(QPointF pos)
        : m_pos(pos)
    {
    }
    QPointF getScenePos() const override { return m_pos; }

private:
    QPointF m_pos;
};

// qgraphicsitem_cast matches on the item's type, so only plain QGraphicsLineItems are collected.
QList<QGraphicsLineItem*> lines(QGraphicsScene* scene)
{
    QList<QGraphicsLineItem*> found;
    for (QGraphicsItem* item : scene->items()) {
        if (auto* line = qgraphicsitem_cast<QGraphicsLineItem*>(item))
            found.append(line);
    }
    return found;
}

} // namespace

class TestPointGlyph : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();

    void overlappingPointsShowRings_data();
    void overlappingPointsShowRings();
    void ringsFollowEveryEdit();
    void ringsFollowAPointMovedThroughItsConstruction();
    void removingAPointClearsTheRingsOfTheOther();
    void coincidentPointsAreListedInItemOrder();
    void glyphSitsAtThePointAndFollowsIt();
    void featuresLieAtThePoint();
    void indicatorRunsFromTargetToSnappedFeature();
    void indicatorsGoWithTheGlyph();
    void indicatorsInAnotherSceneThatIsGoneAreLeftAlone();
    void boundsHoldWhatIsPainted_data();
    void boundsHoldWhatIsPainted();
    void markerAndRingsArePainted();
};

void TestPointGlyph::initTestCase()
{
    initDiagramTest();
}

// Worked rows: 10.01 apart is past the limit. In "three in a row", the ends are 16 apart but each
// is within 8 of the middle. Across the origin the difference is (7,7), and 49 + 49 = 98. Far out,
// the third point is 20 from its neighbour.
void TestPointGlyph::overlappingPointsShowRings_data()
{
    QTest::addColumn<QList<QPointF>>("positions");
    QTest::addColumn<QList<bool>>("coincident");

    QTest::newRow("10 apart") << QList<QPointF>{{0, 0}, {10, 0}} << QList<bool>{true, true};
    QTest::newRow("10.01 apart") << QList<QPointF>{{0, 0}, {10.01, 0}} << QList<bool>{false, false};
    QTest::newRow("10 apart on a slant") << QList<QPointF>{{3, 4}, {9, 12}} << QList<bool>{true, true};
    QTest::newRow("same place") << QList<QPointF>{{-7, 2}, {-7, 2}} << QList<bool>{true, true};
    QTest::newRow("three in a row 8 apart")
        << QList<QPointF>{{0, 0}, {8, 0}, {16, 0}} << QList<bool>{true, true, true};
    QTest::newRow("a pair and one alone")
        << QList<QPointF>{{-100, 0}, {0, 0}, {0, 9.5}} << QList<bool>{false, true, true};
    QTest::newRow("across the origin") << QList<QPointF>{{-4, -4}, {3, 3}} << QList<bool>{true, true};
    QTest::newRow("far out") << QList<QPointF>{{1e12, -1e12}, {1e12 + 10, -1e12}, {1e12 + 30, -1e12}}
                             << QList<bool>{true, true, false};
    QTest::newRow("alone") << QList<QPointF>{{5, 5}} << QList<bool>{false};
}

// Comparing a view updated point by point with one built from the finished document checks that
// both ways give the same rings.
void TestPointGlyph::overlappingPointsShowRings()
{
    QFETCH(QList<QPointF>, positions);
    QFETCH(QList<bool>, coincident);

    // One view is open while the points are added, the other is opened on
    // the finished document.
    View adding;
    adding.open();
    View opening;
    QList<PointPtr> added;
    QList<PointPtr> opened;
    for (const QPointF& pos : positions) {
        added.append(adding.drawing.point(pos));
        opened.append(opening.drawing.point(pos));
    }
    opening.open();

    for (int i = 0; i < positions.size(); ++i) {
        QCOMPARE(adding.glyphOf(added.at(i).get())->isCoincident(), coincident.at(i));
        QCOMPARE(opening.glyphOf(opened.at(i).get())->isCoincident(), coincident.at(i));
    }
}

void TestPointGlyph::ringsFollowEveryEdit()
{
    // Points on a lattice of 2.5 meet at exactly 10 apart and cross the
    // cells of any index in every direction.
    View view;
    view.open();
    // A fixed seed makes the 300 edits repeat identically on every run.
    QRandomGenerator random(1357);
    const auto latticePoint = [&random] {
        // bounded(-16, 17) yields -16 to 16, so the coordinates run from -40 to 40 in steps of
        // 2.5.
        return QPointF(random.bounded(-16, 17) * 2.5, random.bounded(-16, 17) * 2.5);
    };
    QList<PointPtr> points;
    for (int i = 0; i < 40; ++i)
        points.append(view.drawing.point(latticePoint()));
    QCOMPARE(view.wrongMarks(), QStringList());

    // Kinds 0 to 5 move a point and 6 to 7 delete one, but only for an attached point; 8 undoes
    // and 9 redoes. A detached point drawn with kind 0 to 7 falls through to redo.
    for (int edit = 0; edit < 300; ++edit) {
        const int kind = random.bounded(10);
        Point* point = points.at(random.bounded(points.size())).get();
        if (kind < 6 && point->isAttached()) {
            view.drawing.step(QStringLiteral("Move point"), [&] { point->setPos(latticePoint()); });
        } else if (kind < 8 && point->isAttached()) {
            view.drawing.step(QStringLiteral("Delete"), [&] { point->removeFromDocument(); });
            // The scene event lets glyphs removed by the delete be deleted before the rings are
            // checked.
            view.runSceneEvent();
        } else if (kind == 8) {
            view.drawing.document.undo();
        } else {
            view.drawing.document.redo();
        }
        QVERIFY2(view.wrongMarks().isEmpty(), qPrintable(QStringLiteral("after edit %1: %2")
                                                             .arg(edit)
                                                             .arg(view.wrongMarks().join(QLatin1Char(' ')))));
    }
}

// The point at 0.5 on the member starts at (50,0). Moving the end to (100,40) carries it to
// (50,20), onto the free point, though it was never edited itself.
void TestPointGlyph::ringsFollowAPointMovedThroughItsConstruction()
{
    View view;
    view.open();
    const MemberPtr member = view.drawing.member(QPointF(0, 0), QPointF(100, 0));
    const PointPtr middle = view.drawing.onLine(member.get(), 0.5);
    const PointPtr above = view.drawing.point({50, 20});
    QVERIFY(!view.glyphOf(above.get())->isCoincident());

    // Only the member's end is changed; the point on it moves along.
    view.drawing.step(QStringLiteral("Move point"), [&] { member->getEnd()->setPos({100, 40}); });

    QCOMPARE(view.glyphOf(middle.get())->pos(), QPointF(50, 20));
    QVERIFY(view.glyphOf(middle.get())->isCoincident());
    QVERIFY(view.glyphOf(above.get())->isCoincident());
}

void TestPointGlyph::removingAPointClearsTheRingsOfTheOther()
{
    View view;
    view.open();
    const PointPtr kept = view.drawing.point({0, 0});
    const PointPtr removed = view.drawing.point({6, 0});
    QVERIFY(view.glyphOf(kept.get())->isCoincident());

    view.drawing.step(QStringLiteral("Delete"), [&] { removed->removeFromDocument(); });
    QVERIFY(!view.glyphOf(kept.get())->isCoincident());
    // The removed point's glyph is gone from the scene at once.
    QVERIFY(!view.glyphOf(removed.get()));

    // Undo brings the point back and both rings return.
    view.drawing.document.undo();
    QVERIFY(view.glyphOf(kept.get())->isCoincident());
    QVERIFY(view.glyphOf(removed.get())->isCoincident());
}

// The centre is within 6 of left and right, left and right are 12 apart from each other, and alone
// is 60 away. The expected list follows the order of scene()->items().
void TestPointGlyph::coincidentPointsAreListedInItemOrder()
{
    View view;
    const PointPtr centre = view.drawing.point({0, 0});
    const PointPtr left = view.drawing.point({-6, 0});
    const PointPtr right = view.drawing.point({6, 0});
    const PointPtr alone = view.drawing.point({60, 0});
    view.open();

    QList<Point*> expected;
    for (QGraphicsItem* item : view.scene()->items()) {
        auto* glyph = dynamic_cast<PointGlyph*>(item);
        if (glyph && (glyph->getPoint() == left.get() || glyph->getPoint() == right.get()))
            expected.append(glyph->getPoint());
    }
    QCOMPARE(expected.size(), 2);
    QCOMPARE(view.glyphOf(centre.get())->getCoincidentPoints(), expected);
    QCOMPARE(view.glyphOf(left.get())->getCoincidentPoints(), QList<Point*>{centre.get()});
    QCOMPARE(view.glyphOf(alone.get())->getCoincidentPoints(), QList<Point*>());
}

void TestPointGlyph::glyphSitsAtThePointAndFollowsIt()
{
    View view;
    view.open();
    const PointPtr point = view.drawing.point({12.5, -3});
    PointGlyph* glyph = view.glyphOf(point.get());
    QCOMPARE(glyph->pos(), QPointF(12.5, -3));
    // Sits above load glyphs, which the load test shows at z 0.
    QCOMPARE(glyph->zValue(), 5.0);
    QVERIFY(glyph->flags().testFlag(QGraphicsItem::ItemIsSelectable));
    // The glyph takes no mouse buttons, though it is selectable.
    QCOMPARE(glyph->acceptedMouseButtons(), Qt::NoButton);

    view.drawing.step(QStringLiteral("Move point"), [&] { point->setPos({40, 41}); });
    QCOMPARE(glyph->pos(), QPointF(40, 41));
    view.drawing.document.undo();
    QCOMPARE(glyph->pos(), QPointF(12.5, -3));
}

void TestPointGlyph::featuresLieAtThePoint()
{
    View view;
    view.open();
    const PointPtr point = view.drawing.point({7, 9});
    PointGlyph* glyph = view.glyphOf(point.get());
    Mover mover({100, 100});

    const QList<Feature> own = glyph->getFeatures();
    // The moving feature and the cursor at (30,30) do not change the target: it is the same single
    // Point feature as the glyph's own.
    const QList<Feature> targets = glyph->getTargetFeatures({Feature(&mover, {})}, QPointF(30, 30));
    for (const QList<Feature>& features : {own, targets}) {
        QCOMPARE(features.size(), 1);
        const Feature& feature = features.first();
        QCOMPARE(feature.getProvider(), static_cast<FeatureProvider*>(glyph));
        QCOMPARE(feature.getScenePos(), QPointF(7, 9));
        QCOMPARE(feature.getLocalPos(), QPointF(0, 0));
        QCOMPARE(feature.getKind(), int(Feature::Point));
        QCOMPARE(feature.getTag(), Symbol());
        QCOMPARE(feature.getIndex(), 0);
    }
    QVERIFY(!glyph->hasDynamicFeatures());
}

void TestPointGlyph::indicatorRunsFromTargetToSnappedFeature()
{
    View view;
    view.open();
    const PointPtr point = view.drawing.point({7, 9});
    PointGlyph* glyph = view.glyphOf(point.get());
    Mover mover({20, 30});
    const Feature target = glyph->getFeatures().first();
    const Feature moving(&mover, {});

    // The line runs from the target at (7,9) to the mover's position plus the offset: (20,30) +
    // (1,2) = (21,32).
    glyph->showSnapIndicator(view.scene(), target, moving, QPointF(1, 2));
    QList<QGraphicsLineItem*> shown = lines(view.scene());
    QCOMPARE(shown.size(), 1);
    QCOMPARE(shown.first()->line(), QLineF(7, 9, 21, 32));
    QCOMPARE(shown.first()->pen().color(), QColor(Qt::red));
    QVERIFY(shown.first()->pen().isCosmetic());
    QCOMPARE(shown.first()->acceptedMouseButtons(), Qt::NoButton);

    // A second show adds a second line instead of replacing the first, and one hide removes both.
    glyph->showSnapIndicator(view.scene(), target, moving, QPointF(0, 0));
    QCOMPARE(lines(view.scene()).size(), 2);
    glyph->hideSnapIndicator(view.scene(), target, moving);
    QCOMPARE(lines(view.scene()).size(), 0);
}

void TestPointGlyph::indicatorsGoWithTheGlyph()
{
    View view;
    view.open();
    const PointPtr point = view.drawing.point({7, 9});
    PointGlyph* glyph = view.glyphOf(point.get());
    Mover mover({20, 30});
    glyph->showSnapIndicator(view.scene(), glyph->getFeatures().first(), Feature(&mover, {}), QPointF(0, 0));

    // Undo takes the point away in the middle of a snap.
    view.drawing.document.undo();
    // The glyph and its lines are deleted only after a scene event.
    view.runSceneEvent();
    QCOMPARE(lines(view.scene()).size(), 0);
}

void TestPointGlyph::indicatorsInAnotherSceneThatIsGoneAreLeftAlone()
{
    View view;
    view.open();
    const PointPtr point = view.drawing.point({7, 9});
    PointGlyph* glyph = view.glyphOf(point.get());
    Mover mover({20, 30});
    auto other = std::make_unique<FormDiagram>(nullptr, &view.drawing.document);
    // The indicator goes into another view's scene, which is then destroyed.
    glyph->showSnapIndicator(other->getFormScene(), glyph->getFeatures().first(), Feature(&mover, {}), {});
    QCOMPARE(lines(other->getFormScene()).size(), 1);

    other.reset();
    // Hiding with no scene after that scene has gone must not touch its lines. A later show in the
    // own scene must start from none.
    glyph->hideSnapIndicator(nullptr, glyph->getFeatures().first(), Feature(&mover, {}));
    glyph->showSnapIndicator(view.scene(), glyph->getFeatures().first(), Feature(&mover, {}), {});
    QCOMPARE(lines(view.scene()).size(), 1);
}

void TestPointGlyph::boundsHoldWhatIsPainted_data()
{
    QTest::addColumn<QString>("state");
    QTest::addColumn<double>("reach");

    // The marker is 5 across its centre; the rectangle reaches one further,
    // and further still for the rings and the selection.
    QTest::newRow("plain") << "plain" << 6.0;
    QTest::newRow("selected") << "selected" << 10.0;
    QTest::newRow("highlighted") << "highlighted" << 18.0;
    QTest::newRow("coincident") << "coincident" << 18.0;
    QTest::newRow("selected and coincident") << "selected coincident" << 18.0;
}

void TestPointGlyph::boundsHoldWhatIsPainted()
{
    QFETCH(QString, state);
    QFETCH(double, reach);

    View view;
    view.open();
    // The fractional position puts paint across pixel edges. The second point, 7.75 away, makes
    // this one coincident.
    const PointPtr point = view.drawing.point({30.5, 40.25});
    if (state.contains(QStringLiteral("coincident")))
        view.drawing.point({30.5, 48});
    PointGlyph* glyph = view.glyphOf(point.get());
    glyph->setSelected(state.contains(QStringLiteral("selected")));
    glyph->setState(Glyph::Highlighted, state.contains(QStringLiteral("highlighted")));

    QCOMPARE(glyph->boundingRect(), QRectF(-reach, -reach, 2 * reach, 2 * reach));
    const QRect painted = paintedBounds(glyph, QRect(-20, -20, 120, 120));
    QVERIFY(!painted.isEmpty());
    // toAlignedRect rounds the scene rect outward to whole pixels before the painted pixels are
    // tested against it.
    QVERIFY2(glyph->sceneBoundingRect().toAlignedRect().contains(painted),
             qPrintable(QStringLiteral("painted %1,%2 %3x%4")
                            .arg(painted.x())
                            .arg(painted.y())
                            .arg(painted.width())
                            .arg(painted.height())));
}

void TestPointGlyph::markerAndRingsArePainted()
{
    View view;
    view.open();
    const PointPtr lone = view.drawing.point({20, 20});
    // The points at 60 and 68 are 8 apart and get rings; the point at 20 stays alone.
    view.drawing.point({60, 20});
    view.drawing.point({68, 20});
    const QRectF area(0, 0, 100, 40);

    QImage image = renderScene(view.scene(), area);
    QCOMPARE(pixelAt(image, area, {20.5, 20.5}), QColor(240, 180, 60));
    // The rings reach beyond the marker, on the side away from the other point.
    const QColor plain = pixelAt(image, area, {20 - 10.5, 20.5});
    const QColor glow = pixelAt(image, area, {60 - 10.5, 20.5});
    QVERIFY(glow != plain);
    QVERIFY(glow.red() - glow.green() > plain.red() - plain.green());

    view.glyphOf(lone.get())->setSelected(true);
    image = renderScene(view.scene(), area);
    // The selection colour appears 7.5 right of the lone point, while its centre keeps the marker
    // colour.
    QCOMPARE(pixelAt(image, area, {20 + 7.5, 20.5}), QColor(149, 179, 247));
    QCOMPARE(pixelAt(image, area, {20.5, 20.5}), QColor(240, 180, 60));
}

QTEST_MAIN(TestPointGlyph)
#include "tst_pointglyph.moc"
