#pragma once

namespace Kavoline {

// Registers the resources built into the library (":/db", ":/images"). They register
// themselves when the program starts; this makes sure of it where the linker
// could have left them out, and registering them again changes nothing.
void initResources();

} // namespace Kavoline
