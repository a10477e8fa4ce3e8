#include "util/Geometry.h"

#include "util/Assert.h"

#include <cmath>

namespace Kavoline {

namespace {

double dot(QPointF a, QPointF b)
{
    return a.x() * b.x() + a.y() * b.y();
}

// True when p lies between the ends of line, ends included; p is known to be
// on the line.
bool isWithinSegment(QLineF line, QPointF p)
{
    const double segmentLength = squaredDistance(line.p1(), line.p2());
    return !(segmentLength < squaredDistance(p, line.p2()) || segmentLength < squaredDistance(p, line.p1()));
}

} // namespace

double length(QPointF v)
{
    return std::sqrt(v.x() * v.x() + v.y() * v.y());
}

double squaredDistance(QPointF a, QPointF b)
{
    const double dx = a.x() - b.x();
    const double dy = a.y() - b.y();
    return dx * dx + dy * dy;
}

QPointF normalized(QPointF v)
{
    const double len = length(v);
    if (len == 0.0)
        return QPointF(0.0, 1.0);
    return v * (1.0 / len);
}

QPointF perpendicular(QPointF v)
{
    return QPointF(v.y(), -v.x());
}

QPointF unitNormal(QPointF v)
{
    return normalized(perpendicular(v));
}

double projectionParameter(QPointF a, QPointF b, QPointF p, bool clampToSegment)
{
    const QPointF ab = b - a;
    const double denominator = dot(ab, ab);
    // A member whose ends were dragged onto each other has no direction; its
    // first end is then the closest point rather than 0 / 0.
    if (denominator == 0.0)
        return 0.0;
    const double t = dot(p - a, ab) / denominator;
    if (clampToSegment) {
        if (t < 0.0)
            return 0.0;
        if (t > 1.0)
            return 1.0;
    }
    return t;
}

QPointF closestPoint(QPointF a, QPointF b, QPointF p, bool clampToSegment)
{
    return a + (b - a) * projectionParameter(a, b, p, clampToSegment);
}

double distanceToLine(QPointF a, QPointF b, QPointF p)
{
    return length(p - closestPoint(a, b, p, false));
}

double distanceToSegment(QPointF a, QPointF b, QPointF p)
{
    return length(p - closestPoint(a, b, p, true));
}

double signedDistance(QPointF a, QPointF b, QPointF p)
{
    const QPointF d = p - closestPoint(a, b, p, false);
    const double distance = length(d);
    return dot(d, perpendicular(b - a)) >= 0.0 ? distance : -distance;
}

QPointF lerp(QPointF a, QPointF b, double t)
{
    return a + t * (b - a);
}

int sign(double x)
{
    if (x > 0.0)
        return 1;
    if (x < 0.0)
        return -1;
    return 0;
}

QPointF direction(QLineF line)
{
    return line.p2() - line.p1();
}

bool isInDirection(QLineF line, QPointF p)
{
    const QPointF d = direction(line);
    const QPointF q = p - line.p1();
    const bool sameX = sign(d.x()) == sign(q.x());
    const bool sameY = sign(d.y()) == sign(q.y());
    if (d.y() == 0.0)
        return sameX;
    if (d.x() == 0.0)
        return sameY;
    return sameX && sameY;
}

bool intersect(QLineF l1, QLineF l2, QPointF* out, bool firstAsSegment, bool secondAsSegment)
{
    KAVOLINE_ASSERT(out != nullptr);
    // Each line as A*x + B*y + C = 0.
    const double a1 = l1.y2() - l1.y1();
    const double b1 = l1.x1() - l1.x2();
    const double c1 = l1.x2() * l1.y1() - l1.y2() * l1.x1();
    const double a2 = l2.y2() - l2.y1();
    const double b2 = l2.x1() - l2.x2();
    const double c2 = l2.x2() * l2.y1() - l2.y2() * l2.x1();

    const double det = a1 * b2 - a2 * b1;
    if (det == 0.0)
        return false;
    const QPointF crossing((b1 * c2 - b2 * c1) / det, (a2 * c1 - a1 * c2) / det);
    // Coordinates near the limits of double overflow the products above; such
    // lines are treated like parallel ones instead of handing on inf or NaN.
    if (!std::isfinite(crossing.x()) || !std::isfinite(crossing.y()))
        return false;
    *out = crossing;

    if (firstAsSegment && !isWithinSegment(l1, crossing))
        return false;
    if (secondAsSegment && !isWithinSegment(l2, crossing))
        return false;
    return true;
}

LineRectIntersection intersectRectEdges(QLineF line, QPointF p, QPointF q, QPointF r, QPointF s, bool lineAsSegment)
{
    LineRectIntersection result;
    const auto tryEdge = [&](QPointF from, QPointF to) {
        if (result.count == 2)
            return;
        QPointF point;
        if (!intersect(line, QLineF(from, to), &point, lineAsSegment, true))
            return;
        // A line through a corner meets both edges there; the corner is one
        // point, and the line may still leave through a later edge.
        if (result.count == 1 && result.points[0] == point)
            return;
        result.points[result.count++] = point;
    };

    tryEdge(p, q);
    tryEdge(r, s);
    tryEdge(q, r);
    tryEdge(s, p);
    return result;
}

LineRectIntersection intersectRect(QLineF line, QRectF rect, bool lineAsSegment)
{
    return intersectRectEdges(line, rect.topLeft(), rect.topRight(), rect.bottomRight(), rect.bottomLeft(),
                              lineAsSegment);
}

QColor interpolate(const QColor& a, const QColor& b, double t)
{
    const auto mix = [t](double from, double to) { return static_cast<float>(from + (to - from) * t); };
    return QColor::fromRgbF(mix(a.redF(), b.redF()), mix(a.greenF(), b.greenF()), mix(a.blueF(), b.blueF()),
                            mix(a.alphaF(), b.alphaF()));
}

} // namespace Kavoline
