#pragma once

#include "model/kavoline/Face.h"

#include <QList>
#include <QPointF>

#include <boost/graph/adjacency_list.hpp>

#include <memory>
#include <vector>

namespace Kavoline {

class KavolineDocument;
class Member;
class Point;

// The planar graph of all points (vertices) and members (edges) of a
// document, the edges around each vertex in angle order, and the faces walked
// from that order. Every computation starts again from the document.
class Graph
{
public:
    struct VertexProps
    {
        Point* point = nullptr;
    };

    struct EdgeProps
    {
        // The face whose walk takes the member from its start to its end.
        Face* left = nullptr;
        // The face whose walk takes the member from its end to its start.
        Face* right = nullptr;
        Member* member = nullptr;
        // Scratch value of the sort around one vertex.
        double angle = 0.0;
    };

    using Adjacency = boost::adjacency_list<boost::vecS, boost::vecS, boost::undirectedS, VertexProps,
                                            boost::property<boost::edge_index_t, int, EdgeProps>,
                                            boost::no_property, boost::listS>;
    using Vertex = boost::graph_traits<Adjacency>::vertex_descriptor;
    using Edge = boost::graph_traits<Adjacency>::edge_descriptor;
    using EdgeList = std::vector<Edge>;
    using Embedding = std::vector<EdgeList>;

    Graph();
    ~Graph();

    Graph(const Graph&) = delete;
    Graph& operator=(const Graph&) = delete;

    // Builds the graph, tests it for planarity (reported on standard output)
    // and, when it is planar, walks its faces.
    void compute(KavolineDocument* document);
    void build(KavolineDocument* document);
    void clear();

    void sortEmbedding();
    void sortEdgesAroundVertex(Vertex v, EdgeList& edges);
    bool compareEdgeAngles(const Edge& a, const Edge& b) const;

    // The faces stay owned by the graph until its next computation.
    std::vector<Face*> getFaces() const;
    // Null before the first computation.
    const Embedding* getEmbedding() const { return m_embedding.get(); }
    // Empty before the first build.
    Adjacency& g() { return *m_adjacency; }
    const Adjacency& g() const { return *m_adjacency; }

private:
    friend class FaceVisitor;

    std::unique_ptr<Embedding> m_embedding;
    std::vector<std::unique_ptr<Face>> m_faces;
    std::unique_ptr<Adjacency> m_adjacency;
    std::vector<Edge> m_edges;
    // The position of each vertex's point, read once per build.
    std::vector<QPointF> m_positions;
};

} // namespace Kavoline
