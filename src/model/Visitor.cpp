#include "model/Visitor.h"

#include "model/ModelObject.h"
#include "model/kavoline/Element.h"
#include "model/kavoline/ForcePolygon.h"
#include "model/kavoline/Grid.h"
#include "model/kavoline/ModelData.h"
#include "model/kavoline/Scale.h"

namespace Kavoline {

Visitor::Visitor() = default;
Visitor::~Visitor() = default;

void Visitor::dispatch(ModelObject* object)
{
    object->accept(*this);
}

void Visitor::visit(ModelObject*) {}

// Each level hands the object on to its base class's level with a virtual
// call, so an override at a base level is reached from every class below it.
void Visitor::visit(Element* element)
{
    visit(static_cast<ModelObject*>(element));
}

void Visitor::visit(Grid* grid)
{
    visit(static_cast<Element*>(grid));
}

void Visitor::visit(Scale* scale)
{
    visit(static_cast<Element*>(scale));
}

void Visitor::visit(ForcePolygon* forcePolygon)
{
    visit(static_cast<Element*>(forcePolygon));
}

void Visitor::visit(ModelData* modelData)
{
    visit(static_cast<ModelObject*>(modelData));
}

} // namespace Kavoline
