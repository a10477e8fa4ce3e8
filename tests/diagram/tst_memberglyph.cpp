/*
 * Checks how a member glyph draws, bounds and hit-tests a member of a form diagram. Most tests
 * build a ShownDrawing, make members through its Drawing helpers, and get the glyph with glyphOf.
 * They then either read the glyph's drawn ends and rectangles, or render the view with and without
 * the glyph and sort pixels into looks. Clearing a bound inside an undoable step turns the segment
 * into a ray or a line whose drawn end lies on the visible rect's edge. That is why some tests
 * scroll, resize and zoom the view, and others follow bound points and occlusions through undo.
 */
#include "common/Drawing.h"
#include "common/ProbeOcclusion.h"
#include "common/ShownDrawing.h"

#include "config/DB.h"
#include "config/Resources.h"
#include "diagram/Diagram.h"
#include "diagram/FormScene.h"
#include "diagram/glyph/GlyphVisitor.h"
#include "diagram/glyph/LabelGlyph.h"
#include "diagram/glyph/MemberGlyph.h"
#include "geom/Occlusion.h"
#include "model/kavoline/ModelTypes.h"

#include <QGraphicsSceneMouseEvent>
#include <QImage>
#include <QPainterPath>
#include <QScrollBar>
#include <QTest>

#include <cmath>
#include <functional>
#include <limits>

using namespace Kavoline;
using namespace KavolineTest;

namespace {

// Expected paint colours, compared within near's tolerance. The trace colour carries alpha, so it
// is blended over the background with over() before comparing.
const QColor kDefaultColor(84, 76, 9);
const QColor kTraceColor(149, 179, 247, 180);
const QColor kSelectionColor(149, 179, 247);

// `top` painted over the opaque `bottom`.
QColor over(const QColor& top, const QColor& bottom)
{
    // Per channel this is a·top + (1 − a)·bottom, rounded. For example, with a = 0.5, top 200 and
    // bottom 100, the result is 150. An opaque top (a = 1) comes back unchanged, which is how
    // kDefaultColor is used.
    const double a = top.alphaF();
    const auto mix = [a](int t, int b) { return static_cast<int>(std::lround(a * t + (1.0 - a) * b)); };
    return QColor(mix(top.red(), bottom.red()), mix(top.green(), bottom.green()), mix(top.blue(), bottom.blue()));
}

bool near(const QColor& a, const QColor& b)
{
    // A few units per channel absorb antialiasing and rounding in the blend; alpha is not
    // compared.
    constexpr int tolerance = 3;
    return std::abs(a.red() - b.red()) <= tolerance && std::abs(a.green() - b.green()) <= tolerance
           && std::abs(a.blue() - b.blue()) <= tolerance;
}

// What the extend tool's preview does to every glyph: only member glyphs react.
class Extender : public GlyphVisitor
{
public:
    explicit Extender(bool on)
        : m_on(on)
    {
    }
    // m_on is the extended state given to every member glyph the visitor reaches.
    void visit(MemberGlyph* glyph) override { glyph->setExtended(m_on); }

private:
    bool m_on;
};

class GlyphCounter : public GlyphVisitor
{
public:
    // memberGetsAMemberGlyph expects one visit, so accepting this visitor reaches the Glyph
    // overload once.
    void visit(Glyph*) override { ++count; }
    int count = 0;
};

// The look of the line at each x: "-" nothing, "D" the default colour, "T" the extension trace.
QString lookAlong(const ShownDrawing& shown, MemberGlyph* glyph, double y, const QList<double>& xs)
{
    // Rendering once without the glyph gives, for each pixel, whatever else is drawn there.
    // Visibility is restored before the second render so the glyph shows and stays shown after the
    // call.
    glyph->setVisible(false);
    const QImage background = shown.onScreen();
    glyph->setVisible(true);
    const QImage picture = shown.onScreen();
    QString look;
    for (const double x : xs) {
        const QPoint pixel = shown.pixelAt(QPointF(x, y));
        const QColor bg = background.pixelColor(pixel);
        const QColor seen = picture.pixelColor(pixel);
        // The background test comes first, so a pixel the glyph left alone reads "-" even if its
        // colour lies near the line colour. A pixel matching no look is written as its RGB, so a
        // failing comparison shows the colour actually seen.
        if (near(seen, bg))
            look += QLatin1Char('-');
        else if (near(seen, over(kDefaultColor, bg)))
            look += QLatin1Char('D');
        else if (near(seen, over(kTraceColor, bg)))
            look += QLatin1Char('T');
        else
            look += QStringLiteral("(%1,%2,%3)").arg(seen.red()).arg(seen.green()).arg(seen.blue());
    }
    return look;
}

// A member from (-50, 0.5) to (50, 0.5): at half a unit the hairline covers one row of pixels.
constexpr double kRow = 0.5;
// Seven x positions spanning both ends of the member and beyond them; pictures_data lists its
// looks in this order.
const QList<double> kSamples{-150, -100, -40, 0, 40, 100, 150};

} // namespace

