/*
 * Opens a document edit step for a block's lifetime; destruction reverts it unless commit pushed
 * it onto the undo stack first.
 */
#include "model/EditStep.h"

#include "model/Document.h"

namespace Kavoline {

EditStep::EditStep(Document* document, const QString& text, Pending pending)
    : m_document(document)
{
    if (pending == Pending::Revert)
        m_document->abortCommand();
    m_document->beginCommand(text);
}

EditStep::~EditStep()
{
    if (!m_committed)
        m_document->abortCommand();
}

void EditStep::commit()
{
    // Set before endCommand, so the destructor never aborts a step already pushed.
    m_committed = true;
    m_document->endCommand();
}

} // namespace Kavoline
