/*
 * Holds a point on a linear element's line by a parameter. getPosition reads the line's point at
 * that parameter. constrain projects a requested position onto the line, stores the new parameter
 * through setValue and returns the matching point. Without a line, both return their input
 * unchanged. createPoint builds the point and its construction in the line's document and adds the
 * construction before the point.
 */
#include "model/kavoline/constructions/PointOnLineConstruction.h"

#include "model/DependencyGraph.h"
#include "model/Document.h"
#include "model/Factory.h"
#include "model/Visitor.h"
#include "util/Assert.h"
#include "util/Geometry.h"

namespace Kavoline {

PointOnLineConstruction::PointOnLineConstruction(QObject* parent)
    : PointConstruction(parent)
{
}

PointOnLineConstruction::~PointOnLineConstruction() = default;

Symbol PointOnLineConstruction::staticGetTypeName()
{
    static const Symbol name("PointOnLineConstruction");
    return name;
}

Symbol PointOnLineConstruction::getTypeName() const
{
    return staticGetTypeName();
}

void PointOnLineConstruction::accept(Visitor& visitor)
{
    visitor.visit(this);
}

void PointOnLineConstruction::setLine(LinearElement* line)
{
    static const Symbol name("line");
    // The symbol must equal the Q_PROPERTY name "line", whose WRITE method is writeLine.
    setValue(name, QVariant::fromValue(line));
}

void PointOnLineConstruction::writeLine(LinearElement* line)
{
    writeReference(m_line, line);
}

void PointOnLineConstruction::setParameter(double parameter)
{
    static const Symbol name("parameter");
    setValue(name, parameter);
}

void PointOnLineConstruction::writeParameter(double parameter)
{
    // No range check: every real parameter names a point of the line, including values below 0 or
    // above 1.
    m_parameter = parameter;
}

QPointF PointOnLineConstruction::getPosition(QPointF current)
{
    if (!m_line)
        return current;
    return m_line->pointAt(m_parameter);
}

QPointF PointOnLineConstruction::constrain(QPointF requested)
{
    if (!m_line)
        return requested;
    const QPointF start = m_line->getStartPos();
    const QPointF end = m_line->getEndPos();
    // A line whose ends lie on each other is a single point: every parameter
    // names it, so the parameter keeps its value and the point goes there.
    if (squaredDistance(start, end) == 0.0)
        return start;
    // Following the header's description, a line from (0,0) to (10,0) and a request at (4,3) give
    // the foot (4,0), so the parameter becomes 0.4.
    setParameter(projectionParameter(start, end, requested, false));
    // m_parameter is read back after setParameter, so the returned point is the one the stored
    // parameter names; lerp with 0.4 on (0,0)-(10,0) yields (4,0).
    return lerp(start, end, m_parameter);
}

bool PointOnLineConstruction::liesOn(const ModelObject* object) const
{
    // The null check matters when no line is set: m_line is then null too, and a null object would
    // otherwise match it.
    return object && object == m_line.get();
}

PointPtr PointOnLineConstruction::createPoint(SceneType::Enum sceneType, LinearElement* line, double parameter)
{
    // The line must already belong to a document, whose factory makes both the point and the
    // construction.
    KAVOLINE_ASSERT(line && line->getDocument());
    Factory& factory = line->getDocument()->getFactory();
    const PointPtr point = factory.create<Point>();
    point->setSceneType(sceneType);
    const auto construction = factory.create<PointOnLineConstruction>();
    // Parameter and line are both set before the construction is added, so it enters the document
    // complete.
    construction->setParameter(parameter);
    construction->setLine(line);
    point->setConstruction(construction.get());
    // The construction first: the point depends on it.
    construction->addToDocument();
    point->addToDocument();
    return point;
}

} // namespace Kavoline
