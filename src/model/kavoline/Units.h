#pragma once

#include <QObject>

namespace Kavoline {

// Lengths and forces in engineering units. The class carries the enumeration
// of units in the meta-object system, so its enumerators have names.
class Units : public QObject
{
    Q_OBJECT

public:
    // A fixed underlying type keeps every int a valid value: a name that is
    // read and names no enumerator gives -1.
    enum Type : int
    {
        Feet = 0,
        Inches,
        Meters,
        Centimeters,
        Kips,
        Newtons,
        Kilonewtons,
        Pounds
    };
    Q_ENUM(Type)
};

} // namespace Kavoline
