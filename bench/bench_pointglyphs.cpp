// The point glyphs of a form view: one point dragged among N others (each
// move reverts the previous one and sets the new position, as a drag does;
// the notifications update the glyphs and their rings) must cost the same
// for every N; opening a view on N points, until every glyph exists and
// every ring is set, must grow linearly.
#include "diagram/Diagram.h"
#include "diagram/FormScene.h"
#include "diagram/glyph/PointGlyph.h"
#include "model/kavoline/KavolineDocument.h"
#include "model/kavoline/Point.h"

#include <cmath>
#include <memory>

#include <benchmark/benchmark.h>

using namespace Kavoline;

namespace {

// Points on a square lattice, 15 apart: no two overlap.
constexpr double kLattice = 15.0;

QPointF latticePosition(int64_t i, int64_t side)
{
    return QPointF(double(i % side) * kLattice, double(i / side) * kLattice);
}

std::unique_ptr<KavolineDocument> makeDocument(int64_t count, QList<PointPtr>* points)
{
    auto document = std::make_unique<KavolineDocument>();
    const auto side = static_cast<int64_t>(std::ceil(std::sqrt(double(count))));
    document->beginCommand(QStringLiteral("Add points"));
    for (int64_t i = 0; i < count; ++i) {
        PointPtr point = document->getFactory().create<Point>();
        point->setPos(latticePosition(i, side));
        point->addToDocument();
        if (points)
            points->append(point);
    }
    document->endCommand();
    document->clearUndoStack();
    return document;
}

void BM_DragPointAmongPoints(benchmark::State& state)
{
    QList<PointPtr> points;
    const auto document = makeDocument(state.range(0), &points);
    FormDiagram view(nullptr, document.get());
    // A point in the middle, dragged to and fro: onto its neighbour (both
    // get rings) and back home (both lose them).
    Point* dragged = points.at(points.size() / 2).get();
    const QPointF home = dragged->getPos();
    const QPointF ontoNeighbour = home + QPointF(kLattice - 6, 0);
    const auto* glyph = static_cast<PointGlyph*>(view.getFormScene()->getGlyph(dragged));
    document->beginCommand(QStringLiteral("Move point"));
    dragged->setPos(ontoNeighbour);
    if (!glyph->isCoincident() || glyph->pos() != ontoNeighbour)
        state.SkipWithError("the dragged point's glyph does not follow it");
    bool away = true;
    for (auto _ : state) {
        document->abortCommand();
        document->beginCommand(QStringLiteral("Move point"));
        away = !away;
        dragged->setPos(away ? ontoNeighbour : home);
    }
    document->abortCommand();
    state.SetComplexityN(state.range(0));
}

void BM_OpenViewOnPoints(benchmark::State& state)
{
    const auto document = makeDocument(state.range(0), nullptr);
    for (auto _ : state) {
        auto view = std::make_unique<FormDiagram>(nullptr, document.get());
        benchmark::DoNotOptimize(view.get());
        state.PauseTiming();
        view.reset();
        state.ResumeTiming();
    }
    state.SetComplexityN(state.range(0));
}

} // namespace

BENCHMARK(BM_DragPointAmongPoints)
    ->Arg(1000)
    ->Arg(10000)
    ->Arg(100000)
    ->Complexity(benchmark::o1)
    ->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_OpenViewOnPoints)->Arg(10000)->Arg(100000)->Complexity(benchmark::oN)->Unit(benchmark::kMillisecond);
