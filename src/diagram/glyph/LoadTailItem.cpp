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
    return m_drag.isBegun();
}

void LoadTailItem::beginStep()
{
    m_drag.begin(moveLoadTailText());
    m_drag.keep(m_glyph->getLoad());
}

void LoadTailItem::mousePressEvent(QGraphicsSceneMouseEvent* event)
{
    if (event->button() != Qt::LeftButton)
        return;
    Scene* scene = m_glyph->getScene();
    if (!scene)
        return;
    event->accept();
    // A step open now is none of this handle's.
    scene->getDocument()->abortCommand();
    m_drag.setScene(scene);
    beginStep();

    m_pressTail = m_glyph->getTail();
    m_pressPos = event->scenePos();
    m_drag.snapFrom(m_pressPos, {m_glyph});
}

void LoadTailItem::mouseMoveEvent(QGraphicsSceneMouseEvent* event)
{
    if (!m_drag.isBegun())
        return;
    event->accept();
    // Undo may have run since the last event: it closes the drag's step, and
    // may take the load away.
    if (!m_drag.isOpen() || !m_drag.getScene()) {
        m_drag.giveUp();
        return;
    }
    // The release went elsewhere (the view lost the mouse): the drag ends where it was left.
    if (!(event->buttons() & Qt::LeftButton)) {
        m_drag.commit();
        return;
    }
    beginStep();
    const QPointF tail = m_pressTail + m_drag.snap(event->scenePos()) - m_pressPos;
    Load* load = m_glyph->getLoad();
    load->setVector(load->getPoint()->getPos() - tail);
}

void LoadTailItem::mouseReleaseEvent(QGraphicsSceneMouseEvent* event)
{
    if (event->button() != Qt::LeftButton)
        return;
    if (!m_drag.isBegun())
        return;
    event->accept();
    if (m_drag.isOpen() && m_drag.getScene())
        m_drag.commit();
    else
        m_drag.giveUp();
}

} // namespace Kavoline
