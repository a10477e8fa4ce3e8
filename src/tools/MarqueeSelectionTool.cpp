/*
 * Draws a translucent band from the press point to the cursor and keeps the scene's selection
 * equal to what was selected at the press plus every glyph whose shape the band meets. The press
 * records the origin and the starting selection, each move reshapes the band and recomputes the
 * selection from those two, and the release removes the band and ends the tool.
 */
#include "tools/MarqueeSelectionTool.h"

#include "diagram/Decoration.h"
#include "diagram/Pens.h"
#include "diagram/Scene.h"
#include "diagram/SelectionChangeBatch.h"
#include "diagram/glyph/Glyph.h"
#include "tools/Picking.h"

#include <QGraphicsRectItem>
#include <QGraphicsSceneMouseEvent>

namespace Kavoline {

namespace {

// Above every glyph.
constexpr double kBandLayer = 10000.0;

QRectF spanned(const QPointF& a, const QPointF& b)
{
    // Normalized so that a drag up or to the left still gives a positive size: from (10,10) to
    // (4,2) gives the rectangle at (4,2), 6 wide and 8 high.
    return QRectF(a, b).normalized();
}

} // namespace

MarqueeSelectionTool::MarqueeSelectionTool(Scene* scene)
    : Tool(scene->getDocument())
    , m_scene(scene)
{
}

MarqueeSelectionTool::~MarqueeSelectionTool()
{
    deleteBand();
}

void MarqueeSelectionTool::deleteBand()
{
    // A band whose scene has gone went with it.
    if (m_scene)
        deleteDecoration(m_band);
    m_band = nullptr;
}

void MarqueeSelectionTool::mousePressEvent(QGraphicsSceneMouseEvent* event)
{
    event->accept();
    if (event->button() != Qt::LeftButton || !m_scene)
        return;
    // Set only by a left press in a live scene, so moves that come before one change nothing.
    m_active = true;
    m_origin = event->scenePos();
    m_initialSelection.clear();
    for (Glyph* glyph : m_scene->getSelectedGlyphs())
        m_initialSelection.insert(glyph->getElement());
}

void MarqueeSelectionTool::mouseMoveEvent(QGraphicsSceneMouseEvent* event)
{
    event->accept();
    if (!m_active || !m_scene)
        return;
    const QRectF rect = spanned(m_origin, event->scenePos());
    if (m_band) {
        m_band->setRect(rect);
    } else {
        // Made at the first move, so a press and release without a move leave no item behind; the
        // cosmetic pen keeps the outline one width at any zoom.
        m_band = m_scene->addRect(rect, cosmeticPen(QColor(255, 0, 0, 255)), QBrush(QColor(255, 0, 0, 30)));
        m_band->setZValue(kBandLayer);
    }
    select(rect);
}

void MarqueeSelectionTool::select(const QRectF& rect)
{
    QSet<Glyph*> selected;
    // Elements selected at the press that have no glyph now are skipped.
    for (const boost::intrusive_ptr<Element>& element : std::as_const(m_initialSelection)) {
        if (Glyph* glyph = m_scene->getGlyph(element.get()))
            selected.insert(glyph);
    }
    const QList<QGraphicsItem*> touched =
        m_scene->items(rect, Qt::IntersectsItemShape, Qt::DescendingOrder, deviceTransformOf(m_scene));
    for (QGraphicsItem* item : touched) {
        if (Glyph* glyph = m_scene->findGlyph(item))
            selected.insert(glyph);
    }
    // Only what changes is touched: the glyphs selected now that the band
    // lets go, and those it takes in. One move is one change of the selection.
    const SelectionChangeBatch batch;
    for (Glyph* glyph : m_scene->getSelectedGlyphs()) {
        if (!selected.contains(glyph))
            glyph->setSelected(false);
    }
    for (Glyph* glyph : std::as_const(selected))
        glyph->setSelected(true);
}

void MarqueeSelectionTool::mouseReleaseEvent(QGraphicsSceneMouseEvent* event)
{
    event->accept();
    if (event->button() != Qt::LeftButton)
        return;
    // Cleared before the band goes, so a stray move that comes later does not draw it again.
    m_active = false;
    deleteBand();
    finish();
}

} // namespace Kavoline
