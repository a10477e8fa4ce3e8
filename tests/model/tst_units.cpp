/*
 * Checks the unit helpers in the Units namespace with Qt Test's data-driven slots: each `_data`
 * slot fills a table of rows, and its partner slot is run once per row, fetching the columns and
 * checking them. The unit table is checked first: measurement class, factor to the base unit,
 * abbreviation and pairwise conversion factors. Next come the assertions that guard values outside
 * the enumeration, then the parser for unit words. Last is the quantity parser, fed valid text,
 * malformed text, values that overflow a double and arbitrary bytes. Rows that must parse to
 * nothing are marked by NoUnit or by a false "accepted" column.
 */
#include "common/DeathTest.h"

#include "model/kavoline/Units.h"

#include <QTest>

#include <cctype>
#include <cmath>
#include <string>

using namespace Kavoline;

namespace {

// Marks a row of the int "unit" column whose text must give no unit; the column is int rather than
// Units::Type so that -1 can be written there.
constexpr int NoUnit = -1;

// A one followed by `zeros` zeros, as a decimal text.
std::string powerOfTen(int zeros)
{
    // For example powerOfTen(3) gives "1000"; powerOfTen(400) has 401 digits, past the largest
    // double (about 1.8e308), while powerOfTen(308) is 1e308 and still fits.
    return "1" + std::string(static_cast<std::size_t>(zeros), '0');
}

} // namespace

class TestUnits : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void unitTable_data();
    void unitTable();
    void measurementClasses_data();
    void measurementClasses();
    void conversionFactor_data();
    void conversionFactor();
    void valuesOutsideTheEnumerationAreProgrammingErrors();

    void parseUnit_data();
    void parseUnit();
    void unitSymbolsAreTheLowerCaseWords();

    void parseQuantity_data();
    void parseQuantity();
    void quantitiesBeyondTheRangeOfADoubleGiveNothing_data();
    void quantitiesBeyondTheRangeOfADoubleGiveNothing();
    void anyTextIsAnsweredWithoutThrowing_data();
    void anyTextIsAnsweredWithoutThrowing();
};

// Class 0 holds the lengths and class 1 the forces; each factor gives one unit in the class's base
// unit, so feet and kips have 1.0 and one pound is 0.001 kips.
void TestUnits::unitTable_data()
{
    QTest::addColumn<Units::Type>("unit");
    QTest::addColumn<int>("measurementClass");
    QTest::addColumn<double>("factor");
    QTest::addColumn<QByteArray>("abbreviation");

    QTest::newRow("feet") << Units::Feet << 0 << 1.0 << QByteArray("ft");
    // The ten-digit decimal, not one twelfth.
    QTest::newRow("inches") << Units::Inches << 0 << 0.0833333333 << QByteArray("in");
    QTest::newRow("meters") << Units::Meters << 0 << 3.2808399 << QByteArray("m");
    QTest::newRow("centimeters") << Units::Centimeters << 0 << 0.032808399 << QByteArray("cm");
    QTest::newRow("kips") << Units::Kips << 1 << 1.0 << QByteArray("K");
    QTest::newRow("newtons") << Units::Newtons << 1 << 0.00022480894387 << QByteArray("N");
    QTest::newRow("kilonewtons") << Units::Kilonewtons << 1 << 0.22480894387 << QByteArray("kN");
    QTest::newRow("pounds") << Units::Pounds << 1 << 0.001 << QByteArray("lb");
}

void TestUnits::unitTable()
{
    QFETCH(Units::Type, unit);
    QFETCH(int, measurementClass);
    QFETCH(double, factor);
    QFETCH(QByteArray, abbreviation);

    QCOMPARE(Units::measurementClassForUnit(unit), measurementClass);
    // QCOMPARE on doubles is a fuzzy comparison, so these factors must agree to within a small
    // relative tolerance rather than bit for bit.
    QCOMPARE(Units::factorToBaseUnit(unit), factor);
    QCOMPARE(QByteArray::fromStdString(Units::abbreviation(unit)), abbreviation);
    // Converting any unit to itself must give 1.0 for every unit in the table.
    QCOMPARE(Units::conversionFactor(unit, unit), 1.0);
}

