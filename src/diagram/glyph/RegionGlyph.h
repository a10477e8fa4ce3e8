#pragma once

#include "diagram/glyph/Glyph.h"

#include <QPolygonF>

namespace Kavoline {

class Region;

// A region filled in translucent yellow. Regions are not drawn in the
// diagrams, so nothing makes this glyph today.
class RegionGlyph : public Glyph
{
public:
    RegionGlyph(Region* region, Scene* scene);
    ~RegionGlyph() override;

    Region* getRegion() const;

    QRectF boundingRect() const override;
    QPainterPath shape() const override;
    void paint(QPainter* painter, const QStyleOptionGraphicsItem* option, QWidget* widget) override;

    void accept(GlyphVisitor* visitor) override;
    void update() override;

private:
    QPolygonF m_polygon;
};

} // namespace Kavoline
