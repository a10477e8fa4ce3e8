/*
 * Passes an event to the handler method for its type, but only while no one has accepted it, and
 * then runs afterEvent. NoOpEventHandler ignores every type, and ChokePointEventHandler sends
 * every type into one chokePoint. DelegatingEventHandler's chokePoint runs beforeDelegate, hands
 * an event that is still unaccepted to its delegate's handleEvent, and then runs afterDelegate. A
 * chain of handlers is built that way, each link handing on to the next. A mouse move that arrives
 * while the same handler is still busy with one is dropped.
 */
#include "diagram/EventHandler.h"

#include "diagram/CustomEvent.h"
#include "util/Assert.h"
#include "util/ScopedAssignment.h"

#include <QFocusEvent>
#include <QGraphicsSceneContextMenuEvent>
#include <QGraphicsSceneDragDropEvent>
#include <QGraphicsSceneHelpEvent>
#include <QGraphicsSceneMouseEvent>
#include <QGraphicsSceneWheelEvent>
#include <QInputMethodEvent>
#include <QKeyEvent>

namespace Kavoline {

EventHandler::~EventHandler() = default;

// An event that is already accepted skips dispatch but still reaches afterEvent, so each link's
// after-work runs whoever took the event.
void EventHandler::handleEvent(QEvent* event)
{
    if (!event->isAccepted())
        dispatch(event);
    // Only the outermost call runs afterEvent. The scene's handler part deletes queued items in
    // afterEvent and announces each one through this same handler with handleEvent. Those nested
    // calls are still dispatched, but they must not start another round of deletion while the
    // first is still going over its queue.
    if (!m_inAfterEvent) {
        ScopedAssignment inAfterEvent(m_inAfterEvent, true);
        afterEvent(event);
    }
}

// Each static_cast relies on the type tag alone. An event's class has to match its type, as it
// does for the events Qt builds and for the ones the scenes pass on.
void EventHandler::dispatch(QEvent* event)
{
    switch (event->type()) {
    // Every event of this program's own arrives with type User and is taken as a CustomEvent. A
    // custom event with any other type value would reach the unreachable default.
    case QEvent::User:
        customEvent(static_cast<CustomEvent*>(event));
        break;
    case QEvent::GraphicsSceneContextMenu:
        contextMenuEvent(static_cast<QGraphicsSceneContextMenuEvent*>(event));
        break;
    case QEvent::GraphicsSceneDragEnter:
        dragEnterEvent(static_cast<QGraphicsSceneDragDropEvent*>(event));
        break;
    case QEvent::GraphicsSceneDragLeave:
        dragLeaveEvent(static_cast<QGraphicsSceneDragDropEvent*>(event));
        break;
    case QEvent::GraphicsSceneDragMove:
        dragMoveEvent(static_cast<QGraphicsSceneDragDropEvent*>(event));
        break;
    case QEvent::GraphicsSceneDrop:
        dropEvent(static_cast<QGraphicsSceneDragDropEvent*>(event));
        break;
    case QEvent::FocusIn:
        focusInEvent(static_cast<QFocusEvent*>(event));
        break;
    case QEvent::FocusOut:
        focusOutEvent(static_cast<QFocusEvent*>(event));
        break;
    case QEvent::GraphicsSceneHelp:
        helpEvent(static_cast<QGraphicsSceneHelpEvent*>(event));
        break;
    case QEvent::InputMethod:
        inputMethodEvent(static_cast<QInputMethodEvent*>(event));
        break;
    case QEvent::KeyPress:
        keyPressEvent(static_cast<QKeyEvent*>(event));
        break;
    case QEvent::KeyRelease:
        keyReleaseEvent(static_cast<QKeyEvent*>(event));
        break;
    case QEvent::GraphicsSceneMouseDoubleClick:
        mouseDoubleClickEvent(static_cast<QGraphicsSceneMouseEvent*>(event));
        break;
    case QEvent::GraphicsSceneMouseMove:
        // A move that arrives while this handler is still busy with one is
        // dropped: handling it would work on a half-updated state.
        if (!m_inMouseMove) {
            // The flag goes back to false when the handler returns, so the next move after that
            // one is handled again.
            ScopedAssignment inMouseMove(m_inMouseMove, true);
            mouseMoveEvent(static_cast<QGraphicsSceneMouseEvent*>(event));
        }
        break;
    case QEvent::GraphicsSceneMousePress:
        mousePressEvent(static_cast<QGraphicsSceneMouseEvent*>(event));
        break;
    case QEvent::GraphicsSceneMouseRelease:
        mouseReleaseEvent(static_cast<QGraphicsSceneMouseEvent*>(event));
        break;
    case QEvent::GraphicsSceneWheel:
        wheelEvent(static_cast<QGraphicsSceneWheelEvent*>(event));
        break;
    default:
        // Only the scenes feed the chain, and they pass on nothing else.
        KAVOLINE_UNREACHABLE("an event the scenes never pass on");
    }
}

// The default does nothing. The scene's handler part overrides it to delete the items queued
// during the event.
void EventHandler::afterEvent(QEvent*) {}

// Every type is ignored, and the event's accepted flag is left as it came, so a scene's handling
// ends here unchanged.
void NoOpEventHandler::customEvent(CustomEvent*) {}
void NoOpEventHandler::contextMenuEvent(QGraphicsSceneContextMenuEvent*) {}
void NoOpEventHandler::dragEnterEvent(QGraphicsSceneDragDropEvent*) {}
void NoOpEventHandler::dragLeaveEvent(QGraphicsSceneDragDropEvent*) {}
void NoOpEventHandler::dragMoveEvent(QGraphicsSceneDragDropEvent*) {}
void NoOpEventHandler::dropEvent(QGraphicsSceneDragDropEvent*) {}
void NoOpEventHandler::focusInEvent(QFocusEvent*) {}
void NoOpEventHandler::focusOutEvent(QFocusEvent*) {}
void NoOpEventHandler::helpEvent(QGraphicsSceneHelpEvent*) {}
void NoOpEventHandler::inputMethodEvent(QInputMethodEvent*) {}
void NoOpEventHandler::keyPressEvent(QKeyEvent*) {}
void NoOpEventHandler::keyReleaseEvent(QKeyEvent*) {}
void NoOpEventHandler::mouseDoubleClickEvent(QGraphicsSceneMouseEvent*) {}
void NoOpEventHandler::mouseMoveEvent(QGraphicsSceneMouseEvent*) {}
void NoOpEventHandler::mousePressEvent(QGraphicsSceneMouseEvent*) {}
void NoOpEventHandler::mouseReleaseEvent(QGraphicsSceneMouseEvent*) {}
void NoOpEventHandler::wheelEvent(QGraphicsSceneWheelEvent*) {}

// A subclass that overrides chokePoint alone sees every event type in one place. It can still
// override a single typed method to treat that type another way, as the scene's handler part does
// with mouse moves.
void ChokePointEventHandler::customEvent(CustomEvent* event) { chokePoint(event); }
void ChokePointEventHandler::contextMenuEvent(QGraphicsSceneContextMenuEvent* event) { chokePoint(event); }
void ChokePointEventHandler::dragEnterEvent(QGraphicsSceneDragDropEvent* event) { chokePoint(event); }
void ChokePointEventHandler::dragLeaveEvent(QGraphicsSceneDragDropEvent* event) { chokePoint(event); }
void ChokePointEventHandler::dragMoveEvent(QGraphicsSceneDragDropEvent* event) { chokePoint(event); }
void ChokePointEventHandler::dropEvent(QGraphicsSceneDragDropEvent* event) { chokePoint(event); }
void ChokePointEventHandler::focusInEvent(QFocusEvent* event) { chokePoint(event); }
void ChokePointEventHandler::focusOutEvent(QFocusEvent* event) { chokePoint(event); }
void ChokePointEventHandler::helpEvent(QGraphicsSceneHelpEvent* event) { chokePoint(event); }
void ChokePointEventHandler::inputMethodEvent(QInputMethodEvent* event) { chokePoint(event); }
void ChokePointEventHandler::keyPressEvent(QKeyEvent* event) { chokePoint(event); }
void ChokePointEventHandler::keyReleaseEvent(QKeyEvent* event) { chokePoint(event); }
void ChokePointEventHandler::mouseDoubleClickEvent(QGraphicsSceneMouseEvent* event) { chokePoint(event); }
void ChokePointEventHandler::mouseMoveEvent(QGraphicsSceneMouseEvent* event) { chokePoint(event); }
void ChokePointEventHandler::mousePressEvent(QGraphicsSceneMouseEvent* event) { chokePoint(event); }
void ChokePointEventHandler::mouseReleaseEvent(QGraphicsSceneMouseEvent* event) { chokePoint(event); }
void ChokePointEventHandler::wheelEvent(QGraphicsSceneWheelEvent* event) { chokePoint(event); }

// A null delegate is allowed: the chain then ends at this handler, and chokePoint only runs the
// two hooks.
DelegatingEventHandler::DelegatingEventHandler(EventHandler* delegate)
    : m_delegate(delegate)
{
}

// beforeDelegate can accept the event and so keep it from the delegate. afterDelegate runs in
// every case, after the delegate has run its own afterEvent.
void DelegatingEventHandler::chokePoint(QEvent* event)
{
    beforeDelegate(event);
    if (m_delegate && !event->isAccepted())
        m_delegate->handleEvent(event);
    afterDelegate(event);
}

// Both hooks are empty by default, so a handler built with a delegate only forwards.
void DelegatingEventHandler::beforeDelegate(QEvent*) {}
void DelegatingEventHandler::afterDelegate(QEvent*) {}

} // namespace Kavoline
