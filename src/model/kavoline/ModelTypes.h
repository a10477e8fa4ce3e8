#pragma once

namespace Kavoline {

// Registers every model class once at start-up, before any document exists:
// its constructor by type name with the factory, the value converters of its
// pointer and list types, and the meta-types of the model's enumerations.
// A second call stops the program.
void registerModelTypes();

} // namespace Kavoline
