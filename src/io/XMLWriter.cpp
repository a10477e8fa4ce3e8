#include "io/XMLWriter.h"

#include "model/Document.h"
#include "model/ModelObject.h"
#include "util/TypeInfo.h"

#include <QIODevice>
#include <QMetaProperty>

#include <utility>

namespace Kavoline {

namespace {

// Large enough that a file goes to its device in a few writes.
constexpr qsizetype flushSize = 64 * 1024;

// Whether XML can carry every character of the text.
bool isXmlText(QStringView text)
{
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char16_t c = text.at(i).unicode();
        if (c == u'\t' || c == u'\n' || c == u'\r')
            continue;
        if (c < 0x20 || c == 0xFFFE || c == 0xFFFF || QChar::isLowSurrogate(c))
            return false;
        if (QChar::isHighSurrogate(c)) {
            if (i + 1 == text.size() || !QChar::isLowSurrogate(text.at(i + 1).unicode()))
                return false;
            ++i;
        }
    }
    return true;
}

} // namespace

XMLWriter::XMLWriter()
    : m_pendingDevice(&m_pending)
{
    m_writer.setAutoFormatting(true);
}

XMLWriter::~XMLWriter() = default;

bool XMLWriter::write(QIODevice* device, Document* document)
{
    m_device = device;
    m_deviceFailed = false;
    m_pending.clear();
    m_pendingDevice.open(QIODevice::WriteOnly);
    m_writer.setDevice(&m_pendingDevice);
    m_writer.writeStartDocument(QStringLiteral("1.0"));
    m_writer.writeDTD(QStringLiteral("<!DOCTYPE Kavoline>"));
    m_writer.writeStartElement(QStringLiteral("Kavoline"));
    m_writer.writeAttribute(QStringLiteral("version"), QStringLiteral("1.0"));

    // The reader does not depend on the order; writing by id makes saving the
    // same document twice give the same bytes.
    const QList<ModelObjectPtr> objects = document->getObjectsById();
    m_written.clear();
    for (const ModelObjectPtr& object : objects)
        m_written.insert(object.get());
    m_danglingReference = false;
    m_invalidCharacter = false;
    m_errorString.clear();
    for (const ModelObjectPtr& object : objects) {
        m_writer.writeStartElement(object->getTypeName().toString());
        m_writer.writeTextElement(QStringLiteral("id"), QString::number(object->getId()));
        dispatch(object.get());
        m_writer.writeEndElement();
        flush(false);
    }

    m_writer.writeEndElement();
    m_writer.writeEndDocument();
    flush(true);
    m_writer.setDevice(nullptr);
    m_pendingDevice.close();
    m_device = nullptr;
    m_written.clear();
    if (m_danglingReference)
        m_errorString = tr("the drawing refers to an object that is not part of it");
    else if (m_writer.hasError() && m_invalidCharacter)
        m_errorString = tr("the drawing holds a character that a file cannot carry");
    else if (m_writer.hasError() || m_deviceFailed)
        m_errorString = incompleteWriteText();
    return !m_writer.hasError() && !m_deviceFailed && !m_danglingReference;
}

void XMLWriter::flush(bool all)
{
    if (m_pending.isEmpty() || (!all && m_pending.size() < flushSize))
        return;
    if (!m_deviceFailed && m_device->write(m_pending) != m_pending.size())
        m_deviceFailed = true;
    m_pending.resize(0);
    m_pendingDevice.seek(0);
}

QString XMLWriter::incompleteWriteText()
{
    return tr("the file did not take all that was written");
}

QString XMLWriter::valueToString(const QVariant& value)
{
    return TypeInfo::toExactString(value);
}

void XMLWriter::visit(ModelObject* object)
{
    const QMetaObject* metaObject = object->metaObject();
    for (int i = 0; i < metaObject->propertyCount(); ++i) {
        const QMetaProperty property = metaObject->property(i);
        if (property.isUser())
            writeProperty(property.name(), property.read(object));
    }
}

void XMLWriter::writeProperty(const char* name, const QVariant& value)
{
    checkReferences(value);
    m_writer.writeStartElement(QLatin1String(name));
    m_writer.writeAttribute(QStringLiteral("type"), TypeInfo::typeName(value).toString());
    writeText(valueToString(value));
    m_writer.writeEndElement();
}

// A reference to an object that is not written would make a file that no
// reader accepts: the write fails rather than leave such a file for saved.
void XMLWriter::checkReferences(const QVariant& value)
{
    QList<ModelObject*> referenced;
    if (ModelObject::isObjectListVariant(value))
        referenced = ModelObject::objectListFromVariant(value);
    else if (ModelObject::isObjectType(TypeInfo::typeName(value)))
        referenced.append(ModelObject::objectFromVariant(value));
    for (const ModelObject* object : std::as_const(referenced)) {
        if (object && !m_written.contains(object))
            m_danglingReference = true;
    }
}

// A reader turns every carriage return of the text into a line feed, so one
// that belongs to a value is written as a character reference. A character
// that XML cannot carry at all sets the writer's error.
void XMLWriter::writeText(const QString& text)
{
    if (!m_invalidCharacter && !isXmlText(text))
        m_invalidCharacter = true;
    qsizetype start = 0;
    for (qsizetype cr = text.indexOf(QLatin1Char('\r')); cr >= 0; cr = text.indexOf(QLatin1Char('\r'), start)) {
        m_writer.writeCharacters(text.mid(start, cr - start));
        m_writer.writeEntityReference(QStringLiteral("#13"));
        start = cr + 1;
    }
    m_writer.writeCharacters(text.mid(start));
}

} // namespace Kavoline
