#include "tools/MoveTool.h"

#include "diagram/Scene.h"
#include "diagram/glyph/Glyph.h"

#include "model/DependencyGraph.h"
#include "model/Document.h"
#include "model/kavoline/Label.h"
#include "util/Geometry.h"

#include <QGraphicsSceneMouseEvent>

#include <algorithm>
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
    orderMoved();
    QList<FeatureProvider*> moving;
    QList<ModelObject*> dragged;
    for (const boost::intrusive_ptr<Element>& element : m_moved) {
        moving.append(scene->getGlyph(element.get()));
        dragged.append(element.get());
    }
    // What hangs on what is dragged (a member whose ends move, a point on
    // it, a load whose point moves) leaves its place with the drag: the
    // selection must not snap to where it was.
    QList<FeatureProvider*> carried;
    for (ModelObject* object : getDocument()->getDependencyGraph().getAllDependents(dragged)) {
        auto* element = qobject_cast<Element*>(object);
        if (element && !m_movedSet.contains(element))
            carried.append(scene->getGlyph(element));
    }
    m_drag.snapFrom(m_startPos, moving, carried);
}

void MoveTool::orderMoved()
{
    // What depends on other things that move (a point on a line whose ends
    // move, a label whose subject moves) is placed after them, in the place
    // the drag gives it then. An element depends on more of the moved ones
    // than anything it depends on, so counting them orders the set; ids
    // order the rest, so that a drag does the same in every run.
    const DependencyGraph& graph = getDocument()->getDependencyGraph();
    std::vector<std::pair<int, boost::intrusive_ptr<Element>>> ranked;
    ranked.reserve(m_moved.size());
    for (const boost::intrusive_ptr<Element>& element : m_moved) {
        const QList<ModelObject*> dependencies = graph.getAllDependencies(element.get());
        const auto movedDependencies = std::count_if(dependencies.cbegin(), dependencies.cend(), [this](ModelObject* object) {
            auto* dependency = qobject_cast<Element*>(object);
            return dependency && m_movedSet.contains(dependency);
        });
        ranked.emplace_back(int(movedDependencies), element);
    }
    std::sort(ranked.begin(), ranked.end(), [](const auto& a, const auto& b) {
        return a.first != b.first ? a.first < b.first : a.second->getId() < b.second->getId();
    });
    for (std::size_t i = 0; i < ranked.size(); ++i)
        m_moved[i] = ranked[i].second;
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
    // Every place is read before anything moves: a point on a line moves
    // with the line's ends, a label with its subject, and each then ends
    // where its own place plus the offset puts it, so that everything moves
    // by the drag once.
    std::vector<QPointF> before;
    before.reserve(m_moved.size());
    for (const boost::intrusive_ptr<Element>& element : m_moved)
        before.push_back(shownPlace(element.get()));
    for (std::size_t i = 0; i < m_moved.size(); ++i) {
        if (m_moved[i]->isAttached())
            putAt(m_moved[i].get(), before[i] + delta);
    }
}

QPointF MoveTool::shownPlace(Element* element)
{
    // A label's position is measured from its subject.
    if (auto* label = qobject_cast<Label*>(element))
        return label->getReferencePos() + label->getPos();
    return element->getPos();
}

void MoveTool::putAt(Element* element, const QPointF& target)
{
    // Something already there, moved along with what it depends on, keeps
    // its values as they are, untouched by rounding.
    if (squaredDistance(shownPlace(element), target) <= kSamePlace * kSamePlace)
        return;
    if (auto* label = qobject_cast<Label*>(element))
        label->setPos(target - label->getReferencePos());
    else
        element->setPos(target);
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
