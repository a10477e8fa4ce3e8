#include "model/DependencyGraph.h"
#include "model/Document.h"
#include "model/ModelObject.h"

#include <benchmark/benchmark.h>

#include <QCoreApplication>

#include <malloc.h>

#include <memory>
#include <optional>
#include <vector>

using namespace Kavoline;

namespace {

class Probe : public ModelObject
{
public:
    explicit Probe(QObject* parent)
        : ModelObject(parent)
    {
    }

    Symbol getTypeName() const override { return Symbol("Probe"); }
};

// Attached objects shared by every benchmark, so that pairs between them are
// active. Each benchmark builds its own graph over them.
class ProbePool
{
public:
    ModelObject* at(int index)
    {
        while (static_cast<int>(m_objects.size()) <= index) {
            m_objects.push_back(m_document.getFactory().create<Probe>());
            m_objects.back()->addToDocument();
        }
        return m_objects[static_cast<size_t>(index)].get();
    }

    std::vector<ModelObject*> first(int count)
    {
        std::vector<ModelObject*> result;
        for (int i = 0; i < count; ++i)
            result.push_back(at(i));
        return result;
    }

private:
    Document m_document;
    std::vector<ModelObjectPtr> m_objects;
};

ProbePool* g_pool = nullptr;

constexpr int smallest = 1 << 10;
constexpr int largest = 100000;

void addPairs(benchmark::State& state)
{
    const int count = static_cast<int>(state.range(0));
    const std::vector<ModelObject*> objects = g_pool->first(count + 1);
    for (auto _ : state) {
        std::optional<DependencyGraph> graph(std::in_place);
        for (int i = 0; i < count; ++i)
            graph->addDependency(objects[i], objects[i + 1]);
        benchmark::DoNotOptimize(graph->countOf(objects[0], objects[1]));
        state.PauseTiming();
        graph.reset();
        state.ResumeTiming();
    }
    state.SetComplexityN(count);
}
BENCHMARK(addPairs)->RangeMultiplier(4)->Range(smallest, largest)->Complexity(benchmark::oN);

void dependentsOfWideFan(benchmark::State& state)
{
    const int count = static_cast<int>(state.range(0));
    DependencyGraph graph;
    ModelObject* hub = g_pool->at(0);
    for (int i = 1; i <= count; ++i)
        graph.addDependency(hub, g_pool->at(i));
    for (auto _ : state)
        benchmark::DoNotOptimize(graph.getDependents(hub));
    state.SetComplexityN(count);
}
BENCHMARK(dependentsOfWideFan)->RangeMultiplier(4)->Range(smallest, largest)->Complexity(benchmark::oN);

void allDependentsOfChain(benchmark::State& state)
{
    const int count = static_cast<int>(state.range(0));
    DependencyGraph graph;
    for (int i = 1; i < count; ++i)
        graph.addDependency(g_pool->at(i - 1), g_pool->at(i));
    for (auto _ : state)
        benchmark::DoNotOptimize(graph.getAllDependents(g_pool->at(0)));
    state.SetComplexityN(count);
}
BENCHMARK(allDependentsOfChain)->RangeMultiplier(4)->Range(smallest, largest)->Complexity(benchmark::oN);

// Levels of two objects, each depending on both objects of the level before:
// the number of paths doubles with every level, the objects reached grow by two.
void allDependentsOfDiamondLattice(benchmark::State& state)
{
    const int depth = static_cast<int>(state.range(0));
    DependencyGraph graph;
    const auto node = [](int level, int side) { return g_pool->at(2 * level + side); };
    for (int level = 1; level < depth; ++level) {
        for (int side = 0; side < 2; ++side) {
            graph.addDependency(node(level - 1, 0), node(level, side));
            graph.addDependency(node(level - 1, 1), node(level, side));
        }
    }
    ModelObject* start = node(0, 0);
    for (auto _ : state)
        benchmark::DoNotOptimize(graph.getAllDependents(start));
    state.SetComplexityN(depth);
}
BENCHMARK(allDependentsOfDiamondLattice)->DenseRange(6, 30, 6)->Complexity(benchmark::oN);

} // namespace

int main(int argc, char** argv)
{
    // Graphs are built and freed again and again: keep the freed memory in the
    // process, so that the timings show the graph and not the kernel handing
    // pages back and forth.
    mallopt(M_TRIM_THRESHOLD, 1 << 30);
    mallopt(M_MMAP_THRESHOLD, 1 << 25);
    QCoreApplication application(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    auto pool = std::make_unique<ProbePool>();
    g_pool = pool.get();
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    g_pool = nullptr;
    return 0;
}
