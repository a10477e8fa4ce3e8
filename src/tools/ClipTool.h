#pragma once

#include "diagram/DragStep.h"
#include "diagram/Tool.h"
#include "model/kavoline/Point.h"

#include <QPointF>
#include <QPointer>

namespace Kavoline {

class Glyph;
class Member;
class Scene;

// The palette tool "Clip line". First the user picks a point that lies on a
// member without bounding it, or clicks on a member to make such a point;
// then clicks on the side of that point where the member is to be cut away,
// and the point becomes the member's bound there, in one step "Clip line"
// with the new point, if one was made.
class ClipTool : public Tool
{
public:
    explicit ClipTool(Document* document);
    ~ClipTool() override;

    bool isPaletteTool() const override;
    // Back to choosing a point; a point made for a clip that never came is dropped.
    void reset() override;

    void mouseMoveEvent(QGraphicsSceneMouseEvent* event) override;
    void mousePressEvent(QGraphicsSceneMouseEvent* event) override;

    // Whether the point lies on a member of its document that it does not bound.
    static bool isClippable(Point* point);
    // 1 when the position lies on the start side of the clip point along
    // the member, -1 on the end side; 0 without a member, when the clip
    // point does not lie on it or bounds it already.
    int getClipSide(Member* member, const QPointF& pos) const;
    void pickPoint(Scene* scene, const QPointF& pos);
    void clipAt(Scene* scene, const QPointF& pos);
    void updateHover(Scene* scene, Glyph* glyph, const QPointF& pos);
    // Back to choosing a point. A point made for this clip stays in the
    // open step when nothing was clipped.
    void restart();

    Point* getClipPoint() const { return m_clipPoint.get(); }
    // Choosing the clip point, until one is chosen.
    bool isPicking() const { return !m_clipPoint; }

private:
    // Undo may take the clip point away between two events: the tool then
    // starts over.
    void forgetLostPoint();
    void clearHover();

    PointPtr m_clipPoint;
    // The step of a point made by a pick, open until a clip joins it, for
    // reset to drop.
    DragStep m_madeStep;
    QPointer<Scene> m_hoverScene;
};

} // namespace Kavoline
