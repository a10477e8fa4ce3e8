#pragma once

#include <QObject>

#include <map>
#include <optional>
#include <string>
#include <vector>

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

    // Measurement class 0 is length (base unit Feet), 1 is force (base unit Kips).
    static const std::vector<Type>& unitsForMeasurementClass(int measurementClass);
    static int measurementClassForUnit(Type unit);
    static Type defaultUnitForMeasurementClass(int measurementClass);

    // The number of base units in one `unit`.
    static double factorToBaseUnit(Type unit);
    static std::string abbreviation(Type unit);
    // The number of `to` units in one `from` unit; both must be of one class.
    static double conversionFactor(Type from, Type to);

    // The unit named by the whole text ("ft", " Inches ", "KN", "ft."), or nothing.
    static std::optional<Type> parseUnit(const std::string& text);
    // The quantity of the whole text ("5", "1 m", "5 ft 3 in") in `target`,
    // or nothing when the text is no quantity of the target's class or its
    // value lies beyond the range of a double.
    static std::optional<double> parseQuantity(Type target, const std::string& text);

    // The accepted unit words, in lower case; they are compared without regard to case.
    static const std::map<std::string, Type>& unitSymbols();
};

} // namespace Kavoline