void TestUnits::measurementClasses_data()
{
    QTest::addColumn<int>("measurementClass");
    QTest::addColumn<std::vector<Units::Type>>("units");
    QTest::addColumn<Units::Type>("defaultUnit");

    const std::vector<Units::Type> lengths{Units::Feet, Units::Inches, Units::Meters, Units::Centimeters};
    const std::vector<Units::Type> forces{Units::Kips, Units::Newtons, Units::Kilonewtons, Units::Pounds};
    QTest::newRow("length") << 0 << lengths << Units::Feet;
    QTest::newRow("force") << 1 << forces << Units::Kips;
    // Every class but length is taken for force.
    QTest::newRow("two") << 2 << forces << Units::Kips;
    QTest::newRow("negative") << -1 << forces << Units::Kips;
}

void TestUnits::measurementClasses()
{
    QFETCH(int, measurementClass);
    QFETCH(std::vector<Units::Type>, units);
    QFETCH(Units::Type, defaultUnit);

    // Vector equality also checks order, so the units must come back in this exact order.
    QVERIFY(Units::unitsForMeasurementClass(measurementClass) == units);
    QCOMPARE(Units::defaultUnitForMeasurementClass(measurementClass), defaultUnit);
}

void TestUnits::conversionFactor_data()
{
    QTest::addColumn<Units::Type>("from");
    QTest::addColumn<Units::Type>("to");
    QTest::addColumn<double>("factor");

    // Each expected factor equals factorToBaseUnit(from) divided by factorToBaseUnit(to); here 1 /
    // 0.0833333333 = 12.0000000048.
    QTest::newRow("feet to inches") << Units::Feet << Units::Inches << 12.0000000048;
    QTest::newRow("inches to feet") << Units::Inches << Units::Feet << 0.0833333333;
    QTest::newRow("meters to centimeters") << Units::Meters << Units::Centimeters << 100.0;
    QTest::newRow("kilonewtons to newtons") << Units::Kilonewtons << Units::Newtons << 1000.0;
    QTest::newRow("pounds to kips") << Units::Pounds << Units::Kips << 0.001;
    QTest::newRow("kips to pounds") << Units::Kips << Units::Pounds << 1000.0;
}

void TestUnits::conversionFactor()
{
    QFETCH(Units::Type, from);
    QFETCH(Units::Type, to);
    QFETCH(double, factor);

    QCOMPARE(Units::conversionFactor(from, to), factor);
}

void TestUnits::valuesOutsideTheEnumerationAreProgrammingErrors()
{
    // Values 8 and -1 lie outside the range Feet..Pounds that the expected assertion text names.
    const auto pastTheLast = static_cast<Units::Type>(8);
    const auto negative = static_cast<Units::Type>(-1);
    // Each call is paired with the condition text of the assertion it is expected to trip.
    KAVOLINE_EXPECT_ASSERTION(Units::measurementClassForUnit(pastTheLast),
                              "unit >= Units::Feet && unit <= Units::Pounds");
    KAVOLINE_EXPECT_ASSERTION(Units::measurementClassForUnit(negative),
                              "unit >= Units::Feet && unit <= Units::Pounds");
    KAVOLINE_EXPECT_ASSERTION(Units::factorToBaseUnit(pastTheLast),
                              "unit >= Units::Feet && unit <= Units::Pounds");
    KAVOLINE_EXPECT_ASSERTION(Units::abbreviation(negative),
                              "unit >= Units::Feet && unit <= Units::Pounds");
    // Two valid units of different classes, length and force, must also trip an assertion rather
    // than return a factor.
    KAVOLINE_EXPECT_ASSERTION(Units::conversionFactor(Units::Feet, Units::Kips),
                              "Units::measurementClassForUnit(from) == Units::measurementClassForUnit(to)");
}

