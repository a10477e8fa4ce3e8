#pragma once

#include "diagram/EventHandler.h"

#include <QGraphicsScene>
#include <QList>
#include <QSet>

#include <memory>

namespace Kavoline {

class Document;
class Tool;

// A graphics scene that lets Qt handle each event first and then passes it,
// while still unaccepted, into a chain of event handlers that starts with the
// scene's own handler part and ends in the document's tools.
//
// Two more rules hold for every scene: a click never changes the selection by
// itself (only the tools do), and an item that leaves the scene during an
// event is deleted after the whole chain has handled that event (the
// outermost one, where the scene gets an event while it handles another),
// once each of its descendants and then the item itself have been announced
// through the chain with a GraphicsItemDestroyedEvent.
class EventDispatchingScene : public QGraphicsScene
{
    Q_OBJECT

public:
    explicit EventDispatchingScene(QObject* parent);
    ~EventDispatchingScene() override;

    // The first handler of this scene's chain.
    EventHandler* getHandler();
    // Passes an event into the chain, as the scene does after Qt's handling.
    void handleEvent(QEvent* event);
    EventHandler* getDelegate() const;
    void setDelegate(EventHandler* delegate);

    // The item is deleted after the current event; the caller takes it out of the scene.
    void destroyLater(QGraphicsItem* item);

    // Hands a double click to the scene's items only, never to the chain: a
    // handle that gives a double click back to its items must not get it again.
    void deliverDoubleClickToItems(QGraphicsSceneMouseEvent* event);

    virtual Document* getDocument() const = 0;
    // Makes this the scene the user works in.
    virtual void activate() = 0;
    virtual void pushTool(std::shared_ptr<Tool> tool) = 0;
    virtual void removeTool(std::shared_ptr<Tool> tool) = 0;
    virtual void removeFromToolStack(std::shared_ptr<Tool> tool) = 0;

protected:
    void contextMenuEvent(QGraphicsSceneContextMenuEvent* event) override;
    void dragEnterEvent(QGraphicsSceneDragDropEvent* event) override;
    void dragMoveEvent(QGraphicsSceneDragDropEvent* event) override;
    void dragLeaveEvent(QGraphicsSceneDragDropEvent* event) override;
    void dropEvent(QGraphicsSceneDragDropEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void helpEvent(QGraphicsSceneHelpEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void keyReleaseEvent(QKeyEvent* event) override;
    void mousePressEvent(QGraphicsSceneMouseEvent* event) override;
    void mouseMoveEvent(QGraphicsSceneMouseEvent* event) override;
    void mouseReleaseEvent(QGraphicsSceneMouseEvent* event) override;
    void mouseDoubleClickEvent(QGraphicsSceneMouseEvent* event) override;
    void wheelEvent(QGraphicsSceneWheelEvent* event) override;
    void inputMethodEvent(QInputMethodEvent* event) override;

    // Whether a press makes this the scene the user works in: by default
    // every press does.
    virtual bool pressChoosesScene(QGraphicsSceneMouseEvent* event) const;
    // The item Qt gives the press to first: the topmost under the mouse
    // that takes its button. Null when none does.
    QGraphicsItem* itemTakingPress(QGraphicsSceneMouseEvent* event) const;

    // Runs after the chain behind the scene has handled an event.
    virtual void afterEvent(QEvent* event);
    // The handler part's mouse move; passes the move on down the chain.
    virtual void chainMouseMoveEvent(QGraphicsSceneMouseEvent* event);

    // Deletes the queued items without announcing them: for a scene that is
    // going away, whose chain may already be gone.
    void deleteQueuedItems();

private:
    // The scene's link in its own chain. It is a part of the scene rather
    // than a base class because its event operations share their names with
    // the scene's Qt handlers.
    class HandlerPart : public DelegatingEventHandler
    {
    public:
        explicit HandlerPart(EventDispatchingScene& scene);

        void afterEvent(QEvent* event) override;
        void mouseMoveEvent(QGraphicsSceneMouseEvent* event) override;
        void passMouseMoveOn(QGraphicsSceneMouseEvent* event);

    private:
        EventDispatchingScene& m_scene;
    };

    // Each of the scene's own event handlers: Qt's handling, then the chain.
    // An event can reach the scene while it handles another: a press in the
    // force polygon window passes through the form scene's chain within
    // Qt's delivery of the form scene's own press, which still holds what
    // it found selected and under the mouse. So the items queued meanwhile
    // are deleted only when the outermost of these events ends.
    template <typename QtHandling> void qtThenChain(QEvent* event, QtHandling qtHandling);
    // Qt changes the selection on a click; the tools alone may.
    template <typename QtHandling> void keepingSelection(QGraphicsSceneMouseEvent* event, QtHandling qtHandling);
    // Whether an item under a press takes it (or already has the mouse), so
    // that Qt's handling of it may change the selection through that item.
    bool mayItemTakePress(QGraphicsSceneMouseEvent* event) const;
    void destroyQueuedItems();
    void destroyQueuedItem(QGraphicsItem* item);
    static bool hasQueuedAncestor(QGraphicsItem* item, const QSet<QGraphicsItem*>& queued);

    HandlerPart m_handler;
    QSet<QGraphicsItem*> m_itemsToDestroy;
    // How many of this scene's own event handlers are running.
    int m_eventDepth = 0;
    // Counts Qt's selection changes, so that a click that changed nothing
    // needs no look at the selection afterwards.
    quint64 m_selectionChanges = 0;
};

} // namespace Kavoline
