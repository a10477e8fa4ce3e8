#pragma once

#include <QLineF>
#include <QPointer>

class QGraphicsLineItem;

namespace Kavoline {

class Scene;

// A red hairline that shows a snap while it holds. It lives in the scene it
// was drawn in and goes with its owner; when the scene deleted it first (a
// scene that goes away deletes every item in it), it is left alone.
class SnapIndicator
{
public:
    SnapIndicator(Scene* scene, const QLineF& line);
    ~SnapIndicator();

    SnapIndicator(const SnapIndicator&) = delete;
    SnapIndicator& operator=(const SnapIndicator&) = delete;

    // Null once the line is gone with its scene.
    QGraphicsLineItem* getItem() const;

private:
    class Line;
    QPointer<Line> m_line;
};

} // namespace Kavoline
