#include "graph/Graph.h"

#include "model/kavoline/KavolineDocument.h"
#include "model/kavoline/Member.h"
#include "model/kavoline/Point.h"
#include "util/Assert.h"

#include <QHash>

#include <boost/graph/boyer_myrvold_planar_test.hpp>
#include <boost/graph/planar_face_traversal.hpp>
#include <boost/property_map/property_map.hpp>

#include <algorithm>
#include <cmath>
#include <iostream>
#include <limits>

namespace Kavoline {

// Collects the faces of one walk of the embedding into the graph: the points
// and members along each face, its doubled signed area (shoelace sum), and on
// every edge the face that walks it forwards (left) and the one that walks it
// backwards (right).
class FaceVisitor : public boost::planar_face_traversal_visitor
{
public:
    explicit FaceVisitor(Graph& graph)
        : m_graph(graph)
    {
    }

    void begin_traversal()
    {
        const Graph& graph = m_graph;
        KAVOLINE_ASSERT(graph.m_faces.empty());
    }

    void begin_face()
    {
        m_graph.m_faces.push_back(std::make_unique<Face>());
        m_face = m_graph.m_faces.back().get();
        m_previous = nullptr;
    }

    void next_vertex(Graph::Vertex v)
    {
        Point* point = m_graph.g()[v].point;
        const QPointF pos = m_graph.m_positions[v];
        if (m_previous)
            m_face->area += m_previousPos.x() * pos.y() - pos.x() * m_previousPos.y();
        else
            m_firstPos = pos;
        m_previous = point;
        m_previousPos = pos;
        m_face->points.append(point);
    }

    void next_edge(Graph::Edge e)
    {
        Graph& graph = m_graph;
        Member* member = graph.g()[e].member;
        m_face->members.append(member);
        if (member->getStart() == m_previous)
            graph.g()[e].left = m_face;
        else {
            KAVOLINE_ASSERT(!graph.g()[e].right);
            graph.g()[e].right = m_face;
        }
    }

    void end_face()
    {
        if (m_previous)
            m_face->area += m_previousPos.x() * m_firstPos.y() - m_firstPos.x() * m_previousPos.y();
        m_face->outer = m_face->area < 0;
        m_face = nullptr;
    }

private:
    Graph& m_graph;
    Face* m_face = nullptr;
    Point* m_previous = nullptr;
    QPointF m_previousPos;
    QPointF m_firstPos;
};

Graph::Graph()
    : m_adjacency(std::make_unique<Adjacency>())
{
}

Graph::~Graph() = default;

void Graph::clear()
{
    m_embedding.reset();
    m_edges.clear();
    m_faces.clear();
    m_positions.clear();
    m_adjacency = std::make_unique<Adjacency>();
}

void Graph::build(KavolineDocument* document)
{
    clear();
    if (!document)
        return;
    Adjacency& graph = *m_adjacency;

    // The vertices come from the points attached now: a point that is not in
    // the document must not name a vertex, or an edge to it would silently
    // grow the graph by vertices without points.
    const QList<Point*> points = document->getObjectsOfType<Point>();
    QHash<const Point*, Vertex> vertexOf;
    vertexOf.reserve(points.size());
    m_positions.reserve(points.size());
    for (Point* point : points) {
        const Vertex v = boost::add_vertex(VertexProps{point}, graph);
        vertexOf.insert(point, v);
        // Read once per build: a constructed point computes its position on
        // every read.
        m_positions.push_back(point->getPos());
    }

    const QList<Member*> members = document->getObjectsOfType<Member>();
    m_edges.reserve(members.size());
    for (Member* member : members) {
        const auto start = vertexOf.constFind(member->getStart());
        const auto end = vertexOf.constFind(member->getEnd());
        // A member without both ends in the document joins nothing. Edge
        // indices stay dense, as the planarity test and the face walk index
        // their tables by them.
        if (start == vertexOf.constEnd() || end == vertexOf.constEnd())
            continue;
        const auto [edge, added] = boost::add_edge(*start, *end, graph);
        KAVOLINE_ASSERT(added);
        const int j = static_cast<int>(m_edges.size());
        boost::put(boost::edge_index, graph, edge, j);
        m_edges.push_back(edge);
        graph[edge].member = member;
    }
}

void Graph::compute(KavolineDocument* document)
{
    build(document);
    Adjacency& graph = *m_adjacency;
    m_embedding = std::make_unique<Embedding>(boost::num_vertices(graph));
    const auto embedding =
        boost::make_iterator_property_map(m_embedding->begin(), boost::get(boost::vertex_index, graph));

    const bool planar = boost::boyer_myrvold_planarity_test(boost::boyer_myrvold_params::graph = graph,
                                                            boost::boyer_myrvold_params::embedding = embedding);
    std::cout << (planar ? "Input graph is planar" : "Input graph is not planar") << std::endl;

    if (!planar) {
        // What the test leaves behind is no embedding: a walk over it would
        // follow edges missing from their ends' lists.
        for (EdgeList& edges : *m_embedding)
            edges.clear();
        return;
    }

    sortEmbedding();
    FaceVisitor visitor(*this);
    boost::planar_face_traversal(graph, embedding, visitor, boost::get(boost::edge_index, graph));
}

void Graph::sortEmbedding()
{
    if (!m_embedding)
        return;
    for (Vertex v = 0; v < m_embedding->size(); ++v)
        sortEdgesAroundVertex(v, (*m_embedding)[v]);
}

void Graph::sortEdgesAroundVertex(Vertex v, EdgeList& edges)
{
    Adjacency& graph = *m_adjacency;
    const QPointF here = m_positions[v];
    for (const Edge& edge : edges) {
        const Vertex other = boost::source(edge, graph) == v ? boost::target(edge, graph) : boost::source(edge, graph);
        const QPointF there = m_positions[other];
        double angle = std::atan2(there.y() - here.y(), there.x() - here.x());
        // A non-finite position gives no direction; a NaN key would break the
        // ordering the sort relies on.
        if (std::isnan(angle))
            angle = -std::numeric_limits<double>::infinity();
        graph[edge].angle = angle;
    }
    std::sort(edges.begin(), edges.end(), [this](const Edge& a, const Edge& b) { return compareEdgeAngles(a, b); });
}

bool Graph::compareEdgeAngles(const Edge& a, const Edge& b) const
{
    const Adjacency& graph = *m_adjacency;
    return graph[a].angle > graph[b].angle;
}

std::vector<Face*> Graph::getFaces() const
{
    std::vector<Face*> faces;
    faces.reserve(m_faces.size());
    for (const auto& face : m_faces)
        faces.push_back(face.get());
    return faces;
}

} // namespace Kavoline
