#pragma once

#include <QCoreApplication>
#include <QString>
#include <QXmlStreamReader>

#include <functional>

namespace Kavoline {

class Exception;

// How the XML readers report errors. The stream reader itself carries the
// message, so an error of the reader and an error that the XML parser found
// are reported the same way; an Exception carries the position and abandons
// the read at the first error.
class XmlErrorProtocol
{
    Q_DECLARE_TR_FUNCTIONS(Kavoline::XmlErrorProtocol)

public:
    // Sets the reader's error and throws an Exception with the current line and column.
    [[noreturn]] static void raise(QXmlStreamReader& reader, const QString& message);
    // The same for an Exception caught from a value parser; its information is kept.
    [[noreturn]] static void raise(QXmlStreamReader& reader, const QString& message, const Exception& caught);
    // The same for an error found later than the place it belongs to.
    [[noreturn]] static void raise(QXmlStreamReader& reader, const QString& message, qint64 line, qint64 column);

    // Runs a whole read. When the read throws or leaves the reader with an
    // error, the message goes to ErrorSink::showError and the result is false.
    static bool run(QXmlStreamReader& reader, const std::function<void()>& read);

    // The reader's error text; the line follows only for an error the reader
    // raised itself at a known line (0 or more).
    static QString errorMessage(const QXmlStreamReader& reader, qint64 line);
};

} // namespace Kavoline
