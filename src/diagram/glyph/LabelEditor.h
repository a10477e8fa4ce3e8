#pragma once

#include <QMetaObject>
#include <QObject>
#include <QString>

class QGraphicsSceneMouseEvent;

namespace Kavoline {

class LabelGlyph;
class SpecialTextItem;

// Edits a label's text in place, in the text item of its glyph. Editing
// gives the text the focus and lets it take the mouse; every change of the
// text is a step "Edit label"; losing the focus ends the editing and Escape
// cancels it. Undo and Redo walk the document's history meanwhile, and the
// text follows what they bring back. A text left empty when the editing ends
// is told to the glyph, which removes the label.
class LabelEditor : public QObject
{
    Q_OBJECT

public:
    LabelEditor(LabelGlyph* glyph, SpecialTextItem* text);
    ~LabelEditor() override;

    bool isEditing() const { return m_editing; }

    // Gives the text the focus with all of it selected.
    void start();
    // A double click on the glyph: the text places its cursor or selects the
    // word under it; a click on the margin selects all of it.
    void start(QGraphicsSceneMouseEvent* doubleClick);
    // The text loses the focus: it becomes inert again.
    void end();
    // Escape: the text as it was when the editing began, then the end of it.
    void cancel();

    // Shows the label's text. While it is edited, typing goes on after the
    // text that Undo or Redo brought back.
    void showText(const QString& text);

Q_SIGNALS:
    void textLeftEmpty();

private Q_SLOTS:
    void onTextChanged();

private:
    void makeTextEditable();
    void makeTextInert();
    void selectAllText();
    void moveCursorToEnd();

    LabelGlyph* m_glyph;
    SpecialTextItem* m_text;
    bool m_editing = false;
    QString m_savedText;
    QMetaObject::Connection m_textConnection;
};

} // namespace Kavoline
