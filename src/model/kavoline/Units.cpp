#include "model/kavoline/Units.h"

#include "util/Assert.h"

#include <boost/lexical_cast.hpp>
#include <boost/xpressive/regex_actions.hpp>
#include <boost/xpressive/xpressive_static.hpp>

#include <cmath>

namespace Kavoline {

namespace {

namespace xp = boost::xpressive;

struct UnitInfo
{
    int measurementClass;
    double factorToBaseUnit;
    const char* abbreviation;
};

// Indexed by Units::Type. The inch is the ten-digit decimal, not one twelfth,
// so twelve inches come to 0.9999999996 feet.
constexpr UnitInfo g_units[] = {
    {0, 1.0, "ft"},
    {0, 0.0833333333, "in"},
    {0, 3.2808399, "m"},
    {0, 0.032808399, "cm"},
    {1, 1.0, "K"},
    {1, 0.00022480894387, "N"},
    {1, 0.22480894387, "kN"},
    {1, 0.001, "lb"},
};

const UnitInfo& unitInfo(Units::Type unit)
{
    KAVOLINE_ASSERT(unit >= Units::Feet && unit <= Units::Pounds);
    return g_units[unit];
}

// Receives the unit of the word a unit name matched; each match binds it to its own variable.
const xp::placeholder<Units::Type> g_matchedUnit = {};

// White space, a unit word (the longest that fits, without regard to case),
// an optional point, white space.
const xp::sregex& unitNamePattern()
{
    using namespace xp;
    static const sregex pattern =
        *_s >> icase(a1 = Units::unitSymbols())[g_matchedUnit = a1] >> !as_xpr('.') >> *_s;
    return pattern;
}

// White space, a number, white space, then optionally a unit text and white
// space, after which a second number, white space, a unit text and white space
// may follow. A unit text runs up to the next digit, so it takes in the white
// space after a unit name; parseUnit sorts out whether it names a unit.
const xp::sregex& quantityPattern()
{
    using namespace xp;
    // "12", "-2", "+0.5" and ".5" are numbers; "3." is not. A number matches
    // a text in one way only, and a run of digits is never given back: what
    // follows a number is no digit. A grammar that could split a run between
    // two repeats would try every split before it gave up on a long run.
    static const sregex digits = keep(+_d);
    static const sregex number = !(set = '-', '+') >> ((digits >> !('.' >> digits)) | ('.' >> digits));
    static const sregex unitText = +~_d;
    static const sregex pattern =
        *_s >> (s1 = number) >> *_s
        >> !((s2 = unitText) >> *_s >> !((s3 = number) >> *_s >> (s4 = unitText) >> *_s));
    return pattern;
}

// The decimal number as a double, or nothing when it lies beyond the range of
// a double: the conversion then either throws or gives an infinity.
std::optional<double> finiteValue(const std::string& number)
{
    try {
        const double value = boost::lexical_cast<double>(number);
        if (std::isfinite(value))
            return value;
    } catch (const boost::bad_lexical_cast&) {
    }
    return std::nullopt;
}

} // namespace

const std::vector<Units::Type>& Units::unitsForMeasurementClass(int measurementClass)
{
    static const std::vector<Type> lengthUnits{Feet, Inches, Meters, Centimeters};
    static const std::vector<Type> forceUnits{Kips, Newtons, Kilonewtons, Pounds};
    return measurementClass == 0 ? lengthUnits : forceUnits;
}

int Units::measurementClassForUnit(Type unit)
{
    return unitInfo(unit).measurementClass;
}

Units::Type Units::defaultUnitForMeasurementClass(int measurementClass)
{
    return measurementClass == 0 ? Feet : Kips;
}

double Units::factorToBaseUnit(Type unit)
{
    return unitInfo(unit).factorToBaseUnit;
}

std::string Units::abbreviation(Type unit)
{
    return unitInfo(unit).abbreviation;
}

double Units::conversionFactor(Type from, Type to)
{
    KAVOLINE_ASSERT(Units::measurementClassForUnit(from) == Units::measurementClassForUnit(to));
    return factorToBaseUnit(from) / factorToBaseUnit(to);
}

std::optional<Units::Type> Units::parseUnit(const std::string& text)
{
    // The symbol table's search tree ends its words with a null character, and
    // a null in the text would be followed past a word's end into the stored
    // result. No unit name holds one, so such a text never reaches the table.
    if (text.find('\0') != std::string::npos)
        return std::nullopt;
    Type unit = Feet;
    xp::smatch match;
    match.let(g_matchedUnit = unit);
    if (!xp::regex_match(text, match, unitNamePattern()))
        return std::nullopt;
    return unit;
}

std::optional<double> Units::parseQuantity(Type target, const std::string& text)
{
    xp::smatch match;
    if (!xp::regex_match(text, match, quantityPattern()))
        return std::nullopt;
    const std::optional<double> firstValue = finiteValue(match[1].str());
    if (!firstValue)
        return std::nullopt;
    // A bare number is already in the target unit.
    if (!match[2].matched)
        return firstValue;

    // Both units are checked against the target's class before any conversion
    // is asked for, since converting across classes is a programming error.
    const int targetClass = measurementClassForUnit(target);
    const std::optional<Type> firstUnit = parseUnit(match[2].str());
    if (!firstUnit || measurementClassForUnit(*firstUnit) != targetClass)
        return std::nullopt;
    double quantity = conversionFactor(*firstUnit, target) * *firstValue;

    if (match[3].matched) {
        const std::optional<double> secondValue = finiteValue(match[3].str());
        const std::optional<Type> secondUnit = parseUnit(match[4].str());
        if (!secondValue || !secondUnit || measurementClassForUnit(*secondUnit) != targetClass)
            return std::nullopt;
        quantity += conversionFactor(*secondUnit, target) * *secondValue;
    }
    // Converting a value near the limit of a double to a smaller unit can overflow.
    if (!std::isfinite(quantity))
        return std::nullopt;
    return quantity;
}

const std::map<std::string, Units::Type>& Units::unitSymbols()
{
    static const std::map<std::string, Type> symbols{
        {"feet", Feet},
        {"foot", Feet},
        {"ft", Feet},
        {"'", Feet},
        {"inches", Inches},
        {"inch", Inches},
        {"in", Inches},
        {"\"", Inches},
        {"meters", Meters},
        {"meter", Meters},
        {"m", Meters},
        {"centimeters", Centimeters},
        {"centimeter", Centimeters},
        {"cm", Centimeters},
        {"kips", Kips},
        {"kip", Kips},
        {"k", Kips},
        {"newtons", Newtons},
        {"newton", Newtons},
        {"n", Newtons},
        {"kilonewtons", Kilonewtons},
        {"kilonewton", Kilonewtons},
        {"kn", Kilonewtons},
        {"pounds", Pounds},
        {"pound", Pounds},
        {"lbs", Pounds},
        {"lb", Pounds},
        {"#", Pounds},
    };
    return symbols;
}

} // namespace Kavoline
