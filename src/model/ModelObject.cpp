#include "model/ModelObject.h"

#include "model/DependencyGraph.h"
#include "model/Document.h"
#include "model/Visitor.h"
#include "util/Assert.h"
#include "util/ScopedAssignment.h"
#include "util/TypeInfo.h"

#include <QHash>
#include <QMetaProperty>
#include <QMetaType>
#include <QPair>
#include <QSet>
#include <QStringList>

namespace Kavoline {

namespace {

int g_nextObjectId = 0;

// Tables that live until the process ends; objects may be destroyed by the
// destructors of other statics, so these are never torn down.
QHash<int, ModelObject*>& objectsById()
{
    static auto* table = new QHash<int, ModelObject*>;
    return *table;
}

struct ConverterTables
{
    QHash<int, ModelObject::FromVariantConverter> fromVariant;
    QHash<int, ModelObject::ToVariantConverter> toVariant;
    QHash<int, ModelObject::FromListVariantConverter> fromListVariant;
    QHash<int, ModelObject::ToListVariantConverter> toListVariant;
    QSet<Symbol> objectTypes;
    QSet<Symbol> objectListTypes;
    // The meta-type ids of the registered names, so that no conversion looks a name up.
    QHash<Symbol, int> typeIds;
};

QString referenceText(const QVariant& value)
{
    if (ModelObject::isObjectListVariant(value)) {
        QStringList ids;
        for (const ModelObject* object : ModelObject::objectListFromVariant(value))
            ids.append(QString::number(object->getId()));
        return ids.join(QLatin1Char(','));
    }
    const ModelObject* object = ModelObject::objectFromVariant(value);
    return object ? QString::number(object->getId()) : QStringLiteral("0");
}

// Made when the first object type is registered; references are written by
// the ids of their objects from then on.
ConverterTables& converters()
{
    static auto* tables = [] {
        TypeInfo::setReferenceText(referenceText);
        return new ConverterTables;
    }();
    return *tables;
}

int typeIdOf(const Symbol& typeName)
{
    const auto it = converters().typeIds.constFind(typeName);
    if (it != converters().typeIds.constEnd())
        return *it;
    return QMetaType::fromName(typeName.toString().toLatin1()).id();
}

// Properties are named by Symbols; the meta-object is asked for a name once
// per class. Not valid for a name the class does not declare.
const QMetaProperty& declaredProperty(const QMetaObject* metaObject, const Symbol& name)
{
    // Lives until the process ends, as the converter tables do.
    static auto* properties = new QHash<QPair<const QMetaObject*, Symbol>, QMetaProperty>;
    const QPair<const QMetaObject*, Symbol> key(metaObject, name);
    auto it = properties->constFind(key);
    if (it == properties->constEnd()) {
        const int index = metaObject->indexOfProperty(name.toString().toLatin1().constData());
        it = properties->insert(key, index < 0 ? QMetaProperty() : metaObject->property(index));
    }
    return *it;
}

} // namespace

ModelObject::ModelObject(QObject* parent)
    : QObject(parent)
    , m_objectId(nextId())
{
    objectsById().insert(m_objectId, this);
}

ModelObject::~ModelObject()
{
    objectsById().remove(m_objectId);
}

void ModelObject::accept(Visitor& visitor)
{
    visitor.visit(this);
}

Document* ModelObject::getDocument() const
{
    return qobject_cast<Document*>(parent());
}

int ModelObject::nextId()
{
    return ++g_nextObjectId;
}

ModelObject* ModelObject::getById(int id)
{
    return objectsById().value(id, nullptr);
}

QVariant ModelObject::getValue(const Symbol& name) const
{
    const QMetaProperty& declared = declaredProperty(metaObject(), name);
    if (!declared.isValid())
        return property(name.toString().toLatin1().constData());
    return declared.read(this);
}

void ModelObject::applyValue(const Symbol& name, const QVariant& value)
{
    // Qt would write a default value for an invalid one; an invalid value means
    // "no value" here and changes nothing.
    if (!value.isValid())
        return;
    writeValue(name, value);
    announceChange(name);
}

void ModelObject::writeValue(const Symbol& name, const QVariant& value)
{
    if (!value.isValid())
        return;
    if (!s_derivedWrite || !s_derivedWrite->covers(this, name))
        ++s_changeCount;
    // A name the class does not declare is kept as a dynamic property.
    const QMetaProperty& declared = declaredProperty(metaObject(), name);
    if (!declared.isValid())
        setProperty(name.toString().toLatin1().constData(), value);
    else
        declared.write(this, value);
}

void ModelObject::announceChange(const Symbol& name)
{
    if (m_attached) {
        if (Document* document = getDocument())
            document->notifyChange(this, name);
    }
}

QList<Symbol> ModelObject::coupledProperties(const Symbol&) const
{
    return {};
}

void ModelObject::settle() {}

bool ModelObject::maySettle() const
{
    if (!m_attached)
        return true;
    const Document* document = getDocument();
    return document && document->isCommandOpen() && !document->isReplaying();
}

void ModelObject::setValue(const Symbol& name, const QVariant& value)
{
    if (!value.isValid())
        return;
    Document* document = getDocument();
    if (m_attached && document) {
        document->change(this, name, value);
        onValueChanged(name, value);
    } else {
        applyValue(name, value);
    }
}

void ModelObject::addToDocument()
{
    if (m_attached)
        return;
    Document* document = getDocument();
    KAVOLINE_ASSERT(document != nullptr);
    document->add(this);
}

void ModelObject::removeFromDocument()
{
    if (!m_attached)
        return;
    Document* document = getDocument();
    KAVOLINE_ASSERT(document != nullptr);
    document->remove(this);
    onRemoved();
}

void ModelObject::removeWithDependents()
{
    // An object already on the current removal path is part of a dependency
    // cycle; it is removed when its own turn comes.
    if (m_removingWithDependents)
        return;
    Document* document = getDocument();
    if (!document || !m_attached)
        return;
    // Keep this object alive even if removing a dependent drops the last other reference.
    const ModelObjectPtr self(this);
    ScopedAssignment guard(m_removingWithDependents, true);
    QList<ModelObjectPtr> dependents;
    for (ModelObject* dependent : document->getDependencyGraph().getDependents(this))
        dependents.append(ModelObjectPtr(dependent));
    for (const ModelObjectPtr& dependent : dependents)
        dependent->removeWithDependents();
    removeFromDocument();
}

void ModelObject::attach()
{
    Document* document = getDocument();
    KAVOLINE_ASSERT(document != nullptr);
    m_attached = true;
    ++s_changeCount;
    document->attach(this);
    onAttached();
}

void ModelObject::detach()
{
    Document* document = getDocument();
    KAVOLINE_ASSERT(document != nullptr);
    // The document's set may hold the last reference; the flag is cleared after it lets go.
    const ModelObjectPtr keepAlive(this);
    onDetaching();
    document->detach(this);
    m_attached = false;
    ++s_changeCount;
}

// The local references carry the table names so that a failed assertion names the table.
void ModelObject::registerConverters(int typeID, FromVariantConverter fromVariant, ToVariantConverter toVariant)
{
    auto& g_fromVariantConverters = converters().fromVariant;
    auto& g_toVariantConverters = converters().toVariant;
    KAVOLINE_ASSERT(!g_fromVariantConverters.contains(typeID));
    KAVOLINE_ASSERT(!g_toVariantConverters.contains(typeID));
    g_fromVariantConverters.insert(typeID, std::move(fromVariant));
    g_toVariantConverters.insert(typeID, std::move(toVariant));
    const Symbol name(QMetaType(typeID).name());
    converters().objectTypes.insert(name);
    converters().typeIds.insert(name, typeID);
}

void ModelObject::registerListConverters(int typeID, FromListVariantConverter fromVariant,
                                         ToListVariantConverter toVariant)
{
    auto& g_fromListVariantConverters = converters().fromListVariant;
    auto& g_toListVariantConverters = converters().toListVariant;
    KAVOLINE_ASSERT(!g_fromListVariantConverters.contains(typeID));
    KAVOLINE_ASSERT(!g_toListVariantConverters.contains(typeID));
    g_fromListVariantConverters.insert(typeID, std::move(fromVariant));
    g_toListVariantConverters.insert(typeID, std::move(toVariant));
    const Symbol name(QMetaType(typeID).name());
    converters().objectListTypes.insert(name);
    converters().typeIds.insert(name, typeID);
}

bool ModelObject::isObjectListVariant(const QVariant& variant)
{
    return converters().fromListVariant.contains(variant.userType());
}

ModelObject* ModelObject::objectFromVariant(const QVariant& variant)
{
    const auto& g_fromVariantConverters = converters().fromVariant;
    KAVOLINE_ASSERT(g_fromVariantConverters.contains(variant.userType()));
    return g_fromVariantConverters.value(variant.userType())(variant);
}

QList<ModelObject*> ModelObject::objectListFromVariant(const QVariant& variant)
{
    const auto& g_fromListVariantConverters = converters().fromListVariant;
    KAVOLINE_ASSERT(g_fromListVariantConverters.contains(variant.userType()));
    return g_fromListVariantConverters.value(variant.userType())(variant);
}

QVariant ModelObject::objectToVariant(const Symbol& typeName, ModelObject* object)
{
    const auto& g_toVariantConverters = converters().toVariant;
    const int typeID = typeIdOf(typeName);
    KAVOLINE_ASSERT(g_toVariantConverters.contains( typeID ));
    return g_toVariantConverters.value(typeID)(object);
}

QVariant ModelObject::objectListToVariant(const Symbol& typeName, const QList<ModelObject*>& objects)
{
    const auto& g_toListVariantConverters = converters().toListVariant;
    const int typeID = typeIdOf(typeName);
    KAVOLINE_ASSERT(g_toListVariantConverters.contains( typeID ));
    return g_toListVariantConverters.value(typeID)(objects);
}

bool ModelObject::isObjectType(const Symbol& typeName)
{
    return converters().objectTypes.contains(typeName);
}

bool ModelObject::isObjectListType(const Symbol& typeName)
{
    return converters().objectListTypes.contains(typeName);
}

void ModelObject::dispose()
{
    m_disposing = true;
    if (Document* document = getDocument())
        document->forgetObject(this);
    delete this;
}

void ModelObject::moveDependency(ModelObject* from, ModelObject* to)
{
    Document* document = getDocument();
    if (!document)
        return;
    DependencyGraph& graph = document->getDependencyGraph();
    graph.removeDependency(from, this);
    graph.addDependency(to, this);
}

void ModelObject::onValueChanged(const Symbol&, const QVariant&) {}
void ModelObject::onAttached() {}
void ModelObject::onDetaching() {}
void ModelObject::onRemoved() {}

void intrusive_ptr_add_ref(ModelObject* object)
{
    ++object->m_refCount;
}

void intrusive_ptr_release(ModelObject* object)
{
    KAVOLINE_ASSERT(object->m_refCount > 0);
    if (--object->m_refCount == 0 && !object->m_disposing)
        object->dispose();
}

} // namespace Kavoline
