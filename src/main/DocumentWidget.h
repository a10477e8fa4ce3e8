#pragma once

#include <QWidget>

namespace Kavoline {

class Document;
class FormDiagram;

// The page of one document's tab: the document's form view, filling the page.
class DocumentWidget : public QWidget
{
public:
    // Made without a parent: the tab widget adopts the page.
    explicit DocumentWidget(Document* document);

    Document* getDocument() const { return m_document; }
    FormDiagram* getFormDiagram() const { return m_formDiagram; }

private:
    Document* m_document;
    FormDiagram* m_formDiagram;
};

} // namespace Kavoline
