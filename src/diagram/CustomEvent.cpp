#include "diagram/CustomEvent.h"

namespace Kavoline {

CustomEvent::CustomEvent()
    : QEvent(QEvent::User)
{
    // Unaccepted, so it reaches the tools unless a handler on the way takes it.
    setAccepted(false);
}

CustomEvent::~CustomEvent() = default;

GraphicsItemDestroyedEvent::GraphicsItemDestroyedEvent(QGraphicsItem* item)
    : m_item(item)
{
}

Symbol GraphicsItemDestroyedEvent::staticGetTypeName()
{
    static const Symbol name("GraphicsItemDestroyedEvent");
    return name;
}

Symbol GraphicsItemDestroyedEvent::getType() const
{
    return staticGetTypeName();
}

} // namespace Kavoline
