#include "model/qtmodel/QtModelTableAdapter.h"

#include "model/Document.h"

namespace Kavoline {

QtModelTableAdapter::QtModelTableAdapter(Document* document)
    : QAbstractTableModel(document)
    , m_document(document)
{
}

int QtModelTableAdapter::rowCount(const QModelIndex&) const
{
    return 0;
}

int QtModelTableAdapter::columnCount(const QModelIndex&) const
{
    return 0;
}

QVariant QtModelTableAdapter::data(const QModelIndex&, int) const
{
    return QVariant();
}

} // namespace Kavoline
