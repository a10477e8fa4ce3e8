#pragma once

#include "diagram/Tool.h"

#include <QPointer>

class QGraphicsItem;

namespace Kavoline {

class Control;
class Scene;

// Gives the mouse to the handles inside glyphs: a press or double click goes
// to the control under the cursor, and while that control stays active it
// gets every following move and release, wherever the cursor is. A permanent
// tool of every form scene, offered each event before the others; it accepts
// nothing itself, a control may.
class ControlHandlerTool : public Tool
{
public:
    explicit ControlHandlerTool(Document* document);
    ~ControlHandlerTool() override;

    // The item or its nearest ancestor that is a Control; null for none.
    static Control* findControl(QGraphicsItem* item);

    void customEvent(CustomEvent* event) override;
    void mouseDoubleClickEvent(QGraphicsSceneMouseEvent* event) override;
    void mouseMoveEvent(QGraphicsSceneMouseEvent* event) override;
    void mousePressEvent(QGraphicsSceneMouseEvent* event) override;
    void mouseReleaseEvent(QGraphicsSceneMouseEvent* event) override;

private:
    template <typename Handling> void offerToControlAt(QGraphicsSceneMouseEvent* event, Handling handling);
    template <typename Handling> void passToHolder(Handling handling);

    // The control that holds the mouse, and the scene it lives in: the
    // control goes with its scene (a force diagram closes with its window).
    Control* m_control = nullptr;
    QPointer<Scene> m_scene;
};

} // namespace Kavoline
