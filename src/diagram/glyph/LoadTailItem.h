#pragma once

#include "diagram/DragStep.h"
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
    // Opens the drag's step anew, from the load as it was at the press.
    void beginStep();

    LoadGlyph* m_glyph;
    // While it is open, the load is still shown.
    DragStep m_drag;
    // The tail and the cursor at the press: the tail keeps its distance to the cursor.
    QPointF m_pressTail;
    QPointF m_pressPos;
};

} // namespace Kavoline
