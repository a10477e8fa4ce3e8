#include "model/EditStep.h"

#include "model/Document.h"

namespace Kavoline {

EditStep::EditStep(Document* document, const QString& text)
    : m_document(document)
{
    m_document->beginCommand(text);
}

EditStep::~EditStep()
{
    if (!m_committed)
        m_document->abortCommand();
}

void EditStep::commit()
{
    m_committed = true;
    m_document->endCommand();
}

} // namespace Kavoline
