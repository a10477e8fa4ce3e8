/*
 * Places points that snap to what they are put on. The crosshairs follow the snapped cursor
 * through followCursor, which AddMemberTool also uses. A press turns the shown position into a
 * point via createPoint. createPoint looks at up to two linear elements at the position. Depending
 * on them, it makes an intersection, a point on a line, or a free point, and opens the command
 * that names it. Callers such as ClipTool and AddMemberTool use createPoint inside their own
 * steps.
 */
#include "tools/AddPointTool.h"

#include "diagram/Crosshairs.h"
#include "diagram/Scene.h"
#include "diagram/glyph/Glyph.h"
#include "model/Document.h"
#include "model/EditStep.h"
#include "model/Factory.h"
#include "model/kavoline/LinearElement.h"
#include "model/kavoline/constructions/IntersectionPointConstruction.h"
#include "model/kavoline/constructions/PointOnLineConstruction.h"
#include "tools/Picking.h"
#include "util/Geometry.h"

#include <QGraphicsSceneMouseEvent>

namespace Kavoline {

namespace {

QLineF lineOf(const LinearElement* element)
{
    return QLineF(element->getStartPos(), element->getEndPos());
}

// Whether the two lines cross near the position. Parallel lines never
// cross, and nearly parallel ones cross far away, where the user did not
// point.
bool crossNear(const LinearElement* first, const LinearElement* second, const QPointF& pos)
{
    QPointF crossing;
    // The distance is compared squared against kCrossingReach squared. With a reach of 16, a
    // crossing 10 units away (100 ≤ 256) counts, and one 20 units away (400 > 256) does not.
    return intersect(lineOf(first), lineOf(second), &crossing, false, false)
           && squaredDistance(crossing, pos) <= AddPointTool::kCrossingReach * AddPointTool::kCrossingReach;
}

} // namespace

AddPointTool::AddPointTool(Document* document)
    : Tool(document)
{
}

AddPointTool::~AddPointTool() = default;

bool AddPointTool::isPaletteTool() const
{
    return true;
}

QPointF AddPointTool::followCursor(std::unique_ptr<Crosshairs>& crosshairs, Snapper& snapper, Scene* scene,
                                   const QPointF& cursor)
{
    // New crosshairs are made when there are none, or when the cursor has moved to another scene.
    // The snapper is then restarted from the origin, with the crosshairs themselves excluded so
    // that they never snap to their own glyph.
    if (!crosshairs || crosshairs->getScene() != scene) {
        crosshairs.reset();
        crosshairs = std::make_unique<Crosshairs>(scene);
        snapper.begin(scene, QPointF(0, 0), {crosshairs.get()});
    }
    const QPointF snapped = snapper.snap(cursor);
    crosshairs->setPos(snapped);
    return snapped;
}

void AddPointTool::mouseMoveEvent(QGraphicsSceneMouseEvent* event)
{
    // While the left button is held, the crosshairs stay where they are.
    if (event->buttons() & Qt::LeftButton)
        return;
    followCursor(m_crosshairs, m_snapper, Scene::sceneOfEvent(event), event->scenePos());
}

void AddPointTool::mousePressEvent(QGraphicsSceneMouseEvent* event)
{
    if (event->button() != Qt::LeftButton)
        return;
    Scene* scene = Scene::sceneOfEvent(event);
    // The snapped place the cross shows, if it shows in this scene.
    const QPointF pos = m_crosshairs && m_crosshairs->getScene() == scene ? m_crosshairs->pos() : event->scenePos();
    m_snapper.clear();
    // Both are dropped before the point is made, so the new point's glyph is the next snap target
    // once the crosshairs come back.
    m_crosshairs.reset();
    // The point made names the step.
    EditStep step(scene->getDocument(), QStringLiteral("Add point"));
    createPoint(scene, pos);
    step.commit();
}

PointPtr AddPointTool::createPoint(Scene* scene, const QPointF& pos, LinearElement* leftOut)
{
    Document* document = scene->getDocument();
    auto [first, second] = getLinearElementsAt(scene, pos);
    // The left-out element is removed from the pair, and a remaining second element moves up to
    // first. Where the left-out member meets one other line, the point then goes on that other
    // line alone.
    if (leftOut) {
        if (second == leftOut)
            second = nullptr;
        if (first == leftOut) {
            first = second;
            second = nullptr;
        }
    }

    PointPtr point = document->getFactory().create<Point>();
    point->setSceneType(scene->getSceneType());
    if (first && second && crossNear(first, second, pos)) {
        document->beginCommand(QStringLiteral("Add intersection"));
        const auto construction = document->getFactory().create<IntersectionPointConstruction>();
        construction->setLine1(first);
        construction->setLine2(second);
        construction->addToDocument();
        point->setConstruction(construction.get());
    } else if (first) {
        document->beginCommand(QStringLiteral("Add point on line"));
        const auto construction = document->getFactory().create<PointOnLineConstruction>();
        construction->setLine(first);
        // The construction keeps where along the line, from its start position to its end
        // position, the given position projects.
        construction->setParameter(projectionParameter(first->getStartPos(), first->getEndPos(), pos, false));
        construction->addToDocument();
        point->setConstruction(construction.get());
    } else {
        document->beginCommand(QStringLiteral("Add point"));
        point->setPos(pos);
    }
    point->addToDocument();
    return point;
}

} // namespace Kavoline
