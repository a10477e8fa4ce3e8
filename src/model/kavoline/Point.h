#pragma once

#include "model/kavoline/Element.h"
#include "model/kavoline/constructions/PointConstruction.h"

#include <QPointF>
#include <QSet>
#include <QVarLengthArray>

#include <boost/intrusive_ptr.hpp>

namespace Kavoline {

class Member;

// A position in a diagram, either free or placed by a construction. A
// constructed point asks its construction for its position at every read and
// for the allowed position at every move; the stored position is then only the
// last result.
//
// A point knows the members that end at it and the members it bounds, so that
// moving or removing it reaches them without a scan of the document. Members
// keep these links; the point only reads them.
class Point : public Element
{
    Q_OBJECT
    Q_PROPERTY(QPointF pos READ getPos WRITE writePos USER true)
    Q_PROPERTY(Kavoline::PointConstruction* construction READ getConstruction WRITE writeConstruction USER true)

public:
    explicit Point(QObject* parent);
    ~Point() override;

    static Symbol staticGetTypeName();
    Symbol getTypeName() const override;
    void accept(Visitor& visitor) override;

    // For a constructed point this recomputes the position, and when it has
    // moved, puts the bounds of the members it bounds back in order (undoably).
    QPointF getPos() const override;
    // A constructed point goes where its construction allows.
    void setPos(const QPointF& pos) override;
    void writePos(const QPointF& pos);

    PointConstruction* getConstruction() const { return m_construction.get(); }
    void setConstruction(PointConstruction* construction);
    void writeConstruction(PointConstruction* construction);

    // 0 for a free point, else the construction's kind.
    int getConstructionKind() const;
    bool isMovable() const;

    QList<ModelObject*> getMoveDependencies() override;
    // Computes a constructed position, and puts in order the members it bounds.
    void settle() override;

    // The members that start or end here.
    QSet<Member*> getMembers() const;
    bool isLowerBoundOf(Member* member) const { return isLinked(member, Link::LowerBound); }
    bool isUpperBoundOf(Member* member) const { return isLinked(member, Link::UpperBound); }
    bool isBoundOf(Member* member) const { return isLowerBoundOf(member) || isUpperBoundOf(member); }
    // The members this point bounds, on either side.
    QList<Member*> getBoundedMembers() const { return boundedMembers(); }
    // Whether the point lies on the member by its definition: as one of its
    // ends or through its construction.
    bool liesOn(Member* member) const;

    void normalizeBoundedMembers() const;

protected:
    void onDetaching() override;
    void onRemoved() override;

private:
    friend class Member;

    // The ways a member meets a point; one member may meet a point in several
    // (a member whose two ends are one point, an end that is also a bound).
    enum class Link : quint8
    {
        Start,
        End,
        LowerBound,
        UpperBound
    };
    struct MemberLink
    {
        Member* member;
        Link link;
    };

    // Kept by the member: adding a link it has, or taking one it has not, changes nothing.
    void addLink(Member* member, Link link);
    void removeLink(Member* member, Link link);
    bool isLinked(const Member* member, Link link) const;
    QList<Member*> boundedMembers() const;

    // Most points meet one or two members: their links live in the point.
    QVarLengthArray<MemberLink, 4> m_links;
    // For a constructed point, a cache of the construction's last result.
    mutable QPointF m_pos;
    boost::intrusive_ptr<PointConstruction> m_construction;
    // Guards getPos against re-entry through its own construction and the
    // bound normalisation it starts.
    mutable bool m_updating = false;
    // What the construction gave at the last read, and the model's change
    // count then (none yet: the count starts above zero).
    mutable QPointF m_readPos;
    mutable quint64 m_readAt = 0;
    // Reads cut short by a construction cycle, in any document.
    static inline quint64 s_cycleReads = 0;
};

using PointPtr = boost::intrusive_ptr<Point>;

} // namespace Kavoline
