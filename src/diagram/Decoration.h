#pragma once

#include <QGraphicsItem>
#include <QGraphicsScene>

namespace Kavoline {

// Deletes a passing mark of the tools (or any item). Taken out of its scene
// first: an item that leaves the scene in its destructor makes the scene's
// index sweep every item at the next addition, and marks come and go on
// every mouse move.
inline void deleteDecoration(QGraphicsItem* item)
{
    if (!item)
        return;
    if (QGraphicsScene* scene = item->scene())
        scene->removeItem(item);
    delete item;
}

} // namespace Kavoline
