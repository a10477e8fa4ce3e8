#include "common/AllocationCounter.h"
#include "common/TextFormChecks.h"
#include "util/Corner.h"
#include "util/Exception.h"
#include "util/TypeInfo.h"

#include <QColor>
#include <QIcon>
#include <QPointF>
#include <QSizeF>
#include <QTest>

#include <boost/exception/get_error_info.hpp>

#include <cmath>
#include <string>

namespace Kavoline {

// An enumeration of the test's own, registered as the layers above register
// theirs.
class Shade : public QObject
{
    Q_OBJECT

public:
    // Light is 0 and Dark is 1, so the rows use 5 as a value with no enumerator and -1 as the
    // value that reading an unknown name yields.
    enum Enum : int
    {
        Light = 0,
        Dark
    };
    // Q_ENUM gives the meta-object the enumerator names, which the rows expect as the texts
    // "Light" and "Dark" and as the qualified type name Kavoline::Shade::Enum.
    Q_ENUM(Enum)
};

} // namespace Kavoline

using namespace Kavoline;

namespace {

// Runs `body` and returns the error information it threw, failing the test when it threw none.
template <typename Body> std::optional<Exception> thrownBy(Body body)
{
    // Only Exception is caught; any other exception leaves thrownBy and reaches the test
    // framework. A body that throws nothing yields an empty optional, and each caller decides
    // whether that is a failure.
    try {
        body();
    } catch (const Exception& exception) {
        // Returns a copy of the caught exception; the callers read the error info tags from this
        // copy.
        return exception;
    }
    return std::nullopt;
}

} // namespace

// Each data function fills the columns its test slot fetches, and the base class receives the row
// builders defined below.
class TestTypeInfo : public KavolineTest::TextFormTest
{
    Q_OBJECT

public:
    TestTypeInfo();

private Q_SLOTS:
    void initTestCase();

    void numbersReadAsQtReadsThem_data();
    void numbersReadAsQtReadsThem();
    void iconFromPath();
    void colorComponentOutOfRangeIsNoError();

    void unreadableTextThrows_data();
    void unreadableTextThrows();

    void valueWithoutTextForm();
};

