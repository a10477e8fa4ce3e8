#include "model/kavoline/Point.h"

#include "model/DependencyGraph.h"
#include "model/Document.h"
#include "model/Visitor.h"
#include "model/kavoline/Member.h"
#include "util/ScopedAssignment.h"

#include <cmath>

namespace Kavoline {

Point::Point(QObject* parent)
    : Element(parent)
{
}

// The members that end at this point hold it, so none is left when it goes;
// the members it bounds only watch it and lose the bound by themselves.
Point::~Point() = default;

Symbol Point::staticGetTypeName()
{
    static const Symbol name("point");
    return name;
}

Symbol Point::getTypeName() const
{
    return staticGetTypeName();
}

void Point::accept(Visitor& visitor)
{
    visitor.visit(this);
}

QPointF Point::getPos() const
{
    if (m_construction && !m_updating) {
        ScopedAssignment updating(m_updating, true);
        // A rule on extreme but finite values can overflow; the point then
        // stays where it was rather than take a position that has no number
        // to show, save or build on.
        const QPointF pos = m_construction->getPosition(m_pos);
        if (std::isfinite(pos.x()) && std::isfinite(pos.y())) {
            // The stored position is a cache, not an edit: no command and no
            // notification. It is kept, with the bound order that follows
            // from it, only where that may be settled; elsewhere the step
            // that moved the point settles it, and reads just compute. The
            // result is what the rule gives now, to the last digit, whatever
            // was stored before; only the order of bounds waits for a move
            // that Qt tells from a rounding difference.
            if (!maySettle())
                return pos;
            const bool moved = pos != m_pos;
            m_pos = pos;
            if (moved)
                normalizeBoundedMembers();
        }
    }
    return m_pos;
}

void Point::settle()
{
    getPos();
}

void Point::setPos(const QPointF& pos)
{
    static const Symbol name("pos");
    const QPointF old = m_pos;
    const QPointF value = m_construction ? m_construction->constrain(pos) : pos;
    setValue(name, value);
    if (m_pos != old)
        normalizeBoundedMembers();
}

void Point::writePos(const QPointF& pos)
{
    m_pos = pos;
}

void Point::setConstruction(PointConstruction* construction)
{
    static const Symbol name("construction");
    setValue(name, QVariant::fromValue(construction));
}

void Point::writeConstruction(PointConstruction* construction)
{
    writeReference(m_construction, construction);
}

int Point::getConstructionKind() const
{
    return m_construction ? m_construction->getKind() : 0;
}

bool Point::isMovable() const
{
    return m_construction ? m_construction->isValid() : true;
}

QList<ModelObject*> Point::getMoveDependencies()
{
    // A point on a line moves itself, along the line.
    if (getConstructionKind() == PointConstruction::PointOnLine)
        return {this};
    return Element::getMoveDependencies();
}

bool Point::liesOn(Member* member) const
{
    if (member && (member->getStart() == this || member->getEnd() == this))
        return true;
    if (m_construction)
        return m_construction->liesOn(member);
    return false;
}

void Point::normalizeBoundedMembers() const
{
    QSet<Member*> bounded = m_lowerBoundOf;
    bounded.unite(m_upperBoundOf);
    for (Member* member : bounded)
        member->normalizeBounds();
}

void Point::onDetaching()
{
    Element::onDetaching();
    // A point that leaves the document stops bounding members; the members
    // stay and run on without end on that side. Copies: clearing a bound
    // changes the sets.
    const QSet<Member*> lowerBoundOf = m_lowerBoundOf;
    for (Member* member : lowerBoundOf)
        member->clearLowerBound();
    const QSet<Member*> upperBoundOf = m_upperBoundOf;
    for (Member* member : upperBoundOf)
        member->clearUpperBound();
}

void Point::onRemoved()
{
    Element::onRemoved();
    // The point depends on its construction, not the other way round, so
    // removing the point does not reach the construction otherwise.
    if (m_construction)
        m_construction->removeWithDependents();
}

} // namespace Kavoline
