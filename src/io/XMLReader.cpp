#include "io/XMLReader.h"

#include "model/Document.h"
#include "model/EditStep.h"
#include "model/Factory.h"
#include "model/ModelObject.h"
#include "model/kavoline/constructions/PointConstruction.h"
#include "util/Assert.h"
#include "util/Exception.h"
#include "util/TypeInfo.h"
#include "util/XmlErrorProtocol.h"

#include <QIODevice>
#include <QMetaObject>
#include <QMetaProperty>
#include <QStringList>

#include <utility>
#include <vector>

namespace Kavoline {

namespace {

const QString& loadStepText()
{
    static const QString text = QStringLiteral("Load from file");
    return text;
}

// Far more than any drawing needs, and well within the call stack.
constexpr int maxConstructionNesting = 1000;

// The type names that value texts are read as, besides registered meta-types.
bool isValueTypeName(const QString& text)
{
    static const QStringList names = {QStringLiteral("bool"),   QStringLiteral("double"), QStringLiteral("string"),
                                      QStringLiteral("pointF"), QStringLiteral("sizeF"),  QStringLiteral("color"),
                                      QStringLiteral("icon")};
    return names.contains(text);
}

// The "type" text of a property as a Symbol, or the null Symbol for a text
// that names no type. Names are kept for the life of the process, so a file
// must not add names of its own making.
Symbol knownTypeName(const QString& text)
{
    if (isValueTypeName(text))
        return Symbol(text);
    const QByteArray latin1 = text.toLatin1();
    const QMetaType metaType = QMetaType::fromName(latin1);
    if (metaType.isValid() && latin1 == metaType.name())
        return Symbol(text);
    return Symbol();
}

const Symbol& iconTypeName()
{
    static const Symbol name("icon");
    return name;
}

int readInt(QStringView text)
{
    bool ok = false;
    const int value = text.toInt(&ok);
    if (!ok)
        throw Exception();
    return value;
}

bool namesNoEnumerator(const QVariant& value)
{
    return (value.metaType().flags() & QMetaType::IsEnumeration) && TypeInfo::toString(value).isEmpty();
}

} // namespace

XMLReader::XMLReader() = default;

XMLReader::~XMLReader() = default;

bool XMLReader::read(QIODevice* device, Document* document)
{
    m_document = document;
    m_document->abortCommand();
    clearTables();
    setDevice(device);
    const bool success = XmlErrorProtocol::run(*this, [this] { readFile(); });
    if (!success)
        releaseReferences();
    clearTables();
    return success;
}

void XMLReader::readFile()
{
    bool rootRead = false;
    while (!atEnd()) {
        readNext();
        if (!isStartElement())
            continue;
        if (rootRead || name() != QLatin1String("Kavoline") ||
            attributes().value(QLatin1String("version")) != QLatin1String("1.0"))
            raise(tr("The file is not a Kavoline version 1.0 file."));
        readDocument();
        rootRead = true;
    }
    stopOnParserError();
    if (!rootRead)
        raise(tr("The file is not a Kavoline version 1.0 file."));
    addObjects();
}

void XMLReader::readDocument()
{
    KAVOLINE_ASSERT(isStartElement() && name() == QLatin1String("Kavoline"));
    while (readNextStartElement())
        readObject();
    stopOnParserError();
    resolveReferences();
    checkRequiredReferences();
    checkDependencyCycles();
}

void XMLReader::readObject()
{
    KAVOLINE_ASSERT(isStartElement());
    // Names of a file's own making are not interned: they would stay for the whole run.
    const Symbol typeName = Symbol::find(name().toString());
    if (typeName.isNull() || !Factory::hasConstructor(typeName))
        raise(tr("Parse error: unknown element type %1").arg(name().toString()));
    const ModelObjectPtr object = m_document->getFactory().create(typeName);
    m_objects.append(object);
    bool hasId = false;
    while (readNextStartElement()) {
        if (name() == QLatin1String("id"))
            readId(object, hasId);
        else
            readProperty(object.get());
    }
    stopOnParserError();
    // An object without an id could never be referred to, and a file that
    // lost an id has lost more: it is refused rather than half read.
    if (!hasId)
        raise(tr("Parse error: could not read id"));
}

void XMLReader::readId(const ModelObjectPtr& object, bool& hasId)
{
    KAVOLINE_ASSERT(isStartElement() && name() == QLatin1String("id"));
    const QStringView text = readText();
    bool ok = false;
    const int id = text.toInt(&ok);
    if (!ok || hasId)
        raise(tr("Parse error: could not read id"));
    if (m_objectsById.contains(id))
        raise(tr("Parse error: duplicate objects with id %1").arg(id));
    m_objectsById.insert(id, object);
    hasId = true;
}

void XMLReader::readProperty(ModelObject* object)
{
    KAVOLINE_ASSERT(isStartElement());
    const QXmlStreamAttributes attributes = this->attributes();
    if (!attributes.hasAttribute(QLatin1String("type")))
        raise(tr("Parse error: no type specified for property %1").arg(name().toString()));
    const PropertyRule* rule = ruleOf(object, name());
    // A file of this program names the type the property's rule expects;
    // only another name is looked up.
    const QStringView typeText = attributes.value(QLatin1String("type"));
    const Symbol type = rule && typeText == rule->fileType.toString() ? rule->fileType
                                                                      : knownTypeName(typeText.toString());
    const QStringView text = readText();

    try {
        if (!type.isNull() && (ModelObject::isObjectType(type) || ModelObject::isObjectListType(type)))
            queueReference(object, rule, type, text);
        else
            readValue(object, rule, type, text);
    } catch (const Exception& exception) {
        // The reader stands on the property's end tag, which has its name.
        XmlErrorProtocol::raise(*this, tr("Parse error: could not read %1").arg(name().toString()), exception);
    }
}

// Reads the text of the element the reader stands on, which must hold text
// only, as readElementText does; the reader then stands on the element's end.
// The text is gathered in one buffer that is used again for every element,
// and is valid until the next call.
QStringView XMLReader::readText()
{
    KAVOLINE_ASSERT(isStartElement());
    m_text.resize(0);
    for (;;) {
        switch (readNext()) {
        case Characters:
        case EntityReference:
            m_text.append(text());
            break;
        case EndElement:
            return m_text;
        case ProcessingInstruction:
        case Comment:
            break;
        default:
            stopOnParserError();
            // The parser's own words, and like its own errors, without a line.
            raiseError(isStartElement() ? QCoreApplication::translate("QXmlStream", "Expected character data.")
                                        : QCoreApplication::translate("QXmlStream", "Unexpected element."));
            throw Exception();
        }
    }
}

// Throws Exception for a value that must not reach the model.
void XMLReader::readValue(ModelObject* object, const PropertyRule* rule, const Symbol& type, QStringView text)
{
    // No property of the model holds an icon, and reading one would open
    // whatever path the file names.
    if (type == iconTypeName())
        throw Exception();
    const QVariant value = TypeInfo::fromString(type, text);
    if (!value.isValid())
        return;
    if (namesNoEnumerator(value))
        throw Exception();
    // A value of another type than the property's is passed over, as is a
    // name that is no property of the class: converting it could bring in
    // what the value parser refuses.
    if (!rule || rule->kind != PropertyRule::Value || value.metaType() != rule->metaType)
        return;
    object->setValue(rule->name, value);
}

// Throws Exception for a text that is no id or list of ids.
void XMLReader::queueReference(ModelObject* object, const PropertyRule* rule, const Symbol& type,
                               QStringView text)
{
    PendingReference reference;
    reference.object = object;
    reference.type = type;
    reference.isList = ModelObject::isObjectListType(type);
    // An empty list is written as an empty text; an empty part between
    // commas is no id.
    if (reference.isList && !text.isEmpty()) {
        for (const QStringView part : text.tokenize(u','))
            reference.ids.append(readInt(part));
    } else if (!reference.isList) {
        reference.id = readInt(text);
    }
    const PropertyRule::Kind kind = reference.isList ? PropertyRule::ReferenceList : PropertyRule::Reference;
    if (!rule || rule->kind != kind)
        return;
    reference.property = rule->name;
    reference.propertyType = rule->typeName;
    reference.line = lineNumber();
    reference.column = columnNumber();
    m_pendingReferences.append(std::move(reference));
}

void XMLReader::resolveReferences()
{
    for (const PendingReference& reference : std::as_const(m_pendingReferences))
        resolveReference(reference);
}

// A referenced object must be of the class that the file names and of the
// class that the property is declared with; the converters give no value
// otherwise.
void XMLReader::resolveReference(const PendingReference& reference)
{
    // The message is built only when it is needed: a file holds many references.
    const auto couldNotRead = [this, &reference] {
        XmlErrorProtocol::raise(*this, tr("Parse error: could not read %1").arg(reference.property.toString()),
                                reference.line, reference.column);
    };
    QVariant value;
    if (reference.isList) {
        QList<ModelObject*> objects;
        objects.reserve(reference.ids.size());
        for (int id : reference.ids) {
            ModelObject* object = lookUp(id, reference);
            if (!object)
                couldNotRead();
            objects.append(object);
        }
        if (!ModelObject::objectListToVariant(reference.type, objects).isValid())
            couldNotRead();
        value = ModelObject::objectListToVariant(reference.propertyType, objects);
    } else {
        ModelObject* object = lookUp(reference.id, reference);
        if (object && !ModelObject::objectToVariant(reference.type, object).isValid())
            couldNotRead();
        value = ModelObject::objectToVariant(reference.propertyType, object);
    }
    if (!value.isValid())
        couldNotRead();
    reference.object->setValue(reference.property, value);
}

// Id 0 is no object; ids are those of the file, not of the objects made.
ModelObject* XMLReader::lookUp(int id, const PendingReference& reference)
{
    if (id == 0)
        return nullptr;
    const auto it = m_objectsById.constFind(id);
    if (it == m_objectsById.constEnd()) {
        XmlErrorProtocol::raise(*this, tr("Parse error: object of id %1 not found").arg(id), reference.line,
                                reference.column);
    }
    return it->get();
}

void XMLReader::checkRequiredReferences()
{
    for (const ModelObjectPtr& object : std::as_const(m_objects)) {
        for (const PropertyRule& rule : rulesOf(object.get())) {
            if (rule.required && rule.kind != PropertyRule::Value && referencedObjects(object.get(), rule).isEmpty())
                raise(tr("Parse error: could not read %1").arg(rule.name.toString()));
        }
    }
}

// A cycle of dependencies would send every walk along them (positions,
// measures, removal) round and round. The writers of the properties record
// the dependencies when the references are set, so the edges are the pairs of
// the dependency graph among the objects read. The walk keeps its own stack:
// a file may chain any number of objects.
void XMLReader::checkDependencyCycles()
{
    struct Edge
    {
        int target;
        int dependent;
    };
    const DependencyGraph& graph = m_document->getDependencyGraph();
    QHash<const ModelObject*, int> indexOf;
    indexOf.reserve(m_objects.size());
    for (int i = 0; i < m_objects.size(); ++i)
        indexOf.insert(m_objects.at(i).get(), i);

    std::vector<std::vector<Edge>> edges(m_objects.size());
    for (int i = 0; i < m_objects.size(); ++i) {
        for (ModelObject* target : graph.getRecordedDependencies(m_objects.at(i).get())) {
            const auto it = indexOf.constFind(target);
            if (it != indexOf.constEnd())
                edges[i].push_back(Edge{*it, i});
        }
    }
    // The property of the dependent that refers to the target: named only
    // when a file is refused.
    const auto propertyOf = [&](const Edge& edge) {
        ModelObject* dependent = m_objects.at(edge.dependent).get();
        for (const PropertyRule& rule : rulesOf(dependent)) {
            if (rule.kind != PropertyRule::Value &&
                referencedObjects(dependent, rule).contains(m_objects.at(edge.target).get()))
                return rule.name.toString();
        }
        return QString();
    };

    enum State : char { Unvisited, OnPath, Done };
    std::vector<State> state(m_objects.size(), Unvisited);
    // How many point constructions the object's position rests on, at most.
    // A constructed point computes its position through the constructions
    // beneath it, one call inside the other, so a file may not nest them
    // deeper than the call stack allows.
    std::vector<int> constructionDepth(m_objects.size(), 0);
    const auto finish = [&](int node) {
        int depth = 0;
        const Edge* deepest = nullptr;
        for (const Edge& edge : edges[node]) {
            if (constructionDepth[edge.target] > depth) {
                depth = constructionDepth[edge.target];
                deepest = &edge;
            }
        }
        if (qobject_cast<const PointConstruction*>(m_objects.at(node).get()))
            ++depth;
        if (depth > maxConstructionNesting && deepest)
            raise(tr("Parse error: could not read %1").arg(propertyOf(*deepest)));
        constructionDepth[node] = depth;
        state[node] = Done;
    };
    // Each frame: an object on the current path and the next of its edges to follow.
    std::vector<std::pair<int, size_t>> path;
    for (int start = 0; start < m_objects.size(); ++start) {
        if (state[start] != Unvisited)
            continue;
        state[start] = OnPath;
        path.emplace_back(start, 0);
        while (!path.empty()) {
            auto& [node, next] = path.back();
            if (next == edges[node].size()) {
                finish(node);
                path.pop_back();
                continue;
            }
            const Edge& edge = edges[node][next++];
            if (state[edge.target] == OnPath)
                raise(tr("Parse error: could not read %1").arg(propertyOf(edge)));
            if (state[edge.target] == Unvisited) {
                state[edge.target] = OnPath;
                path.emplace_back(edge.target, 0);
            }
        }
    }
}

void XMLReader::addObjects()
{
    // An object that cannot be added takes the others back out with it.
    EditStep step(m_document, loadStepText());
    for (const ModelObjectPtr& object : std::as_const(m_objects))
        object->addToDocument();
    step.commit();
}

// The objects of a failed read are dropped. References among them could keep
// each other alive, so every reference they hold is cleared first.
void XMLReader::releaseReferences()
{
    for (auto it = m_objects.crbegin(); it != m_objects.crend(); ++it) {
        ModelObject* object = it->get();
        if (object->isAttached())
            continue;
        for (const PropertyRule& rule : rulesOf(object)) {
            if (rule.kind == PropertyRule::Reference)
                object->setValue(rule.name, ModelObject::objectToVariant(rule.typeName, nullptr));
            else if (rule.kind == PropertyRule::ReferenceList)
                object->setValue(rule.name, ModelObject::objectListToVariant(rule.typeName, {}));
        }
    }
}

void XMLReader::clearTables()
{
    m_pendingReferences.clear();
    m_objectsById.clear();
    m_objects.clear();
}

const QList<XMLReader::PropertyRule>& XMLReader::rulesOf(const ModelObject* object)
{
    const QMetaObject* metaObject = object->metaObject();
    const auto it = m_rules.find(metaObject);
    if (it != m_rules.end())
        return it->second;
    QList<PropertyRule> rules;
    for (int i = 0; i < metaObject->propertyCount(); ++i) {
        const QMetaProperty property = metaObject->property(i);
        if (!property.isUser() || !property.isWritable())
            continue;
        PropertyRule rule;
        rule.name = Symbol(QString::fromLatin1(property.name()));
        rule.metaType = property.metaType();
        rule.typeName = Symbol(QString::fromLatin1(property.metaType().name()));
        if (ModelObject::isObjectListType(rule.typeName))
            rule.kind = PropertyRule::ReferenceList;
        else if (ModelObject::isObjectType(rule.typeName))
            rule.kind = PropertyRule::Reference;
        rule.required = property.isRequired();
        try {
            rule.fileType = TypeInfo::typeName(QVariant(rule.metaType));
        } catch (const Exception&) {
            // No text form: every "type" a file gives is looked up.
        }
        rules.append(rule);
    }
    return m_rules.emplace(metaObject, std::move(rules)).first->second;
}

const XMLReader::PropertyRule* XMLReader::ruleOf(const ModelObject* object, QStringView name)
{
    for (const PropertyRule& rule : rulesOf(object)) {
        if (rule.name.toString() == name)
            return &rule;
    }
    return nullptr;
}

// The objects a reference property holds now; a null single reference gives none.
QList<ModelObject*> XMLReader::referencedObjects(const ModelObject* object, const PropertyRule& rule) const
{
    const QVariant value = object->getValue(rule.name);
    if (value.metaType() != rule.metaType)
        return {};
    if (rule.kind == PropertyRule::ReferenceList)
        return ModelObject::objectListFromVariant(value);
    ModelObject* referenced = ModelObject::objectFromVariant(value);
    return referenced ? QList<ModelObject*>{referenced} : QList<ModelObject*>{};
}

void XMLReader::raise(const QString& message)
{
    XmlErrorProtocol::raise(*this, message);
}

// The parser's own message is shown as it is, without a line.
void XMLReader::stopOnParserError() const
{
    if (hasError())
        throw Exception();
}

} // namespace Kavoline
