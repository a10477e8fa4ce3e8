#pragma once

#include <QColor>
#include <QPen>

namespace Kavoline {

// A pen one pixel wide at any zoom: the plain lines and hairlines of the
// drawing. QPen(color) alone is one scene unit wide.
inline QPen cosmeticPen(const QColor& color)
{
    QPen pen(color, 0);
    pen.setCosmetic(true);
    return pen;
}

} // namespace Kavoline
