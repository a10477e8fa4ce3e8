/*
 * Draws a load as a green arrow from its tail to the point it acts on, with the tail as its only
 * snap source and target. update reads the load's point and vector into m_head and m_tail and
 * moves the tail handle. boundingRect, shape and paint each build the head triangle from those two
 * points through makeArrowHead, so they agree on where the shaft meets the head. The bounds widen
 * with the extra strokes of the selected and highlighted states, and snap indicators live in
 * m_indicators between show and hide.
 */
#include "diagram/glyph/LoadGlyph.h"

#include "diagram/Pens.h"
#include "diagram/Scene.h"
#include "diagram/glyph/GlyphVisitor.h"
#include "diagram/glyph/LoadTailItem.h"
#include "diagram/glyph/SnapIndicator.h"
#include "model/kavoline/Load.h"
#include "util/Geometry.h"

#include <QPainter>
#include <QPainterPath>

#include <algorithm>
#include <cmath>

namespace Kavoline {

namespace {

// The head's back corners lie half of kHeadWidth, 10, to each side of the shaft.
constexpr double kHeadLength = 24.0;
constexpr double kHeadWidth = 20.0;
// Half the width of the band along the shaft that picks the load.
constexpr double kShaftHalfWidth = 4.0;

// How far the strokes reach beyond the arrow's outline: the shaft's pen, and
// the wider pens of the selected and the highlighted drawing.
constexpr double kMargin = 6.0;
// Each margin adds the extra pen that paint uses in that state.
constexpr double kSelectedMargin = kMargin + kSelectionPenWidth;
constexpr double kHighlightedMargin = kMargin + kGlowPenWidths.front();

const QColor& loadColor()
{
    // Built on the first call and shared by every load glyph after that.
    static const QColor color(75, 151, 0, 255);
    return color;
}

} // namespace

// Example: tail (0,0) and head (100,0) give u = (1,0), base = (76,0) and back corners (76,10) and
// (76,-10). When tail equals head, base stays at the head and the polygon is that one point.
QPolygonF makeArrowHead(const QPointF& tail, const QPointF& head, double length, double width, QPointF& base)
{
    base = head;
    QPolygonF polygon{head};
    const QPointF d = head - tail;
    if (d.isNull())
        return polygon;
    const QPointF u = normalized(d);
    base = head - length * u;
    polygon << base + (width / 2) * QPointF(-u.y(), u.x()) << base + (width / 2) * QPointF(u.y(), -u.x());
    return polygon;
}

LoadGlyph::LoadGlyph(Load* load, Scene* scene)
    : Glyph(load, scene)
    , m_tailItem(new LoadTailItem(this))
{
    setFlag(ItemIsSelectable);
}

LoadGlyph::~LoadGlyph() = default;

Load* LoadGlyph::getLoad() const
{
    return static_cast<Load*>(getElement());
}

QPolygonF LoadGlyph::arrowHead(QPointF& base) const
{
    return makeArrowHead(m_tail, m_head, kHeadLength, kHeadWidth, base);
}

QRectF LoadGlyph::boundingRect() const
{
    // The whole arrow, head included: it reaches half its width to each
    // side of the shaft.
    QPointF base;
    // The tail joins the head's corners so the box spans the shaft as well.
    QPolygonF outline = arrowHead(base);
    outline << m_tail;
    // Highlighted wins over selected, in the same order as the states are tested here.
    const double margin = hasState(Highlighted) ? kHighlightedMargin
                          : isSelected()        ? kSelectedMargin
                                                : kMargin;
    return outline.boundingRect().adjusted(-margin, -margin, margin, margin);
}

QPainterPath LoadGlyph::shape() const
{
    QPointF b;
    const QPolygonF head = arrowHead(b);
    QPainterPath path;
    path.addPolygon(head);
    path.closeSubpath();
    const double dx = b.x() - m_tail.x();
    const double dy = b.y() - m_tail.y();
    // A slanted shaft gets a turned rectangle reaching kShaftHalfWidth to each side; an
    // axis-parallel one uses addRect. When base and tail coincide, the last branch adds a
    // rectangle of zero height at the base.
    if (dx != 0 && dy != 0) {
        const QPointF n = kShaftHalfWidth * normalized(QPointF(-dy, dx));
        path.addPolygon(QPolygonF{m_tail + n, b + n, b - n, m_tail - n});
        path.closeSubpath();
    } else if (dy == 0 && dx != 0) {
        path.addRect(QRectF(QPointF(std::min(b.x(), m_tail.x()), b.y() - kShaftHalfWidth),
                            QPointF(std::max(b.x(), m_tail.x()), b.y() + kShaftHalfWidth)));
    } else if (dx == 0) {
        path.addRect(QRectF(QPointF(b.x() - kShaftHalfWidth, std::min(b.y(), m_tail.y())),
                            QPointF(b.x() + kShaftHalfWidth, std::max(b.y(), m_tail.y()))));
    }
    // With winding fill, places where the head and the shaft band overlap stay filled instead of
    // cancelling out as they would under odd-even fill.
    path.setFillRule(Qt::WindingFill);
    return path;
}

void LoadGlyph::paint(QPainter* painter, const QStyleOptionGraphicsItem*, QWidget*)
{
    QPointF base;
    const QPolygonF head = arrowHead(base);
    // The shaft stops at the head's base, so its pen does not stroke through the filled head.
    const QLineF shaft(m_tail, base);

    painter->setBrush(Qt::NoBrush);
    if (hasState(Highlighted)) {
        QPen pen(getHighlightColor());
        pen.setCapStyle(Qt::RoundCap);
        for (const double width : kGlowPenWidths) {
            pen.setWidthF(width);
            painter->setPen(pen);
            painter->drawLine(shaft);
            painter->drawConvexPolygon(head);
        }
    }
    // Over the glow, under the arrow itself.
    if (isSelected()) {
        QPen pen(getSelectionColor(), kSelectionPenWidth);
        pen.setJoinStyle(Qt::MiterJoin);
        painter->setPen(pen);
        painter->drawLine(shaft);
        painter->drawConvexPolygon(head);
    }

    painter->setPen(QPen(loadColor(), 3.0));
    painter->drawLine(shaft);
    painter->setPen(Qt::NoPen);
    painter->setBrush(loadColor());
    painter->drawConvexPolygon(head);
}

void LoadGlyph::accept(GlyphVisitor* visitor)
{
    visitor->visit(this);
}

void LoadGlyph::update()
{
    // This must come before m_head and m_tail change, because boundingRect is derived from them.
    prepareGeometryChange();
    const Load* load = getLoad();
    // A load without a point keeps its previous head, and only the tail follows the new vector.
    if (const Point* point = load->getPoint())
        m_head = point->getPos();
    // Example: point (50,50) and vector (0,30) put the tail at (50,20).
    m_tail = m_head - load->getVector();
    // The handle is a child of this glyph, so its position is in glyph coordinates.
    m_tailItem->setPos(m_tail);
}

QList<Feature> LoadGlyph::getFeatures()
{
    return {Feature(this, m_tail)};
}

QList<Feature> LoadGlyph::getTargetFeatures(const QList<Feature>&, const QPointF&)
{
    // The tail is offered whatever is moving and wherever it is.
    return {Feature(this, m_tail)};
}

void LoadGlyph::showSnapIndicator(Scene* scene, const Feature& target, const Feature& moving,
                                  const QPointF& snappedOffset)
{
    m_indicators.show(scene, target, moving, snappedOffset);
}

void LoadGlyph::hideSnapIndicator(Scene*, const Feature&, const Feature&)
{
    // Every indicator is cleared, whichever target and moving feature are named.
    m_indicators.clear();
}

} // namespace Kavoline
