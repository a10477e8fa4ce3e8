#pragma once

namespace Kavoline {

// Where a hidden stretch begins or ends along a linear element, as a line
// parameter. Events order by parameter; at equal parameters a start comes
// before an end, so a stretch that shrank to one point still opens before it
// closes, and two stretches that meet leave no gap between them.
struct OcclusionEvent
{
    enum Kind { Start = 0, End = 1 };

    double parameter = 0.0;
    int kind = Start;

    friend bool operator<(const OcclusionEvent& a, const OcclusionEvent& b)
    {
        if (a.parameter != b.parameter)
            return a.parameter < b.parameter;
        return a.kind < b.kind;
    }
};

} // namespace Kavoline
