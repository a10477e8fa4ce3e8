#include "graph/Topology.h"

#include "graph/Graph.h"
#include "model/kavoline/Point.h"

#include <cmath>

namespace Kavoline {

Topology::Topology(KavolineDocument* document)
    : m_graph(std::make_unique<Graph>())
    , m_document(document)
{
}

Topology::~Topology() = default;

Symbol Topology::getName() const
{
    static const Symbol name("topology");
    return name;
}

void Topology::update()
{
    m_graph->compute(m_document);
}

Face Topology::faceAt(const QPointF& position, SceneType::Enum sceneType)
{
    update();
    if (!std::isfinite(position.x()) || !std::isfinite(position.y()))
        return Face();
    for (const Face* face : m_graph->getFaces()) {
        // A face with a point at a non-finite position has a non-finite area
        // and no outline to test against.
        if (face->outer || !std::isfinite(face->area) || face->points.isEmpty())
            continue;
        if (face->points.first()->getSceneType() == sceneType
            && getPolygon(*face).containsPoint(position, Qt::WindingFill))
            return *face;
    }
    return Face();
}

QPolygonF Topology::getPolygon(const Face& face)
{
    QPolygonF polygon;
    polygon.reserve(face.points.size());
    for (const Point* point : face.points)
        polygon.append(point->getPos());
    return polygon;
}

} // namespace Kavoline
