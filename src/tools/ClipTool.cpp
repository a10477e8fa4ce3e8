/*
 * Clips a member at a point lying on it. In the first press, a point is picked: an existing
 * clippable point, or a new one made on the member under the press inside m_madeStep. The second
 * press, on the same member, moves the member's lower or upper bound to that point, cutting away
 * the side the press was on. Hovering highlights what a press would act on: clippable points while
 * picking, and afterwards the part that would be cut. Undo of the picked point puts the tool back
 * to picking.
 */
#include "tools/ClipTool.h"

#include "diagram/Scene.h"
#include "diagram/glyph/MemberGlyph.h"
#include "diagram/glyph/PointGlyph.h"
#include "model/Document.h"
#include "model/EditStep.h"
#include "model/kavoline/Member.h"
#include "tools/AddPointTool.h"
#include "tools/Picking.h"
#include "util/Geometry.h"
#include "util/Interval.h"

#include <QGraphicsSceneMouseEvent>
#include <QSet>

namespace Kavoline {

namespace {

double parameterOn(const Member* member, const QPointF& pos)
{
    return projectionParameter(member->getStartPos(), member->getEndPos(), pos, false);
}

} // namespace

ClipTool::ClipTool(Document* document)
    : Tool(document)
{
}

ClipTool::~ClipTool() = default;

bool ClipTool::isPaletteTool() const
{
    return true;
}

void ClipTool::reset()
{
    clearHover();
    // Unlike restart, a reset also gives up a step still open for a point made for a clip.
    m_madeStep.giveUp();
    m_clipPoint.reset();
}

void ClipTool::restart()
{
    clearHover();
    m_clipPoint.reset();
}

void ClipTool::clearHover()
{
    if (m_hoverScene)
        m_hoverScene->clearHighlights();
    m_hoverScene = nullptr;
}

void ClipTool::forgetLostPoint()
{
    // Undo has removed the picked point: go back to picking so that the tool never clips at a
    // point outside the document.
    if (m_clipPoint && !m_clipPoint->isAttached())
        restart();
}

void ClipTool::mouseMoveEvent(QGraphicsSceneMouseEvent* event)
{
    forgetLostPoint();
    Scene* scene = Scene::sceneOfEvent(event);
    updateHover(scene, glyphAt(scene, event->scenePos()), event->scenePos());
    event->accept();
}

void ClipTool::mousePressEvent(QGraphicsSceneMouseEvent* event)
{
    if (event->button() != Qt::LeftButton)
        return;
    forgetLostPoint();
    Scene* scene = Scene::sceneOfEvent(event);
    if (isPicking()) {
        pickPoint(scene, event->scenePos());
    } else {
        clipAt(scene, event->scenePos());
        // Each clip needs its point picked anew, whether or not the press clipped anything.
        restart();
    }
    event->accept();
}

bool ClipTool::isClippable(Point* point)
{
    // A point is clippable only if it lies on some member without already being that member's
    // bound. A point that only ends members, for example, has nothing to cut.
    if (!point || !point->isAttached())
        return false;
    // The members a point can lie on are those that end at it and the
    // lines its construction uses.
    QSet<Member*> candidates = point->getMembers();
    if (PointConstruction* construction = point->getConstruction()) {
        for (ModelObject* line : point->getDocument()->getDependencyGraph().getDependencies(construction)) {
            if (auto* member = qobject_cast<Member*>(line))
                candidates.insert(member);
        }
    }
    for (Member* member : std::as_const(candidates)) {
        if (member->isAttached() && point->liesOn(member) && !point->isBoundOf(member))
            return true;
    }
    return false;
}

int ClipTool::getClipSide(Member* member, const QPointF& pos) const
{
    // 0 means no clip: the member is missing, or the picked point is not on it or already bounds
    // it.
    if (!member || !m_clipPoint || !m_clipPoint->liesOn(member) || m_clipPoint->isBoundOf(member))
        return 0;
    const double tp = parameterOn(member, m_clipPoint->getPos());
    const double tc = parameterOn(member, pos);
    // The side is found by comparing parameters along the member. With the point at 0.5 and the
    // cursor at 0.2, the result is 1, and the part below 0.5 would be cut.
    if (tp > tc)
        return 1;
    if (tp < tc)
        return -1;
    return 0;
}

void ClipTool::updateHover(Scene* scene, Glyph* glyph, const QPointF& pos)
{
    if (m_hoverScene && m_hoverScene != scene)
        m_hoverScene->clearHighlights();
    m_hoverScene = scene;
    scene->clearHighlights();
    if (isPicking()) {
        if (isClippable(subjectCast<Point>(glyph)))
            glyph->setState(Glyph::Highlighted, true);
        return;
    }
    auto* memberGlyph = dynamic_cast<MemberGlyph*>(glyph);
    Member* member = memberGlyph ? memberGlyph->getMember() : nullptr;
    const int side = getClipSide(member, pos);
    if (side != 0) {
        // The part a press would cut away glows.
        const double tp = parameterOn(member, m_clipPoint->getPos());
        memberGlyph->setState(Glyph::Highlighted, true);
        memberGlyph->clearHighlightIntervals();
        memberGlyph->addHighlightInterval(side > 0 ? Interval(Interval::minusInfinity(), tp)
                                                   : Interval(tp, Interval::infinity()));
        return;
    }
    // Off any clippable member, only the picked point shows highlighted.
    if (Glyph* pointGlyph = scene->getGlyph(m_clipPoint.get()))
        pointGlyph->setState(Glyph::Highlighted, true);
}

void ClipTool::pickPoint(Scene* scene, const QPointF& pos)
{
    Glyph* glyph = glyphAt(scene, pos);
    if (auto* pointGlyph = dynamic_cast<PointGlyph*>(glyph)) {
        Point* point = pointGlyph->getPoint();
        // Pressing on a point that cannot clip anything ends the tool.
        if (!isClippable(point)) {
            m_clipPoint.reset();
            finish();
            return;
        }
        m_clipPoint = point;
    } else if (dynamic_cast<MemberGlyph*>(glyph)) {
        // Its step stays open, so that the clip joins it; a point made
        // before for a clip that never came is in it too. The new point
        // names it.
        if (!m_madeStep.isOpen()) {
            m_madeStep.setScene(scene);
            m_madeStep.begin(QStringLiteral("Clip line"));
        }
        // The press on a member makes the clip point there, through createPoint, as a point on
        // that line or at a crossing.
        m_clipPoint = AddPointTool::createPoint(scene, pos);
        m_madeStep.keep(m_clipPoint.get());
    } else {
        finish();
        return;
    }
    // Refresh the highlights at once with no glyph under the cursor, so that the scene shows the
    // new state before the next move.
    updateHover(scene, nullptr, QPointF(0, 0));
}

void ClipTool::clipAt(Scene* scene, const QPointF& pos)
{
    auto* member = subjectCast<Member>(glyphAt(scene, pos));
    const int side = getClipSide(member, pos);
    if (side == 0)
        return;
    EditStep step(getDocument(), QStringLiteral("Clip line"));
    // A press on the lower-parameter side sets the lower bound, so the member keeps the part from
    // the point upward. The other side sets the upper bound.
    if (side > 0)
        member->setLowerBound(m_clipPoint.get());
    else
        member->setUpperBound(m_clipPoint.get());
    member->normalizeBounds();
    step.commit();
    // The step of a point made for the clip was the one just committed.
    m_madeStep.commit();
}

} // namespace Kavoline
