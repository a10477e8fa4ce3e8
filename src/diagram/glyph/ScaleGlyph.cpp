#include "diagram/glyph/ScaleGlyph.h"

#include "diagram/Pens.h"
#include "diagram/glyph/GlyphVisitor.h"
#include "model/kavoline/Scale.h"

#include <QPainter>

#include <cmath>

namespace Kavoline {

namespace {

// 60 units of 7.2 by 40.
const QSizeF kFrameSize(432, 40);
constexpr double kUnit = 7.2;
constexpr double kBlockHeight = 20;
constexpr int kBlockUnits[] = {5, 5, 5, 5, 10, 10, 20};

// The frame lies on whole units, the blocks at the exact position.
QRectF frameRect(const QPointF& pos)
{
    return QRectF(QPointF(std::trunc(pos.x()), std::trunc(pos.y())), kFrameSize);
}

} // namespace

ScaleGlyph::ScaleGlyph(Scale* scale, Scene* scene)
    : Glyph(scale, scene)
{
    setFlag(ItemIsSelectable);
}

ScaleGlyph::~ScaleGlyph() = default;

Scale* ScaleGlyph::getScale() const
{
    return static_cast<Scale*>(getElement());
}

QRectF ScaleGlyph::getAreaAt(const QPointF& pos)
{
    // The truncated frame lies up to a unit beside the blocks; a unit more
    // holds its hairline.
    return (QRectF(pos, kFrameSize) | frameRect(pos)).adjusted(-1, -1, 1, 1);
}

QRectF ScaleGlyph::boundingRect() const
{
    return getAreaAt(m_pos);
}

void ScaleGlyph::paint(QPainter* painter, const QStyleOptionGraphicsItem*, QWidget*)
{
    painter->setPen(cosmeticPen(Qt::black));
    painter->setBrush(Qt::NoBrush);
    painter->drawRect(frameRect(m_pos));
    double x = m_pos.x();
    for (int k = 0; k < int(std::size(kBlockUnits)); ++k) {
        const double width = kBlockUnits[k] * kUnit;
        const double y = k % 2 == 0 ? m_pos.y() : m_pos.y() + kBlockHeight;
        painter->fillRect(QRectF(x, y, width, kBlockHeight), Qt::black);
        x += width;
    }
}

void ScaleGlyph::accept(GlyphVisitor* visitor)
{
    visitor->visit(this);
}

void ScaleGlyph::update()
{
    prepareGeometryChange();
    const Scale* scale = getScale();
    m_pos = scale->getPos();
    setVisible(scale->isVisible());
}

} // namespace Kavoline
