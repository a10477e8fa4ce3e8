// The arrow tool's presses, moves and releases measured against bare Qt in
// the same run: the program's form view of N points and N members (each
// member joining two points) beside a plain graphics view of the same size
// holding as many ellipse items and line items, both driven by the same
// mouse events on their viewports and timed with the repaint that follows.
// Each case reports the medians of both and the program's ratio to bare Qt
// (`x_bare_qt`); the two are measured in turns, so that the load of the
// machine falls on both alike. Where the program's members follow their
// points, bare Qt's lines follow their ellipses too ("bare + follow").
#include "diagram/Diagram.h"
#include "diagram/FormScene.h"
#include "diagram/glyph/Glyph.h"
#include "main/MainWindow.h"
#include "model/kavoline/KavolineDocument.h"
#include "model/kavoline/Member.h"
#include "model/kavoline/Point.h"

#include <QCoreApplication>
#include <QGraphicsEllipseItem>
#include <QGraphicsLineItem>
#include <QGraphicsScene>
#include <QGraphicsView>
#include <QMouseEvent>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <functional>
#include <memory>
#include <vector>

#include <benchmark/benchmark.h>

using namespace Kavoline;

namespace {

constexpr double kSpacing = 20.0;
constexpr int kSelected = 1000;
const QSize kViewSize(1000, 700);

int sideOf(int64_t n)
{
    return static_cast<int>(std::ceil(std::sqrt(double(n))));
}

// Point i on a square lattice, the view's top-left corner at the origin.
QPointF pointPos(int64_t i, int side)
{
    return QPointF(double(i % side) * kSpacing + kSpacing, double(i / side) * kSpacing + kSpacing);
}

// Member i joins point i to its right neighbour, or at the end of a row to
// the point below it (above it in the last row).
int64_t memberEnd(int64_t i, int64_t n, int side)
{
    if (i % side != side - 1 && i + 1 < n)
        return i + 1;
    return i + side < n ? i + side : i - side;
}

// A place between the lattice's rows and columns, where nothing is.
QPointF emptyPlace(int step)
{
    return QPointF(kSpacing * 2.5 + step % 2, kSpacing * 2.5);
}

// What the event loop does after an event: the scene settles its items, then
// the view repaints what changed.
void settle()
{
    for (int pass = 0; pass < 3; ++pass)
        QCoreApplication::processEvents();
}

void send(QGraphicsView& view, QEvent::Type type, QPointF scenePos, Qt::MouseButtons buttons,
          Qt::KeyboardModifiers modifiers = Qt::NoModifier)
{
    const QPointF local = view.mapFromScene(scenePos);
    const QPointF global = view.viewport()->mapToGlobal(local.toPoint());
    const Qt::MouseButton button = type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton;
    QMouseEvent event(type, local, global, button, buttons, modifiers);
    QCoreApplication::sendEvent(view.viewport(), &event);
}

void sendSettled(QGraphicsView& view, QEvent::Type type, QPointF scenePos, Qt::MouseButtons buttons,
                 Qt::KeyboardModifiers modifiers = Qt::NoModifier)
{
    send(view, type, scenePos, buttons, modifiers);
    settle();
}

// A lattice point: follows with the lines that end on it, when asked to.
class BareEllipse : public QGraphicsEllipseItem
{
public:
    BareEllipse()
        : QGraphicsEllipseItem(-4, -4, 8, 8)
    {
        setFlags(ItemIsSelectable | ItemIsMovable | ItemSendsGeometryChanges);
    }

