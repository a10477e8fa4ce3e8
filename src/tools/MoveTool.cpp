#include "tools/MoveTool.h"

#include "diagram/Scene.h"
#include "diagram/glyph/Glyph.h"
#include "model/Document.h"

#include <QGraphicsSceneMouseEvent>

namespace Kavoline {

MoveTool::MoveTool(Scene* scene)
    : Tool(scene->getDocument())
    , m_snapper(scene)
    , m_scene(scene)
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
    if (!m_scene)
        return;
    // The selection stays what it is while it is dragged.
    m_stepText = QStringLiteral("Move ") + m_scene->getSelectionDescription();
    for (QGraphicsItem* item : m_scene->selectedItems()) {
        Element* element = m_scene->findElement(item);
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
    m_snapper.reset();
    for (const boost::intrusive_ptr<Element>& element : m_moved) {
        if (Glyph* glyph = m_scene->getGlyph(element.get()))
            m_snapper.addMoving(glyph);
    }
    m_snapper.addSceneTargets();
    m_snapper.start(m_startPos);
}

void MoveTool::mouseMoveEvent(QGraphicsSceneMouseEvent* event)
{
    event->accept();
    if (!m_scene || hasLostStep()) {
        giveUp();
        return;
    }
    if (Scene::sceneOfEvent(event) != m_scene)
        return;
    Document* document = getDocument();
    if (m_stepBegun)
        document->abortCommand();
    document->beginCommand(m_stepText);
    m_stepBegun = true;
    m_step.watch(document);

    const QPointF delta = m_snapper.snap(event->scenePos()) - m_startPos;
    // The revert above has put everything back where it was before the drag.
    for (const boost::intrusive_ptr<Element>& element : m_moved) {
        if (element->isAttached())
            element->setPos(element->getPos() + delta);
    }
}

void MoveTool::mouseReleaseEvent(QGraphicsSceneMouseEvent* event)
{
    if (event->button() != Qt::LeftButton)
        return;
    if (!m_scene) {
        giveUp();
        return;
    }
    m_snapper.clear();
    if (m_stepBegun && m_step.isOpen())
        getDocument()->endCommand();
    m_stepBegun = false;
    finish();
}

void MoveTool::giveUp()
{
    if (m_stepBegun && m_step.isOpen())
        getDocument()->abortCommand();
    m_stepBegun = false;
    m_snapper.clear();
    finish();
}

} // namespace Kavoline
