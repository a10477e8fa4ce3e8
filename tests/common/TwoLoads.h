#pragma once

#include "common/Drawing.h"

#include <QPointF>

namespace KavolineTest {

// A load of (80, 0) at (200, 150): its tail is at (120, 150). A second one
// of the same vector at (200, 250), with its tail at (120, 250), is added
// after it, or before it.
struct TwoLoads
{
    static constexpr QPointF kTail{120, 150};
    static constexpr QPointF kOtherTail{120, 250};

    explicit TwoLoads(bool loadLast = false)
    {
        const Kavoline::PointPtr point = drawing.point({200, 150});
        if (!loadLast)
            load = drawing.load(point.get(), {80, 0});
        const Kavoline::PointPtr otherPoint = drawing.point({200, 250});
        other = drawing.load(otherPoint.get(), {80, 0});
        if (loadLast)
            load = drawing.load(point.get(), {80, 0});
    }

    Drawing drawing;
    Kavoline::LoadPtr load;
    Kavoline::LoadPtr other;
};

} // namespace KavolineTest
