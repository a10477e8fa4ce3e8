/*
 * Holds the one installed Shell in a file-level pointer that install overwrites and instance
 * returns.
 */
#include "diagram/Shell.h"

namespace Kavoline {

namespace {

Shell* g_shell = nullptr;

} // namespace

Shell::Shell() = default;

Shell::~Shell() = default;

Shell* Shell::instance()
{
    return g_shell;
}

void Shell::install(Shell* shell)
{
    g_shell = shell;
}

} // namespace Kavoline
