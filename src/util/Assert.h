#pragma once

namespace Kavoline {

// Reports a broken invariant on standard error and stops the program.
[[noreturn]] void assertionFailed(const char* expression, const char* file, int line);
// The same, naming the value the invariant failed for.
[[noreturn]] void assertionFailed(const char* expression, const char* value, const char* file, int line);

} // namespace Kavoline

// Active in every build type. The expression is always evaluated, so calls whose
// result must hold (connections among them) can be asserted directly.
#define KAVOLINE_ASSERT(expression)                                                                                    \
    ((expression) ? static_cast<void>(0) : ::Kavoline::assertionFailed(#expression, __FILE__, __LINE__))

// The same for an invariant that holds for some values and not for others:
// the report names the value, a text made only when the assertion fails.
#define KAVOLINE_ASSERT_FOR(expression, valueText)                                                                     \
    ((expression) ? static_cast<void>(0) : ::Kavoline::assertionFailed(#expression, valueText, __FILE__, __LINE__))

// A place the program never reaches while its invariants hold; the text says which.
#define KAVOLINE_UNREACHABLE(what) ::Kavoline::assertionFailed(what, __FILE__, __LINE__)
