#pragma once

#include "util/ErrorSink.h"

#include <QStringList>

namespace KavolineTest {

// Collects what would be shown to the user while it lives.
class ErrorCatcher
{
public:
    ErrorCatcher()
        : m_previous(Kavoline::ErrorSink::setHandler([this](const QString& message) { m_messages.append(message); }))
    {
    }
    ~ErrorCatcher() { Kavoline::ErrorSink::setHandler(std::move(m_previous)); }

    ErrorCatcher(const ErrorCatcher&) = delete;
    ErrorCatcher& operator=(const ErrorCatcher&) = delete;

    const QStringList& messages() const { return m_messages; }

private:
    QStringList m_messages;
    Kavoline::ErrorSink::Handler m_previous;
};

} // namespace KavolineTest
