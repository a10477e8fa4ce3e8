/*
 * Implements the content-free model object: it only reports its type name and dispatches itself to
 * a visitor, so documents can store and reload it.
 */
#include "model/kavoline/ModelData.h"

#include "model/Visitor.h"

namespace Kavoline {

ModelData::ModelData(QObject* parent)
    : ModelObject(parent)
{
}

ModelData::~ModelData() = default;

Symbol ModelData::staticGetTypeName()
{
    static const Symbol name("ModelData");
    return name;
}

Symbol ModelData::getTypeName() const
{
    return staticGetTypeName();
}

void ModelData::accept(Visitor& visitor)
{
    visitor.visit(this);
}

} // namespace Kavoline
