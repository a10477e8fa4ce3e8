#include "diagram/EventDispatchingScene.h"

#include "diagram/CustomEvent.h"
#include "util/Assert.h"

#include <QGraphicsItem>
#include <QGraphicsView>
#include <QFocusEvent>
#include <QGraphicsSceneMouseEvent>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QScopedValueRollback>

#include <algorithm>

namespace Kavoline {

EventDispatchingScene::EventDispatchingScene(QObject* parent)
    : QGraphicsScene(parent)
    , m_handler(*this)
{
    KAVOLINE_ASSERT(connect(this, &QGraphicsScene::selectionChanged, this, [this] { ++m_selectionChanges; }));
}

EventDispatchingScene::~EventDispatchingScene()
{
    deleteQueuedItems();
}

EventHandler* EventDispatchingScene::getHandler()
{
    return &m_handler;
}

void EventDispatchingScene::handleEvent(QEvent* event)
{
    m_handler.handleEvent(event);
}

EventHandler* EventDispatchingScene::getDelegate() const
{
    return m_handler.getDelegate();
}

void EventDispatchingScene::setDelegate(EventHandler* delegate)
{
    m_handler.setDelegate(delegate);
}

void EventDispatchingScene::destroyLater(QGraphicsItem* item)
{
    m_itemsToDestroy.insert(item);
}

template <typename QtHandling>
void EventDispatchingScene::keepingSelection(QGraphicsSceneMouseEvent* event, QtHandling qtHandling)
{
    if (event->type() == QEvent::GraphicsSceneMouseRelease ? !mouseGrabberItem() : !mayItemTakePress(event)) {
        // No item takes the click, so Qt's only change of the selection
        // would be to clear it on a press, which it leaves alone while
        // Control is held; Control means nothing else to it then. Clearing
        // and selecting again would repaint every selected glyph twice.
        const Qt::KeyboardModifiers modifiers = event->modifiers();
        event->setModifiers(modifiers | Qt::ControlModifier);
        qtHandling();
        event->setModifiers(modifiers);
        return;
    }
    // An item that takes the click may change the selection any way; it is
    // set back if anything changed.
    const QList<QGraphicsItem*> saved = selectedItems();
    const quint64 changesBefore = m_selectionChanges;
    qtHandling();
    if (m_selectionChanges == changesBefore)
        return;
    QGraphicsScene::clearSelection();
    for (QGraphicsItem* item : saved)
        item->setSelected(true);
}

template <typename QtHandling>
void EventDispatchingScene::qtThenChain(QEvent* event, QtHandling qtHandling)
{
    const QScopedValueRollback<int> depth(m_eventDepth, m_eventDepth + 1);
    qtHandling();
    handleEvent(event);
    // Still counted while they go, so that their announcements delete nothing.
    if (m_eventDepth == 1)
        destroyQueuedItems();
}

bool EventDispatchingScene::mayItemTakePress(QGraphicsSceneMouseEvent* event) const
{
    return mouseGrabberItem() || itemTakingPress(event);
}

QGraphicsItem* EventDispatchingScene::itemTakingPress(QGraphicsSceneMouseEvent* event) const
{
    // Where Qt looks for the item: through the transform of the view the event came from.
    const QWidget* viewport = event->widget();
    const auto* view = viewport ? qobject_cast<const QGraphicsView*>(viewport->parentWidget()) : nullptr;
    const QTransform transform = view ? view->viewportTransform() : QTransform();
    const QList<QGraphicsItem*> under = items(event->scenePos(), Qt::IntersectsItemShape, Qt::DescendingOrder, transform);
    const auto taker = std::find_if(under.cbegin(), under.cend(),
                                    [event](const QGraphicsItem* item) { return item->acceptedMouseButtons() & event->button(); });
    return taker != under.cend() ? *taker : nullptr;
}

void EventDispatchingScene::contextMenuEvent(QGraphicsSceneContextMenuEvent* event)
{
    qtThenChain(event, [this, event] { QGraphicsScene::contextMenuEvent(event); });
}

void EventDispatchingScene::dragEnterEvent(QGraphicsSceneDragDropEvent* event)
{
    qtThenChain(event, [this, event] { QGraphicsScene::dragEnterEvent(event); });
}

void EventDispatchingScene::dragMoveEvent(QGraphicsSceneDragDropEvent* event)
{
    qtThenChain(event, [this, event] { QGraphicsScene::dragMoveEvent(event); });
}

void EventDispatchingScene::dragLeaveEvent(QGraphicsSceneDragDropEvent* event)
{
    qtThenChain(event, [this, event] { QGraphicsScene::dragLeaveEvent(event); });
}

void EventDispatchingScene::dropEvent(QGraphicsSceneDragDropEvent* event)
{
    qtThenChain(event, [this, event] { QGraphicsScene::dropEvent(event); });
}

void EventDispatchingScene::focusInEvent(QFocusEvent* event)
{
    qtThenChain(event, [this, event] { QGraphicsScene::focusInEvent(event); });
}

void EventDispatchingScene::focusOutEvent(QFocusEvent* event)
{
    qtThenChain(event, [this, event] { QGraphicsScene::focusOutEvent(event); });
}

void EventDispatchingScene::helpEvent(QGraphicsSceneHelpEvent* event)
{
    qtThenChain(event, [this, event] { QGraphicsScene::helpEvent(event); });
}

void EventDispatchingScene::keyPressEvent(QKeyEvent* event)
{
    qtThenChain(event, [this, event] { QGraphicsScene::keyPressEvent(event); });
}

void EventDispatchingScene::keyReleaseEvent(QKeyEvent* event)
{
    qtThenChain(event, [this, event] { QGraphicsScene::keyReleaseEvent(event); });
}

void EventDispatchingScene::mousePressEvent(QGraphicsSceneMouseEvent* event)
{
    qtThenChain(event, [this, event] {
        if (pressChoosesScene(event))
            activate();
        keepingSelection(event, [this, event] { QGraphicsScene::mousePressEvent(event); });
    });
}

bool EventDispatchingScene::pressChoosesScene(QGraphicsSceneMouseEvent*) const
{
    return true;
}

void EventDispatchingScene::mouseMoveEvent(QGraphicsSceneMouseEvent* event)
{
    qtThenChain(event, [this, event] { QGraphicsScene::mouseMoveEvent(event); });
}

void EventDispatchingScene::mouseReleaseEvent(QGraphicsSceneMouseEvent* event)
{
    qtThenChain(event, [this, event] {
        keepingSelection(event, [this, event] { QGraphicsScene::mouseReleaseEvent(event); });
    });
}

void EventDispatchingScene::mouseDoubleClickEvent(QGraphicsSceneMouseEvent* event)
{
    qtThenChain(event, [this, event] {
        keepingSelection(event, [this, event] { QGraphicsScene::mouseDoubleClickEvent(event); });
    });
}

void EventDispatchingScene::deliverDoubleClickToItems(QGraphicsSceneMouseEvent* event)
{
    event->setAccepted(false);
    keepingSelection(event, [this, event] { QGraphicsScene::mouseDoubleClickEvent(event); });
}

void EventDispatchingScene::wheelEvent(QGraphicsSceneWheelEvent* event)
{
    qtThenChain(event, [this, event] { QGraphicsScene::wheelEvent(event); });
}

void EventDispatchingScene::inputMethodEvent(QInputMethodEvent* event)
{
    qtThenChain(event, [this, event] { QGraphicsScene::inputMethodEvent(event); });
}

void EventDispatchingScene::afterEvent(QEvent*)
{
    // Within an event of this scene's own, the outermost one deletes them.
    if (m_eventDepth == 0)
        destroyQueuedItems();
}

void EventDispatchingScene::chainMouseMoveEvent(QGraphicsSceneMouseEvent* event)
{
    m_handler.passMouseMoveOn(event);
}

void EventDispatchingScene::destroyQueuedItems()
{
    while (!m_itemsToDestroy.isEmpty()) {
        // One pass over a copy: looking for the next item from the start of
        // the set every time would cost all the empty places left by those
        // taken out before it. Items queued during the pass come next time.
        const QList<QGraphicsItem*> queued = m_itemsToDestroy.values();
        bool destroyed = false;
        for (QGraphicsItem* item : queued) {
            // An item queued with one of its ancestors goes with that ancestor.
            if (!m_itemsToDestroy.contains(item) || hasQueuedAncestor(item, m_itemsToDestroy))
                continue;
            destroyQueuedItem(item);
            destroyed = true;
        }
        if (!destroyed)
            destroyQueuedItem(*m_itemsToDestroy.cbegin());
    }
}

void EventDispatchingScene::destroyQueuedItem(QGraphicsItem* item)
{
    // Descendants first, nearest generations first; one queued in its own
    // right is announced here and not again.
    QList<QGraphicsItem*> queue = item->childItems();
    for (qsizetype i = 0; i < queue.size(); ++i) {
        QGraphicsItem* child = queue.at(i);
        m_itemsToDestroy.remove(child);
        GraphicsItemDestroyedEvent announcement(child);
        handleEvent(&announcement);
        queue.append(child->childItems());
    }
    m_itemsToDestroy.remove(item);
    GraphicsItemDestroyedEvent announcement(item);
    handleEvent(&announcement);
    delete item;
}

bool EventDispatchingScene::hasQueuedAncestor(QGraphicsItem* item, const QSet<QGraphicsItem*>& queued)
{
    for (QGraphicsItem* parent = item->parentItem(); parent; parent = parent->parentItem()) {
        if (queued.contains(parent))
            return true;
    }
    return false;
}

void EventDispatchingScene::deleteQueuedItems()
{
    const QSet<QGraphicsItem*> items = std::exchange(m_itemsToDestroy, {});
    // A queued descendant of another queued item goes with its ancestor.
    for (QGraphicsItem* item : items) {
        if (!hasQueuedAncestor(item, items))
            delete item;
    }
}

EventDispatchingScene::HandlerPart::HandlerPart(EventDispatchingScene& scene)
    : m_scene(scene)
{
}

void EventDispatchingScene::HandlerPart::afterEvent(QEvent* event)
{
    m_scene.afterEvent(event);
}

void EventDispatchingScene::HandlerPart::mouseMoveEvent(QGraphicsSceneMouseEvent* event)
{
    m_scene.chainMouseMoveEvent(event);
}

void EventDispatchingScene::HandlerPart::passMouseMoveOn(QGraphicsSceneMouseEvent* event)
{
    DelegatingEventHandler::mouseMoveEvent(event);
}

} // namespace Kavoline
