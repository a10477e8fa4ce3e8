#include "diagram/glyph/SnapIndicator.h"

#include "diagram/Pens.h"

#include <QGraphicsLineItem>
#include <QGraphicsScene>

namespace Kavoline {

SnapIndicator::SnapIndicator(QGraphicsScene* scene, const QLineF& line)
    : m_scene(scene)
    , m_item(scene->addLine(line, cosmeticPen(Qt::red)))
{
    m_item->setAcceptedMouseButtons(Qt::NoButton);
}

SnapIndicator::~SnapIndicator()
{
    delete getItem();
}

QGraphicsLineItem* SnapIndicator::getItem() const
{
    return m_scene ? m_item : nullptr;
}

} // namespace Kavoline
