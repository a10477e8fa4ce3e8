#include "graph/Topology.h"

#include "graph/Graph.h"
#include "model/kavoline/KavolineDocument.h"
#include "model/kavoline/Point.h"

#include <algorithm>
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

void Topology::install()
{
    FaceFinder::install([](KavolineDocument* document) { return std::make_unique<Topology>(document); });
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
    fileOutlines();
}

void Topology::fileOutlines()
{
    m_cells.clear();
    m_spread.clear();
    m_gridBounds = QRectF();
    for (const Outline& outline : m_outlines)
        m_gridBounds |= outline.bounds;
    // About as many cells as faces, each about the size of a face.
    const int side = std::max(1, int(std::ceil(std::sqrt(double(m_outlines.size())))));
    m_columns = m_rows = side;
    m_cellSize = QSizeF(m_gridBounds.width() / side, m_gridBounds.height() / side);
    if (!std::isfinite(m_cellSize.width()) || !std::isfinite(m_cellSize.height()) || m_cellSize.isEmpty()) {
        // Bounds without extent (or too large to divide): one cell holds all.
        m_columns = m_rows = 1;
        m_cellSize = QSizeF();
    }
    m_cells.resize(size_t(m_columns) * size_t(m_rows));
    for (int i = 0; i < int(m_outlines.size()); ++i) {
        const QRect cells = cellsOf(m_outlines[i].bounds);
        if (cells.width() * cells.height() > 16) {
            m_spread.push_back(i);
            continue;
        }
        for (int row = cells.top(); row <= cells.bottom(); ++row) {
            for (int column = cells.left(); column <= cells.right(); ++column)
                m_cells[size_t(row) * size_t(m_columns) + size_t(column)].push_back(i);
        }
    }
}

QRect Topology::cellsOf(const QRectF& bounds) const
{
    if (m_cellSize.isEmpty())
        return QRect(0, 0, 1, 1);
    const auto cell = [](double offset, double size, int count) {
        return std::clamp(int(std::floor(offset / size)), 0, count - 1);
    };
    const int left = cell(bounds.left() - m_gridBounds.left(), m_cellSize.width(), m_columns);
    const int right = cell(bounds.right() - m_gridBounds.left(), m_cellSize.width(), m_columns);
    const int top = cell(bounds.top() - m_gridBounds.top(), m_cellSize.height(), m_rows);
    const int bottom = cell(bounds.bottom() - m_gridBounds.top(), m_cellSize.height(), m_rows);
    return QRect(QPoint(left, top), QPoint(right, bottom));
}

Face Topology::faceAt(const QPointF& position, SceneType::Enum sceneType)
{
    if (m_stale)
        update();
    if (!std::isfinite(position.x()) || !std::isfinite(position.y()) || !m_gridBounds.contains(position))
        return Face();
    const auto matches = [&](int index) {
        const Outline& outline = m_outlines[size_t(index)];
        // The bounds first: a face beside the position costs a comparison.
        return outline.bounds.contains(position) && outline.face->points.first()->getSceneType() == sceneType
            && outline.polygon.containsPoint(position, Qt::WindingFill);
    };
    // The first match in walk order wins: the first of each list, then the earlier of the two.
    const QPoint cell = cellsOf(QRectF(position, QSizeF())).topLeft();
    const std::vector<int>& near = m_cells[size_t(cell.y()) * size_t(m_columns) + size_t(cell.x())];
    const auto nearMatch = std::find_if(near.cbegin(), near.cend(), matches);
    const auto spreadMatch = std::find_if(m_spread.cbegin(), m_spread.cend(), matches);
    int found = -1;
    if (nearMatch != near.cend())
        found = *nearMatch;
    if (spreadMatch != m_spread.cend() && (found < 0 || *spreadMatch < found))
        found = *spreadMatch;
    return found < 0 ? Face() : *m_outlines[size_t(found)].face;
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
