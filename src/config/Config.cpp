#include "config/Config.h"

#include "config/ConfigReader.h"
#include "util/ErrorSink.h"

#include <QFile>

namespace Kavoline {

Config::Config() = default;

Config::~Config() = default;

Config* Config::instance()
{
    static Config* const config = new Config;
    static bool fileRead = false;
    // Set before reading: an object configured during the read must not start a second read.
    if (!fileRead) {
        fileRead = true;
        config->readConfigFile();
    }
    return config;
}

void Config::configure(QObject* object)
{
    instance()->applyClassChain(object, object->metaObject());
}

void Config::applyClassChain(QObject* object, const QMetaObject* metaObject)
{
    if (metaObject != &QObject::staticMetaObject)
        applyClassChain(object, metaObject->superClass());
    // Every object made passes here once per class of its chain: the key of
    // a class is made once.
    static auto* classKeys = new QHash<const QMetaObject*, Symbol>;
    auto it = classKeys->constFind(metaObject);
    if (it == classKeys->constEnd())
        it = classKeys->insert(metaObject, Symbol(QString::fromLatin1(metaObject->className())));
    applyBundles(object, *it);
}

void Config::applyBundles(QObject* object, const char* className)
{
    applyBundles(object, Symbol(QString::fromLatin1(className)));
}

void Config::applyBundles(QObject* object, const Symbol& classKey)
{
    applyBundle(object, classKey);
    const QString objectName = object->objectName();
    if (!objectName.isEmpty())
        applyBundle(object, Symbol(classKey.toString() + QLatin1Char(':') + objectName));
}

void Config::applyBundle(QObject* object, const Symbol& key) const
{
    // A multi-hash hands out the values of one key newest first.
    auto [it, end] = m_bundles.equal_range(key);
    for (; it != end; ++it) {
        // Qt would reset the property for an invalid value; a value the file
        // could not give a type to sets nothing.
        if (!it->second.isValid())
            continue;
        object->setProperty(it->first.toString().toLatin1().constData(), it->second);
    }
}

void Config::readConfigFile()
{
    QFile file(QStringLiteral(":/db/config.xml"));
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text)) {
        ErrorSink::showError(
            tr("Cannot read config file %1:\n%2.").arg(file.fileName(), file.errorString()));
        return;
    }
    ConfigReader reader;
    reader.read(&file, this);
}

void Config::addBundleProperty(const Symbol& key, const Symbol& name, const QVariant& value)
{
    m_bundles.insert(key, qMakePair(name, value));
}

QObject* Config::getInstance(const Symbol& name) const
{
    return m_instances.value(name, nullptr);
}

void Config::addInstance(const Symbol& name, QObject* object)
{
    m_instances.insert(name, object);
}

} // namespace Kavoline
