#pragma once

#include <QtGlobal>

namespace KavolineTest {

// A number a long randomized run takes from the environment (its length, its
// seed); the fallback when it is unset or no number.
inline int randomRunSetting(const char* name, int fallback)
{
    bool ok = false;
    const int value = qEnvironmentVariableIntValue(name, &ok);
    return ok ? value : fallback;
}

} // namespace KavolineTest
