// The form view of a document: building it for a large drawing, following a
// change through the dependents of the changed object, and drawing the
// background of a full-screen view.
#include "common/BenchEdits.h"
#include "diagram/Diagram.h"
#include "diagram/FormScene.h"
#include "model/kavoline/Grid.h"
#include "model/kavoline/KavolineDocument.h"
#include "model/kavoline/Member.h"
#include "model/kavoline/Point.h"

#include <QCoreApplication>
#include <QImage>
#include <QPainter>

#include <memory>

#include <benchmark/benchmark.h>

using namespace Kavoline;
using KavolineBench::addMember;
using KavolineBench::addOnLine;
using KavolineBench::addPoint;

namespace {

// A drawing of n objects: a grid of points, every point but the last of a
// row joined to the next one by a member.
void fill(Document& document, int64_t n)
{
    document.beginCommand(QStringLiteral("Fill"));
    const auto grid = document.getFactory().create<Grid>();
    grid->addToDocument();
    PointPtr previous;
    for (int64_t i = 0; i < n / 2; ++i) {
        PointPtr point = addPoint(document, QPointF(double(i % 100) * 20, double(i / 100) * 20));
        if (previous && i % 100 != 0)
            addMember(document, previous.get(), point.get());
        previous = point;
    }
    document.endCommand();
    document.clearUndoStack();
}

void BM_BuildFormDiagram(benchmark::State& state)
{
    KavolineDocument document;
    fill(document, state.range(0));
    for (auto _ : state) {
        auto view = std::make_unique<FormDiagram>(nullptr, &document);
        benchmark::DoNotOptimize(view.get());
        state.PauseTiming();
        // The event loop settles the new items before the view goes, as it
        // does in the program.
        QCoreApplication::processEvents();
        view.reset();
        state.ResumeTiming();
    }
    state.SetComplexityN(state.range(0));
}

// Drag steps of `point` in a form view of the document (each the change and
// its revert); the event loop settles the items between steps, as it does
// between two mouse moves.
void dragSteps(benchmark::State& state, Document& document, Point* point)
{
    FormDiagram view(nullptr, &document);
    QCoreApplication::processEvents();
    double x = 0;
    for (auto _ : state) {
        document.beginCommand(QStringLiteral("Move point"));
        point->setPos(QPointF(x += 1, 0));
        document.abortCommand();
        state.PauseTiming();
        QCoreApplication::processEvents();
        state.ResumeTiming();
    }
}

// One drag step of a point (the change and its revert) in a form view,
// where each level of constructions doubles the paths to the next.
void BM_ChangeThroughLattice(benchmark::State& state)
{
    KavolineDocument document;
    document.beginCommand(QStringLiteral("Fill"));
    PointPtr a = addPoint(document, QPointF(0, 0));
    PointPtr b = addPoint(document, QPointF(100, 10));
    const PointPtr first = a;
    int64_t objects = 2;
    for (int64_t level = 0; level < state.range(0); ++level) {
        const MemberPtr member = addMember(document, a.get(), b.get());
        a = addOnLine(document, member.get(), 0.25);
        b = addOnLine(document, member.get(), 0.75);
        objects += 5;
    }
    document.endCommand();
    document.clearUndoStack();
    dragSteps(state, document, first.get());
    state.SetComplexityN(objects);
}

// The same over a hub point with n members. Our part (the walk, the glyph
// updates) is linear; once the event loop has indexed the items, each member
// that changes shape leaves every cell of Qt's scene index that its box
// covers, and here every cell holds most of the n long, overlapping members,
// and the number of cells grows with n: the whole grows about as n cubed.
void BM_ChangeThroughFan(benchmark::State& state)
{
    KavolineDocument document;
    document.beginCommand(QStringLiteral("Fill"));
    const PointPtr hub = addPoint(document, QPointF(0, 0));
    for (int64_t i = 0; i < state.range(0); ++i)
        addMember(document, hub.get(), addPoint(document, QPointF(double(i), 100)).get());
    document.endCommand();
    document.clearUndoStack();
    dragSteps(state, document, hub.get());
    state.SetComplexityN(state.range(0));
}

// A full redraw of a full-screen view of a drawing of n elements.
void BM_RedrawView(benchmark::State& state)
{
    KavolineDocument document;
    fill(document, state.range(0));
    FormDiagram view(nullptr, &document);
    view.resize(1920, 1080);
    view.show();
    QCoreApplication::processEvents();
    QImage image(view.viewport()->size(), QImage::Format_ARGB32_Premultiplied);
    for (auto _ : state) {
        QPainter painter(&image);
        view.viewport()->render(&painter);
    }
}

void BM_DrawBackground(benchmark::State& state)
{
    KavolineDocument document;
    document.beginCommand(QStringLiteral("Grid"));
    document.getFactory().create<Grid>()->addToDocument();
    document.endCommand();
    FormScene scene(nullptr, &document);
    scene.populate();
    QImage image(1920, 1080, QImage::Format_ARGB32_Premultiplied);
    QPainter painter(&image);
    painter.setRenderHints(QPainter::Antialiasing | QPainter::SmoothPixmapTransform);
    const QRectF exposed(0, 0, 1920, 1080);
    for (auto _ : state)
        scene.render(&painter, exposed, exposed);
}

} // namespace

BENCHMARK(BM_BuildFormDiagram)->RangeMultiplier(10)->Range(1000, 100000)->Unit(benchmark::kMillisecond)->Complexity(benchmark::oN);
BENCHMARK(BM_ChangeThroughLattice)->DenseRange(5, 30, 5)->Unit(benchmark::kMicrosecond)->Complexity(benchmark::oN);
BENCHMARK(BM_ChangeThroughFan)->Arg(100)->Arg(300)->Arg(1000)->Unit(benchmark::kMicrosecond)->Complexity(benchmark::oN);
BENCHMARK(BM_RedrawView)->Arg(10000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DrawBackground)->Unit(benchmark::kMillisecond);
