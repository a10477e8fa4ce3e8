#pragma once

#include "model/kavoline/Element.h"

#include <QPointF>

#include <utility>

namespace Kavoline {

// The snapping grid of one diagram: lines on both axes at `spacing` apart,
// counted from the crossing at `offset`.
class Grid : public Element
{
    Q_OBJECT
    Q_PROPERTY(QPointF offset READ getOffset WRITE writeOffset USER true)
    Q_PROPERTY(double spacing READ getSpacing WRITE writeSpacing USER true)
    Q_PROPERTY(bool visible READ isVisible WRITE writeVisible USER true)
    Q_PROPERTY(bool snaps READ getSnaps WRITE writeSnaps USER true)

public:
    explicit Grid(QObject* parent);
    ~Grid() override;

    static Symbol staticGetTypeName();
    Symbol getTypeName() const override;
    void accept(Visitor& visitor) override;

    // A grid stays where it is: its lines follow `offset`, not a position.
    QPointF getPos() const override;
    void setPos(const QPointF& pos) override;

    const QPointF& getOffset() const { return m_offset; }
    void setOffset(const QPointF& offset);
    void writeOffset(const QPointF& offset);

    double getSpacing() const { return m_spacing; }
    void setSpacing(double spacing);
    void writeSpacing(double spacing);

    bool isVisible() const { return m_visible; }
    void setVisible(bool visible);
    void writeVisible(bool visible);

    bool getSnaps() const { return m_snaps; }
    void setSnaps(bool snaps);
    void writeSnaps(bool snaps);

    // The nearest vertical (snapX) or horizontal (snapY) grid line: the signed
    // distance of the coordinate from it and the line's index, the line lying
    // at offset + index * spacing. A spacing of zero or one that is not finite
    // leaves only the line through the offset (index 0); an index beyond the
    // range of int is held at the nearest representable one.
    std::pair<double, int> snapX(double x) const;
    std::pair<double, int> snapY(double y) const;

private:
    QPointF m_offset;
    double m_spacing = 50.0;
    bool m_visible = true;
    bool m_snaps = true;
};

} // namespace Kavoline
