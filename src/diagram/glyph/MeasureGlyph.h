#pragma once

#include "diagram/glyph/Glyph.h"

class QGraphicsTextItem;

namespace Kavoline {

class Measure;

// The length of a linear element written at its midpoint. The item sits at
// the midpoint and draws nothing itself; its text item shows the value, or
// nothing while the element runs on without end.
class MeasureGlyph : public Glyph
{
public:
    MeasureGlyph(Measure* measure, Scene* scene);
    ~MeasureGlyph() override;

    Measure* getMeasure() const;
    QGraphicsTextItem* getTextItem() const { return m_textItem; }
    double getValue() const { return m_value; }

    QRectF boundingRect() const override;
    void paint(QPainter* painter, const QStyleOptionGraphicsItem* option, QWidget* widget) override;

    void accept(GlyphVisitor* visitor) override;
    void update() override;

private:
    QGraphicsTextItem* m_textItem;
    double m_value = 0.0;
};

} // namespace Kavoline