// Members drawn as segments, rays and lines, extended, highlighted and
// selected, with gaps under what occludes them, following the view.
class TestMemberGlyph : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();

    void memberGetsAMemberGlyph();
    void pictures_data();
    void pictures();
    void lineOutsideTheViewKeepsItsPoints();
    void boundingRectGrowsWithTheLook_data();
    void boundingRectGrowsWithTheLook();
    void hitShapeIsABandAlongTheLine_data();
    void hitShapeIsABandAlongTheLine();
    void rectanglesMeetTheHitShape_data();
    void rectanglesMeetTheHitShape();
    void labelSnapTargetForItsOwnLabel_data();
    void labelSnapTargetForItsOwnLabel();
    void highlightAndSelection_data();
    void highlightAndSelection();
    void memberFollowsItsBoundPoints_data();
    void memberFollowsItsBoundPoints();
    void endDraggedPastTheStartOfAClippedMember();
    void occludedStretchIsAGap();
    void raysFollowTheView_data();
    void raysFollowTheView();
    void removedRayIsNoLongerToldOfTheView();
};

void TestMemberGlyph::initTestCase()
{
    // Resources, the DB and the model types must be ready before any drawing is built.
    initResources();
    DB::instance()->load(QStringLiteral(":/db"));
    registerModelTypes();
}

void TestMemberGlyph::memberGetsAMemberGlyph()
{
    ShownDrawing shown;
    const MemberPtr member = shown.drawing.member(QPointF(0, 0), QPointF(100, 0));
    MemberGlyph* glyph = shown.glyphOf(member.get());
    QVERIFY(glyph);
    QCOMPARE(glyph->getMember(), member.get());
    // Qt gives NoButton items no presses, so a click on a member goes on to what lies below it.
    QCOMPARE(glyph->zValue(), 2.0);
    QVERIFY(glyph->flags() & QGraphicsItem::ItemIsSelectable);
    QCOMPARE(glyph->acceptedMouseButtons(), Qt::NoButton);
    QVERIFY(glyph->hasDynamicFeatures());
    // A member offers no features of its own, and nothing to snap to
    // while it has no label.
    QVERIFY(glyph->getFeatures().isEmpty());
    QVERIFY(glyph->getTargetFeatures({}, QPointF()).isEmpty());

    GlyphCounter counter;
    glyph->accept(&counter);
    QCOMPARE(counter.count, 1);
}

void TestMemberGlyph::pictures_data()
{
    QTest::addColumn<bool>("lowerBound");
    QTest::addColumn<bool>("upperBound");
    QTest::addColumn<bool>("extended");
    // At x = -150, -100, -40, 0, 40, 100, 150.
    QTest::addColumn<QString>("look");
    // "left" and "right" are the edges of the visible area.
    QTest::addColumn<QString>("drawnFrom");
    QTest::addColumn<QString>("drawnTo");

    // The segment covers -40, 0 and 40 only. The points at ±100 and ±150 lie outside it but within
    // the view, since the ray rows draw there.
    QTest::newRow("segment") << true << true << false << "--DDD--" << "-50" << "50";
    QTest::newRow("ray") << true << false << false << "--DDDDD" << "-50" << "right";
    QTest::newRow("ray the other way") << false << true << false << "DDDDD--" << "left" << "50";
    QTest::newRow("line") << false << false << false << "DDDDDDD" << "left" << "right";
    // Extended, the drawn ends move to the view's edges. The stretch between the bounds keeps the
    // default colour, and only the parts beyond them show the trace.
    QTest::newRow("extended segment") << true << true << true << "TTDDDTT" << "left" << "right";
    QTest::newRow("extended ray") << true << false << true << "TTDDDDD" << "left" << "right";
}

