#include "util/TypeInfo.h"

#include "model/ModelObject.h"
#include "model/kavoline/SceneType.h"
#include "model/kavoline/Units.h"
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

const Symbol& sceneTypeName()
{
    static const Symbol name("Kavoline::SceneType::Enum");
    return name;
}

const Symbol& unitsTypeName()
{
    static const Symbol name("Kavoline::Units::Type");
    return name;
}

const Symbol& cornerName()
{
    static const Symbol name("Kavoline::Corner::Enum");
    return name;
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

// The enumeration named `name` in the meta-object of Holder, looked up once.
template <typename Holder> QMetaEnum holderEnum(const char* name)
{
    static const int enumIndex = Holder::staticMetaObject.indexOfEnumerator(name);
    KAVOLINE_ASSERT(enumIndex >= 0);
    return Holder::staticMetaObject.enumerator(enumIndex);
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

template <typename Holder, typename EnumType> QVariant readEnum(const char* enumName, QStringView text)
{
    const int value = holderEnum<Holder>(enumName).keyToValue(text.toLatin1().constData());
    return QVariant::fromValue(static_cast<EnumType>(value));
}

template <typename Holder, typename EnumType> QString enumText(const char* enumName, const QVariant& value)
{
    const int number = static_cast<int>(value.value<EnumType>());
    return QString::fromLatin1(holderEnum<Holder>(enumName).valueToKey(number));
}

QString objectListText(const QVariant& value)
{
    QStringList ids;
    const QList<ModelObject*> objects = ModelObject::objectListFromVariant(value);
    for (const ModelObject* object : objects)
        ids.append(QString::number(object->getId()));
    return ids.join(QLatin1Char(','));
}

QString objectText(const QVariant& value)
{
    const ModelObject* object = ModelObject::objectFromVariant(value);
    return object ? QString::number(object->getId()) : QStringLiteral("0");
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
    if (type == QMetaType::fromType<SceneType::Enum>().id())
        return enumText<SceneType, SceneType::Enum>("Enum", value);
    if (type == QMetaType::fromType<Units::Type>().id())
        return enumText<Units, Units::Type>("Type", value);
    if (type == QMetaType::fromType<Corner::Enum>().id())
        return enumText<Corner, Corner::Enum>("Enum", value);
    if (ModelObject::isObjectListVariant(value))
        return objectListText(value);
    return objectText(value);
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
    if (typeName == sceneTypeName())
        return readEnum<SceneType, SceneType::Enum>("Enum", text);
    if (typeName == unitsTypeName())
        return readEnum<Units, Units::Type>("Type", text);
    if (typeName == cornerName())
        return readEnum<Corner, Corner::Enum>("Enum", text);
    return QVariant();
}

} // namespace Kavoline