    void attach(QGraphicsLineItem* line, bool atStart) { m_lines.push_back({line, atStart}); }
    static bool s_follow;

protected:
    QVariant itemChange(GraphicsItemChange change, const QVariant& value) override
    {
        if (change == ItemPositionHasChanged && s_follow) {
            for (const Attached& attached : m_lines) {
                QLineF line = attached.line->line();
                if (attached.atStart)
                    line.setP1(pos());
                else
                    line.setP2(pos());
                attached.line->setLine(line);
            }
        }
        return QGraphicsEllipseItem::itemChange(change, value);
    }

private:
    struct Attached
    {
        QGraphicsLineItem* line;
        bool atStart;
    };
    std::vector<Attached> m_lines;
};

bool BareEllipse::s_follow = false;

// Bare Qt: the same lattice as ellipses and lines in a plain view.
struct Bare
{
    explicit Bare(int64_t n, QSize size)
    {
        const int side = sideOf(n);
        for (int64_t i = 0; i < n; ++i) {
            auto* ellipse = new BareEllipse;
            ellipse->setPos(pointPos(i, side));
            scene.addItem(ellipse);
            ellipses.push_back(ellipse);
        }
        for (int64_t i = 0; i < n; ++i) {
            const int64_t end = memberEnd(i, n, side);
            auto* line = scene.addLine(QLineF(ellipses[i]->pos(), ellipses[end]->pos()));
            ellipses[i]->attach(line, true);
            ellipses[end]->attach(line, false);
        }
        view.setScene(&scene);
        view.setTransformationAnchor(QGraphicsView::NoAnchor);
        view.setAlignment(Qt::AlignLeft | Qt::AlignTop);
        view.setRenderHints(QPainter::Antialiasing | QPainter::SmoothPixmapTransform);
        view.viewport()->setMouseTracking(true);
        view.resize(size);
        view.show();
        view.ensureVisible(QRectF(0, 0, 1, 1), 0, 0);
        settle();
    }

    QGraphicsScene scene;
    QGraphicsView view;
    std::vector<BareEllipse*> ellipses;
};

void fillLattice(Document& document, int64_t n, std::vector<PointPtr>& points)
{
    const int side = sideOf(n);
    document.beginCommand(QStringLiteral("Fill"));
    for (int64_t i = 0; i < n; ++i) {
        PointPtr point = document.getFactory().create<Point>();
        point->setPos(pointPos(i, side));
        point->addToDocument();
        points.push_back(point);
    }
    for (int64_t i = 0; i < n; ++i) {
        MemberPtr member = document.getFactory().create<Member>();
        member->setStart(points[i].get());
        member->setEnd(points[memberEnd(i, n, side)].get());
        member->addToDocument();
    }
    document.endCommand();
    document.clearUndoStack();
}

// The program: the lattice as a document in a form view, alone or in the
// program's window.
struct Program
{
    Program(int64_t n, bool inWindow)
    {
        fillLattice(document, n, points);
        if (inWindow) {
            window = std::make_unique<MainWindow>();
            window->resize(kViewSize + QSize(40, 120));
            window->addDocument(&document);
            window->show();
            view = window->findChild<FormDiagram*>();
        } else {
            ownView = std::make_unique<FormDiagram>(nullptr, &document);
            ownView->resize(kViewSize);
            ownView->show();
            view = ownView.get();
        }
        settle();
        view->ensureVisible(QRectF(0, 0, 1, 1), 0, 0);
        settle();
    }

    ~Program()
    {
        if (window)
            window->removeDocument(&document);
    }

    FormScene* scene() const { return view->getFormScene(); }
    Glyph* glyphOf(int64_t i) const { return scene()->getGlyph(points[std::size_t(i)].get()); }

    KavolineDocument document;
    std::vector<PointPtr> points;
    std::unique_ptr<MainWindow> window;
    std::unique_ptr<FormDiagram> ownView;
    FormDiagram* view = nullptr;
};

// The points a selection of `count` takes, spread over the lattice and all
// in view: every other point of the rows shown.
std::vector<int64_t> spreadPoints(int64_t n, int count)
{
    const int side = sideOf(n);
    const int columns = std::min(side, int(kViewSize.width() / kSpacing) - 2);
    std::vector<int64_t> chosen;
    for (int64_t i = 0; i < n && int(chosen.size()) < count; ++i) {
        if (i % side < columns && (i % side + i / side) % 2 == 0)
            chosen.push_back(i);
    }
    return chosen;
}

// One timed event of each, in turns; `prepare` runs untimed before it,
// `after` untimed after it.
struct Turns
{
    std::vector<double> program;
    std::vector<double> bare;