namespace {

// The rows of the text form checks.
void metaTypeNameRows()
{
    // Each row pairs a QMetaType with its expected name, and both enumerations use their
    // namespace-qualified C++ name.
    QTest::newRow("registered enumeration") << QMetaType::fromType<Shade::Enum>()
                                            << QByteArray("Kavoline::Shade::Enum");
    QTest::newRow("corner") << QMetaType::fromType<Corner::Enum>() << QByteArray("Kavoline::Corner::Enum");
}

void typeNameRows()
{
    // Built-in types get short names such as "sizeF" and "pointF", a registered enumeration gets
    // its qualified name, and an invalid QVariant gets an empty string.
    QTest::newRow("bool") << QVariant(false) << QStringLiteral("bool");
    QTest::newRow("double") << QVariant(1.5) << QStringLiteral("double");
    QTest::newRow("string") << QVariant(QStringLiteral("x")) << QStringLiteral("string");
    QTest::newRow("sizeF") << QVariant(QSizeF(1, 2)) << QStringLiteral("sizeF");
    QTest::newRow("pointF") << QVariant(QPointF(1, 2)) << QStringLiteral("pointF");
    QTest::newRow("color") << QVariant(QColor(Qt::red)) << QStringLiteral("color");
    QTest::newRow("icon") << QVariant(QIcon()) << QStringLiteral("icon");
    QTest::newRow("int") << QVariant(3) << QStringLiteral("int");
    QTest::newRow("registered enumeration") << QVariant::fromValue(Shade::Dark)
                                            << QStringLiteral("Kavoline::Shade::Enum");
    QTest::newRow("invalid") << QVariant() << QString();
}

void toStringRows()
{
    QTest::newRow("true") << QVariant(true) << QStringLiteral("true");
    QTest::newRow("false") << QVariant(false) << QStringLiteral("false");
    // Doubles are written with six significant digits, switching to exponent form when needed:
    // 123.4567 becomes 123.457, 1234567 becomes 1.23457e+06 and 0.00001 becomes 1e-05.
    QTest::newRow("six significant digits") << QVariant(123.4567) << QStringLiteral("123.457");
    QTest::newRow("whole number") << QVariant(500.0) << QStringLiteral("500");
    QTest::newRow("fraction") << QVariant(0.5) << QStringLiteral("0.5");
    QTest::newRow("negative fraction") << QVariant(-0.25) << QStringLiteral("-0.25");
    QTest::newRow("large") << QVariant(1234567.0) << QStringLiteral("1.23457e+06");
    QTest::newRow("small") << QVariant(0.00001) << QStringLiteral("1e-05");
    QTest::newRow("string") << QVariant(QStringLiteral("a, b")) << QStringLiteral("a, b");
    QTest::newRow("empty string") << QVariant(QString()) << QString();
    // Points and sizes join their components with a comma and no blank, each written like a
    // double; colours always give four parts, r,g,b,a, even when alpha is 255.
    QTest::newRow("point") << QVariant(QPointF(500, 50)) << QStringLiteral("500,50");
    QTest::newRow("point with fractions") << QVariant(QPointF(-1.23456789, 1e10)) << QStringLiteral("-1.23457,1e+10");
    QTest::newRow("size") << QVariant(QSizeF(300, 400.5)) << QStringLiteral("300,400.5");
    QTest::newRow("color") << QVariant(QColor(149, 179, 247, 255)) << QStringLiteral("149,179,247,255");
    QTest::newRow("transparent color") << QVariant(QColor(0, 10, 200, 0)) << QStringLiteral("0,10,200,0");
    QTest::newRow("registered enumeration") << QVariant::fromValue(Shade::Dark) << QStringLiteral("Dark");
    QTest::newRow("corner") << QVariant::fromValue(Corner::BottomLeft) << QStringLiteral("BottomLeft");
    // A value that matches no enumerator writes as an empty text.
    QTest::newRow("no enumerator") << QVariant::fromValue(static_cast<Shade::Enum>(5)) << QString();
}

void fromStringRows()
{
    // Columns are type name, text and expected value; bool words are read without regard to case.
    QTest::newRow("bool upper case") << "bool" << "TRUE" << QVariant(true);
    QTest::newRow("bool mixed case") << "bool" << "FaLsE" << QVariant(false);
    QTest::newRow("double") << "double" << "123.457" << QVariant(123.457);
    QTest::newRow("double exponent") << "double" << "-1.5e3" << QVariant(-1500.0);
    QTest::newRow("largest double") << "double" << "1.7976931348623157e308" << QVariant(1.7976931348623157e308);
    QTest::newRow("string") << "string" << "x,y" << QVariant(QStringLiteral("x,y"));
    QTest::newRow("point") << "pointF" << "500,50" << QVariant(QPointF(500, 50));
    QTest::newRow("point with fractions") << "pointF" << "-0.5,1e-3" << QVariant(QPointF(-0.5, 0.001));
    QTest::newRow("size") << "sizeF" << "300,400" << QVariant(QSizeF(300, 400));
    QTest::newRow("color with alpha") << "color" << "64,64,64,128" << QVariant(QColor(64, 64, 64, 128));
    // Blanks after the commas are accepted, and a colour of three parts gets alpha 255.
    QTest::newRow("color with blanks") << "color" << "84, 76, 9" << QVariant(QColor(84, 76, 9, 255));
    QTest::newRow("color with blanks and alpha")
        << "color" << "149, 179, 247, 255" << QVariant(QColor(149, 179, 247, 255));
    QTest::newRow("registered enumeration") << "Kavoline::Shade::Enum" << "Dark" << QVariant::fromValue(Shade::Dark);
    // Enumerator names match only with exact case, and a name that does not match yields the value
    // -1 rather than an error.
    QTest::newRow("enumerator in lower case")
        << "Kavoline::Shade::Enum" << "dark" << QVariant::fromValue(static_cast<Shade::Enum>(-1));
    QTest::newRow("unknown enumerator") << "Kavoline::Shade::Enum" << "Grey"
                                        << QVariant::fromValue(static_cast<Shade::Enum>(-1));
    QTest::newRow("corner") << "Kavoline::Corner::Enum" << "TopRight" << QVariant::fromValue(Corner::TopRight);
    // An "int" type name expects an invalid QVariant, the same result as an unknown type name, a
    // name that differs only in case, or an empty one.
    QTest::newRow("int") << "int" << "5" << QVariant();
    QTest::newRow("unknown type name") << "matrix" << "1,2" << QVariant();
    QTest::newRow("type names are case sensitive") << "Double" << "1" << QVariant();
    QTest::newRow("no type name") << "" << "1" << QVariant();
}

void readBackRows()
{
    // Each row writes the first value and reads it back, expecting the second; 123.4567 is written
    // as 123.457 and so comes back as that, while values with six or fewer significant digits come
    // back unchanged.
    QTest::newRow("double rounded") << QVariant(123.4567) << QVariant(123.457);
    QTest::newRow("double tiny") << QVariant(-2.5e-12) << QVariant(-2.5e-12);
    QTest::newRow("point") << QVariant(QPointF(1e10, -0.125)) << QVariant(QPointF(1e10, -0.125));
    QTest::newRow("size") << QVariant(QSizeF(0.1, 1234.5)) << QVariant(QSizeF(0.1, 1234.5));
    QTest::newRow("color") << QVariant(QColor(1, 2, 3, 4)) << QVariant(QColor(1, 2, 3, 4));
    QTest::newRow("bool") << QVariant(true) << QVariant(true);
    QTest::newRow("registered enumeration") << QVariant::fromValue(Shade::Dark) << QVariant::fromValue(Shade::Dark);
    QTest::newRow("corner") << QVariant::fromValue(Corner::TopLeft) << QVariant::fromValue(Corner::TopLeft);
}

} // namespace

