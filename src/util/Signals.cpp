/*
 * Holds the single Signals object, created on first use of instance().
 */
#include "util/Signals.h"

namespace Kavoline {

Signals& Signals::instance()
{
    static Signals theInstance;
    return theInstance;
}

} // namespace Kavoline
