#pragma once

namespace Kavoline {

// Makes the tools known to the scenes that use them without knowing their
// classes: the palette's tools, the permanent tools of every form scene, the
// force polygon window's drag and the context menus' behaviours. Once per
// program, before the first scene is populated; later calls do nothing.
void installTools();

} // namespace Kavoline
