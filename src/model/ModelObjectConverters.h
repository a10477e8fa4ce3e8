#pragma once

#include "model/Factory.h"
#include "model/ModelObject.h"

#include <QList>
#include <QMetaType>
#include <QVariant>

// Conversions between model-object pointers and the QVariant values that carry
// references of one class in properties, files and the property views. Every
// model class derives from ModelObject through single inheritance, so no
// conversion changes a pointer's value.
namespace Kavoline {

template <typename T> ModelObject* createModelObject(QObject* parent)
{
    return new T(parent);
}

// A value that does not hold exactly T* (another pointer type included) gives null.
template <typename T> ModelObject* convertFromVariant(const QVariant& value)
{
    if (value.metaType() != QMetaType::fromType<T*>())
        return nullptr;
    return value.value<T*>();
}

// An object of another class gives an invalid value, which sets nothing: a
// reference of the wrong class never reaches a property of type T*. Null is
// a valid reference to nothing.
template <typename T> QVariant convertToVariant(ModelObject* object)
{
    T* typed = qobject_cast<T*>(object);
    if (object && !typed)
        return QVariant();
    return QVariant::fromValue(typed);
}

template <typename T> QList<ModelObject*> convertListFromVariant(const QVariant& value)
{
    QList<ModelObject*> objects;
    if (value.metaType() != QMetaType::fromType<QList<T*>>())
        return objects;
    const QList<T*> typed = value.value<QList<T*>>();
    objects.reserve(typed.size());
    for (T* object : typed)
        objects.append(object);
    return objects;
}

// As for a single reference, one object of another class makes the whole list
// invalid; so does a null: a list of references names objects only.
template <typename T> QVariant convertListToVariant(const QList<ModelObject*>& objects)
{
    QList<T*> typed;
    typed.reserve(objects.size());
    for (ModelObject* object : objects) {
        T* typedObject = qobject_cast<T*>(object);
        if (!typedObject)
            return QVariant();
        typed.append(typedObject);
    }
    return QVariant::fromValue(typed);
}

// Registers the converters and meta-types of T* and QList<T*>; asking for the
// meta-type ids registers the types under their names.
template <typename T> void registerModelObjectConverters()
{
    ModelObject::registerConverters(qRegisterMetaType<T*>(), &convertFromVariant<T>, &convertToVariant<T>);
    ModelObject::registerListConverters(qRegisterMetaType<QList<T*>>(), &convertListFromVariant<T>,
                                        &convertListToVariant<T>);
}

// Registers T's constructor under its type name, then its converters.
template <typename T> void registerModelType()
{
    Factory::registerConstructor(T::staticGetTypeName(), &createModelObject<T>);
    registerModelObjectConverters<T>();
}

} // namespace Kavoline
