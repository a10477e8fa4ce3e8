#include "model/kavoline/ModelTypes.h"

#include "model/ModelObjectConverters.h"
#include "model/kavoline/Element.h"
#include "model/kavoline/ForcePolygon.h"
#include "model/kavoline/Grid.h"
#include "model/kavoline/ModelData.h"
#include "model/kavoline/Scale.h"
#include "model/kavoline/SceneType.h"
#include "model/kavoline/Units.h"

#include <QMetaType>

namespace Kavoline {

void registerModelTypes()
{
    registerModelType<Grid>();
    registerModelType<Scale>();
    registerModelType<ForcePolygon>();
    registerModelType<ModelData>();

    // Abstract classes: references may be declared with their pointer types,
    // but nothing is made from them.
    registerModelObjectConverters<Element>();

    qRegisterMetaType<SceneType::Enum>();
    qRegisterMetaType<Units::Type>();
}

} // namespace Kavoline
