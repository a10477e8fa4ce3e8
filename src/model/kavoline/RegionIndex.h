#pragma once

#include <QHash>
#include <QList>
#include <QMetaObject>

namespace Kavoline {

class Document;
class Notification;
class Point;
class Region;

// The attached regions of a document by the points of their boundary, kept
// as regions are added, changed and removed, so that finding the region of a
// face costs the size of the face and not of the document.
class RegionIndex
{
public:
    explicit RegionIndex(Document* document);
    ~RegionIndex();

    RegionIndex(const RegionIndex&) = delete;
    RegionIndex& operator=(const RegionIndex&) = delete;

    // An attached region whose boundary has exactly these points, whatever
    // their order and repetitions; null when there is none.
    Region* find(const QList<Point*>& points) const;

private:
    // The distinct points of a boundary in a fixed order.
    using Key = QList<Point*>;
    static Key keyOf(QList<Point*> points);

    void onDocumentChanged(const Notification& notification);
    void insert(Region* region);
    void erase(Region* region);

    // Regions with the same points stay in the order they were attached.
    QHash<Key, QList<Region*>> m_regions;
    QHash<Region*, Key> m_keys;
    QMetaObject::Connection m_connection;
};

} // namespace Kavoline