void TestMemberGlyph::pictures()
{
    QFETCH(bool, lowerBound);
    QFETCH(bool, upperBound);
    QFETCH(bool, extended);
    QFETCH(QString, look);
    QFETCH(QString, drawnFrom);
    QFETCH(QString, drawnTo);

    ShownDrawing shown;
    QVERIFY(shown.show());
    const MemberPtr member = shown.drawing.member(QPointF(-50, kRow), QPointF(50, kRow));
    // Bounds are cleared inside an undoable step so the glyph is updated the way it would be after
    // an edit.
    shown.drawing.step(QStringLiteral("Bounds"), [&] {
        if (!lowerBound)
            member->clearLowerBound();
        if (!upperBound)
            member->clearUpperBound();
    });
    MemberGlyph* glyph = shown.glyphOf(member.get());
    Extender extender(extended);
    glyph->accept(&extender);
    QCOMPARE(glyph->isExtended(), extended);

    const QRectF visible = shown.scene()->getVisibleRect();
    // Maps the table's "left" and "right" to the visible rect's edges; any other text is parsed as
    // a number.
    const auto x = [&](const QString& text) {
        if (text == QLatin1String("left"))
            return visible.left();
        return text == QLatin1String("right") ? visible.right() : text.toDouble();
    };
    QCOMPARE(glyph->getDrawnStart(), QPointF(x(drawnFrom), kRow));
    QCOMPARE(glyph->getDrawnEnd(), QPointF(x(drawnTo), kRow));
    QCOMPARE(lookAlong(shown, glyph, kRow, kSamples), look);

    // Back from the preview.
    Extender restorer(false);
    glyph->accept(&restorer);
    // Turning extension off brings the drawn start back: -50 for a bounded start, the view's left
    // edge for an unbounded one.
    QCOMPARE(glyph->getDrawnStart(), QPointF(lowerBound ? -50 : visible.left(), kRow));
}

void TestMemberGlyph::lineOutsideTheViewKeepsItsPoints()
{
    ShownDrawing shown;
    QVERIFY(shown.show());
    const MemberPtr member = shown.drawing.member(QPointF(-50, 1000), QPointF(50, 1000));
    shown.drawing.step(QStringLiteral("Bounds"), [&] { member->clearUpperBound(); });
    MemberGlyph* glyph = shown.glyphOf(member.get());
    // The ray at y = 1000 lies outside the visible rect, and its drawn ends stay the member's own
    // points rather than moving to an edge.
    QCOMPARE(glyph->getDrawnStart(), QPointF(-50, 1000));
    QCOMPARE(glyph->getDrawnEnd(), QPointF(50, 1000));
}

void TestMemberGlyph::boundingRectGrowsWithTheLook_data()
{
    QTest::addColumn<bool>("selected");
    QTest::addColumn<bool>("highlighted");
    QTest::addColumn<double>("margin");

    // The margin around the member's box grows from plain to selected to highlighted. Highlighted
    // and selected together take the highlighted margin, not a sum.
    QTest::newRow("plain") << false << false << 6.0;
    QTest::newRow("selected") << true << false << 10.0;
    QTest::newRow("highlighted") << false << true << 15.0;
    QTest::newRow("both") << true << true << 15.0;
}

void TestMemberGlyph::boundingRectGrowsWithTheLook()
{
    QFETCH(bool, selected);
    QFETCH(bool, highlighted);
    QFETCH(double, margin);

    ShownDrawing shown;
    const MemberPtr member = shown.drawing.member(QPointF(0, 0), QPointF(100, 40));
    MemberGlyph* glyph = shown.glyphOf(member.get());
    glyph->setSelected(selected);
    glyph->setState(Glyph::Highlighted, highlighted);
    QCOMPARE(glyph->boundingRect(), QRectF(0, 0, 100, 40).adjusted(-margin, -margin, margin, margin));
    // The scene's index knows the new rectangle: the item is found at its edge.
    const QPointF corner(100 + margin - 0.5, 40 + margin - 0.5);
    // Trace for "plain": the box reaches to (106, 46), and the probe square starts at (105.5,
    // 45.5). It is found only if the scene's index holds the rectangle after the look changed.
    QVERIFY(shown.scene()->items(QRectF(corner, QSizeF(0.1, 0.1)), Qt::IntersectsItemBoundingRect).contains(glyph));
}

