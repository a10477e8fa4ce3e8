#include "model/kavoline/Element.h"

#include "model/DependencyGraph.h"
#include "model/Document.h"
#include "model/Visitor.h"

namespace Kavoline {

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

} // namespace Kavoline
