#include "tools/SelectionTool.h"

#include "diagram/Scene.h"
#include "diagram/SelectionChangeBatch.h"
#include "diagram/glyph/Glyph.h"
#include "tools/ControlHandlerTool.h"
#include "tools/MarqueeSelectionTool.h"
#include "tools/MoveTool.h"
#include "tools/Picking.h"

#include <QGraphicsSceneMouseEvent>

namespace Kavoline {

namespace {

// What a click selects: the topmost glyph that can be selected.
Glyph* selectableAt(Scene* scene, const QPointF& pos)
{
    return glyphAt(scene, pos,
                   [](const Glyph* glyph) { return glyph->flags().testFlag(QGraphicsItem::ItemIsSelectable); });
}

} // namespace

SelectionTool::SelectionTool(Document* document)
    : Tool(document)
{
}

SelectionTool::~SelectionTool() = default;

void SelectionTool::arm(Scene* scene, const QPointF& pos)
{
    m_dragArmed = true;
    m_pressPos = pos;
    m_pressScene = scene;
}

void SelectionTool::mousePressEvent(QGraphicsSceneMouseEvent* event)
{
    if (event->button() != Qt::LeftButton)
        return;
    m_dragArmed = false;
    Scene* scene = Scene::sceneOfEvent(event);
    const QPointF pos = event->scenePos();
    const bool toggle = event->modifiers() & Qt::ShiftModifier;
    // One click is one change of the selection, however many glyphs it touches.
    const SelectionChangeBatch batch;

    Glyph* glyph = selectableAt(scene, pos);
    // A press on a handle is the handle's.
    if (!glyph && ControlHandlerTool::findControl(scene->itemAt(pos, deviceTransformOf(scene))))
        return;
    if (!glyph) {
        if (!toggle)
            scene->clearSelection();
        // The press has made its scene the active one; the band works there.
        const auto marquee = std::make_shared<MarqueeSelectionTool>(scene);
        scene->pushTool(marquee);
        marquee->mousePressEvent(event);
        return;
    }

    if (toggle) {
        glyph->setSelected(!glyph->isSelected());
    } else if (!glyph->isSelected()) {
        scene->clearSelection();
        glyph->setSelected(true);
    }
    // A click on one of several selected elements keeps them all, so they can be dragged.
    if (glyph->isSelected())
        arm(scene, pos);
}

void SelectionTool::mouseDoubleClickEvent(QGraphicsSceneMouseEvent* event)
{
    Scene* scene = Scene::sceneOfEvent(event);
    const Glyph* glyph = selectableAt(scene, event->scenePos());
    if (glyph && glyph->isSelected())
        arm(scene, event->scenePos());
}

void SelectionTool::mouseMoveEvent(QGraphicsSceneMouseEvent*)
{
    if (!m_dragArmed)
        return;
    m_dragArmed = false;
    if (!m_pressScene)
        return;
    // This move only starts the drag; the moving begins with the next one,
    // measured from the press.
    const auto mover = std::make_shared<MoveTool>(m_pressScene);
    m_pressScene->pushTool(mover);
    mover->start(m_pressPos);
}

void SelectionTool::mouseReleaseEvent(QGraphicsSceneMouseEvent* event)
{
    if (event->button() == Qt::LeftButton)
        m_dragArmed = false;
}

} // namespace Kavoline
