#include "diagram/glyph/SpecialTextItem.h"

#include "diagram/glyph/LabelEditor.h"

#include <QKeyEvent>
#include <QPainter>
#include <QTextDocument>

namespace Kavoline {

SpecialTextItem::SpecialTextItem(QGraphicsItem* parent)
    : QGraphicsTextItem(parent)
{
    // Its own undo would change the text, and so record one more step.
    document()->setUndoRedoEnabled(false);
}

SpecialTextItem::~SpecialTextItem() = default;

void SpecialTextItem::setEditor(LabelEditor* editor)
{
    m_editor = editor;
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
    if (m_editor)
        m_editor->end();
}

void SpecialTextItem::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Escape && m_editor) {
        event->accept();
        m_editor->cancel();
        return;
    }
    QGraphicsTextItem::keyPressEvent(event);
}

} // namespace Kavoline
