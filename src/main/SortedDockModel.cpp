#include "main/SortedDockModel.h"

namespace Kavoline {

namespace {

// What a cell of the lists holds, in the order the kinds are sorted in: a
// length, a text (a name, a position, a value), or nothing.
enum class ValueKind
{
    Number,
    Text,
    Nothing
};

ValueKind kindOf(const QVariant& value)
{
    if (!value.isValid())
        return ValueKind::Nothing;
    if (value.typeId() == QMetaType::QString)
        return ValueKind::Text;
    return ValueKind::Number;
}

} // namespace

SortedDockModel::SortedDockModel(QObject* parent)
    : QSortFilterProxyModel(parent)
{
    // Names sort as words: "ModelData" among the other type names, not
    // before them all.
    setSortCaseSensitivity(Qt::CaseInsensitive);
}

QVariant SortedDockModel::data(const QModelIndex& index, int role) const
{
    // The stripes run down the rows as shown: each row takes the background
    // that the list gives the row in its place, not the one of its own row.
    if (role == Qt::BackgroundRole && index.isValid())
        return sourceModel()->index(index.row(), index.column()).data(role);
    return QSortFilterProxyModel::data(index, role);
}

bool SortedDockModel::lessThan(const QModelIndex& left, const QModelIndex& right) const
{
    // Qt compares two numbers or two texts well, but a number with a text
    // only by one of them, which depends on the side each is on: the kinds
    // are kept apart first.
    const ValueKind leftKind = kindOf(left.data(sortRole()));
    const ValueKind rightKind = kindOf(right.data(sortRole()));
    if (leftKind != rightKind)
        return leftKind < rightKind;
    return QSortFilterProxyModel::lessThan(left, right);
}

} // namespace Kavoline
