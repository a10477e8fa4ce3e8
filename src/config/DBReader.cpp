/*
 * Walks one XML file recursively and stores values into a DB. readElement handles one start tag
 * and passes its key down to its children, while readValue converts an element's text through
 * TypeInfo according to its type and hands the result to DB::setValue. A path that occurs twice
 * keeps the value read last.
 */
#include "config/DBReader.h"

#include "config/DB.h"
#include "util/Exception.h"
#include "util/Symbol.h"
#include "util/TypeInfo.h"
#include "util/XmlErrorProtocol.h"

namespace Kavoline {

namespace {

const QString& typeAttribute()
{
    static const QString name = QStringLiteral("type");
    return name;
}

const QString& stringType()
{
    static const QString name = QStringLiteral("string");
    return name;
}

} // namespace

DBReader::DBReader(DB* db)
    : m_db(db)
{
}

bool DBReader::read(QIODevice* device)
{
    setDevice(device);
    return XmlErrorProtocol::run(*this, [this] { readDocument(); });
}

void DBReader::readDocument()
{
    while (!atEnd()) {
        readNext();
        if (isStartElement())
            readElement(QString());
    }
}

void DBReader::readElement(const QString& parentKey)
{
    // For example, the nesting kavoline, glyph, member, defaultColor gives the key
    // "kavoline/glyph/member/defaultColor"; the root alone gives its own name.
    const QString key = parentKey.isEmpty() ? name().toString() : parentKey + QLatin1Char('/') + name().toString();
    const QXmlStreamAttributes elementAttributes = attributes();
    const QString type = elementAttributes.hasAttribute(typeAttribute())
                             ? elementAttributes.value(typeAttribute()).toString()
                             : stringType();

    // Only the first token after the start tag is tested, so text that follows a child element is
    // never a value.
    readNext();
    if (isCharacters() && !isWhitespace())
        readValue(key, type, text().toString());
    // The token just read is the element's first content; each pass handles
    // one token, so a start tag right after an end tag is not skipped.
    while (!atEnd()) {
        if (isEndElement())
            return;
        if (isStartElement())
            readElement(key);
        readNext();
    }
}

void DBReader::readValue(const QString& key, const QString& type, const QString& text)
{
    QVariant value;
    try {
        value = TypeInfo::fromString(Symbol(type), text);
    } catch (const Exception& caught) {
        XmlErrorProtocol::raise(*this, tr("Parse error: could not read %1").arg(key), caught);
    }
    // Stored even when invalid, and it replaces any earlier value under the same key.
    m_db->setValue(key, value);
}

} // namespace Kavoline
