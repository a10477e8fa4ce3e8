#pragma once

#include "model/kavoline/LinearElement.h"
#include "model/kavoline/Point.h"
#include "model/kavoline/SceneType.h"
#include "model/kavoline/constructions/PointConstruction.h"

#include <boost/intrusive_ptr.hpp>

namespace Kavoline {

// The direction point of a parallel: the pivot moved by one unit along the
// direction of the parent line, so that a member from the pivot to this point
// runs parallel to the parent.
class ParallelPointConstruction : public PointConstruction
{
    Q_OBJECT
    // REQUIRED: a document file that leaves it empty is refused.
    Q_PROPERTY(Kavoline::LinearElement* parallelParent READ getParallelParent WRITE writeParallelParent USER true REQUIRED)
    Q_PROPERTY(Kavoline::Point* pivot READ getPivot WRITE writePivot USER true REQUIRED)

public:
    explicit ParallelPointConstruction(QObject* parent);
    ~ParallelPointConstruction() override;

    static Symbol staticGetTypeName();
    Symbol getTypeName() const override;
    void accept(Visitor& visitor) override;

    LinearElement* getParallelParent() const { return m_parallelParent.get(); }
    void setParallelParent(LinearElement* line);
    void writeParallelParent(LinearElement* line);

    Point* getPivot() const { return m_pivot.get(); }
    void setPivot(Point* pivot);
    void writePivot(Point* pivot);

    // Parent line and pivot must be set. A parent whose ends coincide has no
    // direction and gives the pivot moved by (0, 1).
    QPointF getPosition(QPointF current) override;
    int getKind() const override { return Parallel; }
    bool isValid() override { return true; }
    // The direction point is not on its parent line.
    bool liesOn(const ModelObject*) const override { return false; }

    // Makes and adds, in the open step, the direction point of a parallel to
    // `parallelParent` through `pivot`, with its construction, in the pivot's
    // document.
    static PointPtr createPoint(SceneType::Enum sceneType, LinearElement* parallelParent, Point* pivot);

private:
    boost::intrusive_ptr<LinearElement> m_parallelParent;
    boost::intrusive_ptr<Point> m_pivot;
};

} // namespace Kavoline
