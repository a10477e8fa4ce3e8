#include "model/kavoline/Member.h"

#include "model/DependencyGraph.h"
#include "model/Document.h"
#include "model/Visitor.h"
#include "util/Assert.h"
#include "util/Geometry.h"
#include "util/Interval.h"
#include "util/ScopedAssignment.h"

namespace Kavoline {

namespace {

QList<ModelObject*> onlyPoint(Point* point)
{
    if (!point)
        return {};
    return {point};
}

} // namespace

Member::Member(QObject* parent)
    : LinearElement(parent)
{
}

Member::~Member()
{
    // A member that dies without having been detached (one made and dropped
    // without being added) is still listed by its points.
    leavePointSets();
}

Symbol Member::staticGetTypeName()
{
    static const Symbol name("member");
    return name;
}

Symbol Member::getTypeName() const
{
    return staticGetTypeName();
}

void Member::accept(Visitor& visitor)
{
    visitor.visit(this);
}

void Member::setStart(Point* point)
{
    static const Symbol name("start");
    setValue(name, QVariant::fromValue(point));
}

// The bounds that were at the old point are cleared, and a side without a
// bound is bounded at the new point. These are part of the start change
// itself: undoing it runs this writer again with the old point.
void Member::writeStart(Point* point)
{
    if (point == m_start.get())
        return;
    const PointPtr oldStart = writeReference(m_start, point);
    if (oldStart)
        oldStart->removeLink(this, Point::Link::Start);
    if (m_lowerBound.data() == oldStart.get())
        writeLowerBound(nullptr);
    if (m_upperBound.data() == oldStart.get())
        writeUpperBound(nullptr);
    if (point)
        point->addLink(this, Point::Link::Start);
    if (!m_lowerBound)
        writeLowerBound(point);
}

void Member::setEnd(Point* point)
{
    static const Symbol name("end");
    setValue(name, QVariant::fromValue(point));
}

void Member::writeEnd(Point* point)
{
    if (point == m_end.get())
        return;
    const PointPtr oldEnd = writeReference(m_end, point);
    if (oldEnd)
        oldEnd->removeLink(this, Point::Link::End);
    if (m_upperBound.data() == oldEnd.get())
        writeUpperBound(nullptr);
    if (m_lowerBound.data() == oldEnd.get())
        writeLowerBound(nullptr);
    if (point)
        point->addLink(this, Point::Link::End);
    if (!m_upperBound)
        writeUpperBound(point);
}

void Member::setLowerBound(Point* point)
{
    static const Symbol name("lowerBound");
    setValue(name, QVariant::fromValue(point));
}

void Member::writeLowerBound(Point* point)
{
    if (m_lowerBound)
        m_lowerBound->removeLink(this, Point::Link::LowerBound);
    m_lowerBound = point;
    if (point)
        point->addLink(this, Point::Link::LowerBound);
}

void Member::clearLowerBound()
{
    setLowerBound(nullptr);
}

void Member::setUpperBound(Point* point)
{
    static const Symbol name("upperBound");
    setValue(name, QVariant::fromValue(point));
}

void Member::writeUpperBound(Point* point)
{
    if (m_upperBound)
        m_upperBound->removeLink(this, Point::Link::UpperBound);
    m_upperBound = point;
    if (point)
        point->addLink(this, Point::Link::UpperBound);
}

void Member::clearUpperBound()
{
    setUpperBound(nullptr);
}

QPointF Member::getStartPos() const
{
    KAVOLINE_ASSERT(m_start);
    return m_start->getPos();
}

QPointF Member::getEndPos() const
{
    KAVOLINE_ASSERT(m_end);
    return m_end->getPos();
}

double Member::getLength() const
{
    KAVOLINE_ASSERT(m_start);
    KAVOLINE_ASSERT(m_end);
    return length(m_end->getPos() - m_start->getPos());
}

// When start and end lie on each other the line has no direction; every
// bound then lies at parameter 0, the start, so the parameters stay numbers.
double Member::boundParameter(const Point* bound) const
{
    return projectionParameter(m_start->getPos(), m_end->getPos(), bound->getPos(), false);
}

double Member::getLowerBoundParameter() const
{
    if (!m_start)
        return -Interval::infinity();
    if (!m_end)
        return m_lowerBound.data() == m_start.get() ? 0.0 : -Interval::infinity();
    if (!m_lowerBound)
        return -Interval::infinity();
    return boundParameter(m_lowerBound);
}

double Member::getUpperBoundParameter() const
{
    if (!m_end)
        return Interval::infinity();
    if (!m_start)
        return m_upperBound.data() == m_end.get() ? 1.0 : Interval::infinity();
    if (!m_upperBound)
        return Interval::infinity();
    return boundParameter(m_upperBound);
}

Interval Member::getParameterInterval() const
{
    return Interval(getLowerBoundParameter(), getUpperBoundParameter());
}

QList<Symbol> Member::coupledProperties(const Symbol& name) const
{
    static const Symbol start("start");
    static const Symbol end("end");
    static const Symbol lowerBound("lowerBound");
    static const Symbol upperBound("upperBound");
    // The end writers move, clear and fill the bounds.
    if (name == start || name == end)
        return {lowerBound, upperBound};
    return {};
}

void Member::normalizeBounds()
{
    // Reading a constructed bound's position can move it and come back here
    // through that point; the outer call compares the settled positions. The
    // order is put right only where the swap can be recorded.
    if (m_normalizing || !m_lowerBound || !m_upperBound || !maySettle())
        return;
    ScopedAssignment normalizing(m_normalizing, true);
    const double upper = getUpperBoundParameter();
    const double lower = getLowerBoundParameter();
    if (!(upper < lower))
        return;
    Point* oldLower = m_lowerBound;
    Point* oldUpper = m_upperBound;
    setUpperBound(oldLower);
    setLowerBound(oldUpper);
}

QList<ModelObject*> Member::getMoveDependencies()
{
    // A parallel is moved by its through point; the direction point follows
    // by construction.
    if (m_start && m_start->getConstructionKind() == PointConstruction::Parallel)
        return onlyPoint(m_end.get());
    if (m_end && m_end->getConstructionKind() == PointConstruction::Parallel)
        return onlyPoint(m_start.get());
    return LinearElement::getMoveDependencies();
}

void Member::onAttached()
{
    LinearElement::onAttached();
    if (m_start)
        m_start->addLink(this, Point::Link::Start);
    if (m_end)
        m_end->addLink(this, Point::Link::End);
    if (m_lowerBound)
        m_lowerBound->addLink(this, Point::Link::LowerBound);
    if (m_upperBound)
        m_upperBound->addLink(this, Point::Link::UpperBound);
}

void Member::onDetaching()
{
    LinearElement::onDetaching();
    leavePointSets();
}

void Member::leavePointSets()
{
    if (m_start)
        m_start->removeLink(this, Point::Link::Start);
    if (m_end)
        m_end->removeLink(this, Point::Link::End);
    if (m_lowerBound)
        m_lowerBound->removeLink(this, Point::Link::LowerBound);
    if (m_upperBound)
        m_upperBound->removeLink(this, Point::Link::UpperBound);
}

} // namespace Kavoline
