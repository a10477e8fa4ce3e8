#pragma once

#include "graph/Graph.h"
#include "model/kavoline/SceneType.h"
#include "util/Symbol.h"

#include <QPointF>
#include <QPolygonF>

#include <memory>

namespace Kavoline {

class KavolineDocument;

// The planar face graph of a document, from which enclosed regions are found.
// Nothing is kept between queries: each one rebuilds the graph from the
// document as it is now.
class Topology
{
public:
    explicit Topology(KavolineDocument* document);
    virtual ~Topology();

    Topology(const Topology&) = delete;
    Topology& operator=(const Topology&) = delete;

    virtual Symbol getName() const;

    // Rebuilds the graph and its faces; reports planarity on standard output.
    void update();
    // The first bounded face of the given diagram whose outline contains the
    // position, or an empty face.
    Face faceAt(const QPointF& position, SceneType::Enum sceneType);

    // The positions of the face's points in walk order, not closed.
    static QPolygonF getPolygon(const Face& face);


private:
    std::unique_ptr<Graph> m_graph;
    KavolineDocument* m_document;
};

} // namespace Kavoline
