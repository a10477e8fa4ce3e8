/*
 * Snapshots a document's undo stack position so a later check can tell whether the same step is
 * still the open one.
 */
#include "tools/StepWatch.h"

#include "model/Document.h"

namespace Kavoline {

void StepWatch::watch(Document* document)
{
    m_document = document;
    m_index = document->getUndoStack().index();
    m_count = document->getUndoStack().count();
}

void StepWatch::forget()
{
    m_document = nullptr;
}

bool StepWatch::isOpen() const
{
    // Before watch or after forget the answer is false.
    return m_document && m_document->isCommandOpen() && m_document->getUndoStack().index() == m_index
           && m_document->getUndoStack().count() == m_count;
}

} // namespace Kavoline
