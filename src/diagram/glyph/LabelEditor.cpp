#include "diagram/glyph/LabelEditor.h"

#include "diagram/Scene.h"
#include "diagram/glyph/LabelGlyph.h"
#include "diagram/glyph/SpecialTextItem.h"
#include "model/Document.h"
#include "model/EditStep.h"
#include "model/kavoline/Label.h"
#include "util/Assert.h"

#include <QGraphicsSceneMouseEvent>
#include <QTextCursor>
#include <QTextDocument>

namespace Kavoline {

LabelEditor::LabelEditor(LabelGlyph* glyph, SpecialTextItem* text)
    : m_glyph(glyph)
    , m_text(text)
{
    makeTextInert();
    m_text->setEditor(this);
    m_textConnection = connect(m_text->document(), &QTextDocument::contentsChanged, this, &LabelEditor::onTextChanged);
    KAVOLINE_ASSERT(m_textConnection);
}

LabelEditor::~LabelEditor()
{
    // The text may outlive the editor a little: losing the focus or its
    // document then tells nothing to an editor that is gone.
    disconnect(m_textConnection);
    m_text->setEditor(nullptr);
}

void LabelEditor::makeTextEditable()
{
    m_text->setTextInteractionFlags(Qt::TextEditorInteraction);
    m_text->setAcceptedMouseButtons(Qt::LeftButton | Qt::RightButton);
    // Only an edited text takes the moves over it: otherwise they go on to
    // the tools (crosshairs, highlights, snapping).
    m_text->setAcceptHoverEvents(true);
    m_editing = true;
}

void LabelEditor::makeTextInert()
{
    m_text->setTextInteractionFlags(Qt::NoTextInteraction);
    m_text->setAcceptedMouseButtons(Qt::NoButton);
    m_text->setAcceptHoverEvents(false);
}

void LabelEditor::selectAllText()
{
    QTextCursor cursor = m_text->textCursor();
    cursor.select(QTextCursor::Document);
    m_text->setTextCursor(cursor);
}

void LabelEditor::moveCursorToEnd()
{
    QTextCursor cursor = m_text->textCursor();
    cursor.movePosition(QTextCursor::End);
    m_text->setTextCursor(cursor);
}

void LabelEditor::start()
{
    m_glyph->setHandlesChildEvents(false);
    if (m_text->hasFocus())
        return;
    makeTextEditable();
    if (Scene* scene = m_glyph->getScene())
        scene->setFocusItem(m_text, Qt::OtherFocusReason);
    selectAllText();
    m_savedText = m_text->toPlainText();
}

void LabelEditor::start(QGraphicsSceneMouseEvent* doubleClick)
{
    Scene* scene = m_glyph->getScene();
    if (!scene)
        return;
    makeTextEditable();
    m_glyph->setHandlesChildEvents(false);
    // The text places its cursor or selects the word; the click never comes
    // back to the glyph.
    scene->deliverDoubleClickToItems(doubleClick);
    if (!m_text->hasFocus()) {
        // A click on the margin around the text.
        scene->setFocusItem(m_text, Qt::MouseFocusReason);
        selectAllText();
    }
    doubleClick->accept();
    m_savedText = m_text->toPlainText();
}

void LabelEditor::end()
{
    // Making the text inert takes its focus at once, and losing the focus
    // ends the editing: that inner call finds it over.
    if (!m_editing)
        return;
    m_editing = false;
    makeTextInert();
    QTextCursor cursor = m_text->textCursor();
    cursor.clearSelection();
    m_text->setTextCursor(cursor);
    if (m_text->toPlainText().isEmpty())
        Q_EMIT textLeftEmpty();
    m_glyph->setHandlesChildEvents(true);
}

void LabelEditor::cancel()
{
    if (!m_editing)
        return;
    m_glyph->QGraphicsItem::setSelected(false);
    m_text->setPlainText(m_savedText);
    end();
}

void LabelEditor::showText(const QString& text)
{
    if (m_text->toPlainText() == text)
        return;
    m_text->setPlainText(text);
    if (m_editing)
        moveCursorToEnd();
}

void LabelEditor::onTextChanged()
{
    Label* label = m_glyph->getLabel();
    const QString text = m_text->toPlainText();
    if (text == label->getText())
        return;
    Document* document = label->getDocument();
    if (!document || document->isReplaying() || !label->isAttached())
        return;
    EditStep step(document, QStringLiteral("Edit label"), EditStep::Pending::Revert);
    label->setText(text);
    step.commit();
}

} // namespace Kavoline
