/*
 * Draws a point's marker and keeps it in the scene's coincidence index, which finds the point
 * glyphs lying on top of one another. update() moves the item to its point and places it in the
 * index, and detach() takes it out. The marker is a disc, with a blue selection disc behind it and
 * a red glow when coincident or highlighted, and boundingRect grows to match whichever of these is
 * shown.
 */
#include "diagram/glyph/PointGlyph.h"

#include "config/DB.h"
#include "diagram/Scene.h"
#include "diagram/Pens.h"
#include "diagram/glyph/CoincidenceIndex.h"
#include "diagram/glyph/GlyphVisitor.h"
#include "diagram/glyph/SnapIndicator.h"
#include "model/kavoline/Point.h"
#include "util/Geometry.h"

#include <QPainter>

#include <cmath>

namespace Kavoline {

namespace {

// The whole-unit square of the given corner and side, both truncated toward zero.
QRectF truncatedSquare(double corner, double side)
{
    // Truncating both keeps the disc on whole units: a corner of -5.5 and a side of 11 give
    // QRectF(-5, -5, 11, 11).
    const double c = std::trunc(corner);
    const double s = std::trunc(side);
    return QRectF(c, c, s, s);
}

} // namespace

PointGlyph::PointGlyph(Point* point, Scene* scene)
    : Glyph(point, scene)
{
    setFlag(ItemIsSelectable);
}

PointGlyph::~PointGlyph() = default;

Point* PointGlyph::getPoint() const
{
    return static_cast<Point*>(getElement());
}

double PointGlyph::getSize()
{
    // A function-local static, so the database is read on the first call only and later changes to
    // it are not seen.
    static const double size = DB::instance()->getDouble(QStringLiteral("kavoline/glyph/point/size"));
    return size;
}

double PointGlyph::getOverlapDistanceSquared()
{
    // With a size of 4 this is 8 squared, 64.
    static const double distanceSquared = (2.0 * getSize()) * (2.0 * getSize());
    return distanceSquared;
}

bool PointGlyph::overlaps(const PointGlyph* a, const PointGlyph* b)
{
    return overlaps(a->pos(), b->pos());
}

bool PointGlyph::overlaps(const QPointF& a, const QPointF& b)
{
    // The comparison is inclusive, so centres exactly twice the size apart still overlap.
    return squaredDistance(a, b) <= getOverlapDistanceSquared();
}

void PointGlyph::updateCoincidence(Scene* scene)
{
    scene->getCoincidenceIndex().refresh();
}

void PointGlyph::setCoincident(bool coincident)
{
    if (m_coincident == coincident)
        return;
    // The bounding rectangle depends on m_coincident, so the scene must hear of the change before
    // the flag flips.
    prepareGeometryChange();
    m_coincident = coincident;
    QGraphicsItem::update();
}

QList<Point*> PointGlyph::getCoincidentPoints() const
{
    QList<Point*> points;
    Scene* scene = getScene();
    if (!scene)
        return points;
    const QList<PointGlyph*> overlapping = scene->getCoincidenceIndex().findOverlapping(this);
    if (overlapping.isEmpty())
        return points;
    // The scene's index lists the items around here in its own order.
    QRectF around(pos(), pos());
    for (const PointGlyph* other : overlapping)
        around |= QRectF(other->pos(), other->pos());
    // The scene is asked for the items in a rectangle around all the overlapping positions, padded
    // by one unit, topmost first. Only glyphs in this set are kept, so the result follows the
    // scene's stacking order.
    const QSet<PointGlyph*> wanted(overlapping.cbegin(), overlapping.cend());
    const QList<QGraphicsItem*> items =
        scene->items(around.adjusted(-1, -1, 1, 1), Qt::IntersectsItemBoundingRect, Qt::DescendingOrder);
    for (QGraphicsItem* item : items) {
        auto* glyph = dynamic_cast<PointGlyph*>(item);
        if (glyph && wanted.contains(glyph))
            points.append(glyph->getPoint());
    }
    return points;
}

QRectF PointGlyph::boundingRect() const
{
    const double s = getSize();
    // The disc has radius s, and one unit more holds its outline. The glow reaches radius 12,
    // which the 12 added around covers. The selection disc reaches s + 4, within the 4 added.
    QRectF rect(-(s + 1), -(s + 1), 2 * s + 2, 2 * s + 2);
    if (m_coincident || hasState(Highlighted))
        return rect.adjusted(-12, -12, 12, 12);
    if (isSelected())
        return rect.adjusted(-4, -4, 4, 4);
    return rect;
}

QPainterPath PointGlyph::shape() const
{
    const double r = getSize() + 1;
    QPainterPath path;
    path.addEllipse(QPointF(0, 0), r, r);
    return path;
}

void PointGlyph::paint(QPainter* painter, const QStyleOptionGraphicsItem*, QWidget*)
{
    const double s = getSize();
    if (m_coincident || hasState(Highlighted)) {
        // Translucent discs that add up to a glow strongest at the centre.
        painter->setPen(Qt::NoPen);
        painter->setBrush(QColor(254, 0, 0, 50));
        // Each disc adds alpha 50, so within radius 5 all five overlap and the glow is strongest.
        for (const double radius : {12.0, 11.0, 9.0, 7.0, 5.0})
            painter->drawEllipse(QPointF(0, 0), radius, radius);
    }
    if (isSelected()) {
        painter->setPen(Qt::NoPen);
        painter->setBrush(QColor(149, 179, 247, 255));
        painter->drawEllipse(truncatedSquare(-(s + 4), 2 * (s + 4)));
    }
    painter->setPen(cosmeticPen(Qt::red));
    painter->setBrush(QColor(240, 180, 60, 255));
    painter->drawEllipse(truncatedSquare(-s, 2 * s));
}

void PointGlyph::accept(GlyphVisitor* visitor)
{
    visitor->visit(this);
}

void PointGlyph::update()
{
    // The position is set before placing, so the index files the glyph where it now is.
    setPos(getPoint()->getPos());
    if (Scene* scene = getScene())
        scene->getCoincidenceIndex().place(this);
}

void PointGlyph::detach()
{
    if (Scene* scene = getScene())
        scene->getCoincidenceIndex().remove(this);
}

QList<Feature> PointGlyph::getFeatures()
{
    return {Feature(this, QPointF(0, 0), Feature::Point)};
}

QList<Feature> PointGlyph::getTargetFeatures(const QList<Feature>&, const QPointF&)
{
    return getFeatures();
}

void PointGlyph::showSnapIndicator(Scene* scene, const Feature& target, const Feature& moving,
                                   const QPointF& snappedOffset)
{
    m_indicators.show(scene, target, moving, snappedOffset);
}

void PointGlyph::hideSnapIndicator(Scene*, const Feature&, const Feature&)
{
    m_indicators.clear();
}

} // namespace Kavoline
