/*
 * Fills a region's outline in translucent yellow. update() rebuilds the polygon from the region's
 * points, and the bounding rectangle, shape and painting all read that cached polygon.
 */
#include "diagram/glyph/RegionGlyph.h"

#include "diagram/glyph/GlyphVisitor.h"
#include "model/kavoline/Region.h"

#include <QPainter>
#include <QPainterPath>

namespace Kavoline {

RegionGlyph::RegionGlyph(Region* region, Scene* scene)
    : Glyph(region, scene)
{
    setFlag(ItemIsSelectable);
}

RegionGlyph::~RegionGlyph() = default;

Region* RegionGlyph::getRegion() const
{
    return static_cast<Region*>(getElement());
}

QRectF RegionGlyph::boundingRect() const
{
    return m_polygon.boundingRect();
}

QPainterPath RegionGlyph::shape() const
{
    QPainterPath path;
    path.addPolygon(m_polygon);
    path.closeSubpath();
    return path;
}

void RegionGlyph::paint(QPainter* painter, const QStyleOptionGraphicsItem*, QWidget*)
{
    painter->setPen(Qt::NoPen);
    painter->setBrush(QColor(220, 240, 0, 100));
    // With odd-even filling, the parts where a self-crossing outline overlaps itself are left
    // unfilled.
    painter->drawPolygon(m_polygon, Qt::OddEvenFill);
}

void RegionGlyph::accept(GlyphVisitor* visitor)
{
    visitor->visit(this);
}

void RegionGlyph::update()
{
    // The bounding rectangle comes from m_polygon, so the scene is told before it is replaced.
    prepareGeometryChange();
    QPolygonF polygon;
    for (const Point* point : getRegion()->getPoints())
        polygon.append(point->getPos());
    m_polygon = polygon;
}

} // namespace Kavoline
