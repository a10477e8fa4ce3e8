/*
 * Implements closed intervals and sorted sets of disjoint intervals. Each set change starts with
 * removeContainedIn, which drops members lying inside the argument and finds the first member at
 * or past its upper end; only that member and the one before it can still overlap, so add and
 * subtract examine just those two and put results back through insert.
 */
#include "util/Interval.h"

#include "util/Assert.h"

#include <algorithm>
#include <limits>

namespace Kavoline {

double Interval::infinity()
{
    // all() relies on true infinities so that every finite interval lies within it.
    KAVOLINE_ASSERT(std::numeric_limits<double>::has_infinity);
    return std::numeric_limits<double>::infinity();
}

double Interval::minusInfinity()
{
    KAVOLINE_ASSERT(std::numeric_limits<double>::has_infinity);
    return -std::numeric_limits<double>::infinity();
}

Interval Interval::all()
{
    return Interval(minusInfinity(), infinity());
}

bool Interval::intersects(const Interval& other) const
{
    if (isEmpty() || other.isEmpty())
        return false;
    // For non-empty closed intervals an end of one lies within the other
    // exactly when neither lies wholly beyond the other.
    return lower <= other.upper && other.lower <= upper;
}

bool Interval::contains(const Interval& other) const
{
    if (isEmpty() || other.isEmpty())
        return false;
    return other.lower >= lower && other.upper <= upper;
}

Interval Interval::united(const Interval& other) const
{
    return Interval(std::min(lower, other.lower), std::max(upper, other.upper));
}

std::pair<Interval, Interval> Interval::subtracted(const Interval& other) const
{
    // Cutting at the ends of an interval lying elsewhere (or of an empty one)
    // would invent parts that were never in this interval.
    if (!intersects(other))
        return {*this, Interval()};
    // Example: [0,5] minus [2,3] gives [0,2] and [3,5]; minus [-1,3] gives only [3,5], returned
    // first.
    const Interval below = other.lower > lower ? Interval(lower, other.lower) : Interval();
    const Interval above = other.upper < upper ? Interval(other.upper, upper) : Interval();
    if (below.isEmpty())
        return {above, below};
    return {below, above};
}

IntervalSet::IntervalSet(const Interval& interval)
{
    if (!interval.isEmpty())
        m_members.push_back(interval);
}

std::vector<Interval>::iterator IntervalSet::removeContainedIn(const Interval& interval)
{
    m_members.erase(std::remove_if(m_members.begin(), m_members.end(),
                                   [&](const Interval& member) { return interval.contains(member); }),
                    m_members.end());
    // Members are disjoint, so ordering them by upper end is their order.
    return std::lower_bound(m_members.begin(), m_members.end(), interval.upper,
                            [](const Interval& member, double upper) { return member.upper < upper; });
}

void IntervalSet::insert(const Interval& interval)
{
    // Positions by lower end only; callers have already erased every member that overlaps, so
    // nothing is merged here.
    const auto pos = std::lower_bound(m_members.begin(), m_members.end(), interval.lower,
                                      [](const Interval& member, double lower) { return member.lower < lower; });
    m_members.insert(pos, interval);
}

void IntervalSet::add(const Interval& interval)
{
    if (interval.isEmpty())
        return;
    // Once the members inside `interval` are gone, only the member at or after
    // its upper end and the one before that can still reach into it.
    auto next = removeContainedIn(interval);
    // Example: {[0,1],[3,4],[6,8]} plus [0.5,7]: [3,4] is removed, next is [6,8] and merged grows
    // to [0.5,8], then previous [0,1] makes it [0,8], both are erased and [0,8] is inserted alone.
    Interval merged = interval;
    bool removeNext = false;
    if (next != m_members.end() && next->intersects(interval)) {
        // A containing member leaves the set unchanged, and nothing was removed above in that
        // case, since disjoint members cannot lie inside it.
        if (next->contains(interval))
            return;
        merged = merged.united(*next);
        removeNext = true;
    }
    if (next != m_members.begin()) {
        const auto previous = next - 1;
        if (previous->intersects(interval)) {
            if (previous->contains(interval))
                return;
            merged = merged.united(*previous);
            // Erasing shifts next's element down one place and invalidates next; the returned
            // iterator names that element again.
            next = m_members.erase(previous);
        }
    }
    if (removeNext)
        m_members.erase(next);
    insert(merged);
}

void IntervalSet::subtract(const Interval& interval)
{
    if (interval.isEmpty())
        return;
    auto next = removeContainedIn(interval);
    std::vector<Interval> remaining;
    const auto cut = [&](const Interval& member) {
        const auto parts = member.subtracted(interval);
        remaining.push_back(parts.first);
        remaining.push_back(parts.second);
    };
    bool removeNext = false;
    // Example: {[0,5]} minus [2,3]: nothing is contained, next is [0,5], the cut gives [0,2] and
    // [3,5], and both replace it.
    if (next != m_members.end() && next->intersects(interval)) {
        cut(*next);
        removeNext = true;
    }
    if (next != m_members.begin()) {
        const auto previous = next - 1;
        if (previous->intersects(interval)) {
            cut(*previous);
            next = m_members.erase(previous);
        }
    }
    if (removeNext)
        m_members.erase(next);
    // Parts are inserted only after both erasures, so next and previous still named the original
    // members while they were cut.
    for (const Interval& part : remaining) {
        if (!part.isEmpty())
            insert(part);
    }
}

void IntervalSet::intersect(const Interval& interval)
{
    if (interval.isEmpty())
        return;
    // A member ending at or below interval.lower lies inside the unbounded half and is dropped;
    // one crossing it keeps its part from interval.lower up.
    removeBelow(interval.lower);
    removeAbove(interval.upper);
}

void IntervalSet::removeBelow(double x)
{
    subtract(Interval(Interval::minusInfinity(), x));
}

void IntervalSet::removeAbove(double x)
{
    subtract(Interval(x, Interval::infinity()));
}

} // namespace Kavoline
