#include "model/kavoline/Region.h"

#include "model/kavoline/Face.h"
#include "model/DependencyGraph.h"
#include "model/Document.h"
#include "model/Factory.h"
#include "model/Visitor.h"
#include "model/kavoline/KavolineDocument.h"
#include "model/kavoline/RegionIndex.h"
#include "util/Assert.h"

namespace Kavoline {

Region::Region(QObject* parent)
    : Element(parent)
{
}

Region::~Region() = default;

Symbol Region::staticGetTypeName()
{
    static const Symbol name("region");
    return name;
}

Symbol Region::getTypeName() const
{
    return staticGetTypeName();
}

void Region::accept(Visitor& visitor)
{
    visitor.visit(this);
}

QList<Point*> Region::getPoints() const
{
    QList<Point*> points;
    points.reserve(m_points.size());
    for (const PointPtr& point : m_points)
        points.append(point.get());
    return points;
}

void Region::setPoints(const QList<Point*>& points)
{
    static const Symbol name("points");
    if (!points.contains(nullptr))
        setValue(name, QVariant::fromValue(points));
}

// A point listed twice is a pair counted twice, so that each listing is
// taken back on its own.
void Region::writePoints(const QList<Point*>& points)
{
    // The boundary names points only: a list with a null is no boundary.
    if (points.contains(nullptr))
        return;
    // Held until the end: the region may be the last holder of an old point.
    const QList<PointPtr> oldPoints = std::exchange(m_points, {});
    for (const PointPtr& point : oldPoints)
        moveDependency(point.get(), nullptr);
    m_points.reserve(points.size());
    for (Point* point : points) {
        m_points.append(PointPtr(point));
        moveDependency(nullptr, point);
    }
}

QPointF Region::getPos() const
{
    if (m_points.isEmpty())
        return QPointF();
    QPointF sum;
    for (const PointPtr& point : m_points)
        sum += point->getPos();
    return sum / double(m_points.size());
}

void Region::setPos(const QPointF&) {}

QList<ModelObject*> Region::getMoveDependencies()
{
    return {};
}

Region* Region::findRegionForFace(Document* document, const Face& face)
{
    if (auto* kavolineDocument = qobject_cast<KavolineDocument*>(document))
        return kavolineDocument->getRegionIndex().find(face.points);
    // Another document keeps no index: one is made for the question.
    return RegionIndex(document).find(face.points);
}

RegionPtr Region::getOrCreateRegionForFace(Document* document, const Face& face, bool* created)
{
    KAVOLINE_ASSERT(face.points.size() > 2);
    *created = false;
    if (Region* region = findRegionForFace(document, face))
        return RegionPtr(region);
    *created = true;
    const RegionPtr region = document->getFactory().create<Region>();
    // Written while the region is not attached: plain writes, no commands.
    region->setSceneType(face.points.first()->getSceneType());
    region->setPoints(face.points);
    region->addToDocument();
    return region;
}

} // namespace Kavoline