void TestMemberGlyph::hitShapeIsABandAlongTheLine_data()
{
    QTest::addColumn<QPointF>("start");
    QTest::addColumn<QPointF>("end");
    QTest::addColumn<QPointF>("probe");
    QTest::addColumn<bool>("hit");

    // The band is about 4 units either side of the line: 3.9 away hits, 4.5 misses.
    QTest::newRow("horizontal, inside") << QPointF(0, 0) << QPointF(100, 0) << QPointF(50, 3.9) << true;
    QTest::newRow("horizontal, outside") << QPointF(0, 0) << QPointF(100, 0) << QPointF(50, 4.5) << false;
    // The band ends at the member's points. A probe on an end point hits, while 2 units past
    // either end misses.
    QTest::newRow("horizontal, at the end") << QPointF(0, 0) << QPointF(100, 0) << QPointF(100, 0) << true;
    QTest::newRow("horizontal, past the end") << QPointF(0, 0) << QPointF(100, 0) << QPointF(102, 0) << false;
    QTest::newRow("horizontal, before the start") << QPointF(0, 0) << QPointF(100, 0) << QPointF(-2, 1) << false;
    QTest::newRow("oblique, at the end") << QPointF(0, 0) << QPointF(100, 100) << QPointF(100, 100) << true;
    QTest::newRow("oblique, past the end") << QPointF(0, 0) << QPointF(100, 100) << QPointF(102, 102) << false;
    QTest::newRow("vertical, inside") << QPointF(0, 100) << QPointF(0, 0) << QPointF(-3.9, 50) << true;
    QTest::newRow("vertical, outside") << QPointF(0, 100) << QPointF(0, 0) << QPointF(4.5, 50) << false;
    // The distance from the diagonal y = x is |x − y| / √2. For (52, 48) that is 4 / √2 ≈ 2.8,
    // inside the band; for (53.5, 46.5) it is 7 / √2 ≈ 4.9, outside it.
    QTest::newRow("oblique, inside") << QPointF(0, 0) << QPointF(100, 100) << QPointF(52, 48) << true;
    QTest::newRow("oblique, outside") << QPointF(0, 0) << QPointF(100, 100) << QPointF(53.5, 46.5) << false;
}

void TestMemberGlyph::hitShapeIsABandAlongTheLine()
{
    QFETCH(QPointF, start);
    QFETCH(QPointF, end);
    QFETCH(QPointF, probe);
    QFETCH(bool, hit);

    ShownDrawing shown;
    const MemberPtr member = shown.drawing.member(start, end);
    MemberGlyph* glyph = shown.glyphOf(member.get());
    QCOMPARE(shown.scene()->items(probe).contains(glyph), hit);
}

void TestMemberGlyph::rectanglesMeetTheHitShape_data()
{
    QTest::addColumn<QPointF>("start");
    QTest::addColumn<QPointF>("end");

    QTest::newRow("horizontal") << QPointF(0, 0) << QPointF(100, 0);
    QTest::newRow("vertical") << QPointF(0, 100) << QPointF(0, 0);
    QTest::newRow("oblique") << QPointF(0, 0) << QPointF(100, 100);
    QTest::newRow("steep") << QPointF(10, -50) << QPointF(-5, 60);
}

// What Qt asks when a point is picked (a unit square) or a band is drawn
// (any rectangle), answered as the hit shape's path would answer it.
void TestMemberGlyph::rectanglesMeetTheHitShape()
{
    QFETCH(QPointF, start);
    QFETCH(QPointF, end);

    ShownDrawing shown;
    const MemberPtr member = shown.drawing.member(start, end);
    MemberGlyph* glyph = shown.glyphOf(member.get());
    const QPainterPath shape = glyph->shape();
    int hits = 0;
    // Starting at half units keeps rectangle edges off whole coordinates. A step of 7 combined
    // with the three sizes puts rectangles across the band, along it and wholly off it.
    for (double x = -30.5; x <= 130; x += 7) {
        for (double y = -70.5; y <= 130; y += 7) {
            for (const QSizeF size : {QSizeF(1, 1), QSizeF(9, 3), QSizeF(40, 25)}) {
                QPainterPath rect;
                rect.addRect(QRectF(QPointF(x, y), size));
                // The reference answer is Qt's own intersection of the rectangle with the glyph's
                // shape path.
                const bool meets = rect.intersects(shape);
                hits += meets;
                // collidesWithPath must agree in every case; the message names the failing
                // rectangle.
                QVERIFY2(glyph->collidesWithPath(rect) == meets,
                         qPrintable(QStringLiteral("%1 %2 %3x%4").arg(x).arg(y).arg(size.width()).arg(size.height())));
            }
        }
    }
    // This check stops an empty shape from passing by agreeing with an empty answer everywhere.
    QVERIFY(hits > 0);
}

