#include "diagram/glyph/MemberGlyph.h"

#include "config/DB.h"
#include "diagram/Pens.h"
#include "diagram/Scene.h"
#include "diagram/glyph/GlyphVisitor.h"
#include "geom/Occlusion.h"
#include "model/kavoline/Label.h"
#include "model/kavoline/Member.h"
#include "util/Geometry.h"

#include <QPainter>
#include <QPainterPath>

#include <algorithm>
#include <cmath>

namespace Kavoline {

namespace {

QColor defaultColor()
{
    static const QColor color = DB::instance()->getColor(QStringLiteral("kavoline/glyph/member/defaultColor"));
    return color;
}

QColor extensionTraceColor()
{
    static const QColor color = DB::instance()->getColor(QStringLiteral("kavoline/glyph/member/extensionTraceColor"));
    return color;
}

double hitThickness()
{
    static const double thickness = DB::instance()->getDouble(QStringLiteral("kavoline/glyph/member/hitThickness"));
    return thickness;
}

constexpr double kMargin = 6.0;
// The wide strokes reach half their width to each side of the line.
constexpr double kSelectedMargin = kSelectionPenWidth / 2;
constexpr double kHighlightedMargin = kGlowPenWidths.front() / 2;
// How near the line a label's feature must come to be offered a place on it.
constexpr double kLabelSnapDistance = 10.0;
// A position picked exactly at an end lies on the band's edge, on one side
// of it or the other by rounding alone: the ends belong to the band.
constexpr double kEndTolerance = 1e-6;

bool sameEnds(const std::pair<QPointF, QPointF>& a, QPointF start, QPointF end)
{
    // Exactly: any move changes the bounding rectangle.
    return a.first.x() == start.x() && a.first.y() == start.y() && a.second.x() == end.x()
           && a.second.y() == end.y();
}

// The part of [from, to] that lies in [lower, upper].
Interval clipped(double from, double to, double lower, double upper)
{
    return Interval(std::max(from, lower), std::min(to, upper));
}

} // namespace

MemberGlyph::MemberGlyph(Member* member, Scene* scene)
    : Glyph(member, scene)
{
    setFlag(ItemIsSelectable);
}

MemberGlyph::~MemberGlyph()
{
    if (Scene* scene = getScene())
        scene->setFollowsVisibleArea(this, false);
}

Member* MemberGlyph::getMember() const
{
    return static_cast<Member*>(getElement());
}

bool MemberGlyph::hasLine() const
{
    const Member* member = getMember();
    return member->getStart() && member->getEnd();
}

bool MemberGlyph::followsVisibleArea() const
{
    return m_extended || !getMember()->isSegment();
}

void MemberGlyph::accept(GlyphVisitor* visitor)
{
    visitor->visit(this);
}

void MemberGlyph::update()
{
    const auto ends = computeEnds();
    if (sameEnds(ends, m_drawnStart, m_drawnEnd)) {
        // The bounds may have changed without the ends, and with them the
        // colours. The scene's index need not hear of it: for a member drawn
        // across the view that would cost a pass over much of the index.
        QGraphicsItem::update();
    } else {
        prepareGeometryChange();
        m_drawnStart = ends.first;
        m_drawnEnd = ends.second;
    }
    noteFollowing();
}

void MemberGlyph::setExtended(bool on)
{
    if (on == m_extended)
        return;
    prepareGeometryChange();
    m_extended = on;
    const auto ends = computeEnds();
    m_drawnStart = ends.first;
    m_drawnEnd = ends.second;
    noteFollowing();
    QGraphicsItem::update();
}

void MemberGlyph::visibleAreaChanged()
{
    setEnds(computeEnds());
}

void MemberGlyph::setEnds(const std::pair<QPointF, QPointF>& ends)
{
    if (sameEnds(ends, m_drawnStart, m_drawnEnd))
        return;
    prepareGeometryChange();
    m_drawnStart = ends.first;
    m_drawnEnd = ends.second;
}

void MemberGlyph::noteFollowing()
{
    if (Scene* scene = getScene())
        scene->setFollowsVisibleArea(this, followsVisibleArea());
}

QVariant MemberGlyph::itemChange(GraphicsItemChange change, const QVariant& value)
{
    // Leaving the scene: it must not tell a glyph that may be deleted any time now.
    if (change == ItemSceneChange) {
        if (Scene* scene = getScene())
            scene->setFollowsVisibleArea(this, false);
    }
    return Glyph::itemChange(change, value);
}

std::pair<QPointF, QPointF> MemberGlyph::boundedEnds() const
{
    const Member* member = getMember();
    return {member->hasLowerBound() ? member->getLowerBound()->getPos() : member->getStartPos(),
            member->hasUpperBound() ? member->getUpperBound()->getPos() : member->getEndPos()};
}

std::pair<QPointF, QPointF> MemberGlyph::computeEnds() const
{
    if (!hasLine())
        return {};
    const Member* member = getMember();
    const QPointF start = member->getStartPos();
    const QPointF end = member->getEndPos();
    const std::pair<QPointF, QPointF> bounded = boundedEnds();
    if (member->isSegment() && !m_extended)
        return bounded;

    const Scene* scene = getScene();
    if (!scene)
        return bounded;
    const LineRectIntersection crossing = intersectRect(QLineF(start, end), scene->getVisibleRect(), false);
    if (crossing.count != 2)
        return bounded;
    double t1 = projectionParameter(start, end, crossing.points[0], false);
    double t2 = projectionParameter(start, end, crossing.points[1], false);
    if (!(t2 > t1))
        std::swap(t1, t2);
    if (!m_extended) {
        if (member->hasLowerBound())
            t1 = std::max(t1, member->getLowerBoundParameter());
        if (member->hasUpperBound())
            t2 = std::min(t2, member->getUpperBoundParameter());
    }
    return {lerp(start, end, t1), lerp(start, end, t2)};
}

double MemberGlyph::margin() const
{
    if (hasState(Highlighted))
        return kMargin + kHighlightedMargin;
    if (isSelected())
        return kMargin + kSelectedMargin;
    return kMargin;
}

QRectF MemberGlyph::boundingRect() const
{
    const double m = margin();
    return QRectF(m_drawnStart, m_drawnEnd).normalized().adjusted(-m, -m, m, m);
}

QRectF MemberGlyph::getCoveredRect() const
{
    const QRectF drawn = Glyph::getCoveredRect();
    const Scene* scene = getScene();
    if (!scene || !hasLine() || !followsVisibleArea())
        return drawn;
    // Room beyond the visible area would let the views scroll at once, and
    // what is drawn to its edge would follow them out again: the view would
    // shift under a mouse at rest.
    const auto [from, to] = boundedEnds();
    const double m = margin();
    const QRectF own = mapRectToScene(QRectF(from, to).normalized().adjusted(-m, -m, m, m));
    return (drawn & scene->getVisibleRect()) | own;
}

// A band along the drawn line that ends where the line ends: beyond an end
// lies what the end belongs to (a point, or nothing at a parallel's end).
std::array<QPointF, 4> MemberGlyph::hitBand() const
{
    const double h = hitThickness() / 2.0;
    const QPointF d = m_drawnEnd - m_drawnStart;
    const double span = length(d);
    const QPointF side = span > 0.0 ? QPointF(-d.y(), d.x()) * (h / span) : QPointF(0.0, h);
    return {m_drawnStart + side, m_drawnEnd + side, m_drawnEnd - side, m_drawnStart - side};
}

QPainterPath MemberGlyph::shape() const
{
    const std::array<QPointF, 4> band = hitBand();
    QPainterPath path;
    path.addPolygon(QPolygonF({band[0], band[1], band[2], band[3]}));
    path.closeSubpath();
    return path;
}

bool MemberGlyph::contains(const QPointF& point) const
{
    const QPointF d = m_drawnEnd - m_drawnStart;
    // A member drawn as a point is left to Qt.
    if (d.isNull())
        return Glyph::contains(point);
    const double span = length(d);
    const QPointF along = d / span;
    const QPointF offset = point - m_drawnStart;
    const double t = QPointF::dotProduct(offset, along);
    const double side = QPointF::dotProduct(offset, QPointF(-along.y(), along.x()));
    return t >= -kEndTolerance && t <= span + kEndTolerance && std::abs(side) <= hitThickness() / 2.0;
}

namespace {

// The rectangle a path is made of, as QPainterPath::addRect makes it.
bool isRectangle(const QPainterPath& path, QRectF* rect)
{
    if (path.elementCount() != 5)
        return false;
    const QPainterPath::Element e[] = {path.elementAt(0), path.elementAt(1), path.elementAt(2), path.elementAt(3),
                                       path.elementAt(4)};
    if (!e[0].isMoveTo() || !e[1].isLineTo() || !e[2].isLineTo() || !e[3].isLineTo() || !e[4].isLineTo())
        return false;
    if (e[1].y != e[0].y || e[2].x != e[1].x || e[3].y != e[2].y || e[3].x != e[0].x || e[4].x != e[0].x
        || e[4].y != e[0].y)
        return false;
    *rect = QRectF(QPointF(e[0].x, e[0].y), QPointF(e[2].x, e[2].y)).normalized();
    return true;
}

// The range of the rectangle's corners along a direction.
std::pair<double, double> project(const QRectF& rect, const QPointF& direction)
{
    const auto along = [&direction](const QPointF& corner) { return QPointF::dotProduct(corner, direction); };
    return std::minmax({along(rect.topLeft()), along(rect.topRight()), along(rect.bottomLeft()),
                        along(rect.bottomRight())});
}

bool overlap(std::pair<double, double> a, double lower, double upper)
{
    return a.first <= upper && lower <= a.second;
}

} // namespace

bool MemberGlyph::collidesWithPath(const QPainterPath& path, Qt::ItemSelectionMode mode) const
{
    QRectF rect;
    const QPointF d = m_drawnEnd - m_drawnStart;
    // A member drawn as a point is left to Qt.
    if (mode != Qt::IntersectsItemShape || d.isNull() || !isRectangle(path, &rect))
        return Glyph::collidesWithPath(path, mode);
    // Two convex shapes meet unless one of their edge directions separates them.
    const double h = hitThickness() / 2.0;
    const double span = length(d);
    const QPointF along = d / span;
    const QPointF across(-along.y(), along.x());
    const std::array<QPointF, 4> band = hitBand();
    const auto [minX, maxX] = std::minmax({band[0].x(), band[1].x(), band[2].x(), band[3].x()});
    const auto [minY, maxY] = std::minmax({band[0].y(), band[1].y(), band[2].y(), band[3].y()});
    const double from = QPointF::dotProduct(m_drawnStart, along);
    const double middle = QPointF::dotProduct(m_drawnStart, across);
    return overlap({minX, maxX}, rect.left(), rect.right()) && overlap({minY, maxY}, rect.top(), rect.bottom())
           && overlap(project(rect, along), from - kEndTolerance, from + span + kEndTolerance)
           && overlap(project(rect, across), middle - h, middle + h);
}

void MemberGlyph::paint(QPainter* painter, const QStyleOptionGraphicsItem*, QWidget*)
{
    if (!hasLine())
        return;
    Member* member = getMember();
    const QLineF line(member->getStartPos(), member->getEndPos());
    // Bounds in reverse order (a bound point dragged past the other) still
    // bound the stretch between them.
    const double l = member->getLowerBoundParameter();
    const double u = member->getUpperBoundParameter();
    const double lo = std::min(l, u);
    const double hi = std::max(l, u);
    const double infinity = Interval::infinity();
    for (const QLineF& piece : Occlusion::getVisibleSegments(member, m_drawnStart, m_drawnEnd)) {
        double t0 = projectionParameter(line.p1(), line.p2(), piece.p1(), false);
        double t1 = projectionParameter(line.p1(), line.p2(), piece.p2(), false);
        if (t1 < t0)
            std::swap(t0, t1);
        drawSegment(painter, line, clipped(t0, t1, hi, infinity), extensionTraceColor());
        drawSegment(painter, line, clipped(t0, t1, lo, hi), defaultColor());
        drawSegment(painter, line, clipped(t0, t1, -infinity, lo), extensionTraceColor());
    }
}

// The glow goes under the selection stroke, and the line on top of both.
void MemberGlyph::drawSegment(QPainter* painter, const QLineF& line, const Interval& span, const QColor& color) const
{
    if (span.isEmpty())
        return;
    const auto at = [&line](double t) { return lerp(line.p1(), line.p2(), t); };
    if (hasState(Highlighted)) {
        IntervalSet glowing = m_highlightIntervals;
        glowing.intersect(span);
        for (const Interval& part : glowing) {
            for (const double width : kGlowPenWidths) {
                painter->setPen(QPen(getHighlightColor(), width, Qt::SolidLine, Qt::RoundCap));
                painter->drawLine(QLineF(at(part.lower), at(part.upper)));
            }
        }
    }
    const QLineF drawn(at(span.lower), at(span.upper));
    if (isSelected()) {
        painter->setPen(QPen(getSelectionColor(), kSelectionPenWidth));
        painter->drawLine(drawn);
    }
    painter->setPen(cosmeticPen(color));
    painter->drawLine(drawn);
}

void MemberGlyph::setState(int flag, bool on)
{
    Glyph::setState(flag, on);
    if (flag != Highlighted)
        return;
    if (on)
        m_highlightIntervals.add(Interval::all());
    else
        m_highlightIntervals.clear();
}

void MemberGlyph::addHighlightInterval(const Interval& interval)
{
    m_highlightIntervals.add(interval);
    // Drawn only while highlighted, and then within the bounding rectangle.
    if (hasState(Highlighted))
        QGraphicsItem::update();
}

void MemberGlyph::clearHighlightIntervals()
{
    m_highlightIntervals.clear();
    if (hasState(Highlighted))
        QGraphicsItem::update();
}

bool MemberGlyph::hasDynamicFeatures() const
{
    return true;
}

Symbol MemberGlyph::getDynamicTargetTag() const
{
    return Feature::labelSnapTag();
}

bool MemberGlyph::hasDynamicTargetsFor(const QList<Feature>& moving) const
{
    const Scene* scene = getScene();
    Label* label = getMember()->getLabel();
    const FeatureProvider* labelProvider = scene && label ? scene->getGlyph(label) : nullptr;
    if (!labelProvider)
        return false;
    return std::any_of(moving.cbegin(), moving.cend(),
                       [labelProvider](const Feature& feature) { return feature.getProvider() == labelProvider; });
}

QList<Feature> MemberGlyph::getTargetFeatures(const QList<Feature>& moving, const QPointF& offset)
{
    const Scene* scene = getScene();
    Label* label = getMember()->getLabel();
    if (!scene || !label || !hasLine())
        return {};
    const Glyph* labelGlyph = scene->getGlyph(label);
    if (!labelGlyph)
        return {};
    const FeatureProvider* labelProvider = labelGlyph;
    const QPointF start = getMember()->getStartPos();
    const QPointF end = getMember()->getEndPos();
    for (const Feature& feature : moving) {
        if (feature.getProvider() != labelProvider)
            continue;
        const QPointF moved = feature.getScenePos() + offset;
        if (distanceToLine(start, end, moved) <= kLabelSnapDistance) {
            const QPointF target = closestPoint(start, end, moved, true);
            return {Feature(this, target - getScenePos(), Feature::Point, Feature::labelSnapTag())};
        }
    }
    return {};
}

} // namespace Kavoline
