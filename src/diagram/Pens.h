#pragma once

#include <QColor>
#include <QPen>

#include <array>

namespace Kavoline {

// A pen one pixel wide at any zoom: the plain lines and hairlines of the
// drawing. QPen(color) alone is one scene unit wide.
inline QPen cosmeticPen(const QColor& color)
{
    QPen pen(color, 0);
    pen.setCosmetic(true);
    return pen;
}

// A selected line or arrow lies on a wide stroke of the selection colour.
constexpr double kSelectionPenWidth = 8.0;
// A highlighted one glows: translucent strokes of these widths over each
// other, so the glow is strongest at the centre.
constexpr std::array<double, 5> kGlowPenWidths = {18.0, 16.0, 12.0, 8.0, 4.0};

} // namespace Kavoline