void TestMemberGlyph::labelSnapTargetForItsOwnLabel_data()
{
    QTest::addColumn<bool>("ownLabel");
    QTest::addColumn<QPointF>("movedTo");
    QTest::addColumn<bool>("offered");
    QTest::addColumn<QPointF>("target");

    // The member runs from (0, 0) to (100, 0).
    QTest::newRow("10 from the line") << true << QPointF(50, 10) << true << QPointF(50, 0);
    QTest::newRow("10 from the line, above") << true << QPointF(30, -10) << true << QPointF(30, 0);
    QTest::newRow("12 from the line") << true << QPointF(50, 12) << false << QPointF();
    // Nearness is measured across the line (|y| here), while the target is clamped to the ends. So
    // (130, 5) snaps to (100, 0), and (−20, −8) snaps to (0, 0) although it lies more than 20 from
    // that end.
    QTest::newRow("past the end") << true << QPointF(130, 5) << true << QPointF(100, 0);
    QTest::newRow("before the start") << true << QPointF(-20, -8) << true << QPointF(0, 0);
    // The label belongs to the other member, so it is offered nothing, even 5 away.
    QTest::newRow("another member's label") << false << QPointF(50, 5) << false << QPointF();
}

// While a label is dragged, its member offers it one place on itself to
// snap to, near its line and within its ends; to no other label.
void TestMemberGlyph::labelSnapTargetForItsOwnLabel()
{
    QFETCH(bool, ownLabel);
    QFETCH(QPointF, movedTo);
    QFETCH(bool, offered);
    QFETCH(QPointF, target);

    ShownDrawing shown;
    Drawing& drawing = shown.drawing;
    const MemberPtr member = drawing.member(QPointF(0, 0), QPointF(100, 0));
    const MemberPtr other = drawing.member(QPointF(0, 50), QPointF(100, 50));
    const LabelPtr label = drawing.label(ownLabel ? member.get() : other.get());
    auto* labelGlyph = dynamic_cast<LabelGlyph*>(shown.scene()->getGlyph(label.get()));
    QVERIFY(labelGlyph);
    // The middle of the text, moved to where the row says.
    const Feature moving = labelGlyph->getFeatures().at(1);
    // The offset carries the label's feature from where it is to movedTo; getTargetFeatures judges
    // the feature at its moved place.
    const QPointF offset = movedTo - moving.getScenePos();

    const QList<Feature> targets = shown.glyphOf(member.get())->getTargetFeatures({moving}, offset);
    QCOMPARE(targets.size(), offered ? 1 : 0);
    if (offered) {
        QCOMPARE(targets.first().getScenePos(), target);
        QCOMPARE(targets.first().getTag(), Feature::labelSnapTag());
        QCOMPARE(targets.first().getKind(), int(Feature::Point));
    }
}

void TestMemberGlyph::highlightAndSelection_data()
{
    QTest::addColumn<std::function<void(MemberGlyph*)>>("look");
    // 3 pixels above the line at x = -30 and 30: "G" glow, "S" selection, "-" nothing.
    QTest::addColumn<QString>("expected");

    using Change = std::function<void(MemberGlyph*)>;
    // "G" means strongly red over green, which marks the highlight glow; the test matches no exact
    // glow colour.
    QTest::newRow("highlighted") << Change([](MemberGlyph* g) { g->setState(Glyph::Highlighted, true); }) << "GG";
    // The interval runs over the member's parameter, so 0.5 to infinity starts at the midpoint x =
    // 0: x = 30 glows and x = −30 does not.
    QTest::newRow("highlighted from the midpoint on") << Change([](MemberGlyph* g) {
        g->setState(Glyph::Highlighted, true);
        g->clearHighlightIntervals();
        g->addHighlightInterval(Interval(0.5, Interval::infinity()));
    }) << "-G";
    QTest::newRow("interval changed while highlighted") << Change([](MemberGlyph* g) {
        g->setState(Glyph::Highlighted, true);
        g->clearHighlightIntervals();
        g->addHighlightInterval(Interval(0.5, Interval::infinity()));
        // settle() lets the first interval be painted before it is replaced, so the picture shows
        // whether the new interval takes its place.
        ShownDrawing::settle();
        g->setState(Glyph::Highlighted, true);
        g->clearHighlightIntervals();
        g->addHighlightInterval(Interval(Interval::minusInfinity(), 0.5));
    }) << "G-";
    // Turning the highlight off removes the glow, and an interval added afterwards does not bring
    // it back.
    QTest::newRow("highlight cleared") << Change([](MemberGlyph* g) {
        g->setState(Glyph::Highlighted, true);
        ShownDrawing::settle();
        g->setState(Glyph::Highlighted, false);
        // Intervals added while not highlighted do not glow.
        g->addHighlightInterval(Interval::all());
    }) << "--";
    QTest::newRow("selected") << Change([](MemberGlyph* g) { g->setSelected(true); }) << "SS";
}

