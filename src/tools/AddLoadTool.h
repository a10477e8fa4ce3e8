#pragma once

#include "diagram/DragStep.h"
#include "diagram/Tool.h"
#include "model/kavoline/Load.h"
#include "model/kavoline/Point.h"

#include <QPointF>

namespace Kavoline {

// The palette tool "Add load": a left press starts a load whose tail stays at
// the press while the point it acts at follows the snapped cursor; the release
// attaches it to a point under the cursor, or keeps the new point. A release
// at the place of the press adds nothing.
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
    void contextMenuEvent(QGraphicsSceneContextMenuEvent* event) override;

private:
    // Gives up the step unless it was committed, and forgets the load.
    void endPlacing();

    // Open from the press to the release, while the load and its point are there.
    DragStep m_placing;
    QPointF m_pressPos;
    PointPtr m_loadPoint;
    LoadPtr m_load;
};

} // namespace Kavoline
