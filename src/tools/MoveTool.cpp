#include "tools/MoveTool.h"

#include "diagram/Scene.h"
#include "diagram/glyph/Glyph.h"

#include <QGraphicsSceneMouseEvent>

namespace Kavoline {

MoveTool::MoveTool(Scene* scene)
    : Tool(scene->getDocument())
    , m_drag(scene)
{
}

MoveTool::~MoveTool() = default;

QList<Element*> MoveTool::getMovedElements() const
{
    QList<Element*> elements;
    for (const boost::intrusive_ptr<Element>& element : m_moved)
        elements.append(element.get());
    return elements;
}

void MoveTool::addMoved(Element* element)
{
    if (m_movedSet.contains(element))
        return;
    m_movedSet.insert(element);
    m_moved.emplace_back(element);
}

void MoveTool::start(const QPointF& pos)
{
    m_startPos = pos;
    Scene* scene = m_drag.getScene();
    if (!scene)
        return;
    // The selection stays what it is while it is dragged.
    m_stepText = QStringLiteral("Move ") + scene->getSelectionDescription();
    for (QGraphicsItem* item : scene->selectedItems()) {
        Element* element = scene->findElement(item);
        if (!element)
            continue;
        // An ordinary member moves by its end points; a free point moves itself.
        const QList<ModelObject*> dragged = element->collectMoveSet();
        if (dragged.isEmpty())
            addMoved(element);
        for (ModelObject* object : dragged) {
            if (auto* draggedElement = qobject_cast<Element*>(object))
                addMoved(draggedElement);
        }
    }
    QList<FeatureProvider*> moving;
    for (const boost::intrusive_ptr<Element>& element : m_moved)
        moving.append(scene->getGlyph(element.get()));
    m_drag.snapFrom(m_startPos, moving);
}

void MoveTool::mouseMoveEvent(QGraphicsSceneMouseEvent* event)
{
    event->accept();
    if (!m_drag.getScene() || (m_drag.isBegun() && !m_drag.isOpen())) {
        giveUp();
        return;
    }
    if (Scene::sceneOfEvent(event) != m_drag.getScene())
        return;
    // Reverts the step of the move before: everything is back where it was before the drag.
    m_drag.begin(m_stepText);

    const QPointF delta = m_drag.snap(event->scenePos()) - m_startPos;
    for (const boost::intrusive_ptr<Element>& element : m_moved) {
        if (element->isAttached())
            element->setPos(element->getPos() + delta);
    }
}

void MoveTool::mouseReleaseEvent(QGraphicsSceneMouseEvent* event)
{
    if (event->button() != Qt::LeftButton)
        return;
    if (!m_drag.getScene()) {
        giveUp();
        return;
    }
    m_drag.commit();
    finish();
}

void MoveTool::giveUp()
{
    m_drag.giveUp();
    finish();
}

} // namespace Kavoline
