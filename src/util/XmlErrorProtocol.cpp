/*
 * The raise overloads set the message on the stream reader and then throw an Exception tagged with
 * a line and column, so a read stops at its first error. run catches that Exception, makes sure
 * the reader carries an error, and passes errorMessage's text to ErrorSink::showError.
 */
#include "util/XmlErrorProtocol.h"

#include "util/ErrorSink.h"
#include "util/Exception.h"

namespace Kavoline {

void XmlErrorProtocol::raise(QXmlStreamReader& reader, const QString& message)
{
    raise(reader, message, Exception());
}

void XmlErrorProtocol::raise(QXmlStreamReader& reader, const QString& message, const Exception& caught)
{
    // The error goes on the reader before the throw, so run finds it with hasError; copying the
    // caught exception keeps its own tags alongside the position.
    reader.raiseError(message);
    Exception exception(caught);
    exception << tag_xml_line(reader.lineNumber()) << tag_xml_column(reader.columnNumber());
    throw exception;
}

void XmlErrorProtocol::raise(QXmlStreamReader& reader, const QString& message, qint64 line, qint64 column)
{
    reader.raiseError(message);
    throw Exception() << tag_xml_line(line) << tag_xml_column(column);
}

bool XmlErrorProtocol::run(QXmlStreamReader& reader, const std::function<void()>& read)
{
    qint64 line = -1;
    try {
        read();
    } catch (const Exception& exception) {
        // An Exception thrown without an error on the reader still ends as a failed read, with
        // this generic text.
        if (!reader.hasError())
            reader.raiseError(tr("Error reading file."));
        if (const qint64* errorLine = boost::get_error_info<tag_xml_line>(exception))
            line = *errorLine;
    }
    if (!reader.hasError())
        return true;
    ErrorSink::showError(errorMessage(reader, line));
    return false;
}

QString XmlErrorProtocol::errorMessage(const QXmlStreamReader& reader, qint64 line)
{
    QString message = reader.errorString();
    if (reader.error() == QXmlStreamReader::CustomError && line >= 0)
        message += tr(" at line %1").arg(line);
    return message;
}

} // namespace Kavoline
