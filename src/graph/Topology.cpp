#include "graph/Topology.h"

#include "graph/Graph.h"
#include "model/kavoline/KavolineDocument.h"
#include "model/kavoline/Point.h"

#include <cmath>

namespace Kavoline {

Topology::Topology(KavolineDocument* document)
    : m_graph(std::make_unique<Graph>())
    , m_document(document)
{
    // Any change may move, join or part what bounds a face.
    if (document)
        m_documentConnection = QObject::connect(document, &Document::documentChanged, [this] { m_stale = true; });
}

Topology::~Topology()
{
    QObject::disconnect(m_documentConnection);
}

Symbol Topology::getName() const
{
    static const Symbol name("topology");
    return name;
}

void Topology::update()
{
    // Reading a constructed point's position during the build may itself
    // change the document; such a change makes the next query build again.
    m_stale = false;
    m_outlines.clear();
    m_graph->compute(m_document);
    collectOutlines();
}

void Topology::collectOutlines()
{
    for (const Face* face : m_graph->getFaces()) {
        // A face with a point at a non-finite position has a non-finite area
        // and no outline to test against.
        if (face->outer || !std::isfinite(face->area) || face->points.isEmpty())
            continue;
        QPolygonF polygon = getPolygon(*face);
        const QRectF bounds = polygon.boundingRect();
        m_outlines.push_back(Outline{face, std::move(polygon), bounds});
    }
}

Face Topology::faceAt(const QPointF& position, SceneType::Enum sceneType)
{
    if (m_stale)
        update();
    if (!std::isfinite(position.x()) || !std::isfinite(position.y()))
        return Face();
    for (const Outline& outline : m_outlines) {
        // The bounds first: a face far away costs a comparison.
        if (!outline.bounds.contains(position))
            continue;
        if (outline.face->points.first()->getSceneType() == sceneType
            && outline.polygon.containsPoint(position, Qt::WindingFill))
            return *outline.face;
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
