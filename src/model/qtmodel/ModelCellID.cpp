/*
 * Packs an object id, a property index and an aspect into one 64-bit key, and unpacks them again.
 * The object is looked up by id at every read, so a key whose object is gone gives a null object,
 * an invalid property and an empty value. data() chooses what a cell shows from the aspect and
 * from whether the key names the object itself or one of its properties.
 */
#include "model/qtmodel/ModelCellID.h"

#include "model/ModelObject.h"
#include "util/Assert.h"

#include <QMetaObject>

namespace Kavoline {

namespace {

// Both low fields are eight bits wide; the id takes everything from bit 16 up.
constexpr quint64 fieldMask = 0xFF;
constexpr int propertyShift = 8;
constexpr int idShift = 16;
// The property index that stands for the object itself.
constexpr quint64 objectCell = 0xFF;

} // namespace

ModelCellID::ModelCellID(const ModelObject* object, Aspect aspect)
    : m_key(pack(object, -1, aspect))
{
}

// The index is looked up by name in the object's own meta-object, so it matches the object's
// class. A name that is not found gives -1, which makes this the object's own cell.
ModelCellID::ModelCellID(const ModelObject* object, const QMetaProperty& property, Aspect aspect)
    : m_key(pack(object,
                 object && property.isValid() ? object->metaObject()->indexOfProperty(property.name()) : -1,
                 aspect))
{
}

ModelCellID::ModelCellID(const ModelObject* object, int propertyIndex, Aspect aspect)
    : m_key(pack(object, propertyIndex, aspect))
{
}

quint64 ModelCellID::pack(const ModelObject* object, int propertyIndex, Aspect aspect)
{
    KAVOLINE_ASSERT(object);
    // Ids count up from 1 and are never negative, so every id fits.
    KAVOLINE_ASSERT(object->getId() >= 0);
    KAVOLINE_ASSERT(propertyIndex >= -1);
    if (propertyIndex != -1)
        KAVOLINE_ASSERT(propertyIndex < 0xFF);
    const int intAspect = aspect;
    KAVOLINE_ASSERT(intAspect >= 0);
    KAVOLINE_ASSERT(intAspect < 0xFF);
    const quint64 index = propertyIndex == -1 ? objectCell : quint64(propertyIndex);
    // For example, id 3, property 5 and ValueAspect (2) give 3<<16 | 5<<8 | 2 = 196608 + 1280 + 2
    // = 197890.
    return quint64(object->getId()) << idShift | index << propertyShift | quint64(intAspect);
}

bool ModelCellID::isObjectCell() const
{
    return (m_key >> propertyShift & fieldMask) == objectCell;
}

ModelObject* ModelCellID::getObject() const
{
    // For the example key 197890, shifting right by 16 gives id 3.
    return ModelObject::getById(int(m_key >> idShift));
}

int ModelCellID::getPropertyIndex() const
{
    // For 197890, shifting right by 8 gives 773, and masking with 0xFF leaves property index 5.
    return isObjectCell() ? -1 : int(m_key >> propertyShift & fieldMask);
}

ModelCellID::Aspect ModelCellID::getAspect() const
{
    return Aspect(m_key & fieldMask);
}

QMetaProperty ModelCellID::getProperty() const
{
    const ModelObject* object = getObject();
    if (!object || isObjectCell())
        return QMetaProperty();
    // The index is resolved in the object's class meta-object, the same one pack used to compute
    // it.
    return object->metaObject()->property(getPropertyIndex());
}

QVariant ModelCellID::data() const
{
    const ModelObject* object = getObject();
    if (!object)
        return QVariant();
    const Aspect aspect = getAspect();
    if (isObjectCell()) {
        switch (aspect) {
        case TypeAspect:
            return object->getTypeName().toString();
        case NameAspect:
        case ValueAspect:
            return QString();
        }
        // Reached only when the key holds an aspect value outside the enum.
        KAVOLINE_UNREACHABLE("a cell shows a type, a name or a value");
    }
    const QMetaProperty property = getProperty();
    switch (aspect) {
    case TypeAspect:
        return QString::fromLatin1(property.typeName());
    case NameAspect:
        return QString::fromLatin1(property.name());
    case ValueAspect:
        return property.read(object);
    }
    // The same holds for property cells.
    KAVOLINE_UNREACHABLE("a cell shows a type, a name or a value");
}

} // namespace Kavoline
