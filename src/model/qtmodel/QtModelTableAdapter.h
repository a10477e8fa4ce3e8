#pragma once

#include "util/Symbol.h"

#include <QAbstractTableModel>
#include <QHash>
#include <QIcon>

#include <boost/bimap.hpp>
#include <boost/bimap/set_of.hpp>
#include <boost/bimap/unordered_set_of.hpp>

namespace Kavoline {

class Document;
class ModelObject;
class Notification;

// The list of a document's objects shown in the "Items" dock: one row per
// attached object with its type and its measure, in the order in which the
// objects were added. A removed object's row is filled by the last row, so a
// removal renumbers nothing but the moved object. The list follows the
// document's change notifications and nothing else. Each document owns one.
class QtModelTableAdapter : public QAbstractTableModel
{
    Q_OBJECT
    Q_MOC_INCLUDE("model/Notification.h")

public:
    // The document owns the model (it is the model's QObject parent).
    explicit QtModelTableAdapter(Document* document);
    ~QtModelTableAdapter() override;

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;

private Q_SLOTS:
    void onModelChange(const Kavoline::Notification& notification);

private:
    // Rows on the left, objects on the right.
    using RowMap = boost::bimap<boost::bimaps::set_of<int>, boost::bimaps::unordered_set_of<ModelObject*>>;

    void appendObject(ModelObject* object);
    void refreshMeasures(ModelObject* object);
    void dropObject(ModelObject* object);

    QIcon iconFor(const Symbol& typeName) const;
    static QVariant measureOf(ModelObject* object);

    Document* m_document;
    RowMap m_index2ModelObject;
    // Decorations are asked for on every repaint; the icon of a type is made once.
    mutable QHash<Symbol, QIcon> m_icons;
};

} // namespace Kavoline
