#pragma once

#include "diagram/glyph/Glyph.h"
#include "util/Interval.h"

#include <QPointF>

#include <array>
#include <utility>

class QPainter;

namespace Kavoline {

class Member;

// Draws a member: a segment between its bound points, a ray from its bound to
// the edge of what the views show, or a line from edge to edge. While the
// extend tool previews, the whole line is drawn across the visible area, the
// parts beyond the bounds in a lighter trace. Tools make parts of it glow
// (highlight intervals); labels lying on it leave gaps.
//
// The drawn ends are settled whenever the member or the visible area changes,
// never while painting, so the item's bounding rectangle is always the one the
// scene has indexed.
class MemberGlyph : public Glyph
{
public:
    MemberGlyph(Member* member, Scene* scene);
    ~MemberGlyph() override;

    Member* getMember() const;

    QPointF getDrawnStart() const { return m_drawnStart; }
    QPointF getDrawnEnd() const { return m_drawnEnd; }

    QRectF boundingRect() const override;
    // What runs to the edge of the visible area needs no room beyond it; the
    // stretch between the member's bounds (or its points) does.
    QRectF getCoveredRect() const override;
    QPainterPath shape() const override;
    // The band with its edges and ends, which the shape's path may leave out.
    bool contains(const QPointF& point) const override;
    // The hit shape against a rectangle (what Qt asks for a point picked or
    // a band drawn), answered without building paths.
    bool collidesWithPath(const QPainterPath& path,
                          Qt::ItemSelectionMode mode = Qt::IntersectsItemShape) const override;
    void paint(QPainter* painter, const QStyleOptionGraphicsItem* option, QWidget* widget) override;

    void accept(GlyphVisitor* visitor) override;
    void update() override;
    // Highlighting on makes the whole line glow; off drops every highlight interval.
    void setState(int flag, bool on) override;

    bool hasDynamicFeatures() const override;
    // Only while the member's own label moves.
    Symbol getDynamicTargetTag() const override;
    bool hasDynamicTargetsFor(const QList<Feature>& moving) const override;
    // A target for the member's own label, on the member, while one of the
    // label's features comes near the line.
    QList<Feature> getTargetFeatures(const QList<Feature>& moving, const QPointF& offset) override;

    bool isExtended() const { return m_extended; }
    void setExtended(bool on);

    // Ranges of the line parameter (0 at the start point, 1 at the end point)
    // that glow while the glyph is highlighted.
    void addHighlightInterval(const Interval& interval);
    void clearHighlightIntervals();

    // The scene tells the members whose drawing runs to the edge of the visible area.
    void visibleAreaChanged();

protected:
    QVariant itemChange(GraphicsItemChange change, const QVariant& value) override;

private:
    bool hasLine() const;
    bool followsVisibleArea() const;
    // The ends of the bounded stretch: the bound points, or the start and
    // end points on a side without a bound.
    std::pair<QPointF, QPointF> boundedEnds() const;
    std::pair<QPointF, QPointF> computeEnds() const;
    // How far the drawing reaches beyond the drawn line.
    double margin() const;
    void setEnds(const std::pair<QPointF, QPointF>& ends);
    std::array<QPointF, 4> hitBand() const;
    void noteFollowing();
    void drawSegment(QPainter* painter, const QLineF& line, const Interval& span, const QColor& color) const;

    QPointF m_drawnStart;
    QPointF m_drawnEnd;
    IntervalSet m_highlightIntervals;
    bool m_extended = false;
};

} // namespace Kavoline
