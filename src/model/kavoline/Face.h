#pragma once

#include <QList>

namespace Kavoline {

class Member;
class Point;

// One face of the drawing's planar graph: the closed walk along its boundary.
// A plain value: it lists the document's points and members without holding
// them, so it is only good while they live.
struct Face
{
    // One member per step of the walk.
    QList<Member*> members;
    // One point per step: the point from which that step's member is walked.
    // A point where the boundary touches itself occurs more than once.
    QList<Point*> points;
    // Twice the signed area of the closed walk: positive for a bounded face
    // walked in the graph's order, negative for the outside of a part.
    double area = 0.0;
    // The walk goes round the outside of a part (area < 0).
    bool outer = false;

    // A walk of one or two points encloses nothing.
    bool isValid() const { return points.size() > 2; }
};

} // namespace Kavoline
