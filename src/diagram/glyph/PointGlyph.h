#pragma once

#include "diagram/glyph/Glyph.h"
#include "diagram/glyph/SnapIndicator.h"

namespace Kavoline {

class Point;

// The marker of a point: a small disc, with a red glow when another point
// of the scene lies on top of it (coincident) or a tool points at it. The
// item sits at the point; everything is drawn around its origin.
class PointGlyph : public Glyph
{
public:
    PointGlyph(Point* point, Scene* scene);
    ~PointGlyph() override;

    Point* getPoint() const;

    // The marker's radius from the style database, read once.
    static double getSize();
    // Two markers overlap when their centres are at most this far apart,
    // squared: twice the size.
    static double getOverlapDistanceSquared();
    static bool overlaps(const PointGlyph* a, const PointGlyph* b);
    static bool overlaps(const QPointF& a, const QPointF& b);

    // Brings the coincidence of the scene's point glyphs up to date: of
    // those added, moved or removed since the last call and of the glyphs
    // they overlapped or overlap now, which are all that can have changed.
    static void updateCoincidence(Scene* scene);
    bool isCoincident() const { return m_coincident; }
    void setCoincident(bool coincident);
    // The points whose glyphs overlap this one, in the scene's item order.
    QList<Point*> getCoincidentPoints() const;

    QRectF boundingRect() const override;
    QPainterPath shape() const override;
    void paint(QPainter* painter, const QStyleOptionGraphicsItem* option, QWidget* widget) override;

    void accept(GlyphVisitor* visitor) override;
    void update() override;
    void detach() override;

    QList<Feature> getFeatures() override;
    QList<Feature> getTargetFeatures(const QList<Feature>& moving, const QPointF& offset) override;
    void showSnapIndicator(Scene* scene, const Feature& target, const Feature& moving,
                           const QPointF& snappedOffset) override;
    void hideSnapIndicator(Scene* scene, const Feature& target, const Feature& moving) override;

private:
    bool m_coincident = false;
    SnapLinks m_indicators;
};

} // namespace Kavoline