void TestUnits::parseUnit_data()
{
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<int>("unit");

    // All 28 unit words, each turned into three rows below: as written, in upper case, and with a
    // trailing point.
    const struct
    {
        const char* word;
        Units::Type unit;
    } words[] = {
        {"feet", Units::Feet},
        {"foot", Units::Feet},
        {"ft", Units::Feet},
        {"'", Units::Feet},
        {"inches", Units::Inches},
        {"inch", Units::Inches},
        {"in", Units::Inches},
        {"\"", Units::Inches},
        {"meters", Units::Meters},
        {"meter", Units::Meters},
        {"m", Units::Meters},
        {"centimeters", Units::Centimeters},
        {"centimeter", Units::Centimeters},
        {"cm", Units::Centimeters},
        {"kips", Units::Kips},
        {"kip", Units::Kips},
        {"k", Units::Kips},
        {"newtons", Units::Newtons},
        {"newton", Units::Newtons},
        {"n", Units::Newtons},
        {"kilonewtons", Units::Kilonewtons},
        {"kilonewton", Units::Kilonewtons},
        {"kn", Units::Kilonewtons},
        {"pounds", Units::Pounds},
        {"pound", Units::Pounds},
        {"lbs", Units::Pounds},
        {"lb", Units::Pounds},
        {"#", Units::Pounds},
    };
    for (const auto& [word, unit] : words) {
        QByteArray upper = word;
        upper = upper.toUpper();
        // "%s" puts the word itself into the row name, so each row shows which word failed.
        QTest::addRow("%s", word) << QByteArray(word) << int(unit);
        QTest::addRow("%s in upper case", word) << upper << int(unit);
        QTest::addRow("%s with a point", word) << QByteArray(word) + '.' << int(unit);
    }

    QTest::newRow("mixed case") << QByteArray("kN") << int(Units::Kilonewtons);
    QTest::newRow("upper case with a point") << QByteArray("FT.") << int(Units::Feet);
    QTest::newRow("blanks around") << QByteArray(" Inches ") << int(Units::Inches);
    // All six C white-space characters are placed on both sides, so every one of them must be
    // trimmed.
    QTest::newRow("all white space") << QByteArray("\t\n\r\v\f m. \t\n\r\v\f") << int(Units::Meters);

    // The longest word is taken; what is left over spoils the name.
    QTest::newRow("longest word leaves a letter") << QByteArray("ins") << NoUnit;
    QTest::newRow("two points") << QByteArray("ft..") << NoUnit;
    QTest::newRow("point first") << QByteArray(".ft") << NoUnit;
    QTest::newRow("blank inside") << QByteArray("f t") << NoUnit;
    QTest::newRow("two words") << QByteArray("ft in") << NoUnit;
    QTest::newRow("unknown word") << QByteArray("parsecs") << NoUnit;
    QTest::newRow("empty") << QByteArray() << NoUnit;
    QTest::newRow("only white space") << QByteArray("  ") << NoUnit;
    QTest::newRow("only a point") << QByteArray(".") << NoUnit;
    QTest::newRow("with a number") << QByteArray("5 ft") << NoUnit;
    // A byte above 127 and an embedded null, whose length is given explicitly as 3 so that the
    // null stays, must spoil the name rather than being trimmed.
    QTest::newRow("byte above ascii") << QByteArray("ft\xff") << NoUnit;
    QTest::newRow("null character") << QByteArray("ft\0", 3) << NoUnit;
}

void TestUnits::parseUnit()
{
    QFETCH(QByteArray, text);
    QFETCH(int, unit);

    // toStdString uses the byte array's size, so embedded nulls reach the parser.
    const std::optional<Units::Type> parsed = Units::parseUnit(text.toStdString());
    // The presence check comes first, so a row that expects nothing fails cleanly, and the value
    // is compared only when one was parsed.
    QCOMPARE(parsed.has_value(), unit != NoUnit);
    if (parsed)
        QCOMPARE(int(*parsed), unit);
}

void TestUnits::unitSymbolsAreTheLowerCaseWords()
{
    const std::map<std::string, Units::Type>& symbols = Units::unitSymbols();
    // The map has the same 28 words as the table in parseUnit_data; its keys are unique by
    // construction.
    QCOMPARE(symbols.size(), std::size_t(28));
    for (const auto& [word, unit] : symbols) {
        // The cast to unsigned char is needed because std::isupper on a negative char is undefined
        // behaviour.
        for (const char c : word)
            QVERIFY2(!std::isupper(static_cast<unsigned char>(c)), word.c_str());
        // Every symbol must parse back to exactly the unit it maps to.
        QCOMPARE(Units::parseUnit(word), std::optional<Units::Type>(unit));
    }
}

