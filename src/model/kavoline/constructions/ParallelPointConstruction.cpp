/*
 * Places the direction point of a parallel at the pivot moved by the unit vector of the parent
 * line's direction, and builds such a point together with its construction. The set methods hand a
 * value to setValue under the property's name. The write methods are the properties' WRITE methods
 * and store the reference. createPoint links a new point to a new construction, then adds the
 * construction and afterwards the point to the pivot's document.
 */
#include "model/kavoline/constructions/ParallelPointConstruction.h"

#include "model/DependencyGraph.h"
#include "model/Document.h"
#include "model/Factory.h"
#include "model/Visitor.h"
#include "util/Assert.h"
#include "util/Geometry.h"

namespace Kavoline {

ParallelPointConstruction::ParallelPointConstruction(QObject* parent)
    : PointConstruction(parent)
{
}

ParallelPointConstruction::~ParallelPointConstruction() = default;

Symbol ParallelPointConstruction::staticGetTypeName()
{
    static const Symbol name("ParallelPointConstruction");
    return name;
}

Symbol ParallelPointConstruction::getTypeName() const
{
    return staticGetTypeName();
}

void ParallelPointConstruction::accept(Visitor& visitor)
{
    visitor.visit(this);
}

void ParallelPointConstruction::setParallelParent(LinearElement* line)
{
    // The symbol must equal the Q_PROPERTY name "parallelParent", whose WRITE method is
    // writeParallelParent; renaming one without the other separates them.
    static const Symbol name("parallelParent");
    setValue(name, QVariant::fromValue(line));
}

void ParallelPointConstruction::writeParallelParent(LinearElement* line)
{
    writeReference(m_parallelParent, line);
}

void ParallelPointConstruction::setPivot(Point* pivot)
{
    static const Symbol name("pivot");
    setValue(name, QVariant::fromValue(pivot));
}

void ParallelPointConstruction::writePivot(Point* pivot)
{
    writeReference(m_pivot, pivot);
}

// The last position is ignored, since the result follows from pivot and parent alone. For example,
// a parent from (0,0) to (3,4) has direction (3,4), normalized to (0.6,0.8), so a pivot at (1,1)
// gives (1.6,1.8).
QPointF ParallelPointConstruction::getPosition(QPointF)
{
    KAVOLINE_ASSERT(m_parallelParent);
    KAVOLINE_ASSERT(m_pivot);
    const QPointF direction = m_parallelParent->getEndPos() - m_parallelParent->getStartPos();
    return m_pivot->getPos() + normalized(direction);
}

PointPtr ParallelPointConstruction::createPoint(SceneType::Enum sceneType, LinearElement* parallelParent,
                                                Point* pivot)
{
    // The factory comes from the pivot's document, so the pivot must already belong to one;
    // parallelParent is not checked here.
    KAVOLINE_ASSERT(pivot && pivot->getDocument());
    Factory& factory = pivot->getDocument()->getFactory();
    const PointPtr point = factory.create<Point>();
    point->setSceneType(sceneType);
    const auto construction = factory.create<ParallelPointConstruction>();
    // Both references are set before the construction is added, so it enters the document already
    // naming what it is built from.
    construction->setPivot(pivot);
    construction->setParallelParent(parallelParent);
    point->setConstruction(construction.get());
    // The construction first: the point depends on it.
    construction->addToDocument();
    point->addToDocument();
    return point;
}

} // namespace Kavoline
