#pragma once

#include "model/kavoline/LinearElement.h"
#include "model/kavoline/Point.h"

#include <QPointF>

#include <boost/intrusive_ptr.hpp>

namespace Kavoline {

// A force applied at a point. Its line runs from the point (parameter 0) back
// along the force vector to the point minus the vector (parameter 1), and it
// is always the segment between the two.
class Load : public LinearElement
{
    Q_OBJECT
    // REQUIRED: a document file that leaves it empty is refused.
    Q_PROPERTY(Kavoline::Point* point READ getPoint WRITE writePoint USER true REQUIRED)
    Q_PROPERTY(QPointF vector READ getVector WRITE writeVector USER true)

public:
    explicit Load(QObject* parent);
    ~Load() override;

    static Symbol staticGetTypeName();
    Symbol getTypeName() const override;
    void accept(Visitor& visitor) override;

    Point* getPoint() const { return m_point.get(); }
    void setPoint(Point* point);
    void writePoint(Point* point);

    // The force in scene units.
    QPointF getVector() const { return m_vector; }
    void setVector(const QPointF& vector);
    void writeVector(const QPointF& vector);

    // The point must be set.
    QPointF getStartPos() const override;
    QPointF getEndPos() const override;
    // The magnitude of the force.
    double getLength() const override;

    bool hasUpperBound() const override { return true; }
    double getUpperBoundParameter() const override { return 1.0; }
    bool hasLowerBound() const override { return true; }
    double getLowerBoundParameter() const override { return 0.0; }

private:
    boost::intrusive_ptr<Point> m_point;
    QPointF m_vector;
};

using LoadPtr = boost::intrusive_ptr<Load>;

} // namespace Kavoline
