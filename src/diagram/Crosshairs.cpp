/*
 * Draws an open cross as a path item in its scene, moved by setPos, and offers it to snapping as a
 * feature provider with a single feature. The scene is held through a QPointer, so once the scene
 * has gone, each method leaves the item alone and answers from m_pos.
 */
#include "diagram/Crosshairs.h"

#include "diagram/Decoration.h"
#include "diagram/Pens.h"
#include "diagram/Scene.h"
#include "diagram/glyph/Glyph.h"

#include <QGraphicsPathItem>
#include <QPainterPath>

namespace Kavoline {

namespace {

QPainterPath crossPath()
{
    // Four arms from 16 to 8 units away from the centre.
    QPainterPath path;
    for (const QPointF& direction : {QPointF(-1, 0), QPointF(0, -1), QPointF(1, 0), QPointF(0, 1)}) {
        // For example, the left arm runs from (-16, 0) to (-8, 0), leaving a gap 16 units wide
        // around the centre.
        path.moveTo(16 * direction);
        path.lineTo(8 * direction);
    }
    return path;
}

} // namespace

Crosshairs::Crosshairs(Scene* scene)
    : m_item(new QGraphicsPathItem(crossPath()))
    , m_scene(scene)
{
    m_item->setPen(cosmeticPen(Glyph::getSelectionColor()));
    // Takes no mouse buttons, so clicks reach the items under the cross.
    m_item->setAcceptedMouseButtons(Qt::NoButton);
    scene->addDecoration(m_item);
}

Crosshairs::~Crosshairs()
{
    // A scene that has gone already deleted the item with itself.
    if (m_scene)
        deleteDecoration(m_item);
}

Scene* Crosshairs::getScene() const
{
    // Null as well when the scene still exists but the item has been taken out of it.
    return m_scene ? static_cast<Scene*>(m_item->scene()) : nullptr;
}

void Crosshairs::setPos(const QPointF& pos)
{
    m_pos = pos;
    if (m_scene)
        m_item->setPos(pos);
}

QPointF Crosshairs::pos() const
{
    return m_pos;
}

void Crosshairs::addToScene()
{
    // Added only when out of a scene, so an item already shown is not added a second time.
    if (m_scene && !m_item->scene())
        m_scene->addDecoration(m_item);
}

QPointF Crosshairs::getScenePos() const
{
    return m_pos;
}

Scene* Crosshairs::getProviderScene() const
{
    return getScene();
}

QList<Feature> Crosshairs::getFeatures()
{
    return {Feature(this, QPointF(0, 0))};
}

} // namespace Kavoline
