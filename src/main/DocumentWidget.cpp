#include "main/DocumentWidget.h"

#include <QGridLayout>

namespace Kavoline {

DocumentWidget::DocumentWidget(Document* document)
    : m_document(document)
{
    auto* layout = new QGridLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    // Hook: the document's form view takes this place.
    layout->addWidget(new QWidget);
}

} // namespace Kavoline
