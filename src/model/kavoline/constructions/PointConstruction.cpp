/*
 * Base of the rules that place a point: it gives the type-name symbol and visitor dispatch, and a
 * default constrain that returns any requested position unchanged.
 */
#include "model/kavoline/constructions/PointConstruction.h"

#include "model/Visitor.h"

namespace Kavoline {

PointConstruction::PointConstruction(QObject* parent)
    : ModelObject(parent)
{
}

PointConstruction::~PointConstruction() = default;

Symbol PointConstruction::staticGetTypeName()
{
    static const Symbol name("PointConstruction");
    return name;
}

Symbol PointConstruction::getTypeName() const
{
    return staticGetTypeName();
}

void PointConstruction::accept(Visitor& visitor)
{
    visitor.visit(this);
}

QPointF PointConstruction::constrain(QPointF requested)
{
    return requested;
}

} // namespace Kavoline