    template <typename Event> static double timed(Event event)
    {
        const auto begin = std::chrono::steady_clock::now();
        event();
        settle();
        return std::chrono::duration<double>(std::chrono::steady_clock::now() - begin).count();
    }

    static double median(std::vector<double> values)
    {
        std::sort(values.begin(), values.end());
        return values.empty() ? 0.0 : values[values.size() / 2];
    }

    void report(benchmark::State& state) const
    {
        const double p = median(program);
        const double b = median(bare);
        state.counters["program_us"] = p * 1e6;
        state.counters["bare_us"] = b * 1e6;
        state.counters["x_bare_qt"] = b > 0 ? p / b : 0.0;
        state.SetComplexityN(state.range(0));
    }
};

// Apart, so that a profiler can tell the two.
[[gnu::noinline]] double timeProgram(const std::function<void(int)>& event, int step)
{
    return Turns::timed([&] { event(step); });
}

[[gnu::noinline]] double timeBare(const std::function<void(int)>& event, int step)
{
    return Turns::timed([&] { event(step); });
}

// Runs one round per iteration: the program's event, then bare Qt's; the
// iteration's time is the program's.
void runTurns(benchmark::State& state, const std::function<void(int)>& program,
              const std::function<void(int)>& bare, const std::function<void(int)>& programBefore = {},
              const std::function<void(int)>& bareBefore = {}, const std::function<void(int)>& programAfter = {},
              const std::function<void(int)>& bareAfter = {})
{
    Turns turns;
    int step = 0;
    for (auto _ : state) {
        ++step;
        if (programBefore)
            programBefore(step);
        const double p = timeProgram(program, step);
        if (programAfter)
            programAfter(step);
        if (bareBefore)
            bareBefore(step);
        turns.bare.push_back(timeBare(bare, step));
        if (bareAfter)
            bareAfter(step);
        turns.program.push_back(p);
        state.SetIterationTime(p);
    }
    turns.report(state);
}

// Hovering over empty space in the program's view alone, or in its window
// (where the status bar shows the cursor position), against a bare view.
void hover(benchmark::State& state, bool inWindow)
{
    Program program(state.range(0), inWindow);
    Bare bare(state.range(0), program.view->size());
    runTurns(
        state, [&](int step) { send(*program.view, QEvent::MouseMove, emptyPlace(step), Qt::NoButton); },
        [&](int step) { send(bare.view, QEvent::MouseMove, emptyPlace(step), Qt::NoButton); });
}

void BM_HoverInView(benchmark::State& state)
{
    hover(state, false);
}

void BM_HoverInWindow(benchmark::State& state)
{
    hover(state, true);
}

// A press on a point when nothing is selected: it selects the point.
void BM_PressOnPoint(benchmark::State& state)
{
    const int64_t n = state.range(0);
    Program program(n, false);
    Bare bare(n, kViewSize);
    const int side = sideOf(n);
    const QPointF at = pointPos(side + 1, side);
    runTurns(
        state, [&](int) { send(*program.view, QEvent::MouseButtonPress, at, Qt::LeftButton); },
        [&](int) { send(bare.view, QEvent::MouseButtonPress, at, Qt::LeftButton); }, {}, {},
        [&](int) {
            send(*program.view, QEvent::MouseButtonRelease, at, Qt::NoButton);
            program.scene()->clearSelection();
            settle();
        },
        [&](int) {
            send(bare.view, QEvent::MouseButtonRelease, at, Qt::NoButton);
            bare.scene.clearSelection();
            settle();
        });
}

void selectSpread(Program& program, Bare& bare, const std::vector<int64_t>& chosen)
{
    for (int64_t i : chosen) {
        program.glyphOf(i)->setSelected(true);
        bare.ellipses[std::size_t(i)]->setSelected(true);
    }
    settle();
}

// A press on one of 1,000 selected points: the selection stays.
void BM_PressOnSelected(benchmark::State& state)
{
    const int64_t n = state.range(0);
    Program program(n, false);
    Bare bare(n, kViewSize);
    const std::vector<int64_t> chosen = spreadPoints(n, kSelected);
    selectSpread(program, bare, chosen);
    const QPointF at = pointPos(chosen[chosen.size() / 2], sideOf(n));
    runTurns(
        state, [&](int) { send(*program.view, QEvent::MouseButtonPress, at, Qt::LeftButton); },
        [&](int) { send(bare.view, QEvent::MouseButtonPress, at, Qt::LeftButton); }, {}, {},
        [&](int) { sendSettled(*program.view, QEvent::MouseButtonRelease, at, Qt::NoButton); },
        [&](int) {
            // A click without a drag leaves bare Qt with the clicked item alone selected.
            send(bare.view, QEvent::MouseButtonRelease, at, Qt::NoButton);
            for (int64_t i : chosen)
                bare.ellipses[std::size_t(i)]->setSelected(true);
            settle();
        });
}

// The first move of a drag of one point, pressed on just before.
void BM_FirstMove(benchmark::State& state)
{
    const int64_t n = state.range(0);
    Program program(n, false);
    Bare bare(n, kViewSize);
    const int side = sideOf(n);
    const QPointF at = pointPos(side + 1, side);
    // Away and back in turns, so that each drag starts where the point is.
    const auto from = [&](int step) { return at + QPointF(step % 2 ? 0 : 3, 0); };
    const auto to = [&](int step) { return at + QPointF(step % 2 ? 3 : 0, 0); };
    BareEllipse::s_follow = true;
    runTurns(
        state, [&](int step) { send(*program.view, QEvent::MouseMove, to(step), Qt::LeftButton); },
        [&](int step) { send(bare.view, QEvent::MouseMove, to(step), Qt::LeftButton); },
        [&](int) { sendSettled(*program.view, QEvent::MouseButtonPress, at, Qt::LeftButton); },
        [&](int step) { sendSettled(bare.view, QEvent::MouseButtonPress, from(step), Qt::LeftButton); },
        [&](int) { sendSettled(*program.view, QEvent::MouseButtonRelease, at, Qt::NoButton); },
        [&](int step) { sendSettled(bare.view, QEvent::MouseButtonRelease, to(step), Qt::NoButton); });
    BareEllipse::s_follow = false;
}

// Later moves of a drag, back and forth by `step` view pixels after a first
// move of one: slow ones (which snap in the program) by default; bare Qt's
// lines follow their ellipses.
void dragMoves(benchmark::State& state, Program& program, Bare& bare, QPointF at, QPointF step = QPointF(1, 1))
{
    BareEllipse::s_follow = true;
    // Both views show the drawing at the same scale.
    const double unit = 1.0 / program.view->transform().m11();
    const QPointF first = at + QPointF(unit, 0);
    send(*program.view, QEvent::MouseButtonPress, at, Qt::LeftButton);
    send(*program.view, QEvent::MouseMove, first, Qt::LeftButton);
    send(bare.view, QEvent::MouseButtonPress, at, Qt::LeftButton);
    send(bare.view, QEvent::MouseMove, first, Qt::LeftButton);
    settle();
    const auto to = [&](int i) { return first + (i % 2 ? step * unit : QPointF()); };
    runTurns(
        state, [&](int i) { send(*program.view, QEvent::MouseMove, to(i), Qt::LeftButton); },
        [&](int i) { send(bare.view, QEvent::MouseMove, to(i), Qt::LeftButton); });
    send(*program.view, QEvent::MouseButtonRelease, at, Qt::NoButton);
    send(bare.view, QEvent::MouseButtonRelease, at, Qt::NoButton);
    settle();
    BareEllipse::s_follow = false;
}

void BM_LaterMovesOfOnePoint(benchmark::State& state)
{
    const int64_t n = state.range(0);
    Program program(n, false);
    Bare bare(n, kViewSize);
    dragMoves(state, program, bare, pointPos(sideOf(n) + 1, sideOf(n)));
}

void BM_LaterMovesOfSelected(benchmark::State& state)
{
    const int64_t n = state.range(0);
    Program program(n, false);
    Bare bare(n, kViewSize);
    const std::vector<int64_t> chosen = spreadPoints(n, kSelected);
    selectSpread(program, bare, chosen);
    state.counters["moved"] = double(chosen.size());
    dragMoves(state, program, bare, pointPos(chosen[chosen.size() / 2], sideOf(n)));
}

// The release of a rubber band over everything selected. The band adds to
// the selection: with Shift in the program, with Ctrl in bare Qt.
void BM_BandRelease(benchmark::State& state)
{
    const int64_t n = state.range(0);
    Program program(n, false);
    Bare bare(n, kViewSize);
    bare.view.setDragMode(QGraphicsView::RubberBandDrag);
    for (int64_t i = 0; i < n; ++i) {
        program.glyphOf(i)->setSelected(true);
        bare.ellipses[std::size_t(i)]->setSelected(true);
    }
    settle();
    const QPointF from = emptyPlace(0);
    const QPointF to = from + QPointF(3, 3);
    runTurns(
        state, [&](int) { send(*program.view, QEvent::MouseButtonRelease, to, Qt::NoButton, Qt::ShiftModifier); },
        [&](int) { send(bare.view, QEvent::MouseButtonRelease, to, Qt::NoButton, Qt::ControlModifier); },
        [&](int) {
            send(*program.view, QEvent::MouseButtonPress, from, Qt::LeftButton, Qt::ShiftModifier);
            send(*program.view, QEvent::MouseMove, to, Qt::LeftButton, Qt::ShiftModifier);
            settle();
        },
        [&](int) {
            send(bare.view, QEvent::MouseButtonPress, from, Qt::LeftButton, Qt::ControlModifier);
            send(bare.view, QEvent::MouseMove, to, Qt::LeftButton, Qt::ControlModifier);
            settle();
        });
}

// Moves of 10 view pixels, each far from the one before: too fast to snap.
void BM_LaterMovesOfOnePointFar(benchmark::State& state)
{
    const int64_t n = state.range(0);
    Program program(n, false);
    Bare bare(n, kViewSize);
    dragMoves(state, program, bare, pointPos(sideOf(n) + 1, sideOf(n)), QPointF(10, 0));
}

// The lattice with a margin of one spacing around its points.
QRectF latticeRect(int64_t n)
{
    const int side = sideOf(n);
    const int64_t rows = (n + side - 1) / side;
    return QRectF(0, 0, double(side + 1) * kSpacing, double(rows + 1) * kSpacing);
}

// Both views at the same scale, showing the whole lattice in their middle.
void showWhole(benchmark::State& state, Program& program, Bare& bare, int64_t n)
{
    const QRectF lattice = latticeRect(n);
    // Room for scroll bars, which the program's views may keep.
    const QSizeF room = QSizeF(kViewSize) - QSizeF(40, 40);
    const double scale = std::min(room.width() / lattice.width(), room.height() / lattice.height());
    for (QGraphicsView* view : {static_cast<QGraphicsView*>(program.view), &bare.view}) {
        // Scroll ranges that let the lattice be centred.
        view->setSceneRect(view->sceneRect() | lattice.adjusted(-lattice.width(), -lattice.height(),
                                                                 lattice.width(), lattice.height()));
        view->setTransform(QTransform::fromScale(scale, scale));
        view->centerOn(lattice.center());
    }
    settle();
    for (QGraphicsView* view : {static_cast<QGraphicsView*>(program.view), &bare.view}) {
        if (!view->viewport()->rect().contains(view->mapFromScene(lattice).boundingRect()))
            state.SkipWithError("the lattice is not all in view");
    }
}

// The points a selection of `count` takes, spread evenly over the whole
// lattice: every (n / count)th.
std::vector<int64_t> evenlySpread(int64_t n, int count)
{
    std::vector<int64_t> chosen;
    for (int64_t k = 0; k < count && k < n; ++k)
        chosen.push_back(k * n / std::min<int64_t>(count, n));
    return chosen;
}

// Moves of points picked here and there over the whole drawing, all in
// view, each far from the one before: their old and new places are strewn
// over the whole view.
void BM_LaterMovesOfSpreadSelection(benchmark::State& state)
{
    const int64_t n = state.range(0);
    Program program(n, false);
    Bare bare(n, kViewSize);
    showWhole(state, program, bare, n);
    const std::vector<int64_t> chosen = evenlySpread(n, kSelected);
    selectSpread(program, bare, chosen);
    state.counters["moved"] = double(chosen.size());
    dragMoves(state, program, bare, pointPos(chosen[chosen.size() / 2], sideOf(n)), QPointF(10, 0));
}

// The first move of a rubber band from a corner of the whole drawing in view
// past the opposite one: it takes every element, each of which shows it is
// selected.
void BM_BandOverEverything(benchmark::State& state)
{
    const int64_t n = state.range(0);
    Program program(n, false);
    Bare bare(n, kViewSize);
    bare.view.setDragMode(QGraphicsView::RubberBandDrag);
    showWhole(state, program, bare, n);
    // From a few view pixels outside the lattice's corner to as far past the
    // opposite one: the press lands on nothing at any scale.
    const double outside = 6.0 / program.view->transform().m11();
    const QRectF band = latticeRect(n).adjusted(-outside, -outside, outside, outside);
    const auto expectAllSelected = [&](QGraphicsScene& scene, int64_t elements) {
        if (scene.selectedItems().size() != elements)
            state.SkipWithError("the band missed elements");
    };
    runTurns(
        state, [&](int) { send(*program.view, QEvent::MouseMove, band.bottomRight(), Qt::LeftButton); },
        [&](int) { send(bare.view, QEvent::MouseMove, band.bottomRight(), Qt::LeftButton); },
        [&](int) { sendSettled(*program.view, QEvent::MouseButtonPress, band.topLeft(), Qt::LeftButton); },
        [&](int) { sendSettled(bare.view, QEvent::MouseButtonPress, band.topLeft(), Qt::LeftButton); },
        [&](int) {
            expectAllSelected(*program.scene(), 2 * n);
            send(*program.view, QEvent::MouseButtonRelease, band.bottomRight(), Qt::NoButton);
            program.scene()->clearSelection();
            settle();
        },
        [&](int) {
            // Bare Qt's lines take no selection.
            expectAllSelected(bare.scene, n);
            send(bare.view, QEvent::MouseButtonRelease, band.bottomRight(), Qt::NoButton);
            bare.scene.clearSelection();
            settle();
        });
}

// Every case at 1k, 10k and 100k; the largest runs few rounds.
void sizes(benchmark::internal::Benchmark* bench)
{
    bench->ArgName("n")->Arg(1000)->Arg(10000)->UseManualTime()->Unit(benchmark::kMicrosecond);
}

} // namespace

#define INTERACTION_BENCHMARK(name)                                                                                    \
    BENCHMARK(name)->Apply(sizes);                                                                                     \
    BENCHMARK(name)->ArgName("n")->Arg(100000)->Iterations(9)->UseManualTime()->Unit(benchmark::kMicrosecond)

INTERACTION_BENCHMARK(BM_HoverInView);
INTERACTION_BENCHMARK(BM_HoverInWindow);
INTERACTION_BENCHMARK(BM_PressOnPoint);
INTERACTION_BENCHMARK(BM_PressOnSelected);
INTERACTION_BENCHMARK(BM_FirstMove);
INTERACTION_BENCHMARK(BM_LaterMovesOfOnePoint);
INTERACTION_BENCHMARK(BM_LaterMovesOfSelected);
INTERACTION_BENCHMARK(BM_BandRelease);
INTERACTION_BENCHMARK(BM_LaterMovesOfOnePointFar);
INTERACTION_BENCHMARK(BM_LaterMovesOfSpreadSelection);
// One family for all three sizes, so that the fit over them is reported.
BENCHMARK(BM_BandOverEverything)
    ->ArgName("n")
    ->Arg(1000)
    ->Arg(10000)
    ->Arg(100000)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Complexity();
