#pragma once

class QPainter;
class QRectF;

namespace Kavoline {

class Grid;

// What lies behind a diagram's glyphs: the paper texture and, while the
// diagram's grid is shown, its lines, one pixel wide at any zoom.
class GridBackground
{
public:
    // Null while the diagram has no grid.
    Grid* getGrid() const { return m_grid; }
    void setGrid(Grid* grid) { m_grid = grid; }

    // Paints the part of the background that the rectangle covers; the
    // rectangle must be drawable (finite and within reach).
    void paint(QPainter* painter, const QRectF& rect) const;

private:
    void paintGridLines(QPainter* painter, const QRectF& rect) const;

    Grid* m_grid = nullptr;
};

} // namespace Kavoline
