#pragma once

#include "model/kavoline/LinearElement.h"
#include "model/kavoline/Point.h"

#include <QPointer>

#include <boost/intrusive_ptr.hpp>

namespace Kavoline {

class Interval;

// A bar of the structure: the line through its start and end points, drawn
// between its lower and upper bound points. A member made from a start and an
// end is bounded at both; clearing a bound lets the line run on without end on
// that side.
//
// The member holds its start and end, which it depends on. It only watches its
// bound points: bounds are not dependencies, so removing a bound point clears
// the bound instead of removing the member, and a bound point may lie on the
// member by construction without the two keeping each other alive.
class Member : public LinearElement
{
    Q_OBJECT
    // REQUIRED: a document file that leaves it empty is refused.
    Q_PROPERTY(Kavoline::Point* start READ getStart WRITE writeStart USER true REQUIRED)
    Q_PROPERTY(Kavoline::Point* end READ getEnd WRITE writeEnd USER true REQUIRED)
    Q_PROPERTY(Kavoline::Point* lowerBound READ getLowerBound WRITE writeLowerBound USER true)
    Q_PROPERTY(Kavoline::Point* upperBound READ getUpperBound WRITE writeUpperBound USER true)

public:
    explicit Member(QObject* parent);
    ~Member() override;

    static Symbol staticGetTypeName();
    Symbol getTypeName() const override;
    void accept(Visitor& visitor) override;

    Point* getStart() const { return m_start.get(); }
    void setStart(Point* point);
    void writeStart(Point* point);

    Point* getEnd() const { return m_end.get(); }
    void setEnd(Point* point);
    void writeEnd(Point* point);

    Point* getLowerBound() const { return m_lowerBound; }
    void setLowerBound(Point* point);
    void writeLowerBound(Point* point);
    void clearLowerBound();

    Point* getUpperBound() const { return m_upperBound; }
    void setUpperBound(Point* point);
    void writeUpperBound(Point* point);
    void clearUpperBound();

    // Start and end must be set.
    QPointF getStartPos() const override;
    QPointF getEndPos() const override;
    double getLength() const override;

    bool hasLowerBound() const override { return m_lowerBound != nullptr; }
    bool hasUpperBound() const override { return m_upperBound != nullptr; }
    double getLowerBoundParameter() const override;
    double getUpperBoundParameter() const override;
    Interval getParameterInterval() const;

    // Swaps the bounds (undoably) when the upper one has come to lie before
    // the lower one; inside an open step only, or while not attached.
    void normalizeBounds();

    QList<Symbol> coupledProperties(const Symbol& name) const override;

    QList<ModelObject*> getMoveDependencies() override;

protected:
    void onAttached() override;
    void onDetaching() override;

private:
    // Where a bound lies on the line, when the member has start and end.
    double boundParameter(const Point* bound) const;
    void leavePointSets();

    boost::intrusive_ptr<Point> m_start;
    boost::intrusive_ptr<Point> m_end;
    QPointer<Point> m_lowerBound;
    QPointer<Point> m_upperBound;
    bool m_normalizing = false;
};

using MemberPtr = boost::intrusive_ptr<Member>;

} // namespace Kavoline
