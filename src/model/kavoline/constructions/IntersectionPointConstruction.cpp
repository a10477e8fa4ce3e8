/*
 * Finds the crossing of two linear elements' lines and decides where the point goes when there is
 * none. update asks intersect for the crossing, with each line taken whole or as a segment by its
 * flag, and passes a found crossing to keepCrossing. keepCrossing stores the first one directly
 * and records later changes through the lastCrossing property when maySettle allows. getPosition
 * and isValid both call update first, so each read follows the lines as they are now.
 */
#include "model/kavoline/constructions/IntersectionPointConstruction.h"

#include "model/DependencyGraph.h"
#include "model/Document.h"
#include "model/Visitor.h"
#include "util/Assert.h"
#include "util/Geometry.h"

namespace Kavoline {

IntersectionPointConstruction::IntersectionPointConstruction(QObject* parent)
    : PointConstruction(parent)
{
}

IntersectionPointConstruction::~IntersectionPointConstruction() = default;

Symbol IntersectionPointConstruction::staticGetTypeName()
{
    static const Symbol name("IntersectionPointConstruction");
    return name;
}

Symbol IntersectionPointConstruction::getTypeName() const
{
    return staticGetTypeName();
}

void IntersectionPointConstruction::accept(Visitor& visitor)
{
    visitor.visit(this);
}

void IntersectionPointConstruction::setLine1(LinearElement* line)
{
    static const Symbol name("line1");
    setValue(name, QVariant::fromValue(line));
}

void IntersectionPointConstruction::writeLine1(LinearElement* line)
{
    writeReference(m_line1, line);
}

void IntersectionPointConstruction::setLine1AsSegment(bool asSegment)
{
    static const Symbol name("line1AsSegment");
    setValue(name, asSegment);
}

void IntersectionPointConstruction::writeLine1AsSegment(bool asSegment)
{
    m_line1AsSegment = asSegment;
}

void IntersectionPointConstruction::setLine2(LinearElement* line)
{
    static const Symbol name("line2");
    setValue(name, QVariant::fromValue(line));
}

void IntersectionPointConstruction::writeLine2(LinearElement* line)
{
    writeReference(m_line2, line);
}

void IntersectionPointConstruction::setLine2AsSegment(bool asSegment)
{
    static const Symbol name("line2AsSegment");
    setValue(name, asSegment);
}

void IntersectionPointConstruction::writeLine2AsSegment(bool asSegment)
{
    m_line2AsSegment = asSegment;
}

void IntersectionPointConstruction::writeLastCrossing(const QPointF& crossing)
{
    m_cachedPosition = crossing;
}

void IntersectionPointConstruction::update()
{
    // m_valid is false whenever either line is unset; intersect is then not called and m_crossing
    // keeps its old value.
    m_valid = m_line1 && m_line2
              && intersect(m_line1->getLine(), m_line2->getLine(), &m_crossing, m_line1AsSegment,
                           m_line2AsSegment);
    if (m_valid)
        keepCrossing(m_crossing);
}

// A new crossing is kept where it can be recorded; elsewhere it is only
// returned (while the lines cross, the point is at the crossing either way).
void IntersectionPointConstruction::keepCrossing(const QPointF& crossing)
{
    static const Symbol name("lastCrossing");
    // The first position known is a start, not a change: nothing to undo.
    if (!m_cachedPosition)
        m_cachedPosition = crossing;
    else if (*m_cachedPosition != crossing && maySettle()) {
        // The point is at the crossing whatever was kept: recording it
        // changes no position read since.
        const DerivedWrite derived(this, name);
        // The property's WRITE method is writeLastCrossing, which stores the value into
        // m_cachedPosition.
        setValue(name, crossing);
    }
}

QPointF IntersectionPointConstruction::getPosition(QPointF current)
{
    KAVOLINE_ASSERT(m_line1);
    KAVOLINE_ASSERT(m_line2);
    update();
    if (m_valid)
        return m_crossing;
    // With no crossing ever found, the first read keeps the caller's current position: lines that
    // do not cross at a read with current (3, 4) give (3, 4), and every later read gives (3, 4)
    // until they cross.
    if (!m_cachedPosition)
        m_cachedPosition = current;
    return *m_cachedPosition;
}

bool IntersectionPointConstruction::isValid()
{
    KAVOLINE_ASSERT(m_line1);
    KAVOLINE_ASSERT(m_line2);
    update();
    return m_valid;
}

bool IntersectionPointConstruction::liesOn(const ModelObject* object) const
{
    // The null test keeps a null object from matching an unset line, whose get() is also null.
    return object && (object == m_line1.get() || object == m_line2.get());
}

} // namespace Kavoline
