/*
 * Sends user-facing error messages through one process-wide handler kept in a function-local
 * static. setHandler swaps that handler, and while it is empty showError writes the message to
 * standard error instead.
 */
#include "util/ErrorSink.h"

#include <cstdio>

namespace Kavoline {

namespace {

ErrorSink::Handler& currentHandler()
{
    static ErrorSink::Handler handler;
    return handler;
}

void writeToStandardError(const QString& message)
{
    std::fprintf(stderr, "Kavoline: %s\n", message.toLocal8Bit().constData());
    std::fflush(stderr);
}

} // namespace

void ErrorSink::showError(const QString& message)
{
    const Handler& handler = currentHandler();
    if (handler)
        handler(message);
    else
        writeToStandardError(message);
}

ErrorSink::Handler ErrorSink::setHandler(Handler handler)
{
    Handler previous = std::move(currentHandler());
    currentHandler() = std::move(handler);
    return previous;
}

} // namespace Kavoline
