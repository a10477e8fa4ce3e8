#pragma once

#include <QColor>
#include <QLineF>
#include <QPointF>
#include <QRectF>

#include <array>

namespace Kavoline {

// Plane geometry shared by the model and the diagrams. A QPointF stands for a
// point or a vector as the function needs; all arithmetic is in double and
// nothing is compared with a tolerance unless noted.

// Where a line crosses the edges of a rectangle; only the first `count`
// entries of `points` are meaningful, in the order they were found.
struct LineRectIntersection
{
    int count = 0;
    std::array<QPointF, 2> points;
};

double length(QPointF v);
double squaredDistance(QPointF a, QPointF b);

// The unit vector along v; (0, 1) for the zero vector, which has no direction.
QPointF normalized(QPointF v);

// v turned by a right angle: (v.y, -v.x).
QPointF perpendicular(QPointF v);

// normalized(perpendicular(v)); (0, 1) for the zero vector.
QPointF unitNormal(QPointF v);

// The parameter t of the foot of p on the line a + t * (b - a), limited to
// [0, 1] when clampToSegment is set. When a and b coincide every t names the
// same point, so the result is 0 (the point a).
double projectionParameter(QPointF a, QPointF b, QPointF p, bool clampToSegment);

QPointF closestPoint(QPointF a, QPointF b, QPointF p, bool clampToSegment);

// Distance from p to the unbounded line through a and b.
double distanceToLine(QPointF a, QPointF b, QPointF p);

double distanceToSegment(QPointF a, QPointF b, QPointF p);

// distanceToLine, positive on the side perpendicular(b - a) points to and on
// the line itself (+0), negative on the other side.
double signedDistance(QPointF a, QPointF b, QPointF p);

// a + t * (b - a); t is not limited to [0, 1].
QPointF lerp(QPointF a, QPointF b, double t);

// 1, -1 or 0 (for zero and for a value that is not a number).
int sign(double x);

// p2 - p1.
QPointF direction(QLineF line);

// Whether p - p1 points the way of direction(line): the signs of the
// coordinates agree on every axis along which the line moves (both axes for an
// oblique line).
bool isInDirection(QLineF line, QPointF p);

// Crosses two lines, each taken as unbounded or as the segment between its
// ends (ends included). Parallel and zero-length lines have no crossing: the
// result is false and *out is left as it was. When the unbounded lines cross
// but a segment does not reach the point, the result is false and *out still
// holds the crossing of the unbounded lines.
bool intersect(QLineF l1, QLineF l2, QPointF* out, bool firstAsSegment, bool secondAsSegment);

// The line against the quadrilateral p, q, r, s, trying the edges p-q, r-s,
// q-r, s-p in this order and stopping at two points. A corner met on both of
// its edges counts once (points equal by QPointF's fuzzy comparison).
LineRectIntersection intersectRectEdges(QLineF line, QPointF p, QPointF q, QPointF r, QPointF s, bool lineAsSegment);

// Edges tried in the order top, bottom, right, left.
LineRectIntersection intersectRect(QLineF line, QRectF rect, bool lineAsSegment);

// Each of red, green, blue and alpha (as fractions) moved from a towards b by t.
QColor interpolate(const QColor& a, const QColor& b, double t);

} // namespace Kavoline
