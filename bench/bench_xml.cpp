// Reading and writing document files of N objects. Both must grow linearly,
// and reading should cost a small multiple of what the XML parser alone
// takes to walk the same bytes: BM_ReadDocument reports that multiple as
// "x_bare_pass" (aim: 5 or less).
#include "common/BenchDrawing.h"
#include "io/XMLReader.h"
#include "io/XMLWriter.h"

#include <QBuffer>
#include <QXmlStreamReader>

#include <benchmark/benchmark.h>

#include <chrono>
#include <map>
#include <memory>

using namespace Kavoline;
using namespace KavolineBench;

namespace {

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

// Fed from a device, as the document reader is: handed the whole array at
// once, the parser runs at another speed (slower here), which would skew
// the ratio.
void bareTokenPass(const QByteArray& bytes)
{
    QBuffer buffer;
    buffer.setData(bytes);
    buffer.open(QIODevice::ReadOnly);
    QXmlStreamReader reader(&buffer);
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
