#pragma once

#include "diagram/Snapper.h"
#include "diagram/Tool.h"
#include "model/kavoline/Point.h"

#include <QPointF>

#include <memory>

namespace Kavoline {

class Crosshairs;
class LinearElement;
class Scene;

// The palette tool "Add point": crosshairs follow the free cursor and snap
// to the glyphs; a left press adds a point there.
class AddPointTool : public Tool
{
public:
    explicit AddPointTool(Document* document);
    ~AddPointTool() override;

    bool isPaletteTool() const override;
    void mouseMoveEvent(QGraphicsSceneMouseEvent* event) override;
    void mousePressEvent(QGraphicsSceneMouseEvent* event) override;

    // Makes a point at the position, added to the scene's document: at the
    // crossing of the two lines there, on the one line there, or free. Two
    // lines make an intersection only where they cross within
    // kCrossingReach of the position; elsewhere (parallel, or crossing far
    // away) the point goes on the first. Begins the step that names the
    // point ("Add intersection", "Add point on line", "Add point") and
    // leaves it open for the caller.
    static PointPtr createPoint(Scene* scene, const QPointF& pos, LinearElement* leftOut = nullptr);
    static constexpr double kCrossingReach = 16.0;

    // Moves the crosshairs to the snapped cursor, making them (and collecting
    // the scene's glyphs as snap targets) when there are none in that scene;
    // returns the snapped position.
    static QPointF followCursor(std::unique_ptr<Crosshairs>& crosshairs, Snapper& snapper, Scene* scene,
                                const QPointF& cursor);

private:
    std::unique_ptr<Crosshairs> m_crosshairs;
    Snapper m_snapper;
};

} // namespace Kavoline
