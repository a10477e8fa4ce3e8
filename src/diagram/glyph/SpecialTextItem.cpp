#include "diagram/glyph/SpecialTextItem.h"

#include "diagram/glyph/LabelGlyph.h"

#include <QKeyEvent>
#include <QPainter>

namespace Kavoline {

SpecialTextItem::SpecialTextItem(LabelGlyph* owner, QGraphicsItem* parent)
    : QGraphicsTextItem(parent)
    , m_owner(owner)
{
}

SpecialTextItem::~SpecialTextItem() = default;

void SpecialTextItem::forgetOwner()
{
    m_owner = nullptr;
}

void SpecialTextItem::paint(QPainter* painter, const QStyleOptionGraphicsItem* option, QWidget* widget)
{
    painter->setRenderHint(QPainter::Antialiasing);
    painter->setRenderHint(QPainter::TextAntialiasing);
    QGraphicsTextItem::paint(painter, option, widget);
}

void SpecialTextItem::focusOutEvent(QFocusEvent* event)
{
    QGraphicsTextItem::focusOutEvent(event);
    if (m_owner)
        m_owner->endEditing();
}

void SpecialTextItem::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Escape && m_owner) {
        event->accept();
        m_owner->cancelEditing();
        return;
    }
    QGraphicsTextItem::keyPressEvent(event);
}

} // namespace Kavoline