void TestUnits::parseQuantity_data()
{
    QTest::addColumn<Units::Type>("target");
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<bool>("accepted");
    QTest::addColumn<double>("quantity");

    // A bare number is taken in the target unit, whatever its class.
    QTest::newRow("bare number in feet") << Units::Feet << QByteArray("5") << true << 5.0;
    QTest::newRow("bare number in kips") << Units::Kips << QByteArray("5") << true << 5.0;
    QTest::newRow("negative") << Units::Meters << QByteArray("-2") << true << -2.0;
    QTest::newRow("plus sign and fraction") << Units::Meters << QByteArray("+0.5") << true << 0.5;
    QTest::newRow("no digits before the point") << Units::Meters << QByteArray(".5") << true << 0.5;
    QTest::newRow("white space around") << Units::Meters << QByteArray(" \t12\n") << true << 12.0;

    // The inch factor is the ten-digit decimal, and the results show it.
    QTest::newRow("twelve inches") << Units::Feet << QByteArray("12 in") << true << 0.9999999996;
    // Worked: 5 + 3 × 0.0833333333 = 5.2499999999 feet.
    QTest::newRow("feet and inches") << Units::Feet << QByteArray("5 ft 3 in") << true << 5.2499999999;
    // Worked: 5 feet become 5 / 0.0833333333 = 60.000000024 inches, and adding 6 gives
    // 66.000000024.
    QTest::newRow("apostrophe and double quote") << Units::Inches << QByteArray("5' 6\"") << true << 66.000000024;
    QTest::newRow("no blanks") << Units::Feet << QByteArray("5ft3in") << true << 5.2499999999;
    QTest::newRow("words with points and case")
        << Units::Feet << QByteArray(" 5 FT. 3 Inches ") << true << 5.2499999999;
    QTest::newRow("negative feet") << Units::Feet << QByteArray("-2 ft") << true << -2.0;

    QTest::newRow("meters to centimeters") << Units::Centimeters << QByteArray("1 m") << true << 100.0;
    QTest::newRow("meters and centimeters") << Units::Centimeters << QByteArray("1 m 20 cm") << true << 120.0;
    // Worked: 2 × 0.22480894387 = 0.44961788774 kips.
    QTest::newRow("kilonewtons to kips") << Units::Kips << QByteArray("2 kN") << true << 0.44961788774;
    QTest::newRow("pounds to kips") << Units::Kips << QByteArray("1500 lb") << true << 1.5;
    // Worked: 2 kips are 2000 pounds, and adding 5 pounds gives 2005.
    QTest::newRow("pound sign") << Units::Pounds << QByteArray("2 k 5 #") << true << 2005.0;

    // Not quantities of the target's class, or not quantities at all.
    QTest::newRow("length given for a force") << Units::Kips << QByteArray("5 ft") << false << 0.0;
    QTest::newRow("force given for a length") << Units::Feet << QByteArray("5 lb") << false << 0.0;
    // A second part must share the target's class, just as the first part must.
    QTest::newRow("second unit of the other class") << Units::Feet << QByteArray("5 ft 3 lb") << false << 0.0;
    QTest::newRow("second number without unit") << Units::Feet << QByteArray("5 ft 3") << false << 0.0;
    QTest::newRow("second number without first unit") << Units::Feet << QByteArray("5 3") << false << 0.0;
    // Text is accepted with at most two number-and-unit parts; a third part rejects the whole
    // text.
    QTest::newRow("third part") << Units::Feet << QByteArray("5 ft 3 in 2 in") << false << 0.0;
    QTest::newRow("unit first") << Units::Feet << QByteArray("ft 5") << false << 0.0;
    QTest::newRow("unknown unit") << Units::Feet << QByteArray("5 parsecs") << false << 0.0;
    QTest::newRow("unknown second unit") << Units::Feet << QByteArray("5 ft 3 parsecs") << false << 0.0;
    // Together with ".5" being accepted above, these rows fix the number form: an optional sign,
    // then digits, then optionally a point followed by at least one digit, with no comma and no
    // exponent.
    QTest::newRow("point without digits after") << Units::Feet << QByteArray("3. ft") << false << 0.0;
    QTest::newRow("sign alone") << Units::Feet << QByteArray("- ft") << false << 0.0;
    QTest::newRow("decimal comma") << Units::Feet << QByteArray("1,5 ft") << false << 0.0;
    QTest::newRow("exponent") << Units::Feet << QByteArray("1e3 ft") << false << 0.0;
    QTest::newRow("empty") << Units::Feet << QByteArray() << false << 0.0;
    QTest::newRow("only white space") << Units::Feet << QByteArray(" \t") << false << 0.0;
}

