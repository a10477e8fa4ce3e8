/*
 * Files each region under the sorted, duplicate-free list of its boundary points, and keeps the
 * reverse map from region to key so a region can be unfiled after its points have changed. Every
 * notification about a region unfiles it and, unless it is a removal, files it again.
 */
#include "model/kavoline/RegionIndex.h"

#include "model/Document.h"
#include "model/Notification.h"
#include "model/kavoline/Region.h"
#include "util/Assert.h"

#include <algorithm>
#include <functional>

namespace Kavoline {

RegionIndex::RegionIndex(Document* document)
{
    for (Region* region : document->getObjectsOfType<Region>())
        insert(region);
    // Without a context object this connection does not end when the index is destroyed; the
    // destructor disconnects it so the lambda never runs with a dangling this.
    m_connection = QObject::connect(document, &Document::documentChanged,
                                    [this](const Notification& notification) { onDocumentChanged(notification); });
    KAVOLINE_ASSERT(m_connection);
}

RegionIndex::~RegionIndex()
{
    QObject::disconnect(m_connection);
}

Region* RegionIndex::find(const QList<Point*>& points) const
{
    const auto it = m_regions.constFind(keyOf(points));
    return it == m_regions.constEnd() ? nullptr : it->first();
}

RegionIndex::Key RegionIndex::keyOf(QList<Point*> points)
{
    // Address order is arbitrary but total, so equal point sets give equal keys: [b, a, b] and [a,
    // b] both become the same two-point list.
    std::sort(points.begin(), points.end(), std::less<Point*>());
    points.erase(std::unique(points.begin(), points.end()), points.end());
    return points;
}

void RegionIndex::onDocumentChanged(const Notification& notification)
{
    auto* region = qobject_cast<Region*>(notification.getObject());
    if (!region)
        return;
    // A change may give the region other points: it is filed again.
    erase(region);
    if (notification.getType() != Notification::Remove)
        insert(region);
}

void RegionIndex::insert(Region* region)
{
    Key key = keyOf(region->getPoints());
    m_regions[key].append(region);
    m_keys.insert(region, std::move(key));
}

void RegionIndex::erase(Region* region)
{
    const auto key = m_keys.constFind(region);
    if (key == m_keys.constEnd())
        return;
    const auto regions = m_regions.find(*key);
    regions->removeOne(region);
    // A key whose list empties is dropped, so find never calls first on an empty list.
    if (regions->isEmpty())
        m_regions.erase(regions);
    m_keys.erase(key);
}

} // namespace Kavoline
