/*
 * Gives every straight element its shared line arithmetic: points come from interpolating between
 * the start and end that the subclass supplies, parameters are clamped to whichever bounds exist,
 * and the two bound flags sort the element into segment, ray or infinite line.
 */
#include "model/kavoline/LinearElement.h"

#include "model/Visitor.h"
#include "model/kavoline/OcclusionRegistry.h"
#include "util/Geometry.h"

namespace Kavoline {

LinearElement::LinearElement(QObject* parent)
    : Element(parent)
{
}

LinearElement::~LinearElement()
{
    // What hid parts of this element hides nothing any more; the table must
    // not keep the address, which a later object may be given.
    OcclusionRegistry::removeSubject(this);
}

Symbol LinearElement::staticGetTypeName()
{
    static const Symbol name("LinearElement");
    return name;
}

Symbol LinearElement::getTypeName() const
{
    return staticGetTypeName();
}

void LinearElement::accept(Visitor& visitor)
{
    visitor.visit(this);
}

QPointF LinearElement::getPos() const
{
    return QPointF();
}

void LinearElement::setPos(const QPointF&) {}

QPointF LinearElement::pointAt(double t) const
{
    // No bound is applied here: t = 0.5 gives the midpoint, and t = 2 lies one full length beyond
    // the end; pointAtClamped applies the bounds.
    return lerp(getStartPos(), getEndPos(), t);
}

double LinearElement::clampParameter(double t) const
{
    // Example: a ray bounded below at 0 with no upper bound turns t = -2 into 0 and leaves t = 5
    // as it is.
    if (hasUpperBound()) {
        const double upper = getUpperBoundParameter();
        if (upper < t)
            return upper;
    }
    if (hasLowerBound()) {
        const double lower = getLowerBoundParameter();
        if (t < lower)
            return lower;
    }
    return t;
}

QPointF LinearElement::pointAtClamped(double t) const
{
    return pointAt(clampParameter(t));
}

QLineF LinearElement::getLine() const
{
    return QLineF(getStartPos(), getEndPos());
}

bool LinearElement::isSegment() const
{
    return hasLowerBound() && hasUpperBound();
}

bool LinearElement::isRay() const
{
    // Exactly one bound is present: comparing the two flags for inequality works as an exclusive
    // or.
    return hasLowerBound() != hasUpperBound();
}

bool LinearElement::isInfiniteLine() const
{
    return !hasLowerBound() && !hasUpperBound();
}

} // namespace Kavoline
