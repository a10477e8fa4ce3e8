// The "Items" list of a document follows every addition and removal. One step
// that removes N objects must cost time linear in N: each removal fills its
// row with the last one, whatever the row.
#include "model/Document.h"
#include "model/kavoline/Point.h"
#include "model/qtmodel/QtModelTableAdapter.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

using namespace Kavoline;

namespace {

// Removes the points of a document in the order they were added, in one step:
// every removal takes the first row of the list.
void BM_RemoveObjectsInOneStep(benchmark::State& state)
{
    const auto count = static_cast<int>(state.range(0));
    for (auto _ : state) {
        state.PauseTiming();
        auto document = std::make_unique<Document>();
        std::vector<PointPtr> points;
        points.reserve(count);
        document->beginCommand(QStringLiteral("Add"));
        for (int i = 0; i < count; ++i) {
            points.push_back(document->getFactory().create<Point>());
            points.back()->setPos(QPointF(i, -i));
            points.back()->addToDocument();
        }
        document->endCommand();
        document->clearUndoStack();
        state.ResumeTiming();

        document->beginCommand(QStringLiteral("Delete"));
        for (const PointPtr& point : points)
            point->removeWithDependents();
        document->endCommand();

        state.PauseTiming();
        if (document->getTableModel()->rowCount() != 0)
            state.SkipWithError("rows left");
        points.clear();
        document.reset();
        state.ResumeTiming();
    }
    state.SetComplexityN(state.range(0));
}

} // namespace

BENCHMARK(BM_RemoveObjectsInOneStep)
    ->RangeMultiplier(10)
    ->Range(1000, 100000)
    ->Unit(benchmark::kMillisecond)
    ->Complexity(benchmark::oN);
