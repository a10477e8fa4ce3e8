#include "tools/MoveTool.h"

#include "diagram/Scene.h"
#include "diagram/glyph/Glyph.h"

#include "model/kavoline/Label.h"
#include "util/Geometry.h"

#include <QGraphicsSceneMouseEvent>

#include <utility>

namespace Kavoline {

namespace {

// Far below what any view shows, far above the rounding of a few additions.
constexpr double kSamePlace = 1e-7;

} // namespace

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
    // A label's place is measured from its subject, which may move in the
    // same drag: the labels are placed last, each where its place before the
    // drag plus the offset puts it, so that it moves once like the rest.
    std::vector<std::pair<Label*, QPointF>> labels;
    for (const boost::intrusive_ptr<Element>& element : m_moved) {
        if (auto* label = qobject_cast<Label*>(element.get()); label && label->isAttached())
            labels.emplace_back(label, label->getReferencePos() + label->getPos());
    }
    for (const boost::intrusive_ptr<Element>& element : m_moved) {
        if (element->isAttached() && !qobject_cast<Label*>(element.get()))
            element->setPos(element->getPos() + delta);
    }
    for (const auto& [label, before] : labels)
        placeLabel(label, before + delta);
}

void MoveTool::placeLabel(Label* label, const QPointF& target)
{
    const QPointF reference = label->getReferencePos();
    // A label whose subject simply moved along is there already: it keeps
    // its values as they are, untouched by rounding.
    if (squaredDistance(reference + label->getPos(), target) <= kSamePlace * kSamePlace)
        return;
    label->setPos(target - reference);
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
