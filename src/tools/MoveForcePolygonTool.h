#pragma once

#include "diagram/DragStep.h"
#include "diagram/Tool.h"

#include <QPointF>
#include <QSizeF>

#include <boost/intrusive_ptr.hpp>

namespace Kavoline {

class ForcePolygon;

// Moves the force polygon window, or resizes it from the edge or lower
// corner where the drag began, in one step "Move force polygon" or "Resize
// force polygon" that every mouse move applies anew. Pushed by the window's
// glyph on a left press on its frame; the release ends it.
class MoveForcePolygonTool : public Tool
{
public:
    // What a drag does, chosen by where the press lands on the frame.
    enum Mode { Move, ResizeLeft, ResizeRight, ResizeBottom, ResizeBottomLeft, ResizeBottomRight };

    explicit MoveForcePolygonTool(Document* document);
    ~MoveForcePolygonTool() override;

    void start(ForcePolygon* forcePolygon, const QPointF& pressPos);

    void mousePressEvent(QGraphicsSceneMouseEvent* event) override;
    void mouseMoveEvent(QGraphicsSceneMouseEvent* event) override;
    void mouseReleaseEvent(QGraphicsSceneMouseEvent* event) override;

private:
    void apply(const QPointF& displacement);
    void endDrag();

    QPointF m_pressPos;
    boost::intrusive_ptr<ForcePolygon> m_forcePolygon;
    Mode m_mode = Move;
    // Begun anew at every move that displaces the window.
    DragStep m_drag;
};

} // namespace Kavoline