void TestMemberGlyph::highlightAndSelection()
{
    QFETCH(std::function<void(MemberGlyph*)>, look);
    QFETCH(QString, expected);

    ShownDrawing shown;
    QVERIFY(shown.show());
    const MemberPtr member = shown.drawing.member(QPointF(-50, kRow), QPointF(50, kRow));
    MemberGlyph* glyph = shown.glyphOf(member.get());
    const QImage background = shown.onScreen();
    look(glyph);
    const QImage picture = shown.onScreen();

    QString seen;
    for (const double x : {-30.0, 30.0}) {
        // Sampling 3 pixels above the hairline misses the line itself, so only a glow or a
        // selection halo can change those pixels.
        const QPoint pixel = shown.pixelAt(QPointF(x, kRow)) - QPoint(0, 3);
        const QColor bg = background.pixelColor(pixel);
        const QColor colour = picture.pixelColor(pixel);
        if (near(colour, bg))
            seen += QLatin1Char('-');
        else if (near(colour, kSelectionColor))
            seen += QLatin1Char('S');
        else if (colour.red() > colour.green() + 40)
            seen += QLatin1Char('G');
        else
            seen += QStringLiteral("(%1,%2,%3)").arg(colour.red()).arg(colour.green()).arg(colour.blue());
    }
    QCOMPARE(seen, expected);
}

void TestMemberGlyph::memberFollowsItsBoundPoints_data()
{
    QTest::addColumn<bool>("onLine");
    QTest::newRow("crossing moved") << false;
    QTest::newRow("point on the line dragged") << true;
}

// A bound is no dependency of the member, yet the member is drawn to it.
void TestMemberGlyph::memberFollowsItsBoundPoints()
{
    QFETCH(bool, onLine);

    ShownDrawing shown;
    Drawing& drawing = shown.drawing;
    const MemberPtr member = drawing.member(QPointF(-50, 0), QPointF(50, 0));
    const PointPtr top = drawing.point({20, -50});
    const PointPtr bottom = drawing.point({20, 50});
    const MemberPtr crossing = drawing.member(top.get(), bottom.get());
    // Both ways put the clip at x = 20. The point on the line sits at −50 + 0.7 × 100 = 20, and
    // the crossing member stands at x = 20.
    const PointPtr clip =
        onLine ? drawing.onLine(member.get(), 0.7) : drawing.intersection(member.get(), crossing.get());
    drawing.step(QStringLiteral("Clip"), [&] { member->setUpperBound(clip.get()); });
    MemberGlyph* glyph = shown.glyphOf(member.get());
    // The drawn end follows the upper bound rather than the member's own end at 50.
    QCOMPARE(glyph->getDrawnEnd(), QPointF(20, 0));

    // Either the clip point is dragged directly, or the crossing member is moved so that the
    // intersection moves with it.
    drawing.step(QStringLiteral("Move"), [&] {
        if (onLine) {
            clip->setPos(QPointF(30, 0));
        } else {
            top->setPos(QPointF(30, -50));
            bottom->setPos(QPointF(30, 50));
        }
    });
    QCOMPARE(clip->getPos(), QPointF(30, 0));
    QCOMPARE(glyph->getDrawnEnd(), QPointF(30, 0));
    // Undo moves the bound back, and the glyph is updated with it.
    drawing.document.undo();
    QCOMPARE(glyph->getDrawnEnd(), QPointF(20, 0));
}

