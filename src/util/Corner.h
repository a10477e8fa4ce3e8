#pragma once

#include <QObject>

namespace Kavoline {

// Carries the enumeration of the corners of a rectangle in the meta-object
// system, so its enumerators have names.
class Corner : public QObject
{
    Q_OBJECT

public:
    // A fixed underlying type keeps every int a valid value: a name that is
    // read and names no enumerator gives -1.
    enum Enum : int
    {
        TopLeft = 0,
        TopRight,
        BottomRight,
        BottomLeft
    };
    Q_ENUM(Enum)
};

} // namespace Kavoline
