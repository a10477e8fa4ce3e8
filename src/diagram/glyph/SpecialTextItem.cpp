#include "diagram/glyph/SpecialTextItem.h"

#include "diagram/glyph/LabelGlyph.h"

#include <QKeyEvent>
#include <QPainter>
#include <QTextDocument>

namespace Kavoline {

SpecialTextItem::SpecialTextItem(LabelGlyph* owner, QGraphicsItem* parent)
    : QGraphicsTextItem(parent)
    , m_owner(owner)
{
    // Its own undo would change the text, and so record one more step.
    document()->setUndoRedoEnabled(false);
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

bool SpecialTextItem::sceneEvent(QEvent* event)
{
    // An editor claims the keys of Undo and Redo for itself; left unclaimed,
    // they reach the application's Undo and Redo, which walk the document's
    // history.
    if (event->type() == QEvent::ShortcutOverride) {
        const auto* key = static_cast<QKeyEvent*>(event);
        if (key->matches(QKeySequence::Undo) || key->matches(QKeySequence::Redo)) {
            event->ignore();
            return true;
        }
    }
    return QGraphicsTextItem::sceneEvent(event);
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
