#pragma once

#include <QMetaProperty>
#include <QVariant>

#include <cstdint>

namespace Kavoline {

class ModelObject;

// A key for one cell of a list of model objects or of their properties: the
// object's id, the index of one of its class's properties (or the object
// itself) and an aspect of it, packed into one number. The object is named
// by its id, so a key outlives the object: it then names no object.
//
// Bits 0-7 hold the aspect, bits 8-15 the property index (all set for the
// object itself), the bits from 16 up the object's id.
class ModelCellID
{
public:
    // What a cell shows of a property (of the object itself: its type name
    // for the type, nothing for the others).
    enum Aspect : int
    {
        TypeAspect = 0,
        NameAspect = 1,
        ValueAspect = 2
    };

    // The cell of the object itself.
    ModelCellID(const ModelObject* object, Aspect aspect);
    // The cell of the property of the object's class named as `property`; of
    // the object itself when the meta-property is not valid.
    ModelCellID(const ModelObject* object, const QMetaProperty& property, Aspect aspect);
    // The cell of the property at `propertyIndex` of the object's class; of
    // the object itself for -1.
    ModelCellID(const ModelObject* object, int propertyIndex, Aspect aspect);

    quint64 key() const { return m_key; }
    bool isObjectCell() const;
    // Null once the object is gone.
    ModelObject* getObject() const;
    // -1 for the object itself.
    int getPropertyIndex() const;
    Aspect getAspect() const;
    // Not valid for the object itself or once the object is gone.
    QMetaProperty getProperty() const;

    // The object's type name, or of a property its type name, its name or its
    // value, by aspect. Any other aspect is a programming error.
    QVariant data() const;

    bool operator==(const ModelCellID& other) const { return m_key == other.m_key; }
    bool operator!=(const ModelCellID& other) const { return m_key != other.m_key; }

private:
    static quint64 pack(const ModelObject* object, int propertyIndex, Aspect aspect);

    quint64 m_key;
};

} // namespace Kavoline
