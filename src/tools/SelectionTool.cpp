#include "tools/SelectionTool.h"

#include "diagram/Scene.h"
#include "diagram/SelectionChangeBatch.h"
#include "diagram/glyph/Glyph.h"
#include "tools/MarqueeSelectionTool.h"
#include "tools/MoveTool.h"
#include "tools/Picking.h"

#include <QGraphicsSceneMouseEvent>

namespace Kavoline {

namespace {

// What a click selects: the item's glyph, or the item itself when it belongs to none.
class ClickTarget
{
public:
    ClickTarget(Scene* scene, QGraphicsItem* item)
        : m_item(item)
        , m_glyph(scene->findGlyph(item))
    {
    }

    bool isSelected() const { return m_glyph ? m_glyph->isSelected() : m_item->isSelected(); }
    void setSelected(bool on)
    {
        if (m_glyph)
            m_glyph->setSelected(on);
        else
            m_item->setSelected(on);
    }

private:
    QGraphicsItem* m_item;
    Glyph* m_glyph;
};

QGraphicsItem* topItemAt(Scene* scene, const QPointF& pos)
{
    return scene->itemAt(pos, deviceTransformOf(scene));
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

    QGraphicsItem* item = topItemAt(scene, pos);
    if (!item) {
        if (!toggle)
            scene->clearSelection();
        // The press has made its scene the active one; the band works there.
        const auto marquee = std::make_shared<MarqueeSelectionTool>(scene);
        scene->pushTool(marquee);
        marquee->mousePressEvent(event);
        return;
    }

    ClickTarget target(scene, item);
    if (toggle) {
        target.setSelected(!target.isSelected());
    } else if (!target.isSelected()) {
        scene->clearSelection();
        target.setSelected(true);
    }
    // A click on one of several selected elements keeps them all, so they can be dragged.
    if (target.isSelected())
        arm(scene, pos);
}

void SelectionTool::mouseDoubleClickEvent(QGraphicsSceneMouseEvent* event)
{
    Scene* scene = Scene::sceneOfEvent(event);
    QGraphicsItem* item = topItemAt(scene, event->scenePos());
    if (item && ClickTarget(scene, item).isSelected())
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
