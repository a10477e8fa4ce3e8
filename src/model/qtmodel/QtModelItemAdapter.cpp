#include "model/qtmodel/QtModelItemAdapter.h"

#include "model/Document.h"
#include "model/ModelObject.h"
#include "model/Notification.h"
#include "model/qtmodel/RowBackground.h"
#include "util/Assert.h"
#include "util/Exception.h"
#include "util/TypeInfo.h"

#include <QMetaProperty>

namespace Kavoline {

QtModelItemAdapter::QtModelItemAdapter(ModelObject* object)
{
    setObject(object);
}

QtModelItemAdapter::~QtModelItemAdapter() = default;

void QtModelItemAdapter::setObject(ModelObject* object)
{
    beginResetModel();
    unfollow();
    m_object = object;
    m_rowCount = object ? object->metaObject()->propertyCount() : 0;
    if (object)
        follow(object);
    endResetModel();
}

void QtModelItemAdapter::follow(ModelObject* object)
{
    // Objects are deleted without a removal notice when their document goes.
    m_destroyedConnection = connect(object, &QObject::destroyed, this, &QtModelItemAdapter::dropObject);
    KAVOLINE_ASSERT(m_destroyedConnection);
    // An object that outlived its document changes no more.
    if (Document* document = object->getDocument()) {
        m_documentConnection =
            connect(document, &Document::documentChanged, this, &QtModelItemAdapter::onModelChange);
        KAVOLINE_ASSERT(m_documentConnection);
    }
}

void QtModelItemAdapter::unfollow()
{
    disconnect(m_destroyedConnection);
    disconnect(m_documentConnection);
}

void QtModelItemAdapter::dropObject()
{
    unfollow();
    if (m_rowCount == 0) {
        m_object = nullptr;
        return;
    }
    beginRemoveRows(QModelIndex(), 0, m_rowCount - 1);
    m_object = nullptr;
    m_rowCount = 0;
    endRemoveRows();
}

QModelIndex QtModelItemAdapter::index(int row, int column, const QModelIndex& parent) const
{
    if (!hasIndex(row, column, parent))
        return QModelIndex();
    return createIndex(row, column);
}

QModelIndex QtModelItemAdapter::parent(const QModelIndex&) const
{
    return QModelIndex();
}

int QtModelItemAdapter::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : m_rowCount;
}

int QtModelItemAdapter::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : 2;
}

bool QtModelItemAdapter::hasChildren(const QModelIndex& parent) const
{
    // Only the root has rows: the model is flat.
    return !parent.isValid() && m_rowCount > 0;
}

QVariant QtModelItemAdapter::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || index.row() >= m_rowCount)
        return QVariant();
    if (role == Qt::BackgroundRole)
        return rowBackground(index.row());
    if (!m_object || role != Qt::DisplayRole)
        return QVariant();

    const QMetaProperty property = m_object->metaObject()->property(index.row());
    if (index.column() == 0)
        return QString::fromLatin1(property.name());
    if (index.column() == 1) {
        try {
            return TypeInfo::toString(property.read(m_object.data()));
        } catch (const Exception&) {
            // A value without a text form is shown empty rather than ending
            // the repaint that asked for it.
            return QVariant();
        }
    }
    return QVariant();
}

QVariant QtModelItemAdapter::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole)
        return QVariant();
    if (section == 0)
        return QStringLiteral("Property");
    if (section == 1)
        return QStringLiteral("Value");
    return QVariant();
}

Qt::ItemFlags QtModelItemAdapter::flags(const QModelIndex& index) const
{
    // The root is no item of its own.
    if (!index.isValid())
        return Qt::NoItemFlags;
    return Qt::ItemIsSelectable | Qt::ItemIsEnabled;
}

void QtModelItemAdapter::onModelChange(const Notification& notification)
{
    if (!m_object)
        return;
    switch (notification.getType()) {
    case Notification::Change:
        if (m_rowCount > 0 && dependsOn(notification.getObject()))
            Q_EMIT dataChanged(index(0, 1), index(m_rowCount - 1, 1));
        break;
    case Notification::Remove:
        if (notification.getObject() == m_object)
            dropObject();
        break;
    case Notification::Add:
        break;
    }
}

bool QtModelItemAdapter::dependsOn(ModelObject* changed) const
{
    if (changed == m_object)
        return true;
    // A value may be computed from the objects the shown one refers to,
    // directly (a member's end points) or through others. Walking from the
    // shown object keeps this short however much hangs off the changed one.
    Document* document = m_object->getDocument();
    return document
        && document->getDependencyGraph().getAllDependencies(m_object.data()).contains(changed);
}

} // namespace Kavoline
