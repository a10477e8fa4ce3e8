#pragma once

#include <utility>
#include <vector>

namespace Kavoline {

// A closed range of a real parameter, such as the parameter along a line from
// one end (0) to the other (1). The ends may be infinite for lines that run on
// without end.
class Interval
{
public:
    Interval() = default;
    Interval(double lower, double upper)
        : lower(lower)
        , upper(upper)
    {
    }

    static double infinity();
    static double minusInfinity();
    static Interval all();

    // Empty when upper <= lower, so a single point is empty; an end that is
    // not a number makes the interval empty too.
    bool isEmpty() const { return !(lower < upper); }

    // Ends included: intervals that only touch intersect. Never true when
    // either is empty.
    bool intersects(const Interval& other) const;

    // Never true when either is empty.
    bool contains(const Interval& other) const;

    // The hull, whether or not either is empty.
    Interval united(const Interval& other) const;

    // The parts of this interval outside `other`, each keeping the end of
    // `other` it touches. A single remaining part comes first; a missing part
    // is the empty Interval(). An `other` that does not intersect this
    // interval leaves it whole.
    std::pair<Interval, Interval> subtracted(const Interval& other) const;

    double lower = 0.0;
    double upper = 0.0;
};

// A union of intervals, held as disjoint non-empty members that do not touch,
// in ascending order.
class IntervalSet
{
public:
    using const_iterator = std::vector<Interval>::const_iterator;

    IntervalSet() = default;
    explicit IntervalSet(const Interval& interval);

    // Merges members that intersect or touch `interval` into one.
    void add(const Interval& interval);

    // Removes the open inside of `interval`: where a member reached past an end
    // of it, that end stays in the set.
    void subtract(const Interval& interval);

    // Clips the set to `interval`; an empty interval leaves the set as it is.
    void intersect(const Interval& interval);

    void removeBelow(double x);
    void removeAbove(double x);

    void clear() { m_members.clear(); }

    const_iterator begin() const { return m_members.begin(); }
    const_iterator end() const { return m_members.end(); }

private:
    // Removes the members that `interval` contains, then returns the first
    // member that does not come before it.
    std::vector<Interval>::iterator removeContainedIn(const Interval& interval);
    void insert(const Interval& interval);

    std::vector<Interval> m_members;
};

} // namespace Kavoline
