// Drawing one member with the member tool in a drawing of n elements, the
// way a user does: the press (which takes the snap targets from the scene's
// index of them), the drag moves, the release (which looks up the points
// under the end through the scene's index), and the first hover after it
// (which takes the targets again for the crosshairs).
#include "diagram/Diagram.h"
#include "diagram/FormScene.h"
#include "model/kavoline/Grid.h"
#include "model/kavoline/KavolineDocument.h"
#include "model/kavoline/Member.h"
#include "model/kavoline/Point.h"
#include "tools/AddMemberTool.h"

#include <QCoreApplication>
#include <QGraphicsSceneMouseEvent>

#include <memory>

#include <benchmark/benchmark.h>

using namespace Kavoline;

namespace {

// n elements: points on a lattice, each joined to the next one of its row.
void fill(Document& document, int64_t n)
{
    document.beginCommand(QStringLiteral("Fill"));
    document.getFactory().create<Grid>()->addToDocument();
    PointPtr previous;
    for (int64_t i = 0; i < n / 2; ++i) {
        PointPtr point = document.getFactory().create<Point>();
        point->setPos(QPointF(double(i % 100) * 37, double(i / 100) * 37));
        point->addToDocument();
        if (previous && i % 100 != 0) {
            MemberPtr member = document.getFactory().create<Member>();
            member->setStart(previous.get());
            member->setEnd(point.get());
            member->addToDocument();
        }
        previous = point;
    }
    document.endCommand();
    document.clearUndoStack();
}

// Where nothing is: between the lattice lines.
const QPointF kStart(18.5, 18.5);
const QPointF kEnd(55.5, 18.5);

struct Drawing
{
    explicit Drawing(int64_t n)
    {
        fill(document, n);
        view = std::make_unique<FormDiagram>(nullptr, &document);
        view->resize(1920, 1080);
        // A view never shown leaves the scene's index built for an empty
        // area, and every look-up then passes over all items.
        view->show();
        settle();
        tool = std::make_shared<AddMemberTool>(&document);
        view->getFormScene()->pushTool(tool);
        // The scene indexes its items at its first look-up; that is the
        // opening of the drawing, not the drawing of a member.
        send(QEvent::GraphicsSceneMousePress, kStart, Qt::LeftButton);
        document.abortCommand();
        send(QEvent::GraphicsSceneMouseRelease, kStart, Qt::NoButton);
        settle();
    }

    // What the event loop does between the user's actions: the scene
    // settles what its items changed.
    static void settle() { QCoreApplication::processEvents(); }

    void send(QEvent::Type type, QPointF pos, Qt::MouseButtons buttons)
    {
        QGraphicsSceneMouseEvent event(type);
        event.setWidget(view->viewport());
        event.setScenePos(pos);
        event.setButton(type == QEvent::GraphicsSceneMouseMove ? Qt::NoButton : Qt::LeftButton);
        event.setButtons(buttons);
        event.setAccepted(false);
        QCoreApplication::sendEvent(view->scene(), &event);
    }

    KavolineDocument document;
    std::unique_ptr<FormDiagram> view;
    std::shared_ptr<AddMemberTool> tool;
};

void BM_MemberToolPress(benchmark::State& state)
{
    Drawing drawing(state.range(0));
    for (auto _ : state) {
        drawing.send(QEvent::GraphicsSceneMousePress, kStart, Qt::LeftButton);
        state.PauseTiming();
        drawing.document.abortCommand();
        drawing.send(QEvent::GraphicsSceneMouseRelease, kStart, Qt::NoButton);
        Drawing::settle();
        state.ResumeTiming();
    }
    state.SetComplexityN(state.range(0));
}

void BM_MemberToolDragMove(benchmark::State& state)
{
    Drawing drawing(state.range(0));
    drawing.send(QEvent::GraphicsSceneMousePress, kStart, Qt::LeftButton);
    double dx = 0;
    for (auto _ : state) {
        dx = dx > 30 ? 0 : dx + 1;
        drawing.send(QEvent::GraphicsSceneMouseMove, kStart + QPointF(dx, 0), Qt::LeftButton);
        state.PauseTiming();
        Drawing::settle();
        state.ResumeTiming();
    }
    drawing.document.abortCommand();
    state.SetComplexityN(state.range(0));
}

void BM_MemberToolRelease(benchmark::State& state)
{
    Drawing drawing(state.range(0));
    for (auto _ : state) {
        state.PauseTiming();
        drawing.send(QEvent::GraphicsSceneMousePress, kStart, Qt::LeftButton);
        drawing.send(QEvent::GraphicsSceneMouseMove, kEnd, Qt::LeftButton);
        Drawing::settle();
        state.ResumeTiming();
        drawing.send(QEvent::GraphicsSceneMouseRelease, kEnd, Qt::NoButton);
        state.PauseTiming();
        drawing.document.undo();
        drawing.document.clearUndoStack();
        Drawing::settle();
        state.ResumeTiming();
    }
    state.SetComplexityN(state.range(0));
}

void BM_MemberToolFirstHoverAfterRelease(benchmark::State& state)
{
    Drawing drawing(state.range(0));
    for (auto _ : state) {
        state.PauseTiming();
        drawing.send(QEvent::GraphicsSceneMousePress, kStart, Qt::LeftButton);
        drawing.send(QEvent::GraphicsSceneMouseMove, kEnd, Qt::LeftButton);
        drawing.send(QEvent::GraphicsSceneMouseRelease, kEnd, Qt::NoButton);
        Drawing::settle();
        state.ResumeTiming();
        drawing.send(QEvent::GraphicsSceneMouseMove, kEnd + QPointF(1, 1), Qt::NoButton);
        state.PauseTiming();
        drawing.document.undo();
        drawing.document.clearUndoStack();
        Drawing::settle();
        state.ResumeTiming();
    }
    state.SetComplexityN(state.range(0));
}

} // namespace

BENCHMARK(BM_MemberToolPress)->RangeMultiplier(10)->Range(1000, 100000)->Unit(benchmark::kMillisecond)->Complexity(benchmark::oLogN);
BENCHMARK(BM_MemberToolDragMove)->RangeMultiplier(10)->Range(1000, 100000)->Unit(benchmark::kMicrosecond)->Complexity(benchmark::o1);
BENCHMARK(BM_MemberToolRelease)->RangeMultiplier(10)->Range(1000, 100000)->Unit(benchmark::kMicrosecond)->Complexity(benchmark::o1);
BENCHMARK(BM_MemberToolFirstHoverAfterRelease)->RangeMultiplier(10)->Range(1000, 100000)->Unit(benchmark::kMillisecond)->Complexity(benchmark::oLogN);
