#include "diagram/glyph/LoadTailItem.h"

#include "diagram/Pens.h"
#include "diagram/Scene.h"
#include "diagram/glyph/LoadGlyph.h"
#include "model/Document.h"
#include "model/kavoline/Load.h"

#include <QBrush>
#include <QGraphicsSceneMouseEvent>

namespace Kavoline {

namespace {

QString moveLoadTailText()
{
    return QStringLiteral("Move load tail");
}

} // namespace

LoadTailItem::LoadTailItem(LoadGlyph* glyph)
    : QGraphicsEllipseItem(-4, -4, 8, 8, glyph)
    , m_glyph(glyph)
    , m_snapper(glyph->getScene())
{
    setPen(cosmeticPen(Qt::red));
    setBrush(QColor(240, 180, 60, 255));
    setFlag(ItemIsSelectable, false);
    setFlag(ItemIsMovable, false);
    setAcceptedMouseButtons(Qt::NoButton);
}

LoadTailItem::~LoadTailItem() = default;

bool LoadTailItem::isActive() const
{
    return m_active;
}

void LoadTailItem::mousePressEvent(QGraphicsSceneMouseEvent* event)
{
    if (event->button() != Qt::LeftButton)
        return;
    Scene* scene = m_glyph->getScene();
    if (!scene)
        return;
    event->accept();
    m_active = true;
    Document* document = scene->getDocument();
    document->abortCommand();
    document->beginCommand(moveLoadTailText());

    m_pressTail = m_glyph->getTail();
    m_pressPos = event->scenePos();
    m_snapper.reset();
    m_snapper.addSceneTargets();
    m_snapper.addMoving(m_glyph);
    m_snapper.start(m_pressPos);
}

bool LoadTailItem::canContinue() const
{
    // Undo may have run since the last event: it closes the drag's step, and
    // may take the load away.
    const Scene* scene = m_glyph->getScene();
    return scene && scene->getDocument()->isCommandOpen() && m_glyph->getLoad()->isAttached();
}

void LoadTailItem::mouseMoveEvent(QGraphicsSceneMouseEvent* event)
{
    if (!m_active)
        return;
    event->accept();
    if (!canContinue()) {
        if (Scene* scene = m_glyph->getScene())
            scene->getDocument()->abortCommand();
        endDrag();
        return;
    }
    // The release went elsewhere (the view lost the mouse): the drag ends where it was left.
    if (!(event->buttons() & Qt::LeftButton)) {
        m_glyph->getScene()->getDocument()->endCommand();
        endDrag();
        return;
    }
    Document* document = m_glyph->getScene()->getDocument();
    document->abortCommand();
    document->beginCommand(moveLoadTailText());
    const QPointF tail = m_pressTail + m_snapper.snap(event->scenePos()) - m_pressPos;
    Load* load = m_glyph->getLoad();
    load->setVector(load->getPoint()->getPos() - tail);
}

void LoadTailItem::mouseReleaseEvent(QGraphicsSceneMouseEvent* event)
{
    if (event->button() != Qt::LeftButton)
        return;
    if (m_active) {
        event->accept();
        if (canContinue())
            m_glyph->getScene()->getDocument()->endCommand();
        else if (Scene* scene = m_glyph->getScene())
            scene->getDocument()->abortCommand();
    }
    endDrag();
}

void LoadTailItem::endDrag()
{
    m_snapper.clear();
    m_active = false;
}

} // namespace Kavoline
