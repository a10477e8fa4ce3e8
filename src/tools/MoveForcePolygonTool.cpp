/*
 * Drags the force polygon window, either moving it or resizing it. start chooses the mode from
 * where the press falls on the frame as drawn: the title bar moves the window, and a press within
 * the hit margin of the left, right or bottom edge, or of a lower corner, resizes it. Each mouse
 * move reverts the drag step and, through apply, applies the whole displacement from the press
 * again, clamped to the style's minimum size. The release, or a move with the left button up,
 * commits the step and finishes the tool; a polygon that is gone or detached abandons the step.
 */
#include "tools/MoveForcePolygonTool.h"

#include "diagram/Scene.h"
#include "diagram/glyph/ForcePolygonGlyph.h"
#include "model/kavoline/ForcePolygon.h"

#include <QGraphicsSceneMouseEvent>

namespace Kavoline {

MoveForcePolygonTool::MoveForcePolygonTool(Document* document)
    : Tool(document)
{
}

MoveForcePolygonTool::~MoveForcePolygonTool() = default;

void MoveForcePolygonTool::start(ForcePolygon* forcePolygon, const QPointF& pressPos)
{
    m_pressPos = pressPos;
    m_forcePolygon = forcePolygon;
    m_mode = Move;

    // The zones lie along the frame as it is drawn.
    const ForcePolygonWindowStyle& style = ForcePolygonWindowStyle::get();
    const QPointF pos = forcePolygon->getPos();
    const QSizeF size = ForcePolygonGlyph::shownSize(forcePolygon->getSize());
    // Distances from the press to each side of the drawn frame; each is positive when the press
    // lies inside.
    const double top = pressPos.y() - pos.y();
    const double left = pressPos.x() - pos.x();
    const double bottom = pos.y() + size.height() - pressPos.y();
    const double right = pos.x() + size.width() - pressPos.x();
    // A press in the title bar always moves, even when it is near a side edge.
    if (top <= style.titleBarHeight)
        return;
    const double m = style.hitMargin;
    // Corners are tested before single edges: with a margin of 4, a press 2 from the left and 3
    // from the bottom resizes at the lower left corner. A press away from every edge keeps Move.
    if (left <= m && bottom <= m)
        m_mode = ResizeBottomLeft;
    else if (right <= m && bottom <= m)
        m_mode = ResizeBottomRight;
    else if (left <= m)
        m_mode = ResizeLeft;
    else if (right <= m)
        m_mode = ResizeRight;
    else if (bottom <= m)
        m_mode = ResizeBottom;
}

void MoveForcePolygonTool::mousePressEvent(QGraphicsSceneMouseEvent* event)
{
    // Taken so that no other tool acts on it; the drag is measured from the press given to start.
    event->accept();
}

void MoveForcePolygonTool::mouseMoveEvent(QGraphicsSceneMouseEvent* event)
{
    event->accept();
    if (!m_forcePolygon || !m_forcePolygon->isAttached()) {
        // The step is abandoned rather than committed, because there is nothing left to apply it
        // to.
        m_drag.giveUp();
        finish();
        return;
    }
    // The release went elsewhere: the drag ends where it was left.
    if (!(event->buttons() & Qt::LeftButton)) {
        endDrag();
        return;
    }
    // Each move applies the whole change anew, from where the window was.
    m_drag.revert();
    const QPointF displacement = event->scenePos() - m_pressPos;
    if (displacement.isNull())
        return;
    // Taken from each event, so the step is begun in the scene that the move happened in.
    m_drag.setScene(Scene::sceneOfEvent(event));
    m_drag.begin(m_mode == Move ? QStringLiteral("Move force polygon") : QStringLiteral("Resize force polygon"));
    apply(displacement);
}

void MoveForcePolygonTool::apply(const QPointF& d)
{
    const ForcePolygonWindowStyle& style = ForcePolygonWindowStyle::get();
    // Read after the revert, so this is the position from before the drag and the displacement is
    // never applied twice.
    const QPointF p0 = m_forcePolygon->getPos();
    // A window drawn larger than its element's size is resized from what is drawn.
    const QSizeF s0 = ForcePolygonGlyph::shownSize(m_forcePolygon->getSize());
    QPointF pos = p0;
    QSizeF size = s0;
    switch (m_mode) {
    case Move:
        pos = p0 + d;
        break;
    case ResizeLeft:
        // The left edge follows the cursor while the width shrinks by the same amount, so the
        // right edge stays put.
        pos.rx() += d.x();
        size.rwidth() -= d.x();
        break;
    case ResizeRight:
        size.rwidth() += d.x();
        break;
    case ResizeBottom:
        size.rheight() += d.y();
        break;
    case ResizeBottomLeft:
        pos.rx() += d.x();
        size = QSizeF(s0.width() - d.x(), s0.height() + d.y());
        break;
    case ResizeBottomRight:
        size = QSizeF(s0.width() + d.x(), s0.height() + d.y());
        break;
    }
    const bool movesLeftEdge = m_mode == ResizeLeft || m_mode == ResizeBottomLeft;
    if (style.minWidth > size.width()) {
        // The edge that is not dragged stays where it was.
        if (movesLeftEdge)
            pos.setX(p0.x() + s0.width() - style.minWidth);
        size.setWidth(style.minWidth);
    }
    // Height only grows downward, so the top never needs to move.
    if (style.minHeight > size.height())
        size.setHeight(style.minHeight);

    if (m_mode == Move || movesLeftEdge)
        m_forcePolygon->setPos(pos);
    // A move leaves the element's own size as it is, however small.
    if (m_mode != Move)
        m_forcePolygon->setSize(size);
}

void MoveForcePolygonTool::mouseReleaseEvent(QGraphicsSceneMouseEvent* event)
{
    // Other buttons' releases are left unaccepted and do not end the drag.
    if (event->button() != Qt::LeftButton)
        return;
    event->accept();
    endDrag();
}

void MoveForcePolygonTool::endDrag()
{
    m_drag.commit();
    finish();
}

} // namespace Kavoline
