#pragma once

#include <QObject>

namespace Kavoline {

// Carries the enumeration of the two diagrams in the meta-object system, so
// its enumerators have names.
class SceneType : public QObject
{
    Q_OBJECT

public:
    // A fixed underlying type keeps every int a valid value: a name that is
    // read and names no enumerator gives -1.
    enum Enum : int
    {
        Form = 0,
        Force = 1
    };
    Q_ENUM(Enum)
};

} // namespace Kavoline
