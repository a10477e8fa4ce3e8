#pragma once

#include "model/ModelObject.h"

#include <QPointF>

namespace Kavoline {

// A rule that places a point from other elements. The constructed point asks
// its rule for its position at every read and for the allowed position at
// every move. A construction is not drawn and has no position of its own; it
// depends on the elements it is built from, and the point depends on it, so
// the point goes when one of those elements is removed.
class PointConstruction : public ModelObject
{
    Q_OBJECT

public:
    // The kinds are distinct bits; 0 stands for a free point.
    enum Kind
    {
        Parallel = 1,
        Intersection = 2,
        PointOnLine = 4
    };

    explicit PointConstruction(QObject* parent);
    ~PointConstruction() override;

    static Symbol staticGetTypeName();
    Symbol getTypeName() const override;
    void accept(Visitor& visitor) override;

    // Where the point is; `current` is where it was last.
    virtual QPointF getPosition(QPointF current) = 0;
    // Where the point may go when asked to move to `requested`; by default
    // anywhere (a point that the rule puts back at its next read).
    virtual QPointF constrain(QPointF requested);
    virtual int getKind() const = 0;
    // Whether the rule yields a position at present.
    virtual bool isValid() = 0;
    // Whether the point lies on `object` by construction.
    virtual bool liesOn(const ModelObject* object) const = 0;
};

using PointConstructionPtr = boost::intrusive_ptr<PointConstruction>;

} // namespace Kavoline
