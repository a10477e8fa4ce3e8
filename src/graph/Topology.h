#pragma once

#include "graph/Graph.h"
#include "model/kavoline/FaceFinder.h"
#include "model/kavoline/SceneType.h"
#include "util/Symbol.h"

#include <QPointF>
#include <QMetaObject>
#include <QPolygonF>
#include <QRect>
#include <QRectF>
#include <QSizeF>

#include <memory>
#include <vector>

namespace Kavoline {

class KavolineDocument;

// The planar face graph of a document, from which enclosed regions are found.
// The graph is kept between queries and rebuilt at the first query after the
// document changed, so that a query while nothing changes (a hover) costs a
// look at the faces only.
class Topology : public FaceFinder
{
public:
    explicit Topology(KavolineDocument* document);
    ~Topology() override;

    // Every document made from now on finds its faces through a Topology.
    static void install();

    Topology(const Topology&) = delete;
    Topology& operator=(const Topology&) = delete;

    virtual Symbol getName() const;

    // Rebuilds the graph and its faces; reports planarity on standard output.
    void update() override;
    // Whether the graph shows the document as it is: built, and nothing changed since.
    bool isCurrent() const { return !m_stale; }
    // The first bounded face of the given diagram whose outline contains the
    // position, or an empty face.
    Face faceAt(const QPointF& position, SceneType::Enum sceneType) override;

    // The positions of the face's points in walk order, not closed.
    static QPolygonF getPolygon(const Face& face);

private:
    // A bounded face with its outline, as they were at the last build.
    struct Outline
    {
        const Face* face;
        QPolygonF polygon;
        QRectF bounds;
    };

    void collectOutlines();
    void fileOutlines();
    // The cells of the grid a rectangle covers, as first and last column and row.
    QRect cellsOf(const QRectF& bounds) const;

    std::unique_ptr<Graph> m_graph;
    KavolineDocument* m_document;
    std::vector<Outline> m_outlines;
    // The outlines filed by the cells of a grid over their bounds, so that a
    // query looks at the faces near the position only. Each cell lists its
    // outlines in walk order; an outline spread over many cells is listed
    // apart, with the others that are.
    QRectF m_gridBounds;
    QSizeF m_cellSize;
    int m_columns = 0;
    int m_rows = 0;
    std::vector<std::vector<int>> m_cells;
    std::vector<int> m_spread;
    bool m_stale = true;
    QMetaObject::Connection m_documentConnection;
};

} // namespace Kavoline
