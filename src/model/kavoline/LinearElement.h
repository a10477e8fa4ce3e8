#pragma once

#include "model/kavoline/Element.h"

#include <QLineF>
#include <QPointF>

namespace Kavoline {

class Measure;

// Base of everything drawn along a straight line. The line runs through the
// start position (parameter 0) and the end position (parameter 1):
// position(t) = start + t * (end - start). A lower bound limits it on the
// start side and an upper bound on the end side; a missing bound lets the
// line run on without end, so the element is a segment, a ray or an infinite
// line. A linear element has no position of its own: it moves through what
// gives its start and end.
class LinearElement : public Element
{
    Q_OBJECT

public:
    explicit LinearElement(QObject* parent);
    ~LinearElement() override;

    static Symbol staticGetTypeName();
    Symbol getTypeName() const override;
    void accept(Visitor& visitor) override;

    QPointF getPos() const override;
    void setPos(const QPointF& pos) override;

    virtual QPointF getStartPos() const = 0;
    virtual QPointF getEndPos() const = 0;
    virtual double getLength() const = 0;
    virtual bool hasUpperBound() const = 0;
    // +infinity without an upper bound.
    virtual double getUpperBoundParameter() const = 0;
    virtual bool hasLowerBound() const = 0;
    // -infinity without a lower bound.
    virtual double getLowerBoundParameter() const = 0;

    QPointF pointAt(double t) const;
    // The parameter moved onto the bounded part of the line: above the upper
    // bound it becomes the upper bound's parameter, below the lower bound the
    // lower bound's.
    double clampParameter(double t) const;
    QPointF pointAtClamped(double t) const;
    QLineF getLine() const;

    bool isSegment() const;
    bool isRay() const;
    bool isInfiniteLine() const;

    // The measure attached to this element, if any.
    bool hasMeasure() const { return m_measure != nullptr; }
    Measure* getMeasure() const { return m_measure; }

private:
    // Only a measure links itself here, when its subject is written and when
    // it is attached, and unlinks itself when it is detached, given another
    // subject or destroyed.
    friend class Measure;

    Measure* m_measure = nullptr;
};

} // namespace Kavoline
