/*
 * Routes mouse events to the Control items inside glyphs. A press or double click finds the item
 * under the cursor and walks up to its nearest Control, which gets the event. If that control is
 * active afterwards, it becomes the holder together with its scene. Moves and releases then go
 * only to the holder. The holder is let go once it turns inactive, its scene goes away, or a
 * destroyed-item event names it.
 */
#include "tools/ControlHandlerTool.h"

#include "diagram/CustomEvent.h"
#include "diagram/Scene.h"
#include "diagram/glyph/Control.h"

#include <QGraphicsItem>
#include <QGraphicsSceneMouseEvent>
#include <QGraphicsView>

namespace Kavoline {

namespace {

// The topmost item under the event, as the view that sent it shows it.
QGraphicsItem* itemUnder(Scene* scene, QGraphicsSceneMouseEvent* event)
{
    // Found by walking up from the event's widget to the nearest view. Without a view the identity
    // transform is used.
    QTransform deviceTransform;
    for (QWidget* widget = event->widget(); widget; widget = widget->parentWidget()) {
        if (auto* view = qobject_cast<QGraphicsView*>(widget)) {
            deviceTransform = view->viewportTransform();
            break;
        }
    }
    return scene->itemAt(event->scenePos(), deviceTransform);
}

} // namespace

ControlHandlerTool::ControlHandlerTool(Document* document)
    : Tool(document)
{
}

ControlHandlerTool::~ControlHandlerTool() = default;

Control* ControlHandlerTool::findControl(QGraphicsItem* item)
{
    // Walks up through the parents, starting at the item itself; a null item gives null at once.
    for (; item; item = item->parentItem()) {
        if (auto* control = dynamic_cast<Control*>(item))
            return control;
    }
    return nullptr;
}

void ControlHandlerTool::customEvent(CustomEvent* event)
{
    // The holder is a raw pointer, so it is cleared when the destroyed-item event names it.
    if (event->getType() != GraphicsItemDestroyedEvent::staticGetTypeName())
        return;
    QGraphicsItem* item = static_cast<GraphicsItemDestroyedEvent*>(event)->getItem();
    if (m_control && dynamic_cast<Control*>(item) == m_control)
        m_control = nullptr;
}

template <typename Handling>
void ControlHandlerTool::offerToControlAt(QGraphicsSceneMouseEvent* event, Handling handling)
{
    Scene* scene = Scene::sceneOfEvent(event);
    if (!scene)
        return;
    Control* control = findControl(itemUnder(scene, event));
    if (!control)
        return;
    // The event is handled first, then the control is tested. A press that leaves the control
    // inactive does not replace an earlier holder.
    handling(control);
    // An inactive control leaves the holder as it was.
    if (control->isActive()) {
        m_control = control;
        m_scene = scene;
    }
}

template <typename Handling>
void ControlHandlerTool::passToHolder(Handling handling)
{
    // The holder's scene is gone, so the control is dropped without being called.
    if (m_control && !m_scene)
        m_control = nullptr;
    if (!m_control)
        return;
    handling(m_control);
    // m_control is tested again because handling may have cleared it. A control that turned
    // inactive gets no further events.
    if (m_control && !m_control->isActive())
        m_control = nullptr;
}

void ControlHandlerTool::mouseDoubleClickEvent(QGraphicsSceneMouseEvent* event)
{
    offerToControlAt(event, [event](Control* control) { control->mouseDoubleClickEvent(event); });
}

void ControlHandlerTool::mousePressEvent(QGraphicsSceneMouseEvent* event)
{
    offerToControlAt(event, [event](Control* control) { control->mousePressEvent(event); });
}

void ControlHandlerTool::mouseMoveEvent(QGraphicsSceneMouseEvent* event)
{
    passToHolder([event](Control* control) { control->mouseMoveEvent(event); });
}

void ControlHandlerTool::mouseReleaseEvent(QGraphicsSceneMouseEvent* event)
{
    passToHolder([event](Control* control) { control->mouseReleaseEvent(event); });
}

} // namespace Kavoline
