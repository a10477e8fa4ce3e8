// Cost of one edit step that holds N property changes: recording the changes
// and pushing the step, then undoing and redoing it; and of closing a drawing
// of N objects. Each must grow linearly.
#include "common/BenchDrawing.h"
#include "model/Document.h"
#include "model/ModelObject.h"

#include <memory>

#include <benchmark/benchmark.h>

using namespace Kavoline;

namespace {

class Counter : public ModelObject
{
    Q_OBJECT
    Q_PROPERTY(double value READ getNumber WRITE writeNumber USER true)

public:
    explicit Counter(QObject* parent)
        : ModelObject(parent)
    {
    }
    Symbol getTypeName() const override { return Symbol("Counter"); }
    double getNumber() const { return m_number; }
    void writeNumber(double number) { m_number = number; }

private:
    double m_number = 0;
};

const Symbol& valueName()
{
    static const Symbol name("value");
    return name;
}

boost::intrusive_ptr<Counter> addCounter(Document& document)
{
    boost::intrusive_ptr<Counter> counter = document.getFactory().create<Counter>();
    counter->addToDocument();
    document.endCommand();
    document.clearUndoStack();
    return counter;
}

void recordStep(Document& document, Counter& counter, int64_t changes)
{
    document.beginCommand(QStringLiteral("Move"));
    for (int64_t i = 0; i < changes; ++i)
        counter.setValue(valueName(), static_cast<double>(i));
    document.endCommand();
}

void BM_RecordAndPushStep(benchmark::State& state)
{
    Document document;
    auto counter = addCounter(document);
    for (auto _ : state) {
        recordStep(document, *counter, state.range(0));
        state.PauseTiming();
        document.clearUndoStack();
        state.ResumeTiming();
    }
    state.SetComplexityN(state.range(0));
}

void BM_UndoStep(benchmark::State& state)
{
    Document document;
    auto counter = addCounter(document);
    recordStep(document, *counter, state.range(0));
    for (auto _ : state) {
        document.undo();
        state.PauseTiming();
        document.redo();
        state.ResumeTiming();
    }
    state.SetComplexityN(state.range(0));
}

void BM_RedoStep(benchmark::State& state)
{
    Document document;
    auto counter = addCounter(document);
    recordStep(document, *counter, state.range(0));
    for (auto _ : state) {
        state.PauseTiming();
        document.undo();
        state.ResumeTiming();
        document.redo();
    }
    state.SetComplexityN(state.range(0));
}

// Closing a drawing: destroying a document that holds N objects that refer
// to one another (members on shared points, constructions on members, labels
// on points and members), as a drawing read from a file does.
void BM_DestroyDocument(benchmark::State& state)
{
    for (auto _ : state) {
        state.PauseTiming();
        auto document = std::make_unique<Document>();
        KavolineBench::fill(*document, static_cast<int>(state.range(0)));
        state.ResumeTiming();
        document.reset();
    }
    state.SetComplexityN(state.range(0));
}

} // namespace

BENCHMARK(BM_DestroyDocument)
    ->RangeMultiplier(10)
    ->Range(1000, 100000)
    ->Unit(benchmark::kMillisecond)
    ->Complexity(benchmark::oN);
BENCHMARK(BM_RecordAndPushStep)->RangeMultiplier(10)->Range(1000, 100000)->Complexity(benchmark::oN);
BENCHMARK(BM_UndoStep)->RangeMultiplier(10)->Range(1000, 100000)->Complexity(benchmark::oN);
BENCHMARK(BM_RedoStep)->RangeMultiplier(10)->Range(1000, 100000)->Complexity(benchmark::oN);

#include "bench_document.moc"
