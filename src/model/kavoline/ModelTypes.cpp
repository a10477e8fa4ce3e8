/*
 * Registers the model's types in one pass: each concrete element and point construction is made
 * creatable by its type name, the abstract bases get only the converters that let references typed
 * by them be read and written, and the two enumerations get their type information.
 */
#include "model/kavoline/ModelTypes.h"

#include "model/ModelObjectConverters.h"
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
#include "model/kavoline/SceneType.h"
#include "model/kavoline/Units.h"
#include "model/kavoline/constructions/IntersectionPointConstruction.h"
#include "model/kavoline/constructions/ParallelPointConstruction.h"
#include "model/kavoline/constructions/PointConstruction.h"
#include "util/TypeInfo.h"
#include "model/kavoline/constructions/PointOnLineConstruction.h"

#include <QMetaType>

namespace Kavoline {

void registerModelTypes()
{
    // Each call makes the class's constructor reachable from its type name; a class that is left
    // out cannot be made by name.
    registerModelType<Point>();
    registerModelType<Grid>();
    registerModelType<Member>();
    registerModelType<Load>();
    registerModelType<Scale>();
    registerModelType<ForcePolygon>();
    registerModelType<Measure>();
    registerModelType<Label>();
    registerModelType<ModelData>();
    registerModelType<Region>();
    registerModelType<PointOnLineConstruction>();
    registerModelType<ParallelPointConstruction>();
    registerModelType<IntersectionPointConstruction>();

    // Abstract classes: references may be declared with their pointer types,
    // but nothing is made from them.
    registerModelObjectConverters<Element>();
    registerModelObjectConverters<PointConstruction>();
    registerModelObjectConverters<LinearElement>();

    // Scene type and units are enumerations, not model objects, so they go through the type
    // information rather than the factory.
    TypeInfo::registerEnum<SceneType::Enum>();
    TypeInfo::registerEnum<Units::Type>();
}

} // namespace Kavoline
