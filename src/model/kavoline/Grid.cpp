/*
 * A grid's own state is its offset, spacing and two flags, set in set/write pairs; snapping
 * measures a coordinate from the offset along one axis and rounds it to the nearest multiple of
 * the spacing.
 */
#include "model/kavoline/Grid.h"

#include "model/Visitor.h"

#include <algorithm>
#include <climits>
#include <cmath>

namespace Kavoline {

namespace {

std::pair<double, int> snapToLine(double distanceFromOffset, double spacing)
{
    // A coordinate that is not finite comes back unchanged with index 0.
    if (!std::isfinite(distanceFromOffset) || !std::isfinite(spacing) || spacing == 0.0)
        return {distanceFromOffset, 0};
    // Halfway between two lines goes to the higher index. The quotient may
    // overflow to infinity for a tiny spacing; the clamp keeps the conversion
    // to int defined.
    const double line = std::clamp(std::floor(distanceFromOffset / spacing + 0.5), double(INT_MIN), double(INT_MAX));
    // With offset 0 and spacing 50: x = 74 gives floor(1.48 + 0.5) = 1, distance 24; x = 75 gives
    // floor(2.0) = 2, distance -25.
    const int index = static_cast<int>(line);
    // For a positive spacing and no clamping the distance lies in [-spacing/2, spacing/2).
    return {distanceFromOffset - index * spacing, index};
}

} // namespace

Grid::Grid(QObject* parent)
    : Element(parent)
{
}

Grid::~Grid() = default;

Symbol Grid::staticGetTypeName()
{
    static const Symbol name("grid");
    return name;
}

Symbol Grid::getTypeName() const
{
    return staticGetTypeName();
}

void Grid::accept(Visitor& visitor)
{
    visitor.visit(this);
}

QPointF Grid::getPos() const
{
    // Always the origin, whatever the offset.
    return QPointF();
}

// Moves nothing and records no change.
void Grid::setPos(const QPointF&) {}

void Grid::setOffset(const QPointF& offset)
{
    static const Symbol name("offset");
    setValue(name, offset);
}

void Grid::writeOffset(const QPointF& offset)
{
    m_offset = offset;
}

void Grid::setSpacing(double spacing)
{
    static const Symbol name("spacing");
    setValue(name, spacing);
}

void Grid::writeSpacing(double spacing)
{
    m_spacing = spacing;
}

void Grid::setVisible(bool visible)
{
    static const Symbol name("visible");
    setValue(name, visible);
}

void Grid::writeVisible(bool visible)
{
    m_visible = visible;
}

void Grid::setSnaps(bool snaps)
{
    static const Symbol name("snaps");
    setValue(name, snaps);
}

void Grid::writeSnaps(bool snaps)
{
    m_snaps = snaps;
}

std::pair<double, int> Grid::snapX(double x) const
{
    // The offset is subtracted first, so index 0 is the line through it.
    return snapToLine(x - m_offset.x(), m_spacing);
}

std::pair<double, int> Grid::snapY(double y) const
{
    return snapToLine(y - m_offset.y(), m_spacing);
}

} // namespace Kavoline
