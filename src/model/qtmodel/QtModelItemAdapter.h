#pragma once

#include <QAbstractItemModel>
#include <QMetaObject>
#include <QPointer>

namespace Kavoline {

class ModelObject;
class Notification;

// The properties of one object shown in the "Properties" dock: one row per
// property of the object's class, inherited ones included, with its name and
// the text of its value. It follows the change notifications of the object's
// document. The object is only observed: once it is removed from its document
// or destroyed, the model has no rows.
class QtModelItemAdapter : public QAbstractItemModel
{
    Q_OBJECT
    Q_MOC_INCLUDE("model/Notification.h")

public:
    // A null object gives a model without rows.
    explicit QtModelItemAdapter(ModelObject* object);
    ~QtModelItemAdapter() override;

    // Shows another object; views are told that every row changed.
    void setObject(ModelObject* object);

    QModelIndex index(int row, int column, const QModelIndex& parent = QModelIndex()) const override;
    QModelIndex parent(const QModelIndex& index) const override;
    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    bool hasChildren(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;

private Q_SLOTS:
    void onModelChange(const Kavoline::Notification& notification);

private:
    void follow(ModelObject* object);
    void unfollow();
    // Takes every row away and lets go of the object.
    void dropObject();
    bool dependsOn(ModelObject* changed) const;

    QPointer<ModelObject> m_object;
    // Kept apart from the object so that the rows are still known while the
    // object is being destroyed and they are announced as removed.
    int m_rowCount = 0;
    QMetaObject::Connection m_documentConnection;
    QMetaObject::Connection m_destroyedConnection;
};

} // namespace Kavoline
