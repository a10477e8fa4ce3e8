/*
 * Prints a failed assertion's expression, optional value and location to stderr, then flushes and
 * aborts.
 */
#include "util/Assert.h"

#include <cstdio>
#include <cstdlib>

namespace Kavoline {

namespace {

[[noreturn]] void stop()
{
    // Flushed first so the message is not lost, since abort skips normal stream cleanup.
    std::fflush(stderr);
    std::abort();
}

} // namespace

void assertionFailed(const char* expression, const char* file, int line)
{
    std::fprintf(stderr, "Assertion failed: %s, file %s, line %d\n", expression, file, line);
    stop();
}

void assertionFailed(const char* expression, const char* value, const char* file, int line)
{
    std::fprintf(stderr, "Assertion failed: %s for \"%s\", file %s, line %d\n", expression, value, file, line);
    stop();
}

} // namespace Kavoline
