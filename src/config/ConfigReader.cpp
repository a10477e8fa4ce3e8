/*
 * Parses a configuration file one token at a time. readDocument accepts only a version 1.0 config
 * root, readConfig hands its children to readBundle or readConstruct, and both pass each property
 * child to readProperty, which turns its name, type and text into a value through TypeInfo. Bundle
 * values go into the Config under a class key or a "class:instance" key. A constructed object is
 * made by the main factory, which applies the bundles first, and only then gets its parent, name
 * and file properties, so the file's values win over the bundles.
 */
#include "config/ConfigReader.h"

#include "config/Config.h"
#include "config/MainFactory.h"
#include "util/Assert.h"
#include "util/Exception.h"
#include "util/TypeInfo.h"
#include "util/XmlErrorProtocol.h"

#include <QIODevice>
#include <QObject>

#include <memory>

namespace Kavoline {

bool ConfigReader::read(QIODevice* device, Config* config)
{
    // Set before anything is read, since readBundleProperty and readConstruct store into it.
    m_config = config;
    setDevice(device);
    return XmlErrorProtocol::run(*this, [this] { readDocument(); });
}

void ConfigReader::readDocument()
{
    while (!atEnd()) {
        readNext();
        if (!isStartElement())
            continue;
        // Any other root, or a config of another version such as "1.1", is reported instead of
        // read.
        if (name() == QLatin1String("config") && attributes().value(QLatin1String("version")) == QLatin1String("1.0"))
            readConfig();
        else
            XmlErrorProtocol::raise(*this, tr("The file is not a Kavoline config file version 1.0 file."));
    }
}

void ConfigReader::readConfig()
{
    KAVOLINE_ASSERT(isStartElement() && name() == QLatin1String("config"));
    // readNextStartElement gives false at the config's end tag, so this loop reads only the config
    // element's children, one whole child per pass.
    while (readNextStartElement()) {
        if (name() == QLatin1String("bundle"))
            readBundle();
        else if (name() == QLatin1String("construct"))
            readConstruct();
        else
            skipUnknownElement();
    }
}

// The file is data: an element without its class is reported, not asserted.
QString ConfigReader::requiredClass()
{
    const QXmlStreamAttributes attributes = this->attributes();
    if (!attributes.hasAttribute(QLatin1String("class")))
        XmlErrorProtocol::raise(*this, tr("Parse error: no class specified for %1").arg(name().toString()));
    return attributes.value(QLatin1String("class")).toString();
}

void ConfigReader::readBundle()
{
    KAVOLINE_ASSERT(isStartElement() && name() == QLatin1String("bundle"));
    // For example, class "QAction" with instance "Save" gives the key "QAction:Save"; without an
    // instance the key is the class name alone.
    QString key = requiredClass();
    if (attributes().hasAttribute(QLatin1String("instance")))
        key += QLatin1Char(':') + attributes().value(QLatin1String("instance")).toString();
    const Symbol bundleKey(key);
    while (readNextStartElement()) {
        if (name() == QLatin1String("property"))
            readBundleProperty(bundleKey);
        else
            skipUnknownElement();
    }
}

void ConfigReader::readBundleProperty(const Symbol& key)
{
    const QPair<Symbol, QVariant> property = readProperty();
    // A type name the text form does not know gives an invalid value; it is
    // kept, and applying the bundle passes over it.
    m_config->addBundleProperty(key, property.first, property.second);
}

void ConfigReader::readConstruct()
{
    KAVOLINE_ASSERT(isStartElement() && name() == QLatin1String("construct"));
    const Symbol className(requiredClass());
    const QXmlStreamAttributes attributes = this->attributes();
    // A missing instance attribute gives an empty name: the object is then made but cannot be
    // found later as a parent.
    const QString objectName = attributes.value(QLatin1String("instance")).toString();

    // These two errors end the read without a line.
    if (!MainFactory::hasConstructor(className)) {
        // raiseError puts the reader into its error state, so the construct's children are left
        // unread and the read stops.
        raiseError(tr("Error reading file. Unknown class %1").arg(className.toString()));
        return;
    }
    std::unique_ptr<QObject> object = MainFactory::construct(className);
    if (!object) {
        raiseError(tr("Error reading file. Unable to create class %1").arg(className.toString()));
        return;
    }

    QObject* parent = m_config;
    if (attributes.hasAttribute(QLatin1String("parent"))) {
        const QString parentName = attributes.value(QLatin1String("parent")).toString();
        // getInstance knows only objects registered by addInstance, so a parent must be
        // constructed, with its instance name, earlier in the file.
        parent = m_config->getInstance(Symbol(parentName));
        if (!parent)
            XmlErrorProtocol::raise(*this, tr("Error reading file. Unknown instance %1").arg(parentName));
    }
    // Owned by its parent from here on; without a named parent the configuration keeps it.
    QObject* constructed = object.release();
    constructed->setObjectName(objectName);
    constructed->setParent(parent);
    // Only named objects are registered; a later construct can name them as its parent.
    if (!objectName.isEmpty())
        m_config->addInstance(Symbol(objectName), constructed);

    while (readNextStartElement()) {
        if (name() == QLatin1String("property"))
            readObjectProperty(constructed);
        else
            skipUnknownElement();
    }
}

void ConfigReader::readObjectProperty(QObject* object)
{
    const QPair<Symbol, QVariant> property = readProperty();
    // Qt would reset the property for an invalid value.
    if (property.second.isValid())
        object->setProperty(property.first.toString().toLatin1().constData(), property.second);
}

QPair<Symbol, QVariant> ConfigReader::readProperty()
{
    const QXmlStreamAttributes attributes = this->attributes();
    if (!attributes.hasAttribute(QLatin1String("name")))
        XmlErrorProtocol::raise(*this, tr("Parse error: no name specified for property"));
    const QString propertyName = attributes.value(QLatin1String("name")).toString();
    if (!attributes.hasAttribute(QLatin1String("type")))
        XmlErrorProtocol::raise(*this, tr("Parse error: no type specified for property %1").arg(propertyName));
    const Symbol type(attributes.value(QLatin1String("type")).toString());

    // readElementText reads up to the property's end tag, so the property is used up here whatever
    // the outcome of the conversion.
    const QString text = readElementText();
    QVariant value;
    try {
        // The type attribute picks the conversion; the text is the value in that type's text form.
        value = TypeInfo::fromString(type, text);
    } catch (const Exception& exception) {
        // The reader now stands on the element's end tag, whose name is reported.
        XmlErrorProtocol::raise(*this, tr("Parse error: could not read %1").arg(name().toString()), exception);
    }
    // The value can still be invalid; each caller decides what to do with that.
    return qMakePair(Symbol(propertyName), value);
}

void ConfigReader::skipUnknownElement()
{
    // skipCurrentElement must start at a start tag and skips everything nested inside, up to the
    // matching end tag.
    KAVOLINE_ASSERT(isStartElement());
    skipCurrentElement();
}

} // namespace Kavoline