TestTypeInfo::TestTypeInfo()
    : TextFormTest({metaTypeNameRows, typeNameRows, toStringRows, fromStringRows, readBackRows})
{
}

void TestTypeInfo::initTestCase()
{
    // Makes the test's Shade enumeration known to TypeInfo by its qualified name, which the rows
    // for Kavoline::Shade::Enum need.
    TypeInfo::registerEnum<Shade::Enum>();
}

// Every number text gives the double Qt gives for it, to the last bit, or is
// refused where Qt refuses it or gives no finite number.
void TestTypeInfo::numbersReadAsQtReadsThem_data()
{
    // Each text is one row and also serves as that row's name.
    QTest::addColumn<QString>("text");
    const char* texts[] = {"0", "-0", "1", "-1", "0.1", ".5", "5.", "-.5", "1e3", "1E3", "1e-3", "-1.5e+3", "+2",
                           " 3", "4 ", "1e", "e1", "--1", "1-", "1.2.3", "0.30000000000000004",
                           "2.2250738585072014e-308", "4.9e-324", "1e-400", "1e400", "1.7976931348623157e308",
                           "123456789012345678901234567890", "0.000000000000000000000000000001234567890123456789",
                           "3.14159265358979323846264338327950288419716939937510582097494459230781640628",
                           "inf", "nan", "0x10", "1,5", "", "\u0661"};
    for (const char* text : texts)
        QTest::newRow(text) << QString::fromUtf8(text);
}

void TestTypeInfo::numbersReadAsQtReadsThem()
{
    QFETCH(QString, text);
    bool ok = false;
    // Qt's own reading of the text is the reference result.
    const double expected = text.toDouble(&ok);
    // A text Qt reads as infinity or NaN counts as unreadable, so the "inf" and "nan" rows must
    // throw.
    const bool readable = ok && std::isfinite(expected);
    // QVERIFY and QCOMPARE return from the lambda only, so a failed QVERIFY(readable) ends the
    // body but the check after thrownBy still runs.
    const auto thrown = thrownBy([&] {
        const QVariant value = TypeInfo::fromString(Symbol("double"), text);
        QVERIFY(readable);
        // Comparing the sign bit separates "-0" from "0", because -0.0 and 0.0 compare equal as
        // values.
        QCOMPARE(std::signbit(value.toDouble()), std::signbit(expected));
        QCOMPARE(value.toDouble(), expected);
    });
    // A throw must occur exactly when the text is unreadable, neither more nor less often.
    QCOMPARE(thrown.has_value(), !readable);
}

void TestTypeInfo::iconFromPath()
{
    // A resource path that names no image still gives a value of type QIcon instead of throwing.
    const QVariant result = TypeInfo::fromString(Symbol("icon"), QStringLiteral(":/no/such/image.png"));
    QCOMPARE(result.typeId(), int(QMetaType::QIcon));
}

void TestTypeInfo::colorComponentOutOfRangeIsNoError()
{
    // Whatever QColor makes of it; only the text must have read.
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("QColor::setRgb")));
    // 300 is outside QColor's 0 to 255 range, which makes QColor print the warning ignored above;
    // the test checks only that a QColor-typed value came back.
    const QVariant result = TypeInfo::fromString(Symbol("color"), QStringLiteral("300,0,0"));
    QCOMPARE(result.typeId(), int(QMetaType::QColor));
}

