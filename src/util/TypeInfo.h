#pragma once

#include "util/Symbol.h"

#include <QMetaType>
#include <QString>
#include <QVariant>

#include <functional>

namespace Kavoline {

// The one text form of values: a value in a QVariant becomes a type name and
// a text, and a type name with a text becomes a value again. Files, the
// configuration and the property views all go through it.
class TypeInfo
{
public:
    // Throws Exception with tag_unknown_type for a type the meta-type system does not know.
    static Symbol typeName(const QVariant& value);
    // Throws Exception with tag_unknown_type for a type the meta-type system does
    // not know. Numbers keep six significant digits: the text is for people.
    static QString toString(const QVariant& value);
    // The same text, but every number (a double, or one in a point or a size)
    // is the shortest text that reads back as exactly the same double, so a
    // value written to a file and read again is unchanged.
    static QString toExactString(const QVariant& value);
    // Throws Exception with tag_type_parse for a text that does not read as
    // the named type; an unknown type name gives an invalid QVariant.
    static QVariant fromString(const Symbol& typeName, const QString& text);
    // The same for a text that is only looked at, as a reader holds it.
    static QVariant fromString(const Symbol& typeName, QStringView text);

    // An enumeration declared with Q_ENUM (of int size) whose values are
    // written by their keys and read back by its type name.
    template <typename EnumType> static void registerEnum() { registerEnum(QMetaType::fromType<EnumType>()); }
    static void registerEnum(QMetaType type);

    // The text of a reference to an object: the layer that knows the objects
    // installs it. A value of a registered type that is neither a known
    // value nor an enumeration is taken for a reference.
    using ReferenceText = std::function<QString(const QVariant&)>;
    static void setReferenceText(ReferenceText referenceText);
};

} // namespace Kavoline
