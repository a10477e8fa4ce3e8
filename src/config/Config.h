#pragma once

#include "util/Symbol.h"

#include <QHash>
#include <QMultiHash>
#include <QObject>
#include <QPair>
#include <QVariant>

namespace Kavoline {

// Bundles of property values that objects receive the moment they are made.
// A bundle is filed under a class name ("QAction", "Kavoline::Grid") or under
// a class name and an object name ("QAction:Save"). Configuring an object
// walks its class chain from QObject down to its own class; for each class
// the class bundle applies first, then the bundle of class and object name.
// Everything set afterwards (from a file, by a tool) overrides the bundles.
class Config : public QObject
{
    Q_OBJECT

public:
    // Tests and readers of other files make their own; the program uses instance().
    Config();
    ~Config() override;

    // The one configuration of the program, made and filled from the built-in
    // file on first use, never destroyed.
    static Config* instance();
    static void configure(QObject* object);

    void applyClassChain(QObject* object, const QMetaObject* metaObject);
    void applyBundles(QObject* object, const char* className);
    void readConfigFile();

    // Filled by ConfigReader. Properties of one key apply newest first.
    void addBundleProperty(const Symbol& key, const Symbol& name, const QVariant& value);

    // Objects made by the file, by instance name, for later "parent" references.
    QObject* getInstance(const Symbol& name) const;
    void addInstance(const Symbol& name, QObject* object);

private:
    void applyBundles(QObject* object, const Symbol& classKey);
    void applyBundle(QObject* object, const Symbol& key) const;

    QMultiHash<Symbol, QPair<Symbol, QVariant>> m_bundles;
    QHash<Symbol, QObject*> m_instances;
};

} // namespace Kavoline
