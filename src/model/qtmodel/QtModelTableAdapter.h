#pragma once

#include <QAbstractTableModel>

namespace Kavoline {

class Document;

// The list of a document's objects shown in the "Items" dock. Each document
// owns one. It lists nothing yet.
class QtModelTableAdapter : public QAbstractTableModel
{
    Q_OBJECT

public:
    explicit QtModelTableAdapter(Document* document);

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;

private:
    Document* m_document;
};

} // namespace Kavoline
