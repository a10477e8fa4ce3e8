#include "diagram/Tool.h"

#include "diagram/EventDispatchingScene.h"

namespace Kavoline {

Tool::Tool(Document* document)
    : m_document(document)
{
}

Tool::~Tool() = default;

void Tool::finish()
{
    m_finished = true;
    reset();
    // The scene that holds the tool, not whichever scene is active, which
    // may be another document's.
    if (m_holder)
        m_holder->removeTool(shared_from_this());
}

EventDispatchingScene* Tool::getHolder() const
{
    return m_holder;
}

void Tool::setHolder(EventDispatchingScene* holder)
{
    m_holder = holder;
}

void Tool::reset() {}

bool Tool::isPaletteTool() const
{
    return false;
}

} // namespace Kavoline