void TestUnits::parseQuantity()
{
    QFETCH(Units::Type, target);
    QFETCH(QByteArray, text);
    QFETCH(bool, accepted);
    QFETCH(double, quantity);

    const std::optional<double> parsed = Units::parseQuantity(target, text.toStdString());
    QCOMPARE(parsed.has_value(), accepted);
    if (parsed)
        QCOMPARE(*parsed, quantity);
}

void TestUnits::quantitiesBeyondTheRangeOfADoubleGiveNothing_data()
{
    QTest::addColumn<Units::Type>("target");
    QTest::addColumn<QByteArray>("text");

    // tooLarge overflows a double when parsed, while nearTheLimit, 1e308, fits.
    const QByteArray tooLarge = QByteArray::fromStdString(powerOfTen(400));
    const QByteArray nearTheLimit = QByteArray::fromStdString(powerOfTen(308));
    QTest::newRow("written with an exponent") << Units::Feet << QByteArray("1e999 ft");
    QTest::newRow("bare number") << Units::Feet << tooLarge;
    QTest::newRow("negative bare number") << Units::Feet << '-' + tooLarge;
    QTest::newRow("first number") << Units::Feet << tooLarge + " ft";
    QTest::newRow("second number") << Units::Feet << "5 ft " + tooLarge + " in";
    // Each number fits, but the conversion or the sum does not.
    QTest::newRow("converted to a smaller unit") << Units::Inches << nearTheLimit + " ft";
    QTest::newRow("sum of the parts") << Units::Feet << nearTheLimit + " ft " + nearTheLimit + " ft";
    QTest::newRow("negative converted to a smaller unit") << Units::Inches << '-' + nearTheLimit + " ft";
}

void TestUnits::quantitiesBeyondTheRangeOfADoubleGiveNothing()
{
    QFETCH(Units::Type, target);
    QFETCH(QByteArray, text);

    // An overflow must give no value rather than an infinity.
    QCOMPARE(Units::parseQuantity(target, text.toStdString()), std::nullopt);
}

void TestUnits::anyTextIsAnsweredWithoutThrowing_data()
{
    QTest::addColumn<QByteArray>("text");

    // None of these texts is a unit name, so parseUnit must return nothing for every row.
    QTest::newRow("bytes above ascii") << QByteArray("5 \xff\xfe 3 \x80");
    QTest::newRow("null characters") << QByteArray("5\0ft", 4);
    QTest::newRow("control characters") << QByteArray("\x01\x02\x1b");
    QTest::newRow("only points and signs") << QByteArray("+-.+-.");
    // Five thousand fives followed by five thousand x's, in one unbroken run.
    QTest::newRow("long run of digits and letters") << QByteArray("5").repeated(5000) + QByteArray("x").repeated(5000);
    QTest::newRow("long alternation") << QByteArray("5 ft ").repeated(2000);
    QTest::newRow("many zeros after the point") << "0." + QByteArray("0").repeated(5000) + "1 ft";
    // Answered at once: a number matches one way only.
    QTest::newRow("100,000 digits after a unit") << "1 ft " + QByteArray("7").repeated(100000);
    // The trailing "+" can only be rejected after the whole run of digits has been read.
    QTest::newRow("100,000 digits after a point") << "1 ft ." + QByteArray("7").repeated(100000) + "+";
}

// Whatever the text, the parsers give a result or nothing: a finite number
// and no exception.
void TestUnits::anyTextIsAnsweredWithoutThrowing()
{
    QFETCH(QByteArray, text);

    const std::string input = text.toStdString();
    QCOMPARE(Units::parseUnit(input), std::nullopt);
    // Two length targets and two force targets, each a base unit and a non-base unit, so every
    // text is tried against both classes.
    for (const Units::Type target : {Units::Feet, Units::Inches, Units::Kips, Units::Newtons}) {
        const std::optional<double> quantity = Units::parseQuantity(target, input);
        if (quantity)
            QVERIFY(std::isfinite(*quantity));
    }
}

// QTEST_GUILESS_MAIN builds main around a QCoreApplication, since these tests need no widgets.
QTEST_GUILESS_MAIN(TestUnits)
#include "tst_units.moc"
