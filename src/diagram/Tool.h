#pragma once

#include "diagram/EventHandler.h"

#include <QPointer>

#include <memory>

namespace Kavoline {

class Document;
class EventDispatchingScene;

// One kind of user interaction in a diagram, living on the tool stack of a
// document's form scene. Tools are always held by shared pointers.
class Tool : public NoOpEventHandler, public std::enable_shared_from_this<Tool>
{
public:
    explicit Tool(Document* document);
    ~Tool() override;

    Document* getDocument() const { return m_document; }
    bool isFinished() const { return m_finished; }

    // Ends the tool: it gets no more events, drops its previews and leaves
    // the stack that holds it.
    void finish();

    // Drops previews and highlights and gives up unfinished work.
    virtual void reset();
    // A tool chosen on the palette; at most one is in use per document.
    virtual bool isPaletteTool() const;

    // The scene whose stack holds the tool; set when it is pushed.
    EventDispatchingScene* getHolder() const;
    void setHolder(EventDispatchingScene* holder);

private:
    Document* m_document;
    bool m_finished = false;
    QPointer<EventDispatchingScene> m_holder;
};

using ToolPtr = std::shared_ptr<Tool>;

} // namespace Kavoline
