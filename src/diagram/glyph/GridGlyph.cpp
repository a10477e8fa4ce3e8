#include "diagram/glyph/GridGlyph.h"

#include "diagram/Scene.h"
#include "diagram/glyph/GlyphVisitor.h"
#include "model/kavoline/Grid.h"

namespace Kavoline {

GridGlyph::GridGlyph(Grid* grid, Scene* scene)
    : Glyph(grid, scene)
{
    setVisible(false);
    setFlag(ItemIsSelectable, false);
    scene->setGrid(grid);
}

GridGlyph::~GridGlyph() = default;

Grid* GridGlyph::getGrid() const
{
    return static_cast<Grid*>(getElement());
}

QRectF GridGlyph::boundingRect() const
{
    return {};
}

void GridGlyph::paint(QPainter*, const QStyleOptionGraphicsItem*, QWidget*) {}

void GridGlyph::accept(GlyphVisitor* visitor)
{
    visitor->visit(this);
}

void GridGlyph::update()
{
    if (Scene* scene = getScene())
        scene->gridChanged();
}

void GridGlyph::detach()
{
    // A diagram may hold a second grid; removing it leaves the first drawn.
    Scene* scene = getScene();
    if (scene && scene->getGrid() == getGrid())
        scene->clearGrid();
}

} // namespace Kavoline
