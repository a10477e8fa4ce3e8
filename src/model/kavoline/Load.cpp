/*
 * Implements a load's geometry and its two properties: the start is read from the referenced
 * point, the end lies one vector behind it, and the length is the vector's magnitude. The setters
 * go through the property system by name, while the write methods store the value.
 */
#include "model/kavoline/Load.h"

#include "model/DependencyGraph.h"
#include "model/Document.h"
#include "model/Visitor.h"
#include "util/Assert.h"
#include "util/Geometry.h"

namespace Kavoline {

Load::Load(QObject* parent)
    : LinearElement(parent)
{
}

Load::~Load() = default;

QPointF Load::getStartPos() const
{
    KAVOLINE_ASSERT(m_point);
    return m_point->getPos();
}

QPointF Load::getEndPos() const
{
    // Example: a point at (2, 3) with vector (1, 0) gives the end (1, 3).
    return getStartPos() - m_vector;
}

double Load::getLength() const
{
    return length(m_vector);
}

Symbol Load::staticGetTypeName()
{
    static const Symbol name("load");
    return name;
}

Symbol Load::getTypeName() const
{
    return staticGetTypeName();
}

void Load::accept(Visitor& visitor)
{
    visitor.visit(this);
}

void Load::setPoint(Point* point)
{
    static const Symbol name("point");
    setValue(name, QVariant::fromValue(point));
}

// The load depends on its point; the point does not list its loads.
void Load::writePoint(Point* point)
{
    writeReference(m_point, point);
}

void Load::setVector(const QPointF& vector)
{
    static const Symbol name("vector");
    setValue(name, vector);
}

void Load::writeVector(const QPointF& vector)
{
    m_vector = vector;
}

} // namespace Kavoline
