#pragma once

#include "diagram/glyph/Glyph.h"

namespace Kavoline {

class Grid;

// Draws nothing itself: it hands its grid to the scene, whose background
// draws the grid lines.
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
};

} // namespace Kavoline