// The member from S (-50) to E (50) is clipped at its crossing P (20) with a
// vertical member; then E is dragged to -100, past S. The line turns round,
// the bound points stay where they are, and the lower bound's parameter (S,
// 0) now exceeds the upper's (P, -1.4): the member is still the stretch
// between S and P.
void TestMemberGlyph::endDraggedPastTheStartOfAClippedMember()
{
    ShownDrawing shown;
    QVERIFY(shown.show());
    Drawing& drawing = shown.drawing;
    const PointPtr start = drawing.point({-50, kRow});
    const PointPtr end = drawing.point({50, kRow});
    const MemberPtr member = drawing.member(start.get(), end.get());
    const MemberPtr crossing = drawing.member(QPointF(20, -50), QPointF(20, 50));
    const PointPtr clip = drawing.intersection(member.get(), crossing.get());
    drawing.step(QStringLiteral("Clip"), [&] { member->setUpperBound(clip.get()); });
    MemberGlyph* glyph = shown.glyphOf(member.get());
    const QList<double> xs{-100, -40, 0, 10, 40};
    QCOMPARE(lookAlong(shown, glyph, kRow, xs), QStringLiteral("-DDD-"));

    drawing.step(QStringLiteral("Move point"), [&] { end->setPos(QPointF(-100, kRow)); });
    // Trace: E at −100 reverses the line's direction. S stays at parameter 0 and P moves to (20 −
    // (−50)) / (−50) = −1.4.
    QVERIFY(member->getLowerBoundParameter() > member->getUpperBoundParameter());
    QCOMPARE(glyph->getDrawnStart(), QPointF(-50, kRow));
    QCOMPARE(glyph->getDrawnEnd(), QPointF(20, kRow));
    QCOMPARE(lookAlong(shown, glyph, kRow, xs), QStringLiteral("-DDD-"));

    // A label lying across the whole of it hides all of it.
    ProbeOcclusion across(-0.7, 300);
    // The occlusion is centred at parameter −0.7, that is x = −50 + (−0.7)(−50) = −15, midway
    // between S and P on the turned line. Its length of 300 covers every sample.
    Occlusion::attach(&across, member.get());
    // The qualified call reaches QGraphicsItem's repaint request rather than Glyph's own update().
    glyph->QGraphicsItem::update();
    QCOMPARE(lookAlong(shown, glyph, kRow, xs), QStringLiteral("-----"));
    // Detached while the local occlusion still exists.
    Occlusion::detach(&across);

    drawing.document.undo();
    QCOMPARE(lookAlong(shown, glyph, kRow, xs), QStringLiteral("-DDD-"));
}

void TestMemberGlyph::occludedStretchIsAGap()
{
    ShownDrawing shown;
    QVERIFY(shown.show());
    const MemberPtr member = shown.drawing.member(QPointF(-50, kRow), QPointF(50, kRow));
    MemberGlyph* glyph = shown.glyphOf(member.get());
    // 30 units around the midpoint, x = -15 to 15.
    ProbeOcclusion label(0.5, 30);
    Occlusion::attach(&label, member.get());
    glyph->QGraphicsItem::update();
    // Samples at ±10 and 0 fall inside the gap from −15 to 15, and the others lie on drawn line.
    QCOMPARE(lookAlong(shown, glyph, kRow, {-40, -20, -10, 0, 10, 20, 40}), QStringLiteral("DD---DD"));

    // Extended, the trace beyond the bounds stays.
    Extender extender(true);
    glyph->accept(&extender);
    // The gap stays at 0. Beyond ±50 the trace is drawn, and ±40 keeps the default colour.
    QCOMPARE(lookAlong(shown, glyph, kRow, {-100, -40, 0, 40, 100}), QStringLiteral("TD-DT"));
}

void TestMemberGlyph::raysFollowTheView_data()
{
    QTest::addColumn<QPointF>("from");
    QTest::addColumn<QPointF>("towards");
    QTest::addColumn<std::function<void(FormDiagram&)>>("change");

    using Change = std::function<void(FormDiagram&)>;
    // Moves each scroll bar by the given steps from where it stands.
    const auto scrollBy = [](int dx, int dy) {
        return Change([dx, dy](FormDiagram& d) {
            d.horizontalScrollBar()->setValue(d.horizontalScrollBar()->value() + dx);
            d.verticalScrollBar()->setValue(d.verticalScrollBar()->value() + dy);
        });
    };
    QTest::newRow("scrolled right") << QPointF(0, kRow) << QPointF(50, kRow) << scrollBy(300, 0);
    QTest::newRow("scrolled left") << QPointF(0, kRow) << QPointF(-50, kRow) << scrollBy(-300, 0);
    QTest::newRow("scrolled down") << QPointF(kRow, 0) << QPointF(kRow, 50) << scrollBy(0, 200);
    // 900 scrolls further than the width of the view, so the newly shown part does not overlap the
    // old one.
    QTest::newRow("scrolled further than the view is wide")
        << QPointF(0, kRow) << QPointF(50, kRow) << scrollBy(900, 0);
    QTest::newRow("widened") << QPointF(0, kRow) << QPointF(50, kRow)
                             << Change([](FormDiagram& d) { d.resize(700, 300); });
    QTest::newRow("zoomed out") << QPointF(0, kRow) << QPointF(50, kRow)
                                << Change([](FormDiagram& d) { d.scale(0.5, 0.5); });
}

