#include "tools/AddMemberTool.h"

#include "diagram/Crosshairs.h"
#include "diagram/Scene.h"
#include "diagram/glyph/Glyph.h"
#include "model/Document.h"
#include "model/Factory.h"
#include "tools/AddPointTool.h"
#include "tools/ExtendTool.h"
#include "tools/Picking.h"

#include <QGraphicsSceneMouseEvent>

namespace Kavoline {

AddMemberTool::AddMemberTool(Document* document)
    : Tool(document)
{
}

AddMemberTool::~AddMemberTool() = default;

bool AddMemberTool::isPaletteTool() const
{
    return true;
}

void AddMemberTool::reset()
{
    m_snapper.clear();
    endDrawing();
    if (m_extendTool && !m_extendTool->isFinished())
        m_extendTool->finish();
}

QPointF AddMemberTool::updateCrosshairs(Scene* scene, const QPointF& cursor)
{
    return AddPointTool::followCursor(m_crosshairs, m_snapper, scene, cursor);
}

void AddMemberTool::endDrawing()
{
    m_drawing.giveUp();
    m_endCreated = false;
    m_startPoint.reset();
    m_endPoint.reset();
    m_member.reset();
}

void AddMemberTool::mouseMoveEvent(QGraphicsSceneMouseEvent* event)
{
    event->accept();
    if (m_drawing.isBegun()) {
        if (m_drawing.isOpen() && m_drawing.getScene()) {
            m_endPoint->setPos(m_drawing.snap(event->scenePos()));
            return;
        }
        // The diagram it was drawn in is gone: the member goes with it. Or
        // Undo took it away: back to hovering, changing nothing.
        endDrawing();
    }
    updateCrosshairs(Scene::sceneOfEvent(event), event->scenePos());
}

void AddMemberTool::mousePressEvent(QGraphicsSceneMouseEvent* event)
{
    if (event->button() != Qt::LeftButton)
        return;
    Scene* scene = Scene::sceneOfEvent(event);
    const QPointF pos = m_crosshairs && m_crosshairs->getScene() == scene ? m_crosshairs->pos() : event->scenePos();
    m_crosshairs.reset();
    m_snapper.clear();

    Document* document = getDocument();
    m_drawing.setScene(scene);
    m_drawing.begin(QStringLiteral("Add member"));

    if (auto* existing = qobject_cast<Point*>(elementAt(scene, pos)))
        m_startPoint = existing;
    else
        m_startPoint = AddPointTool::createPoint(scene, pos);
    // The end starts where the user sees the start, not at the raw press a
    // few units off a snap: a click without a drag then ends on the start
    // point, and the member is dropped.
    m_pressPos = m_startPoint->getPos();

    m_member = document->getFactory().create<Member>();
    m_member->setSceneType(scene->getSceneType());
    m_member->setStart(m_startPoint.get());
    m_endCreated = true;

    m_endPoint = document->getFactory().create<Point>();
    m_endPoint->setPos(m_pressPos);
    m_endPoint->setSceneType(scene->getSceneType());
    m_endPoint->addToDocument();
    m_drawing.snapFrom(m_pressPos, {scene->getGlyph(m_endPoint.get())});

    m_member->setEnd(m_endPoint.get());
    m_member->addToDocument();
    m_drawing.keep(m_member.get());
    m_drawing.keep(m_endPoint.get());
    event->accept();
}

void AddMemberTool::mouseReleaseEvent(QGraphicsSceneMouseEvent* event)
{
    if (event->button() != Qt::LeftButton)
        return;
    if (!m_drawing.isBegun()) {
        getDocument()->abortCommand();
        return;
    }
    event->accept();
    m_drawing.stopSnapping();
    m_crosshairs.reset();
    Scene* scene = m_drawing.getScene();
    if (!m_drawing.isOpen() || !scene) {
        // Undo took the member away during the drag, or the diagram it was
        // drawn in is gone: nothing is left to settle.
        endDrawing();
        return;
    }

    const QPointF end = m_endPoint->getPos();
    for (Point* point : pointsAt(scene, end)) {
        if (point == m_endPoint.get())
            continue;
        m_endCreated = false;
        m_member->setEnd(point);
        m_endPoint->removeWithDependents();
        break;
    }
    if (m_endCreated) {
        const PointPtr created = AddPointTool::createPoint(scene, end, m_member.get());
        m_member->setEnd(created.get());
        m_endPoint->removeWithDependents();
        m_endPoint = created;
    }

    if (m_member->getStart() == m_member->getEnd()) {
        endDrawing();
        return;
    }
    m_drawing.commit();
    pushFollowUpTool();
    endDrawing();
}

void AddMemberTool::mouseDoubleClickEvent(QGraphicsSceneMouseEvent*)
{
    getDocument()->abortCommand();
    finish();
}

void AddMemberTool::pushFollowUpTool()
{
    // In front of this tool, so that the new member's ends can be extended at once.
    EventDispatchingScene* holder = getHolder();
    if (!holder)
        return;
    if (m_extendTool && !m_extendTool->isFinished())
        m_extendTool->finish();
    m_extendTool = std::make_shared<ExtendTool>(getDocument(), ExtendTool::FollowUpMode, m_member.get());
    holder->pushTool(m_extendTool);
}

} // namespace Kavoline
