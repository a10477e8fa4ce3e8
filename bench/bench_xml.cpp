// Reading and writing document files of N objects. Both must grow linearly,
// and reading should cost a small multiple of what the XML parser alone
// takes to walk the same bytes: BM_ReadDocument reports that multiple as
// "x_bare_pass" (aim: 3 or less), and the heap a read document keeps per
// object as "bytes_per_object" (aim: 1 KB or less). Both sides of the
// multiple are the medians of the processor time the thread took: on a
// shared machine the time on the clock grows with whatever else runs.
#include "common/BenchDrawing.h"
#include "io/XMLReader.h"
#include "io/XMLWriter.h"

#include <QBuffer>
#include <QXmlStreamReader>

#include <benchmark/benchmark.h>

#include <malloc.h>

#include <algorithm>
#include <ctime>
#include <map>
#include <memory>
#include <vector>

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

// A drawing of all kinds of objects, or a bare structure of points and members.
enum class Drawing { Mixed, Structure };

// The file of a document of `count` objects, made once per drawing and size.
const QByteArray& fileOf(int count, Drawing drawing = Drawing::Mixed)
{
    static std::map<std::pair<Drawing, int>, QByteArray> files;
    auto it = files.find({drawing, count});
    if (it == files.end()) {
        Document document;
        drawing == Drawing::Mixed ? fill(document, count) : fillStructure(document, count);
        it = files.emplace(std::make_pair(drawing, count), writeDocument(document)).first;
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

// The processor time this thread has taken, in seconds.
double threadSeconds()
{
    timespec now;
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return now.tv_sec + now.tv_nsec / 1e9;
}

double median(std::vector<double> values)
{
    std::nth_element(values.begin(), values.begin() + values.size() / 2, values.end());
    return values[values.size() / 2];
}

// The median of a few bare passes, in seconds.
double bareTokenPassSeconds(const QByteArray& bytes)
{
    std::vector<double> seconds;
    for (int run = 0; run < 5; ++run) {
        const double start = threadSeconds();
        bareTokenPass(bytes);
        seconds.push_back(threadSeconds() - start);
    }
    return median(seconds);
}

// Takes what it is given and keeps nothing, as a file does from the
// writer's point of view; a growing buffer would add its own copying.
class Sink : public QIODevice
{
public:
    Sink() { open(QIODevice::WriteOnly); }

protected:
    qint64 readData(char*, qint64) override { return -1; }
    qint64 writeData(const char*, qint64 length) override { return length; }
};

void BM_WriteDocument(benchmark::State& state)
{
    Document document;
    fill(document, static_cast<int>(state.range(0)));
    for (auto _ : state) {
        Sink sink;
        XMLWriter writer;
        if (!writer.write(&sink, &document))
            state.SkipWithError("the write failed");
    }
    state.SetComplexityN(state.range(0));
}

// The bytes the heap holds in use, large blocks of their own included.
size_t heapInUse()
{
    const struct mallinfo2 info = mallinfo2();
    return info.uordblks + info.hblkhd;
}

void readDocument(benchmark::State& state, Drawing drawing)
{
    const QByteArray& bytes = fileOf(static_cast<int>(state.range(0)), drawing);
    std::vector<double> readSeconds;
    double bytesPerObject = 0;
    for (auto _ : state) {
        state.PauseTiming();
        const size_t heapBefore = heapInUse();
        auto document = std::make_unique<Document>();
        QBuffer buffer;
        buffer.setData(bytes);
        buffer.open(QIODevice::ReadOnly);
        XMLReader reader;
        state.ResumeTiming();

        const double start = threadSeconds();
        if (!reader.read(&buffer, document.get()))
            state.SkipWithError("the file was refused");
        readSeconds.push_back(threadSeconds() - start);

        state.PauseTiming();
        // What the program keeps of a document it opened: loading cannot be undone.
        document->clearUndoStack();
        bytesPerObject = double(heapInUse() - heapBefore) / double(document->getObjects().size());
        document.reset();
        state.ResumeTiming();
    }
    state.SetComplexityN(state.range(0));
    state.counters["x_bare_pass"] = median(readSeconds) / bareTokenPassSeconds(bytes);
    state.counters["bytes_per_object"] = bytesPerObject;
    state.SetBytesProcessed(state.iterations() * bytes.size());
}

void BM_ReadDocument(benchmark::State& state)
{
    readDocument(state, Drawing::Mixed);
}

// Half points, half members; 200,000 objects are 100,000 of each.
void BM_ReadStructure(benchmark::State& state)
{
    readDocument(state, Drawing::Structure);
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
BENCHMARK(BM_ReadStructure)
    ->RangeMultiplier(10)
    ->Range(1000, 100000)
    ->Arg(200000)
    ->Unit(benchmark::kMillisecond)
    ->Complexity(benchmark::oN);
BENCHMARK(BM_BareTokenPass)
    ->RangeMultiplier(10)
    ->Range(1000, 100000)
    ->Unit(benchmark::kMillisecond)
    ->Complexity(benchmark::oN);
