#include "model/qtmodel/QtModelTableAdapter.h"

#include "model/Document.h"
#include "model/ModelObject.h"
#include "model/Notification.h"
#include "model/kavoline/LinearElement.h"
#include "model/kavoline/Point.h"
#include "model/qtmodel/RowBackground.h"
#include "util/Assert.h"
#include "util/TypeInfo.h"

#include <QFile>
#include <QPointF>

namespace Kavoline {

QtModelTableAdapter::QtModelTableAdapter(Document* document)
    : QAbstractTableModel(document)
    , m_document(document)
{
    KAVOLINE_ASSERT(connect(m_document, &Document::documentChanged, this, &QtModelTableAdapter::onModelChange));
}

QtModelTableAdapter::~QtModelTableAdapter() = default;

int QtModelTableAdapter::rowCount(const QModelIndex& parent) const
{
    // A flat list: the rows have no children.
    return parent.isValid() ? 0 : static_cast<int>(m_index2ModelObject.size());
}

int QtModelTableAdapter::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : 2;
}

QVariant QtModelTableAdapter::data(const QModelIndex& index, int role) const
{
    if (!index.isValid())
        return QVariant();
    if (role == Qt::BackgroundRole)
        return rowBackground(index.row());

    const auto it = m_index2ModelObject.left.find(index.row());
    KAVOLINE_ASSERT(it != m_index2ModelObject.left.end());
    ModelObject* object = it->second;

    if (index.column() == 0) {
        if (role == Qt::DisplayRole)
            return object->getTypeName().toString();
        if (role == Qt::DecorationRole)
            return iconFor(object->getTypeName());
    } else if (index.column() == 1 && role == Qt::DisplayRole) {
        return measureOf(object);
    }
    return QVariant();
}

QVariant QtModelTableAdapter::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole)
        return QVariant();
    if (section == 0)
        return QStringLiteral("Type");
    if (section == 1)
        return QStringLiteral("Measure");
    return QVariant();
}

Qt::ItemFlags QtModelTableAdapter::flags(const QModelIndex& index) const
{
    // The root is no item of its own.
    if (!index.isValid())
        return Qt::NoItemFlags;
    return Qt::ItemIsSelectable | Qt::ItemIsEnabled;
}

void QtModelTableAdapter::onModelChange(const Notification& notification)
{
    switch (notification.getType()) {
    case Notification::Change:
        refreshMeasures(notification.getObject());
        break;
    case Notification::Add:
        appendObject(notification.getObject());
        break;
    case Notification::Remove:
        dropObject(notification.getObject());
        break;
    }
}

void QtModelTableAdapter::appendObject(ModelObject* object)
{
    // An object is attached at most once before it is detached again.
    KAVOLINE_ASSERT(m_index2ModelObject.right.find(object) == m_index2ModelObject.right.end());
    const int row = rowCount();
    beginInsertRows(QModelIndex(), row, row);
    m_index2ModelObject.insert(RowMap::value_type(row, object));
    endInsertRows();
}

void QtModelTableAdapter::refreshMeasures(ModelObject* object)
{
    // A measure depends on the positions of the objects an object refers to,
    // directly or through others: every dependent's measure may have changed.
    QList<ModelObject*> objects = m_document->getDependencyGraph().getAllDependents(object);
    // In a dependency cycle the object is among its own dependents already.
    if (!objects.contains(object))
        objects.append(object);
    for (ModelObject* changed : objects) {
        const auto it = m_index2ModelObject.right.find(changed);
        if (it == m_index2ModelObject.right.end())
            continue;
        const QModelIndex cell = index(it->second, 1);
        Q_EMIT dataChanged(cell, cell);
    }
}

void QtModelTableAdapter::dropObject(ModelObject* object)
{
    const auto it = m_index2ModelObject.right.find(object);
    KAVOLINE_ASSERT(it != m_index2ModelObject.right.end());
    const int row = it->second;
    const int last = rowCount() - 1;

    // The last object takes the removed object's row, and the last row goes:
    // no other row is renumbered, so removing many objects costs what they
    // are. The two objects change rows first, what views hold of them
    // following them, then the removed one leaves from the end.
    if (row != last) {
        ModelObject* moved = m_index2ModelObject.left.at(last);
        m_index2ModelObject.right.erase(it);
        m_index2ModelObject.left.erase(last);
        m_index2ModelObject.insert(RowMap::value_type(row, moved));
        m_index2ModelObject.insert(RowMap::value_type(last, object));
        QModelIndexList from;
        QModelIndexList to;
        for (int column = 0; column < columnCount(); ++column) {
            from << index(row, column) << index(last, column);
            to << index(last, column) << index(row, column);
        }
        changePersistentIndexList(from, to);
        const int lastColumn = columnCount() - 1;
        Q_EMIT dataChanged(index(row, 0), index(row, lastColumn));
        Q_EMIT dataChanged(index(last, 0), index(last, lastColumn));
    }

    beginRemoveRows(QModelIndex(), last, last);
    m_index2ModelObject.left.erase(last);
    endRemoveRows();
}

QIcon QtModelTableAdapter::iconFor(const Symbol& typeName) const
{
    auto it = m_icons.find(typeName);
    if (it == m_icons.end()) {
        // Types without a picture of their own get an empty icon.
        const QString path = QStringLiteral(":/images/%1.png").arg(typeName.toString());
        it = m_icons.insert(typeName, QFile::exists(path) ? QIcon(path) : QIcon());
    }
    return *it;
}

QVariant QtModelTableAdapter::measureOf(ModelObject* object)
{
    if (const auto* point = qobject_cast<const Point*>(object))
        return QStringLiteral("(%1)").arg(TypeInfo::toString(QVariant(point->getPos())));
    // Members and loads.
    if (const auto* linear = qobject_cast<const LinearElement*>(object))
        return linear->getLength();
    return QVariant();
}

} // namespace Kavoline
