#pragma once

#include <QGraphicsTextItem>

namespace Kavoline {

class LabelGlyph;

// The text of a label, drawn smoothly and edited in place. While its label
// glyph handles its events (when the text is not being edited) none of them
// reach it; while it is edited, losing the focus ends the editing and Escape
// cancels it. The text keeps no history of its own: every edit of it is a
// step of the document, so Undo and Redo are the document's here as well.
class SpecialTextItem : public QGraphicsTextItem
{
public:
    SpecialTextItem(LabelGlyph* owner, QGraphicsItem* parent);
    ~SpecialTextItem() override;

    // The owner is going away: from now on the item tells it nothing.
    void forgetOwner();

    void paint(QPainter* painter, const QStyleOptionGraphicsItem* option, QWidget* widget) override;

protected:
    bool sceneEvent(QEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    LabelGlyph* m_owner;
};

} // namespace Kavoline
