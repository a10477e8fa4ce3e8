#pragma once

#include "diagram/Snapper.h"
#include "diagram/glyph/Control.h"

#include <QGraphicsEllipseItem>
#include <QPointF>

namespace Kavoline {

class LoadGlyph;

// The handle on a load's tail: dragging it changes the load's vector in one
// step "Move load tail", the tail snapping to the other glyphs of the scene.
// A child of its load glyph; it gets the mouse through the control handler
// tool only.
class LoadTailItem : public QGraphicsEllipseItem, public Control
{
public:
    explicit LoadTailItem(LoadGlyph* glyph);
    ~LoadTailItem() override;

    void mousePressEvent(QGraphicsSceneMouseEvent* event) override;
    void mouseMoveEvent(QGraphicsSceneMouseEvent* event) override;
    void mouseReleaseEvent(QGraphicsSceneMouseEvent* event) override;
    bool isActive() const override;

private:
    // Whether the drag can go on: its step is still open and the load is still shown.
    bool canContinue() const;
    void endDrag();

    LoadGlyph* m_glyph;
    bool m_active = false;
    Snapper m_snapper;
    // The tail and the cursor at the press: the tail keeps its distance to the cursor.
    QPointF m_pressTail;
    QPointF m_pressPos;
};

} // namespace Kavoline
