#include "model/kavoline/Point.h"

#include "model/DependencyGraph.h"
#include "model/Document.h"
#include "model/Visitor.h"
#include "model/kavoline/Member.h"
#include "util/ScopedAssignment.h"

#include <algorithm>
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
    if (!m_construction)
        return m_pos;
    if (m_updating) {
        // A construction that leads back to this point: the reads made on
        // the way there gave what the cycle allowed, not what a fresh read
        // would give, so none of them may be reused.
        ++s_cycleReads;
        return m_pos;
    }
    ScopedAssignment updating(m_updating, true);
    // Points built on points built on points share what they are built on:
    // a read reuses what the last read gave while the model has not changed
    // since, so a drawing is read once per point and not once per path
    // through its constructions.
    const quint64 changes = changeCount();
    QPointF pos = m_readPos;
    if (m_readAt != changes) {
        const quint64 cycleReads = s_cycleReads;
        // A rule on extreme but finite values can overflow; the point then
        // stays where it was rather than take a position that has no number
        // to show, save or build on.
        pos = m_construction->getPosition(m_pos);
        if (!std::isfinite(pos.x()) || !std::isfinite(pos.y()))
            return m_pos;
        if (s_cycleReads == cycleReads) {
            m_readPos = pos;
            m_readAt = changes;
        }
    }
    // The stored position is a cache, not an edit: no command and no
    // notification. It is kept, with the bound order that follows from it,
    // only where that may be settled; elsewhere the step that moved the
    // point settles it, and reads just compute. The result is what the rule
    // gives now, to the last digit, whatever was stored before; only the
    // order of bounds waits for a move that Qt tells from a rounding
    // difference.
    if (!maySettle())
        return pos;
    const bool moved = pos != m_pos;
    m_pos = pos;
    if (moved)
        normalizeBoundedMembers();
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

QSet<Member*> Point::getMembers() const
{
    QSet<Member*> members;
    for (const MemberLink& link : m_links) {
        if (link.link == Link::Start || link.link == Link::End)
            members.insert(link.member);
    }
    return members;
}

void Point::addLink(Member* member, Link link)
{
    if (!isLinked(member, link))
        m_links.append(MemberLink{member, link});
}

void Point::removeLink(Member* member, Link link)
{
    for (qsizetype i = 0; i < m_links.size(); ++i) {
        if (m_links[i].member == member && m_links[i].link == link) {
            m_links.remove(i);
            return;
        }
    }
}

bool Point::isLinked(const Member* member, Link link) const
{
    return std::any_of(m_links.cbegin(), m_links.cend(), [&](const MemberLink& each) {
        return each.member == member && each.link == link;
    });
}

// Each bounded member once, also one bounded at both sides.
QList<Member*> Point::boundedMembers() const
{
    // A member bounded on both sides by this point is listed once, by its
    // lower bound.
    QList<Member*> members;
    for (const MemberLink& link : m_links) {
        if (link.link == Link::LowerBound
            || (link.link == Link::UpperBound && link.member->getLowerBound() != this))
            members.append(link.member);
    }
    return members;
}

void Point::normalizeBoundedMembers() const
{
    for (Member* member : boundedMembers())
        member->normalizeBounds();
}

void Point::onDetaching()
{
    Element::onDetaching();
    // A point that leaves the document stops bounding members; the members
    // stay and run on without end on that side. Taken first: clearing a
    // bound changes the links.
    const QList<Member*> bounded = boundedMembers();
    for (Member* member : bounded) {
        if (isLowerBoundOf(member))
            member->clearLowerBound();
    }
    for (Member* member : bounded) {
        if (isUpperBoundOf(member))
            member->clearUpperBound();
    }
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
