#pragma once

class QGraphicsSceneMouseEvent;

namespace Kavoline {

// A handle the user drags inside a glyph. Glyphs accept no mouse button, so a
// handle gets the mouse only through the control handler tool: a press or
// double click on it, then every move and release while it stays active. A
// graphics item that is also a Control is a handle for every item it holds.
//
// The operations share their names with those of QGraphicsItem; a handle
// item accepts no mouse button, so Qt itself never calls them.
class Control
{
public:
    virtual ~Control();

    virtual void mouseDoubleClickEvent(QGraphicsSceneMouseEvent* event);
    virtual void mouseMoveEvent(QGraphicsSceneMouseEvent* event);
    virtual void mousePressEvent(QGraphicsSceneMouseEvent* event);
    virtual void mouseReleaseEvent(QGraphicsSceneMouseEvent* event);
    // True while the control wants the following moves and releases.
    virtual bool isActive() const = 0;
};

} // namespace Kavoline
