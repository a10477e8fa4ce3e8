#pragma once

#include "diagram/Snapper.h"
#include "diagram/Tool.h"
#include "model/kavoline/Load.h"
#include "model/kavoline/Point.h"

#include <QPointF>
#include <QPointer>

namespace Kavoline {

class Scene;

// The palette tool "Add load": a press starts a load whose tail stays at the
// press while the point it acts at follows the snapped cursor; the release
// attaches it to a point under the cursor, or keeps the new point.
class AddLoadTool : public Tool
{
public:
    explicit AddLoadTool(Document* document);
    ~AddLoadTool() override;

    bool isPaletteTool() const override;
    // Gives up a load being placed.
    void reset() override;

    void mouseMoveEvent(QGraphicsSceneMouseEvent* event) override;
    void mousePressEvent(QGraphicsSceneMouseEvent* event) override;
    void mouseReleaseEvent(QGraphicsSceneMouseEvent* event) override;

private:
    // Whether the load being placed is still there: Undo may have taken it
    // (and its step) away between two events.
    bool isPlacingIntact() const;
    void forgetPlacing();

    QPointer<Scene> m_scene;
    bool m_pressed = false;
    QPointF m_pressPos;
    PointPtr m_loadPoint;
    LoadPtr m_load;
    Snapper m_snapper;
};

} // namespace Kavoline
