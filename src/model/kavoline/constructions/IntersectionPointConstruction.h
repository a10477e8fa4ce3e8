#pragma once

#include "model/kavoline/LinearElement.h"
#include "model/kavoline/constructions/PointConstruction.h"

#include <boost/intrusive_ptr.hpp>

#include <optional>

namespace Kavoline {

// The crossing of the lines of two linear elements. Each line is taken whole,
// or as the segment between its start and end; the elements' bounds play no
// part. While the lines do not cross, the point stays at the last crossing
// found, and it cannot be moved away from the crossing.
//
// The last crossing is part of the drawing's state: it decides where the
// point is while the lines do not cross. It is kept through the undoable
// setter of `lastCrossing`, so undo and redo bring it back with the edits
// that moved the lines; it is no user property and is not saved (the point's
// own position is).
class IntersectionPointConstruction : public PointConstruction
{
    Q_OBJECT
    // REQUIRED: a document file that leaves it empty is refused.
    Q_PROPERTY(Kavoline::LinearElement* line1 READ getLine1 WRITE writeLine1 USER true REQUIRED)
    Q_PROPERTY(bool line1AsSegment READ getLine1AsSegment WRITE writeLine1AsSegment USER true)
    Q_PROPERTY(Kavoline::LinearElement* line2 READ getLine2 WRITE writeLine2 USER true REQUIRED)
    Q_PROPERTY(bool line2AsSegment READ getLine2AsSegment WRITE writeLine2AsSegment USER true)
    Q_PROPERTY(QPointF lastCrossing READ getLastCrossing WRITE writeLastCrossing)

public:
    explicit IntersectionPointConstruction(QObject* parent);
    ~IntersectionPointConstruction() override;

    static Symbol staticGetTypeName();
    Symbol getTypeName() const override;
    void accept(Visitor& visitor) override;

    LinearElement* getLine1() const { return m_line1.get(); }
    void setLine1(LinearElement* line);
    void writeLine1(LinearElement* line);

    bool getLine1AsSegment() const { return m_line1AsSegment; }
    void setLine1AsSegment(bool asSegment);
    void writeLine1AsSegment(bool asSegment);

    LinearElement* getLine2() const { return m_line2.get(); }
    void setLine2(LinearElement* line);
    void writeLine2(LinearElement* line);

    bool getLine2AsSegment() const { return m_line2AsSegment; }
    void setLine2AsSegment(bool asSegment);
    void writeLine2AsSegment(bool asSegment);

    // Both lines must be set.
    QPointF getPosition(QPointF current) override;
    int getKind() const override { return Intersection; }
    bool isValid() override;
    bool liesOn(const ModelObject* object) const override;

    // Looks for the crossing again.
    void update();

    // The origin until a crossing or a first position is known.
    QPointF getLastCrossing() const { return m_cachedPosition.value_or(QPointF()); }
    void writeLastCrossing(const QPointF& crossing);

private:
    void keepCrossing(const QPointF& crossing);

    boost::intrusive_ptr<LinearElement> m_line1;
    bool m_line1AsSegment = false;
    boost::intrusive_ptr<LinearElement> m_line2;
    bool m_line2AsSegment = false;
    bool m_valid = false;
    // The crossing the last update found, while it found one.
    QPointF m_crossing;
    // The last crossing found. Until one is found, the position the point
    // had when first placed: a construction read from a file whose lines do
    // not cross keeps its point where the file put it.
    std::optional<QPointF> m_cachedPosition;
};

} // namespace Kavoline
