// Cost of finding the face under a point in a drawing of N members (a square
// grid): while nothing changes (a hover) the kept face graph answers; the
// first query after a change rebuilds it, tests it and walks every face,
// which must grow as N log N at most (the sorts around the vertices, and the
// planarity test on a loaded machine, fit that better than N) and stay within
// a small factor of one bare planarity test with embedding of the same graph.
#include "common/QuietStdout.h"
#include "graph/Graph.h"
#include "graph/Topology.h"
#include "model/kavoline/KavolineDocument.h"
#include "model/kavoline/Member.h"
#include "model/kavoline/Point.h"


#include <boost/graph/boyer_myrvold_planar_test.hpp>

#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>

using namespace Kavoline;
using KavolineBench::QuietStdout;

namespace {

// A side × side grid of points joined to their right and upper neighbours:
// 2·side·(side − 1) members, about `members` of them.
struct GridDrawing
{
    explicit GridDrawing(int64_t members)
        : side(static_cast<int>(std::lround(std::sqrt(members / 2.0))) + 1)
    {
        document.initialize();
        document.beginCommand(QStringLiteral("Grid"));
        std::vector<Point*> points;
        for (int y = 0; y < side; ++y) {
            for (int x = 0; x < side; ++x) {
                PointPtr point = document.getFactory().create<Point>();
                point->setPos(QPointF(10.0 * x, 10.0 * y));
                point->addToDocument();
                points.push_back(point.get());
            }
        }
        auto join = [this](Point* start, Point* end) {
            MemberPtr member = document.getFactory().create<Member>();
            member->setStart(start);
            member->setEnd(end);
            member->addToDocument();
        };
        for (int y = 0; y < side; ++y) {
            for (int x = 0; x < side; ++x) {
                if (x + 1 < side)
                    join(points[y * side + x], points[y * side + x + 1]);
                if (y + 1 < side)
                    join(points[y * side + x], points[(y + 1) * side + x]);
            }
        }
        document.endCommand();
        document.clearUndoStack();
    }

    int64_t memberCount() const { return 2LL * side * (side - 1); }
    // The middle of a cell near the centre.
    QPointF centre() const { return QPointF(10.0 * (side / 2) + 5.0, 10.0 * (side / 2) + 5.0); }

    int side;
    KavolineDocument document;
};

void BM_FaceAt(benchmark::State& state)
{
    GridDrawing drawing(state.range(0));
    QuietStdout quiet;
    FaceFinder* topology = drawing.document.getTopology();
    if (topology->faceAt(drawing.centre(), SceneType::Form).points.size() != 4) {
        state.SkipWithError("no cell of the grid at its centre");
        return;
    }
    for (auto _ : state) {
        Face face = topology->faceAt(drawing.centre(), SceneType::Form);
        benchmark::DoNotOptimize(face);
    }
    state.SetComplexityN(drawing.memberCount());
}

// A change of the document, then the query that rebuilds the graph.
void BM_FaceAtAfterChange(benchmark::State& state)
{
    GridDrawing drawing(state.range(0));
    QuietStdout quiet;
    FaceFinder* topology = drawing.document.getTopology();
    Point* changed = drawing.document.getObjectsOfType<Point>().first();
    const Symbol pos("pos");
    for (auto _ : state) {
        drawing.document.notifyChange(changed, pos);
        Face face = topology->faceAt(drawing.centre(), SceneType::Form);
        benchmark::DoNotOptimize(face);
    }
    if (topology->faceAt(drawing.centre(), SceneType::Form).points.size() != 4)
        state.SkipWithError("no cell of the grid at its centre");
    state.SetComplexityN(drawing.memberCount());
}

void BM_PlanarityTest(benchmark::State& state)
{
    GridDrawing drawing(state.range(0));
    Graph graph;
    graph.build(&drawing.document);
    Graph::Adjacency& g = graph.g();
    for (auto _ : state) {
        Graph::Embedding embedding(boost::num_vertices(g));
        const bool planar = boost::boyer_myrvold_planarity_test(
            boost::boyer_myrvold_params::graph = g,
            boost::boyer_myrvold_params::embedding =
                boost::make_iterator_property_map(embedding.begin(), boost::get(boost::vertex_index, g)));
        benchmark::DoNotOptimize(planar);
    }
    state.SetComplexityN(drawing.memberCount());
}

} // namespace

BENCHMARK(BM_FaceAt)->RangeMultiplier(10)->Range(1000, 100000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_FaceAtAfterChange)
    ->RangeMultiplier(10)
    ->Range(1000, 100000)
    ->Complexity(benchmark::oNLogN)
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PlanarityTest)
    ->RangeMultiplier(10)
    ->Range(1000, 100000)
    ->Complexity(benchmark::oN)
    ->Unit(benchmark::kMillisecond);
