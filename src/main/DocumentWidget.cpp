#include "main/DocumentWidget.h"

#include "diagram/Diagram.h"

#include <QGridLayout>

namespace Kavoline {

DocumentWidget::DocumentWidget(Document* document)
    : m_document(document)
{
    auto* layout = new QGridLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    m_formDiagram = new FormDiagram(nullptr, document);
    layout->addWidget(m_formDiagram);
    // The keys for the drawing go to its view whenever the page is given the focus.
    setFocusProxy(m_formDiagram);
}

} // namespace Kavoline
