/*
 * Default visit operations, one per model class; each passes the object on to its base class's
 * operation through static_cast, and every chain ends at visit(ModelObject*), which does nothing.
 * Members and loads go through LinearElement to Element, the three point constructions through
 * PointConstruction to ModelObject, and ModelData goes straight to ModelObject.
 */
#include "model/Visitor.h"

#include "model/ModelObject.h"
#include "model/kavoline/Element.h"
#include "model/kavoline/ForcePolygon.h"
#include "model/kavoline/Grid.h"
#include "model/kavoline/Label.h"
#include "model/kavoline/LinearElement.h"
#include "model/kavoline/Load.h"
#include "model/kavoline/Measure.h"
#include "model/kavoline/Member.h"
#include "model/kavoline/ModelData.h"
#include "model/kavoline/Point.h"
#include "model/kavoline/Region.h"
#include "model/kavoline/Scale.h"
#include "model/kavoline/constructions/IntersectionPointConstruction.h"
#include "model/kavoline/constructions/ParallelPointConstruction.h"
#include "model/kavoline/constructions/PointConstruction.h"
#include "model/kavoline/constructions/PointOnLineConstruction.h"

namespace Kavoline {

Visitor::Visitor() = default;
Visitor::~Visitor() = default;

void Visitor::dispatch(ModelObject* object)
{
    // The object's accept override calls visit(this), and the static type of `this` there
    // (Element* in Element::accept) picks the overload.
    object->accept(*this);
}

// The end of every chain, so a visitor that overrides nothing does nothing.
void Visitor::visit(ModelObject*) {}

// Each level hands the object on to its base class's level with a virtual
// call, so an override at a base level is reached from every class below it.
void Visitor::visit(Element* element)
{
    visit(static_cast<ModelObject*>(element));
}

void Visitor::visit(LinearElement* linearElement)
{
    // A linear element is an element, so it goes on to the Element level.
    visit(static_cast<Element*>(linearElement));
}

void Visitor::visit(Point* point)
{
    visit(static_cast<Element*>(point));
}

// Constructions are not elements: they end at the model-object level.
void Visitor::visit(PointConstruction* construction)
{
    visit(static_cast<ModelObject*>(construction));
}

void Visitor::visit(ParallelPointConstruction* construction)
{
    visit(static_cast<PointConstruction*>(construction));
}

void Visitor::visit(PointOnLineConstruction* construction)
{
    visit(static_cast<PointConstruction*>(construction));
}

void Visitor::visit(IntersectionPointConstruction* construction)
{
    visit(static_cast<PointConstruction*>(construction));
}

void Visitor::visit(Measure* measure)
{
    visit(static_cast<Element*>(measure));
}

void Visitor::visit(Label* label)
{
    visit(static_cast<Element*>(label));
}

void Visitor::visit(Member* member)
{
    // For a Member and a visitor that overrides only visit(Element*): Member goes to
    // LinearElement, which goes to the Element override; the chain stops there unless that
    // override calls the base operation.
    visit(static_cast<LinearElement*>(member));
}

void Visitor::visit(Grid* grid)
{
    visit(static_cast<Element*>(grid));
}

void Visitor::visit(Scale* scale)
{
    visit(static_cast<Element*>(scale));
}

void Visitor::visit(Load* load)
{
    visit(static_cast<LinearElement*>(load));
}

void Visitor::visit(ForcePolygon* forcePolygon)
{
    visit(static_cast<Element*>(forcePolygon));
}

void Visitor::visit(ModelData* modelData)
{
    // ModelData is not an element, so it skips the Element level.
    visit(static_cast<ModelObject*>(modelData));
}

void Visitor::visit(Region* region)
{
    visit(static_cast<Element*>(region));
}

} // namespace Kavoline
