#pragma once

#include "diagram/glyph/Glyph.h"

#include <memory>

namespace Kavoline {

class Grid;
class SnapIndicator;

// Draws nothing itself: it hands its grid to the scene, whose background
// draws the grid lines. While the grid is shown, the grid lines nearest to
// what is dragged are snap targets.
class GridGlyph : public Glyph
{
public:
    GridGlyph(Grid* grid, Scene* scene);
    ~GridGlyph() override;

    Grid* getGrid() const;

    QRectF boundingRect() const override;
    void paint(QPainter* painter, const QStyleOptionGraphicsItem* option, QWidget* widget) override;

    void accept(GlyphVisitor* visitor) override;
    void update() override;
    void detach() override;

    bool hasDynamicFeatures() const override;
    QList<Feature> getTargetFeatures(const QList<Feature>& moving, const QPointF& offset) override;
    void showSnapIndicator(Scene* scene, const Feature& target, const Feature& moving,
                           const QPointF& snappedOffset) override;
    void hideSnapIndicator(Scene* scene, const Feature& target, const Feature& moving) override;

private:
    std::unique_ptr<SnapIndicator> m_verticalIndicator;
    std::unique_ptr<SnapIndicator> m_horizontalIndicator;
};

} // namespace Kavoline
