#include "model/Visitor.h"

#include "model/ModelObject.h"

namespace Kavoline {

Visitor::Visitor() = default;
Visitor::~Visitor() = default;

void Visitor::dispatch(ModelObject* object)
{
    object->accept(*this);
}

void Visitor::visit(ModelObject*) {}

} // namespace Kavoline
