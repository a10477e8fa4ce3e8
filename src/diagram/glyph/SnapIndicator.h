#pragma once

#include <QLineF>
#include <QPointer>

class QGraphicsLineItem;
class QGraphicsScene;

namespace Kavoline {

// A red hairline that shows a snap while it holds. It lives in the scene it
// was drawn in and goes with its owner; when that scene went first, the line
// went with it and is left alone.
class SnapIndicator
{
public:
    SnapIndicator(QGraphicsScene* scene, const QLineF& line);
    ~SnapIndicator();

    SnapIndicator(const SnapIndicator&) = delete;
    SnapIndicator& operator=(const SnapIndicator&) = delete;

    // Null once the scene is gone.
    QGraphicsLineItem* getItem() const;

private:
    QPointer<QGraphicsScene> m_scene;
    QGraphicsLineItem* m_item;
};

} // namespace Kavoline
