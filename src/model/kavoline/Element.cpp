#include "model/kavoline/Element.h"

#include "model/DependencyGraph.h"
#include "model/Document.h"
#include "model/Visitor.h"

#include <QSet>

namespace Kavoline {

namespace {

// `collected` keeps the order of discovery; `seen` answers membership.
struct MoveSet
{
    QList<ModelObject*> collected;
    QSet<ModelObject*> seen;

    void insert(ModelObject* object)
    {
        if (!seen.contains(object)) {
            seen.insert(object);
            collected.append(object);
        }
    }
};

// Objects that are not elements (constructions) are passed through but never
// collected. The root is not descended into again, which ends the walk on
// every cycle: each cycle holds an element, and collected elements are not
// visited twice.
void collectMoveSetRecursive(ModelObject* root, ModelObject* current, MoveSet& set)
{
    if (current != root && qobject_cast<Element*>(current))
        set.insert(current);
    for (ModelObject* dependency : getMoveDependenciesOf(current)) {
        if (dependency == root)
            set.insert(dependency);
        else if (!set.seen.contains(dependency))
            collectMoveSetRecursive(root, dependency, set);
    }
}

} // namespace

QList<ModelObject*> getMoveDependenciesOf(ModelObject* object)
{
    if (auto* element = qobject_cast<Element*>(object))
        return element->getMoveDependencies();
    Document* document = object->getDocument();
    if (!document)
        return {};
    return document->getDependencyGraph().getDependencies(object);
}

Element::Element(QObject* parent)
    : ModelObject(parent)
{
}

Element::~Element() = default;

void Element::accept(Visitor& visitor)
{
    visitor.visit(this);
}

void Element::setSceneType(SceneType::Enum sceneType)
{
    static const Symbol name("sceneType");
    setValue(name, QVariant::fromValue(sceneType));
}

void Element::writeSceneType(SceneType::Enum sceneType)
{
    m_sceneType = sceneType;
}

bool Element::canBeLabeled() const
{
    return true;
}

QList<ModelObject*> Element::getMoveDependencies()
{
    Document* document = getDocument();
    if (!document)
        return {};
    return document->getDependencyGraph().getDependencies(this);
}

QList<ModelObject*> Element::collectMoveSet()
{
    MoveSet set;
    collectMoveSetRecursive(this, this, set);
    return set.collected;
}

} // namespace Kavoline