// What the view shows anew after a scroll, a resize or a zoom is painted
// there and then: the ray reaches into it.
void TestMemberGlyph::raysFollowTheView()
{
    QFETCH(QPointF, from);
    QFETCH(QPointF, towards);
    QFETCH(std::function<void(FormDiagram&)>, change);

    ShownDrawing shown;
    QVERIFY(shown.show());
    const MemberPtr member = shown.drawing.member(from, towards);
    shown.drawing.step(QStringLiteral("Bounds"), [&] { member->clearUpperBound(); });
    // The first render paints the ray before the change, so anything missing afterwards was not
    // painted into the new area.
    shown.onScreen();
    const QRectF before = shown.scene()->getVisibleRect();

    change(shown.diagram);
    const QImage picture = shown.onScreen();
    const QRectF after = shown.scene()->getVisibleRect();
    QVERIFY(after != before);

    // Points along the ray that only now come into view, a little inside the edges.
    const QPointF step = (towards - from) / 5.0;
    // The step is a fifth of from → towards (10 units). 1000 steps reach 10000 units, past every
    // change in the table.
    int looked = 0;
    for (int i = 0; i < 1000; ++i) {
        const QPointF p = from + i * step;
        // Only points well inside the new view and well outside the old one count, so the line is
        // checked only where the change newly exposed it.
        if (!after.adjusted(4, 4, -4, -4).contains(p) || before.adjusted(-4, -4, 4, 4).contains(p))
            continue;
        ++looked;
        const QPoint pixel = shown.pixelAt(p);
        // The darkest green in a 3×3 neighbourhood tolerates the line landing a pixel off the
        // computed spot.
        int darkest = 255;
        for (int dx = -1; dx <= 1; ++dx) {
            for (int dy = -1; dy <= 1; ++dy)
                darkest = std::min(darkest, picture.pixelColor(pixel + QPoint(dx, dy)).green());
        }
        QVERIFY2(darkest < 150, qPrintable(QStringLiteral("no line at (%1, %2)").arg(p.x()).arg(p.y())));
    }
    // At least five points must be checked, so a change that exposes almost nothing cannot pass.
    QVERIFY(looked >= 5);
}

void TestMemberGlyph::removedRayIsNoLongerToldOfTheView()
{
    ShownDrawing shown;
    QVERIFY(shown.show());
    const MemberPtr member = shown.drawing.member(QPointF(0, kRow), QPointF(50, kRow));
    shown.drawing.step(QStringLiteral("Bounds"), [&] { member->clearUpperBound(); });
    // The removal is undoable, and the undo below brings the ray back with a new glyph.
    shown.drawing.step(QStringLiteral("Delete"), [&] { member->removeWithDependents(); });
    QVERIFY(!shown.glyphOf(member.get()));
    // The next scene event deletes the removed glyph.
    QTest::mouseMove(shown.diagram.viewport(), QPoint(10, 10));
    // Two moves make sure at least one scene event is delivered after the removal.
    QTest::mouseMove(shown.diagram.viewport(), QPoint(20, 20));
    // Under the address sanitizer, telling the deleted glyph would stop here.
    shown.diagram.horizontalScrollBar()->setValue(shown.diagram.horizontalScrollBar()->value() + 100);
    // Rendering after the scroll paints the view as it now stands, with the deleted glyph no
    // longer in the scene.
    shown.onScreen();

    shown.drawing.document.undo();
    // After undo a new glyph exists, and this one is told of view changes.
    MemberGlyph* glyph = shown.glyphOf(member.get());
    QVERIFY(glyph);
    shown.diagram.horizontalScrollBar()->setValue(shown.diagram.horizontalScrollBar()->value() + 100);
    // The ray's drawn end moves with the view to the visible rect's right edge.
    QCOMPARE(glyph->getDrawnEnd().x(), shown.scene()->getVisibleRect().right());
}

QTEST_MAIN(TestMemberGlyph)
#include "tst_memberglyph.moc"
