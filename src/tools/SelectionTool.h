#pragma once

#include "diagram/Tool.h"

#include <QPointF>
#include <QPointer>

namespace Kavoline {

class Scene;

// Always at work in a document's diagrams: a left click selects the element
// under the cursor, Shift-click toggles it, a click on empty space starts a
// rubber band, and dragging a selected element moves the selection. It
// accepts no event, so the tools below it see them all.
class SelectionTool : public Tool
{
public:
    explicit SelectionTool(Document* document);
    ~SelectionTool() override;

    void mouseDoubleClickEvent(QGraphicsSceneMouseEvent* event) override;
    void mouseMoveEvent(QGraphicsSceneMouseEvent* event) override;
    void mousePressEvent(QGraphicsSceneMouseEvent* event) override;
    void mouseReleaseEvent(QGraphicsSceneMouseEvent* event) override;

    // The next move starts moving the selection.
    bool isDragArmed() const { return m_dragArmed; }

private:
    void arm(Scene* scene, const QPointF& pos);

    bool m_dragArmed = false;
    QPointF m_pressPos;
    // The scene of the press that armed the drag.
    QPointer<Scene> m_pressScene;
};

} // namespace Kavoline
