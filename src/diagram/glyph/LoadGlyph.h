#pragma once

#include "diagram/glyph/Glyph.h"
#include "diagram/glyph/SnapIndicator.h"

#include <QList>
#include <QPointF>
#include <QPolygonF>

namespace Kavoline {

class Load;
class LoadTailItem;

// The arrow head of a load from `tail` to `head`: a triangle of the given
// length back from the head and the given width across. `base` receives the
// middle of its back edge. Without a direction it is the head alone.
QPolygonF makeArrowHead(const QPointF& tail, const QPointF& head, double length, double width, QPointF& base);

// An arrow from the load's tail to its point, with a handle on the tail that
// drags the load's vector. The item stays at the scene origin, so its
// coordinates are scene coordinates. The tail is a snap source and target.
class LoadGlyph : public Glyph
{
public:
    LoadGlyph(Load* load, Scene* scene);
    ~LoadGlyph() override;

    Load* getLoad() const;
    QPointF getTail() const { return m_tail; }
    QPointF getHead() const { return m_head; }
    LoadTailItem* getTailItem() const { return m_tailItem; }

    QRectF boundingRect() const override;
    QPainterPath shape() const override;
    void paint(QPainter* painter, const QStyleOptionGraphicsItem* option, QWidget* widget) override;

    void accept(GlyphVisitor* visitor) override;
    void update() override;

    QList<Feature> getFeatures() override;
    QList<Feature> getTargetFeatures(const QList<Feature>& moving, const QPointF& offset) override;
    void showSnapIndicator(Scene* scene, const Feature& target, const Feature& moving,
                           const QPointF& snappedOffset) override;
    void hideSnapIndicator(Scene* scene, const Feature& target, const Feature& moving) override;

private:
    QPolygonF arrowHead(QPointF& base) const;

    QPointF m_tail;
    QPointF m_head;
    // Items of the scene, not children: they would stay behind the glyph.
    SnapLinks m_indicators;
    LoadTailItem* m_tailItem;
};

} // namespace Kavoline
