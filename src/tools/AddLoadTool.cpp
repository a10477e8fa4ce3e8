#include "tools/AddLoadTool.h"

#include "diagram/Scene.h"
#include "diagram/glyph/Glyph.h"
#include "model/Document.h"
#include "model/Factory.h"
#include "tools/Picking.h"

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
    if (m_pressed && isPlacingIntact())
        getDocument()->abortCommand();
    m_snapper.clear();
    forgetPlacing();
}

bool AddLoadTool::isPlacingIntact() const
{
    return m_load && m_load->isAttached() && m_loadPoint && m_loadPoint->isAttached()
           && getDocument()->isCommandOpen();
}

void AddLoadTool::forgetPlacing()
{
    m_pressed = false;
    m_loadPoint.reset();
    m_load.reset();
}

void AddLoadTool::mousePressEvent(QGraphicsSceneMouseEvent* event)
{
    event->accept();
    // Another button pressed while a load is placed changes nothing.
    if (m_pressed && isPlacingIntact())
        return;
    Scene* scene = Scene::sceneOfEvent(event);
    m_scene = scene;
    m_snapper.setScene(scene);
    Document* document = getDocument();
    document->beginCommand(QStringLiteral("Add load"));
    m_pressed = true;
    m_pressPos = event->scenePos();

    m_snapper.reset();
    // Everything but the new load's point, the load's own glyph included.
    m_snapper.addSceneTargets();

    m_loadPoint = document->getFactory().create<Point>();
    m_loadPoint->setPos(m_pressPos);
    m_loadPoint->setSceneType(scene->getSceneType());
    m_loadPoint->addToDocument();
    if (Glyph* glyph = scene->getGlyph(m_loadPoint.get()))
        m_snapper.addMoving(glyph);

    m_load = document->getFactory().create<Load>();
    m_load->setPoint(m_loadPoint.get());
    m_load->setSceneType(scene->getSceneType());
    m_load->addToDocument();
    m_snapper.start(m_pressPos);
}

void AddLoadTool::mouseMoveEvent(QGraphicsSceneMouseEvent* event)
{
    event->accept();
    if (!m_pressed)
        return;
    const bool intact = isPlacingIntact();
    if (!intact || !m_scene) {
        // The diagram it was placed in is gone: the load goes with it. Or
        // Undo took it away: nothing is placed any more.
        if (intact)
            getDocument()->abortCommand();
        m_snapper.clear();
        forgetPlacing();
        return;
    }
    const QPointF pos = m_snapper.snap(event->scenePos());
    m_loadPoint->setPos(pos);
    m_load->setVector(pos - m_pressPos);
}

void AddLoadTool::mouseReleaseEvent(QGraphicsSceneMouseEvent* event)
{
    event->accept();
    Document* document = getDocument();
    m_snapper.clear();
    if (!m_pressed) {
        // No press of its own (the second release of a double click): a
        // step open now is none of this tool's, and it keeps nothing.
        document->abortCommand();
        return;
    }
    if (!isPlacingIntact()) {
        forgetPlacing();
        return;
    }
    if (!m_scene) {
        document->abortCommand();
        forgetPlacing();
        return;
    }
    for (Point* point : pointsAt(m_scene, event->scenePos())) {
        if (point == m_loadPoint.get())
            continue;
        m_load->setPoint(point);
        m_loadPoint->removeWithDependents();
        break;
    }
    document->endCommand();
    forgetPlacing();
}

} // namespace Kavoline
