#pragma once

#include "util/Symbol.h"

#include <QCoreApplication>
#include <QPair>
#include <QString>
#include <QVariant>
#include <QXmlStreamReader>

class QIODevice;
class QObject;

namespace Kavoline {

class Config;

// Reads a configuration file into a Config: "bundle" elements of property
// values filed under a class (and an object name), and "construct" elements
// that make a named object through the main factory and set its properties.
// Unknown elements are skipped with everything in them.
class ConfigReader : public QXmlStreamReader
{
    Q_DECLARE_TR_FUNCTIONS(Kavoline::ConfigReader)

public:
    // False when the file had an error, which has been shown; bundles read
    // before the error stay in the configuration.
    bool read(QIODevice* device, Config* config);

private:
    void readDocument();
    void readConfig();
    void readBundle();
    void readBundleProperty(const Symbol& key);
    void readConstruct();
    void readObjectProperty(QObject* object);
    // Reads a "property" element whole; gives its name and its value.
    QPair<Symbol, QVariant> readProperty();
    void skipUnknownElement();
    QString requiredClass();

    Config* m_config = nullptr;
};

} // namespace Kavoline
