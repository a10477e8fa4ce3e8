#include "diagram/GridBackground.h"

#include "diagram/Pens.h"
#include "diagram/Shell.h"
#include "model/kavoline/Grid.h"

#include <QPainter>
#include <QPixmap>
#include <QRectF>
#include <QSettings>

#include <cmath>

namespace Kavoline {

namespace {

QColor gridColor()
{
    const QColor fallback(106, 121, 255, 128);
    const Shell* shell = Shell::instance();
    const QSettings* settings = shell ? shell->getSettings() : nullptr;
    if (!settings)
        return fallback;
    const QColor color = settings->value(QStringLiteral("gridColor"), fallback).value<QColor>();
    return color.isValid() ? color : fallback;
}

// The first grid line at or before `from`: lines lie at offset + k * spacing.
// The offset enters only through its remainder, so a far-off offset cannot
// throw the start away from the area drawn.
double firstLine(double from, double offset, double spacing)
{
    const double phase = std::fmod(offset, spacing);
    return std::floor((from - phase) / spacing) * spacing + phase;
}

} // namespace

void GridBackground::paint(QPainter* painter, const QRectF& rect) const
{
    static const QPixmap texture(QStringLiteral(":/images/bgtexture.png"));
    const int w = texture.width();
    const int h = texture.height();
    if (!texture.isNull() && w > 0 && h > 0) {
        for (double x = std::floor(rect.left() / w) * w; x <= rect.right(); x += w) {
            for (double y = std::floor(rect.top() / h) * h; y <= rect.bottom(); y += h)
                painter->drawPixmap(QPointF(x, y), texture);
        }
    }

    paintGridLines(painter, rect);
}

void GridBackground::paintGridLines(QPainter* painter, const QRectF& rect) const
{
    if (!m_grid || !m_grid->isVisible())
        return;
    const double s = m_grid->getSpacing();
    const QPointF offset = m_grid->getOffset();
    // A spacing below one unit would draw a line on every pixel, or never
    // get past the first one.
    if (!std::isfinite(s) || s < 1.0 || !std::isfinite(offset.x()) || !std::isfinite(offset.y()))
        return;
    painter->setPen(cosmeticPen(gridColor()));
    // Lines lie on whole units: each position is truncated before the
    // spacing is added again.
    const double top = std::trunc(rect.top());
    const double bottom = std::trunc(rect.bottom());
    const double left = std::trunc(rect.left());
    const double right = std::trunc(rect.right());
    for (double x = std::trunc(firstLine(rect.left(), offset.x(), s)); x <= rect.right(); x = std::trunc(x + s))
        painter->drawLine(QLineF(x, top, x, bottom));
    for (double y = std::trunc(firstLine(rect.top(), offset.y(), s)); y <= rect.bottom(); y = std::trunc(y + s))
        painter->drawLine(QLineF(left, y, right, y));
}

} // namespace Kavoline
