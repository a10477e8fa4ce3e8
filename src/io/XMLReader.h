#pragma once

#include "model/ModelObject.h"
#include "util/Symbol.h"

#include <QCoreApplication>
#include <QHash>
#include <QList>
#include <QMetaType>
#include <QString>
#include <QXmlStreamReader>

#include <unordered_map>

class QIODevice;
struct QMetaObject;

namespace Kavoline {

class Document;

// One object-valued property of an object read from a file, waiting until the
// objects of all ids are known.
struct PendingReference
{
    // Not owned: the reader's tables hold the object.
    ModelObject* object = nullptr;
    Symbol property;
    // The type the file names, and the type the property is declared with.
    Symbol type;
    Symbol propertyType;
    bool isList = false;
    int id = 0;
    QList<int> ids;
    // Where the property stands in the file: its errors are reported there,
    // although references are resolved once the whole file is read.
    qint64 line = 0;
    qint64 column = 0;
};

} // namespace Kavoline

// A file holds many references: the list of them grows by moving memory.
Q_DECLARE_TYPEINFO(Kavoline::PendingReference, Q_RELOCATABLE_TYPE);

namespace Kavoline {

// Reads a document file into a document, all or nothing: the objects are made
// and filled while they are not attached, the references between them are
// resolved by the ids of the file and checked, and only when the whole file
// has been read without an error are they added, as one step "Load from
// file". A file that fails leaves the document as it was and shows one
// message.
//
// What the reader checks of references, besides ids and classes, the model
// classes declare:
// - A reference property declared REQUIRED (Q_PROPERTY(... USER true
//   REQUIRED)) must name an object; a REQUIRED list must name at least one.
//   A list of references never holds a null.
// - The references that the property writers record in the dependency graph
//   must not form a cycle: an object can never depend on itself. References
//   the writers do not record (such as a member's bounds) may form cycles.
class XMLReader : public QXmlStreamReader
{
    Q_DECLARE_TR_FUNCTIONS(Kavoline::XMLReader)

public:
    XMLReader();
    ~XMLReader();

    XMLReader(const XMLReader&) = delete;
    XMLReader& operator=(const XMLReader&) = delete;

    // True when the file was read and its objects added; on failure the
    // message has been shown through ErrorSink and the document is unchanged
    // (a step left open in it before the call is reverted all the same).
    bool read(QIODevice* device, Document* document);

private:
    // How the reader treats one user property of a class.
    struct PropertyRule
    {
        enum Kind { Value, Reference, ReferenceList };

        Symbol name;
        Kind kind = Value;
        QMetaType metaType;
        // The declared type's name, for the converters of references.
        Symbol typeName;
        // The "type" a file of this program gives the property.
        Symbol fileType;
        bool required = false;
    };

    void readFile();
    void readDocument();
    void readObject();
    void readId(const ModelObjectPtr& object, bool& hasId);
    void readProperty(ModelObject* object);
    QStringView readText();
    void readValue(ModelObject* object, const PropertyRule* rule, const Symbol& type, QStringView text);
    void queueReference(ModelObject* object, const PropertyRule* rule, const Symbol& type, QStringView text);

    void resolveReferences();
    void resolveReference(const PendingReference& reference);
    ModelObject* lookUp(int id, const PendingReference& reference);
    void checkRequiredReferences();
    void checkDependencyCycles();
    void addObjects();
    void releaseReferences();
    void clearTables();

    const QList<PropertyRule>& rulesOf(const ModelObject* object);
    const PropertyRule* ruleOf(const ModelObject* object, QStringView name);
    QList<ModelObject*> referencedObjects(const ModelObject* object, const PropertyRule& rule) const;

    [[noreturn]] void raise(const QString& message);
    void stopOnParserError() const;

    Document* m_document = nullptr;
    QList<PendingReference> m_pendingReferences;
    QHash<int, ModelObjectPtr> m_objectsById;
    // Every object made, in file order: the order they are added in.
    QList<ModelObjectPtr> m_objects;
    // Node-based, so a rule stays where it is while rules of other classes are added.
    std::unordered_map<const QMetaObject*, QList<PropertyRule>> m_rules;
    // The text of the element being read; kept, so that reading a text takes
    // no new memory.
    QString m_text;
};

} // namespace Kavoline
