/*
 * Declares the chain of scene event handlers: an abstract EventHandler with one pure virtual
 * operation per kind of scene event, NoOpEventHandler that leaves every kind alone,
 * ChokePointEventHandler that funnels every kind into a single chokePoint, and
 * DelegatingEventHandler that forwards from that point to another handler. The entry is always
 * handleEvent, which picks the operation. Subclasses only override operations and hooks.
 */
#pragma once

class QEvent;
class QFocusEvent;
class QGraphicsSceneContextMenuEvent;
class QGraphicsSceneDragDropEvent;
class QGraphicsSceneHelpEvent;
class QGraphicsSceneMouseEvent;
class QGraphicsSceneWheelEvent;
class QInputMethodEvent;
class QKeyEvent;

namespace Kavoline {

class CustomEvent;

// One link of a scene's chain of event handlers. An event enters through
// handleEvent, which hands it to the operation of its type while it is still
// unaccepted and then lets the handler tidy up in afterEvent.
class EventHandler
{
public:
    EventHandler() = default;
    virtual ~EventHandler();

    // Copying and assignment are deleted; each handler is one link that others reach by pointer,
    // as the delegate pointer below does.
    EventHandler(const EventHandler&) = delete;
    EventHandler& operator=(const EventHandler&) = delete;

    // Not virtual: subclasses change what happens to each kind of event, not how an event enters
    // and reaches its operation.
    void handleEvent(QEvent* event);

    // Runs after the operation has had the event, so a handler can tidy up once per event whatever
    // operation ran.
    virtual void afterEvent(QEvent* event);

    // Takes the program's own CustomEvent type rather than a Qt scene event.
    virtual void customEvent(CustomEvent* event) = 0;
    virtual void contextMenuEvent(QGraphicsSceneContextMenuEvent* event) = 0;
    virtual void dragEnterEvent(QGraphicsSceneDragDropEvent* event) = 0;
    virtual void dragLeaveEvent(QGraphicsSceneDragDropEvent* event) = 0;
    virtual void dragMoveEvent(QGraphicsSceneDragDropEvent* event) = 0;
    virtual void dropEvent(QGraphicsSceneDragDropEvent* event) = 0;
    virtual void focusInEvent(QFocusEvent* event) = 0;
    virtual void focusOutEvent(QFocusEvent* event) = 0;
    virtual void helpEvent(QGraphicsSceneHelpEvent* event) = 0;
    virtual void inputMethodEvent(QInputMethodEvent* event) = 0;
    virtual void keyPressEvent(QKeyEvent* event) = 0;
    virtual void keyReleaseEvent(QKeyEvent* event) = 0;
    virtual void mouseDoubleClickEvent(QGraphicsSceneMouseEvent* event) = 0;
    virtual void mouseMoveEvent(QGraphicsSceneMouseEvent* event) = 0;
    virtual void mousePressEvent(QGraphicsSceneMouseEvent* event) = 0;
    virtual void mouseReleaseEvent(QGraphicsSceneMouseEvent* event) = 0;
    virtual void wheelEvent(QGraphicsSceneWheelEvent* event) = 0;

private:
    // Private, so a subclass cannot route events past handleEvent and its afterEvent step.
    void dispatch(QEvent* event);

    // Flags held by the handler across one call of handleEvent, which is one more reason copying
    // it is refused.
    bool m_inAfterEvent = false;
    bool m_inMouseMove = false;
};

// A handler that ignores everything; subclasses override what they need.
class NoOpEventHandler : public EventHandler
{
public:
    void customEvent(CustomEvent* event) override;
    void contextMenuEvent(QGraphicsSceneContextMenuEvent* event) override;
    void dragEnterEvent(QGraphicsSceneDragDropEvent* event) override;
    void dragLeaveEvent(QGraphicsSceneDragDropEvent* event) override;
    void dragMoveEvent(QGraphicsSceneDragDropEvent* event) override;
    void dropEvent(QGraphicsSceneDragDropEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void helpEvent(QGraphicsSceneHelpEvent* event) override;
    void inputMethodEvent(QInputMethodEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void keyReleaseEvent(QKeyEvent* event) override;
    void mouseDoubleClickEvent(QGraphicsSceneMouseEvent* event) override;
    void mouseMoveEvent(QGraphicsSceneMouseEvent* event) override;
    void mousePressEvent(QGraphicsSceneMouseEvent* event) override;
    void mouseReleaseEvent(QGraphicsSceneMouseEvent* event) override;
    void wheelEvent(QGraphicsSceneWheelEvent* event) override;
};

// A handler that sees every event in one place, chokePoint.
class ChokePointEventHandler : public EventHandler
{
public:
    void customEvent(CustomEvent* event) override;
    void contextMenuEvent(QGraphicsSceneContextMenuEvent* event) override;
    void dragEnterEvent(QGraphicsSceneDragDropEvent* event) override;
    void dragLeaveEvent(QGraphicsSceneDragDropEvent* event) override;
    void dragMoveEvent(QGraphicsSceneDragDropEvent* event) override;
    void dropEvent(QGraphicsSceneDragDropEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void helpEvent(QGraphicsSceneHelpEvent* event) override;
    void inputMethodEvent(QInputMethodEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void keyReleaseEvent(QKeyEvent* event) override;
    void mouseDoubleClickEvent(QGraphicsSceneMouseEvent* event) override;
    void mouseMoveEvent(QGraphicsSceneMouseEvent* event) override;
    void mousePressEvent(QGraphicsSceneMouseEvent* event) override;
    void mouseReleaseEvent(QGraphicsSceneMouseEvent* event) override;
    void wheelEvent(QGraphicsSceneWheelEvent* event) override;

    // The single place a subclass sees events of every kind, each still typed as a plain QEvent.
    virtual void chokePoint(QEvent* event) = 0;
};

// Passes every event it sees on to a delegate while nobody has accepted it.
class DelegatingEventHandler : public ChokePointEventHandler
{
public:
    // The delegate may start as null and be set later; ForceScene sets it once its form scene is
    // known.
    explicit DelegatingEventHandler(EventHandler* delegate = nullptr);

    EventHandler* getDelegate() const { return m_delegate; }
    // Only stores the pointer and does not take ownership; a user such as ForceScene clears it
    // when the target is destroyed.
    void setDelegate(EventHandler* delegate) { m_delegate = delegate; }

    void chokePoint(QEvent* event) override;
    // Hooks around the hand-off in chokePoint; a subclass overrides them to act before or after
    // the delegate has the event.
    virtual void beforeDelegate(QEvent* event);
    virtual void afterDelegate(QEvent* event);

private:
    EventHandler* m_delegate;
};

} // namespace Kavoline
