#include "tools/AddLoadTool.h"

#include "diagram/Scene.h"
#include "diagram/glyph/Glyph.h"
#include "model/Document.h"
#include "model/Factory.h"
#include "tools/Picking.h"

#include <QGraphicsSceneContextMenuEvent>
#include <QGraphicsSceneMouseEvent>

namespace Kavoline {

AddLoadTool::AddLoadTool(Document* document)
    : Tool(document)
{
}

AddLoadTool::~AddLoadTool() = default;

bool AddLoadTool::isPaletteTool() const
{
    return true;
}

void AddLoadTool::reset()
{
    endPlacing();
}

void AddLoadTool::endPlacing()
{
    m_placing.giveUp();
    m_loadPoint.reset();
    m_load.reset();
}

void AddLoadTool::mousePressEvent(QGraphicsSceneMouseEvent* event)
{
    // The drag owns the mouse: another button pressed meanwhile changes nothing.
    if (m_placing.isOpen()) {
        event->accept();
        return;
    }
    // Only the left button draws; a right press is left to the context menu.
    if (event->button() != Qt::LeftButton)
        return;
    event->accept();
    Scene* scene = Scene::sceneOfEvent(event);
    m_placing.setScene(scene);
    m_placing.begin(QStringLiteral("Add load"));
    Document* document = getDocument();
    m_pressPos = event->scenePos();

    m_loadPoint = document->getFactory().create<Point>();
    m_loadPoint->setPos(m_pressPos);
    m_loadPoint->setSceneType(scene->getSceneType());
    m_loadPoint->addToDocument();

    m_load = document->getFactory().create<Load>();
    m_load->setPoint(m_loadPoint.get());
    m_load->setSceneType(scene->getSceneType());
    m_load->addToDocument();
    m_placing.keep(m_loadPoint.get());
    m_placing.keep(m_load.get());
    // Everything but the new load's point, the load's own glyph included.
    m_placing.snapFrom(m_pressPos, {scene->getGlyph(m_loadPoint.get())});
}

void AddLoadTool::contextMenuEvent(QGraphicsSceneContextMenuEvent* event)
{
    // A right press during the drag opens no menu over the load being placed.
    if (m_placing.isOpen())
        event->accept();
}

void AddLoadTool::mouseMoveEvent(QGraphicsSceneMouseEvent* event)
{
    event->accept();
    if (!m_placing.isBegun())
        return;
    if (!m_placing.isOpen() || !m_placing.getScene()) {
        // The diagram it was placed in is gone: the load goes with it. Or
        // Undo took it away: nothing is placed any more.
        endPlacing();
        return;
    }
    const QPointF pos = m_placing.snap(event->scenePos());
    m_loadPoint->setPos(pos);
    m_load->setVector(pos - m_pressPos);
}

void AddLoadTool::mouseReleaseEvent(QGraphicsSceneMouseEvent* event)
{
    if (event->button() != Qt::LeftButton) {
        if (m_placing.isOpen())
            event->accept();
        return;
    }
    event->accept();
    m_placing.stopSnapping();
    if (!m_placing.isBegun()) {
        // No press of its own (the second release of a double click): a
        // step open now is none of this tool's, and it keeps nothing.
        getDocument()->abortCommand();
        return;
    }
    Scene* scene = m_placing.getScene();
    if (!m_placing.isOpen() || !scene) {
        endPlacing();
        return;
    }
    // A load whose tail and point are one place has no length to draw:
    // released where it was pressed (snapped back there included), or on the
    // point it was pressed on. It goes, as a member whose ends are one point.
    bool atThePress = m_loadPoint->getPos() == m_pressPos;
    for (Point* point : pointsAt(scene, event->scenePos())) {
        if (point == m_loadPoint.get())
            continue;
        m_load->setPoint(point);
        m_loadPoint->removeWithDependents();
        atThePress = atThePress || pointsAt(scene, m_pressPos).contains(point);
        break;
    }
    if (atThePress) {
        endPlacing();
        return;
    }
    m_placing.commit();
    endPlacing();
}

} // namespace Kavoline
