#pragma once

#include <QString>

#include <functional>

namespace Kavoline {

// Where messages meant for the user go. The model and the readers must report
// errors without knowing about windows, so the application installs a handler
// that shows a message box; until then (and in tests) the message goes to
// standard error.
class ErrorSink
{
public:
    using Handler = std::function<void(const QString& message)>;

    static void showError(const QString& message);

    // Installs a handler and returns the previous one; an empty handler restores the default.
    static Handler setHandler(Handler handler);
};

} // namespace Kavoline
