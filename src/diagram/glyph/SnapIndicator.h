#pragma once

#include <QLineF>
#include <QPointF>
#include <QPointer>

#include <memory>
#include <vector>

class QGraphicsLineItem;

namespace Kavoline {

class Feature;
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

// The lines a glyph shows from each of its features that something snapped
// onto to the feature that snapped, where the snap put it.
class SnapLinks
{
public:
    void show(Scene* scene, const Feature& target, const Feature& moving, const QPointF& snappedOffset);
    void clear() { m_lines.clear(); }

private:
    std::vector<std::unique_ptr<SnapIndicator>> m_lines;
};

} // namespace Kavoline
