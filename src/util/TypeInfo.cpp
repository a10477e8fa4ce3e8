#include "util/TypeInfo.h"

#include "util/Assert.h"
#include "util/Corner.h"
#include "util/Exception.h"

#include <QColor>
#include <QHash>
#include <QIcon>
#include <QLocale>
#include <QMetaEnum>
#include <QPointF>
#include <QSizeF>
#include <QStringList>

#include <charconv>
#include <cmath>
#include <optional>

namespace Kavoline {

namespace {

const Symbol& boolName()
{
    static const Symbol name("bool");
    return name;
}

const Symbol& doubleName()
{
    static const Symbol name("double");
    return name;
}

const Symbol& stringName()
{
    static const Symbol name("string");
    return name;
}

const Symbol& pointFName()
{
    static const Symbol name("pointF");
    return name;
}

const Symbol& sizeFName()
{
    static const Symbol name("sizeF");
    return name;
}

const Symbol& colorName()
{
    static const Symbol name("color");
    return name;
}

const Symbol& iconName()
{
    static const Symbol name("icon");
    return name;
}

// The enumerations known by their type, and by their name for reading.
struct EnumTables
{
    QHash<int, QMetaEnum> byTypeId;
    QHash<Symbol, QMetaType> byName;
};

// Adds a type declared with Q_ENUM (of int size); null for any other type.
const QMetaEnum* addEnum(EnumTables& enums, QMetaType type)
{
    const QMetaObject* scope = type.metaObject();
    if (!type.flags().testFlag(QMetaType::IsEnumeration) || !scope || type.sizeOf() != sizeof(int))
        return nullptr;
    // The type is named by its scope and its own name: "Kavoline::Corner::Enum".
    const QByteArray name = type.name();
    const int index = scope->indexOfEnumerator(name.mid(name.lastIndexOf("::") + 2).constData());
    if (index < 0)
        return nullptr;
    enums.byName.insert(Symbol(name.constData()), type);
    return &*enums.byTypeId.insert(type.id(), scope->enumerator(index));
}

EnumTables& enumTables()
{
    static auto* tables = [] {
        auto* made = new EnumTables;
        // The foundation's own enumeration is known before anything uses it.
        addEnum(*made, QMetaType::fromType<Corner::Enum>());
        return made;
    }();
    return *tables;
}

// The meta-enumeration of an enumeration type, looked up once; null for any other type.
const QMetaEnum* metaEnumOf(QMetaType type)
{
    EnumTables& enums = enumTables();
    const auto known = enums.byTypeId.constFind(type.id());
    if (known != enums.byTypeId.constEnd())
        return &*known;
    return addEnum(enums, type);
}

// The enumeration of that name, once the meta-type system knows the name.
std::optional<QMetaType> enumTypeNamed(const Symbol& typeName)
{
    const EnumTables& enums = enumTables();
    const auto known = enums.byName.constFind(typeName);
    if (known != enums.byName.constEnd())
        return *known;
    const QMetaType type = QMetaType::fromName(typeName.toString().toLatin1());
    if (!type.isValid() || !metaEnumOf(type))
        return std::nullopt;
    return type;
}

TypeInfo::ReferenceText& referenceText()
{
    static auto* text = new TypeInfo::ReferenceText;
    return *text;
}

const QString& trueText()
{
    static const QString text = QStringLiteral("true");
    return text;
}

const QString& falseText()
{
    static const QString text = QStringLiteral("false");
    return text;
}

[[noreturn]] void throwParseError(const char* type)
{
    throw Exception() << tag_type_parse(type);
}

enum class Precision { Display, Exact };

QString numberText(double value, Precision precision)
{
    // Shortest round-trip text for files; six significant digits for people.
    // The shortest form drops the sign of a negative zero, which reads back
    // as a different double.
    if (precision == Precision::Exact) {
        if (value == 0 && std::signbit(value))
            return QStringLiteral("-0");
        return QString::number(value, 'g', QLocale::FloatingPointShortest);
    }
    return QString::number(value, 'g', 6);
}

// A plain decimal number (digits, point, exponent, minus signs) of a few
// dozen characters, read directly; nothing for any other text. Both this and
// Qt's own reading give the correctly rounded double, so the two agree on
// every text read here; this one reads a file's many numbers faster.
std::optional<double> readPlainNumber(QStringView text)
{
    char digits[64];
    if (text.isEmpty() || text.size() > qsizetype(sizeof digits))
        return std::nullopt;
    qsizetype length = 0;
    for (const QChar c : text) {
        const char16_t unit = c.unicode();
        if (!((unit >= u'0' && unit <= u'9') || unit == u'.' || unit == u'-' || unit == u'e' || unit == u'E'))
            return std::nullopt;
        digits[length++] = char(unit);
    }
    double value = 0;
    const auto [end, error] = std::from_chars(digits, digits + length, value);
    if (error != std::errc() || end != digits + length)
        return std::nullopt;
    return value;
}

// A number of a value text. Infinity and NaN are refused: the geometry has no
// use for them, and such a value would poison every computation it reaches.
std::optional<double> readNumber(QStringView text)
{
    if (const std::optional<double> plain = readPlainNumber(text); plain && std::isfinite(*plain))
        return plain;
    // Blanks, a plus sign, a number beyond the range of a double: Qt decides.
    bool ok = false;
    const double value = text.toDouble(&ok);
    if (!ok || !std::isfinite(value))
        return std::nullopt;
    return value;
}

// Two numbers separated by a comma, as points and sizes are written. The
// text is looked at in place: one of any length with more commas is refused
// without being cut into parts.
std::optional<QPointF> readNumberPair(QStringView text)
{
    const qsizetype comma = text.indexOf(u',');
    if (comma < 0 || text.indexOf(u',', comma + 1) >= 0)
        return std::nullopt;
    const std::optional<double> first = readNumber(text.first(comma));
    const std::optional<double> second = readNumber(text.sliced(comma + 1));
    if (!first || !second)
        return std::nullopt;
    return QPointF(*first, *second);
}

QVariant readBool(QStringView text)
{
    const QString lowered = text.toString().toLower();
    if (lowered == trueText())
        return QVariant(true);
    if (lowered == falseText())
        return QVariant(false);
    throwParseError("bool");
}

QVariant readDouble(QStringView text)
{
    const std::optional<double> value = readNumber(text);
    if (!value)
        throwParseError("double");
    return QVariant(*value);
}

QVariant readPointF(QStringView text)
{
    const std::optional<QPointF> pair = readNumberPair(text);
    if (!pair)
        throwParseError("QPointF");
    return QVariant(*pair);
}

QVariant readSizeF(QStringView text)
{
    const std::optional<QPointF> pair = readNumberPair(text);
    if (!pair)
        throwParseError("QSizeF");
    return QVariant(QSizeF(pair->x(), pair->y()));
}

QVariant readColor(QStringView text)
{
    // Counted before the text is cut, so that a text of any length with too
    // many parts is refused at once.
    const qsizetype partCount = text.count(u',') + 1;
    if (partCount != 3 && partCount != 4)
        throwParseError("color");
    int components[4] = {0, 0, 0, 255};
    int i = 0;
    for (const QStringView part : text.tokenize(u',')) {
        bool ok = false;
        // toInt accepts blanks around the number, as hand-written colours have them.
        components[i++] = part.toInt(&ok, 10);
        if (!ok)
            throwParseError("QColor");
    }
    QColor color;
    color.setRgb(components[0], components[1], components[2], 255);
    if (partCount == 4)
        color.setAlpha(components[3]);
    return QVariant(color);
}

// An unknown key gives the value -1, which no enumerator has.
QVariant readEnum(QMetaType type, QStringView text)
{
    const int value = metaEnumOf(type)->keyToValue(text.toLatin1().constData());
    return QVariant(type, &value);
}

// A value without an enumerator gives an empty text.
QString enumText(const QMetaEnum& metaEnum, const QVariant& value)
{
    return QString::fromLatin1(metaEnum.valueToKey(*static_cast<const int*>(value.constData())));
}

QString valueText(const QVariant& value, Precision precision)
{
    switch (value.typeId()) {
    case QMetaType::Bool:
        return value.toBool() ? trueText() : falseText();
    case QMetaType::Double:
        return numberText(value.toDouble(), precision);
    case QMetaType::QString:
        return value.toString();
    case QMetaType::QSizeF: {
        const QSizeF size = value.toSizeF();
        return QStringLiteral("%1,%2").arg(numberText(size.width(), precision),
                                           numberText(size.height(), precision));
    }
    case QMetaType::QPointF: {
        const QPointF point = value.toPointF();
        return QStringLiteral("%1,%2").arg(numberText(point.x(), precision),
                                           numberText(point.y(), precision));
    }
    case QMetaType::QColor: {
        const QColor color = value.value<QColor>();
        return QStringLiteral("%1,%2,%3,%4")
            .arg(QString::number(color.red()), QString::number(color.green()), QString::number(color.blue()),
                 QString::number(color.alpha()));
    }
    default:
        break;
    }
    const int type = value.userType();
    if (!QMetaType::isRegistered(type))
        throw Exception() << tag_unknown_type("Cannot serialize this type to a string");
    if (const QMetaEnum* metaEnum = metaEnumOf(value.metaType()))
        return enumText(*metaEnum, value);
    // No object is known without the layer that knows objects.
    return referenceText() ? referenceText()(value) : QStringLiteral("0");
}

} // namespace

Symbol TypeInfo::typeName(const QVariant& value)
{
    switch (value.typeId()) {
    case QMetaType::Bool:
        return boolName();
    case QMetaType::Double:
        return doubleName();
    case QMetaType::QString:
        return stringName();
    case QMetaType::QSizeF:
        return sizeFName();
    case QMetaType::QPointF:
        return pointFName();
    case QMetaType::QColor:
        return colorName();
    case QMetaType::QIcon:
        return iconName();
    default:
        break;
    }
    if (!value.isValid())
        return Symbol();
    const int type = value.userType();
    if (!QMetaType::isRegistered(type))
        throw Exception() << tag_unknown_type("Unknown type");
    // A writer asks for the names of the same few types again and again.
    static auto* names = new QHash<int, Symbol>;
    auto it = names->constFind(type);
    if (it == names->constEnd())
        it = names->insert(type, Symbol(value.typeName()));
    return *it;
}

QString TypeInfo::toString(const QVariant& value)
{
    return valueText(value, Precision::Display);
}

QString TypeInfo::toExactString(const QVariant& value)
{
    return valueText(value, Precision::Exact);
}

QVariant TypeInfo::fromString(const Symbol& typeName, const QString& text)
{
    return fromString(typeName, QStringView(text));
}

QVariant TypeInfo::fromString(const Symbol& typeName, QStringView text)
{
    if (typeName == pointFName())
        return readPointF(text);
    if (typeName == sizeFName())
        return readSizeF(text);
    if (typeName == doubleName())
        return readDouble(text);
    if (typeName == boolName())
        return readBool(text);
    if (typeName == stringName())
        return QVariant(text.toString());
    if (typeName == colorName())
        return readColor(text);
    if (typeName == iconName())
        return QVariant(QIcon(text.toString()));
    if (const std::optional<QMetaType> enumType = enumTypeNamed(typeName))
        return readEnum(*enumType, text);
    return QVariant();
}

void TypeInfo::registerEnum(QMetaType type)
{
    KAVOLINE_ASSERT(metaEnumOf(type));
}

void TypeInfo::setReferenceText(ReferenceText text)
{
    referenceText() = std::move(text);
}

} // namespace Kavoline
