#pragma once

#include <QSortFilterProxyModel>

namespace Kavoline {

// A dock's list as its view shows it: in the order that the arrow in the
// view's header shows, and kept in that order while rows come, change and
// go. Without an arrow the rows keep the list's own order. The list behind
// it may be replaced at any time; the column and the direction stay.
class SortedDockModel : public QSortFilterProxyModel
{
    Q_OBJECT

public:
    explicit SortedDockModel(QObject* parent = nullptr);

    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;

protected:
    bool lessThan(const QModelIndex& left, const QModelIndex& right) const override;
};

} // namespace Kavoline
