#pragma once

#include "diagram/glyph/Glyph.h"

namespace Kavoline {

class Scale;

// The graphic scale bar: seven black blocks alternating between the upper
// and the lower half of a 432 by 40 frame. The item stays at the scene
// origin, so its coordinates are scene coordinates.
class ScaleGlyph : public Glyph
{
public:
    ScaleGlyph(Scale* scale, Scene* scene);
    ~ScaleGlyph() override;

    Scale* getScale() const;
    // What a scale at `pos` covers when drawn.
    static QRectF getAreaAt(const QPointF& pos);

    QRectF boundingRect() const override;
    void paint(QPainter* painter, const QStyleOptionGraphicsItem* option, QWidget* widget) override;

    void accept(GlyphVisitor* visitor) override;
    void update() override;

private:
    QPointF m_pos;
};

} // namespace Kavoline