void TestTypeInfo::unreadableTextThrows_data()
{
    QTest::addColumn<QString>("type");
    QTest::addColumn<QString>("text");
    // parseTag is the expected tag_type_parse text: "color" when a colour has the wrong number of
    // parts, "QColor" for a bad component, and "QPointF", "QSizeF", "bool" or "double" for the
    // other types.
    QTest::addColumn<QString>("parseTag");
    // bool accepts only the words, so "1", a leading blank and the empty text are all refused.
    QTest::newRow("bool as number") << "bool" << "1" << "bool";
    QTest::newRow("bool with blanks") << "bool" << " true" << "bool";
    QTest::newRow("bool empty") << "bool" << "" << "bool";
    QTest::newRow("double word") << "double" << "abc" << "double";
    QTest::newRow("double empty") << "double" << "" << "double";
    QTest::newRow("double with unit") << "double" << "1.5cm" << "double";
    // nan, inf and overflowing numbers are refused even though they are well-formed double texts.
    QTest::newRow("double nan") << "double" << "nan" << "double";
    QTest::newRow("double inf") << "double" << "inf" << "double";
    QTest::newRow("double -inf") << "double" << "-inf" << "double";
    QTest::newRow("double overflow") << "double" << "1e999" << "double";
    QTest::newRow("point one number") << "pointF" << "500" << "QPointF";
    QTest::newRow("point three numbers") << "pointF" << "1,2,3" << "QPointF";
    QTest::newRow("point empty") << "pointF" << "" << "QPointF";
    QTest::newRow("point empty part") << "pointF" << "1," << "QPointF";
    QTest::newRow("point word") << "pointF" << "a,2" << "QPointF";
    QTest::newRow("point nan") << "pointF" << "nan,1" << "QPointF";
    QTest::newRow("point inf") << "pointF" << "1,inf" << "QPointF";
    QTest::newRow("point overflow") << "pointF" << "1e400,0" << "QPointF";
    QTest::newRow("size one number") << "sizeF" << "300" << "QSizeF";
    QTest::newRow("size word") << "sizeF" << "300,x" << "QSizeF";
    QTest::newRow("size inf") << "sizeF" << "-inf,1" << "QSizeF";
    QTest::newRow("size nan") << "sizeF" << "1,NaN" << "QSizeF";
    QTest::newRow("color two parts") << "color" << "1,2" << "color";
    QTest::newRow("color five parts") << "color" << "1,2,3,4,5" << "color";
    QTest::newRow("color empty") << "color" << "" << "color";
    QTest::newRow("color letter") << "color" << "1,x,3" << "QColor";
    QTest::newRow("color empty part") << "color" << "1,,3" << "QColor";
    QTest::newRow("color fraction") << "color" << "1.5,2,3" << "QColor";
    QTest::newRow("color alpha letter") << "color" << "1,2,3,x" << "QColor";
    // A text of millions of parts is refused before it is split.
    const QString manyParts = QStringLiteral("1,").repeated(2'600'000) + QStringLiteral("1");
    // 2,600,000 repetitions of "1," plus a final "1" give 2,600,001 parts in 5,200,001 characters;
    // splitting them would take far more than the 64 KiB allowed below.
    QTest::newRow("point of millions of parts") << "pointF" << manyParts << "QPointF";
    QTest::newRow("size of millions of parts") << "sizeF" << manyParts << "QSizeF";
    QTest::newRow("color of millions of parts") << "color" << manyParts << "color";
}

void TestTypeInfo::unreadableTextThrows()
{
    QFETCH(QString, type);
    QFETCH(QString, text);
    QFETCH(QString, parseTag);
    // The Symbol is built before the counter starts, so its memory is not counted.
    const Symbol typeName(type);
    size_t allocated = 0;
    const std::optional<Exception> exception = thrownBy([&] {
        // The counter lives inside the lambda and its bytes are read in the catch before the
        // rethrow, so only the work done by fromString up to the throw is measured.
        const KavolineTest::AllocationCounter counter;
        try {
            TypeInfo::fromString(typeName, text);
        } catch (...) {
            allocated = counter.bytes();
            throw;
        }
    });
    // A missing exception fails here, before the optional is dereferenced below.
    QVERIFY2(exception, "no exception");
    // Refusing a text takes memory for the error, not for the text's parts.
    if (KavolineTest::AllocationCounter::available())
        QVERIFY2(allocated < 64 * 1024, qPrintable(QStringLiteral("%1 bytes allocated").arg(allocated)));
    // get_error_info returns a null pointer when the tag is absent, hence the QVERIFY before it is
    // dereferenced.
    const std::string* tag = boost::get_error_info<tag_type_parse>(*exception);
    QVERIFY(tag);
    QCOMPARE(QString::fromStdString(*tag), parseTag);
    // The readers add the position; the parser adds nothing else.
    QVERIFY(!boost::get_error_info<tag_xml_line>(*exception));
    QVERIFY(!boost::get_error_info<tag_unknown_type>(*exception));
}

void TestTypeInfo::valueWithoutTextForm()
{
    // An invalid QVariant has no text form, so toString throws instead of returning an empty text.
    const std::optional<Exception> invalid = thrownBy([] { TypeInfo::toString(QVariant()); });
    QVERIFY(invalid);
    // The reason travels in the tag_unknown_type error info, not in tag_type_parse.
    QCOMPARE(*boost::get_error_info<tag_unknown_type>(*invalid), std::string("Cannot serialize this type to a string"));
}

QTEST_MAIN(TestTypeInfo)
#include "tst_typeinfo.moc"
