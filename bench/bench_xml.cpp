// Reading and writing document files of N objects. Both must grow linearly,
// and reading should cost a small multiple of what the XML parser alone
// takes to walk the same bytes: BM_ReadDocument reports that multiple as
// "x_bare_pass" (aim: 5 or less).
#include "config/Resources.h"
#include "io/XMLReader.h"
#include "io/XMLWriter.h"
#include "model/Document.h"
#include "model/kavoline/ForcePolygon.h"
#include "model/kavoline/Grid.h"
#include "model/kavoline/ModelData.h"
#include "model/kavoline/ModelTypes.h"
#include "model/kavoline/Scale.h"
#include "model/kavoline/SceneType.h"

#include <QBuffer>
#include <QGuiApplication>
#include <QXmlStreamReader>

#include <benchmark/benchmark.h>

#include <chrono>
#include <functional>
#include <map>
#include <memory>
#include <vector>

using namespace Kavoline;

namespace {

// Makes the i-th object of a kind; `made` holds the objects made before it,
// for kinds that refer to others.
using Maker = std::function<ModelObjectPtr(Document& document, int i, const std::vector<ModelObjectPtr>& made)>;

double fraction(int i)
{
    return i / 7.0 + 0.1;
}

// The kinds a benchmark document is made of, in turn. Kinds with references
// (points, members, constructions, labels) are added here as entries that
// pick their targets from `made`.
const std::vector<Maker>& makers()
{
    static const std::vector<Maker> kinds = {
        [](Document& document, int i, const std::vector<ModelObjectPtr>&) {
            auto grid = document.getFactory().create<Grid>();
            grid->writeSceneType(i % 2 ? SceneType::Force : SceneType::Form);
            grid->writeOffset(QPointF(fraction(i), -fraction(i)));
            grid->writeSpacing(fraction(i) + 10);
            return ModelObjectPtr(grid);
        },
        [](Document& document, int i, const std::vector<ModelObjectPtr>&) {
            auto scale = document.getFactory().create<Scale>();
            scale->writePos(QPointF(fraction(i), i));
            scale->writeVisible(i % 3 == 0);
            return ModelObjectPtr(scale);
        },
        [](Document& document, int i, const std::vector<ModelObjectPtr>&) {
            auto forcePolygon = document.getFactory().create<ForcePolygon>();
            forcePolygon->writePos(QPointF(i, fraction(i)));
            forcePolygon->writeSize(QSizeF(fraction(i) * 3, 400));
            return ModelObjectPtr(forcePolygon);
        },
        [](Document& document, int, const std::vector<ModelObjectPtr>&) {
            return ModelObjectPtr(document.getFactory().create<ModelData>());
        },
    };
    return kinds;
}

void fill(Document& document, int count)
{
    std::vector<ModelObjectPtr> made;
    made.reserve(count);
    const std::vector<Maker>& kinds = makers();
    document.beginCommand(QStringLiteral("Fill"));
    for (int i = 0; i < count; ++i) {
        made.push_back(kinds[i % kinds.size()](document, i, made));
        made.back()->addToDocument();
    }
    document.endCommand();
    document.clearUndoStack();
}

QByteArray writeDocument(Document& document)
{
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    XMLWriter writer;
    if (!writer.write(&buffer, &document))
        return QByteArray();
    return buffer.data();
}

// The file of a document of `count` objects, made once per size.
const QByteArray& fileOf(int count)
{
    static std::map<int, QByteArray> files;
    auto it = files.find(count);
    if (it == files.end()) {
        Document document;
        fill(document, count);
        it = files.emplace(count, writeDocument(document)).first;
    }
    return it->second;
}

void bareTokenPass(const QByteArray& bytes)
{
    QXmlStreamReader reader(bytes);
    while (!reader.atEnd())
        benchmark::DoNotOptimize(reader.readNext());
}

// The fastest of a few bare passes, in seconds.
double bareTokenPassSeconds(const QByteArray& bytes)
{
    double best = 1e300;
    for (int run = 0; run < 5; ++run) {
        const auto start = std::chrono::steady_clock::now();
        bareTokenPass(bytes);
        const std::chrono::duration<double> elapsed = std::chrono::steady_clock::now() - start;
        best = std::min(best, elapsed.count());
    }
    return best;
}

void BM_WriteDocument(benchmark::State& state)
{
    Document document;
    fill(document, static_cast<int>(state.range(0)));
    for (auto _ : state)
        benchmark::DoNotOptimize(writeDocument(document));
    state.SetComplexityN(state.range(0));
}

void BM_ReadDocument(benchmark::State& state)
{
    const QByteArray& bytes = fileOf(static_cast<int>(state.range(0)));
    double readSeconds = 1e300;
    for (auto _ : state) {
        state.PauseTiming();
        auto document = std::make_unique<Document>();
        QBuffer buffer;
        buffer.setData(bytes);
        buffer.open(QIODevice::ReadOnly);
        XMLReader reader;
        state.ResumeTiming();

        const auto start = std::chrono::steady_clock::now();
        if (!reader.read(&buffer, document.get()))
            state.SkipWithError("the file was refused");
        const std::chrono::duration<double> elapsed = std::chrono::steady_clock::now() - start;
        readSeconds = std::min(readSeconds, elapsed.count());

        state.PauseTiming();
        document.reset();
        state.ResumeTiming();
    }
    state.SetComplexityN(state.range(0));
    state.counters["x_bare_pass"] = readSeconds / bareTokenPassSeconds(bytes);
    state.SetBytesProcessed(state.iterations() * bytes.size());
}

void BM_BareTokenPass(benchmark::State& state)
{
    const QByteArray& bytes = fileOf(static_cast<int>(state.range(0)));
    for (auto _ : state)
        bareTokenPass(bytes);
    state.SetComplexityN(state.range(0));
    state.SetBytesProcessed(state.iterations() * bytes.size());
}

} // namespace

BENCHMARK(BM_WriteDocument)
    ->RangeMultiplier(10)
    ->Range(1000, 100000)
    ->Unit(benchmark::kMillisecond)
    ->Complexity(benchmark::oN);
BENCHMARK(BM_ReadDocument)
    ->RangeMultiplier(10)
    ->Range(1000, 100000)
    ->Unit(benchmark::kMillisecond)
    ->Complexity(benchmark::oN);
BENCHMARK(BM_BareTokenPass)
    ->RangeMultiplier(10)
    ->Range(1000, 100000)
    ->Unit(benchmark::kMillisecond)
    ->Complexity(benchmark::oN);

// The factory gives new objects their configured defaults, and the
// configuration holds icons, which need a GUI application.
int main(int argc, char** argv)
{
    QGuiApplication application(argc, argv);
    initResources();
    registerModelTypes();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
