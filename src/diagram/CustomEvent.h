#pragma once

#include "util/Symbol.h"

#include <QEvent>

class QGraphicsItem;

namespace Kavoline {

// An event of the program's own that travels the scene's handler chain. A
// receiver tells the kinds apart by getType.
class CustomEvent : public QEvent
{
public:
    CustomEvent();
    ~CustomEvent() override;

    virtual Symbol getType() const = 0;
};

// Announces, after the event that removed it, that a graphics item is about to
// be deleted, so whoever still points at it lets go.
class GraphicsItemDestroyedEvent : public CustomEvent
{
public:
    explicit GraphicsItemDestroyedEvent(QGraphicsItem* item);

    static Symbol staticGetTypeName();
    Symbol getType() const override;
    QGraphicsItem* getItem() const { return m_item; }

private:
    QGraphicsItem* m_item;
};

} // namespace Kavoline
