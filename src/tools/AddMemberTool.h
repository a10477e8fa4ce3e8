#pragma once

#include "diagram/DragStep.h"
#include "diagram/Snapper.h"
#include "diagram/Tool.h"
#include "model/kavoline/Member.h"
#include "model/kavoline/Point.h"

#include <QPointF>

#include <memory>

namespace Kavoline {

class Crosshairs;
class Scene;

// The palette tool "Add member": crosshairs follow the cursor; a left press
// fixes the start on the point there or a new one, the end follows the
// snapped cursor, and the release puts it on the point there or a new one,
// all in one step. A double click ends the tool.
class AddMemberTool : public Tool
{
public:
    explicit AddMemberTool(Document* document);
    ~AddMemberTool() override;

    bool isPaletteTool() const override;
    // Gives up a member being drawn, and ends the follow-up tool.
    void reset() override;

    void mouseDoubleClickEvent(QGraphicsSceneMouseEvent* event) override;
    void mouseMoveEvent(QGraphicsSceneMouseEvent* event) override;
    void mousePressEvent(QGraphicsSceneMouseEvent* event) override;
    void mouseReleaseEvent(QGraphicsSceneMouseEvent* event) override;

    // Moves the crosshairs to the snapped cursor and returns that position.
    QPointF updateCrosshairs(Scene* scene, const QPointF& cursor);

    // The follow-up tool pushed after the last member, while it lives.
    ToolPtr getFollowUpTool() const { return m_extendTool; }

private:
    // Gives up the step unless it was committed, and forgets the member.
    void endDrawing();
    void pushFollowUpTool();

    // Open from the press to the release, while the member and its end are there.
    DragStep m_drawing;
    bool m_endCreated = false;
    // Where the member starts as the user sees it: the end's first place,
    // and the anchor its snapping is measured from.
    QPointF m_pressPos;
    PointPtr m_startPoint;
    PointPtr m_endPoint;
    MemberPtr m_member;
    // Snaps the crosshairs while no member is drawn.
    Snapper m_snapper;
    std::unique_ptr<Crosshairs> m_crosshairs;
    ToolPtr m_extendTool;
};

} // namespace Kavoline
