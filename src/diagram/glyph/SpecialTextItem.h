#pragma once

#include <QGraphicsTextItem>

namespace Kavoline {

class LabelEditor;

// The text of a label, drawn smoothly and edited in place. While its label
// glyph handles its events (when the text is not being edited) none of them
// reach it; while it is edited, its editor hears of the focus leaving (which
// ends the editing) and of Escape (which cancels it). The text keeps no
// history of its own: every edit of it is a step of the document, so Undo and
// Redo are the document's here as well.
class SpecialTextItem : public QGraphicsTextItem
{
public:
    explicit SpecialTextItem(QGraphicsItem* parent);
    ~SpecialTextItem() override;

    // The editor told of the focus leaving and of Escape; none while null.
    void setEditor(LabelEditor* editor);

    void paint(QPainter* painter, const QStyleOptionGraphicsItem* option, QWidget* widget) override;

protected:
    bool sceneEvent(QEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    LabelEditor* m_editor = nullptr;
};

} // namespace Kavoline
