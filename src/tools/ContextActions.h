#pragma once

namespace Kavoline {

// Registers the behaviours of the context menus with their enablers:
// "delete", "addMeasure", "removeMeasure", "addLabel", "removeLabel",
// "merge" and "split". Once per program; later calls do nothing.
void registerContextActions();

} // namespace Kavoline
