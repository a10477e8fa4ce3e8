// Selecting, moving, deleting and hovering in large drawings: a rubber band
// that takes in everything and clearing what it took (each one change of
// the selection, whose listener rebuilds what shows it), one step of
// dragging many selected points, deleting many selected elements in one
// step, and hovering with the extend and clip tools over many members.
#include "common/BenchEdits.h"
#include "diagram/Diagram.h"
#include "diagram/FormScene.h"
#include "diagram/glyph/Glyph.h"
#include "model/kavoline/KavolineDocument.h"
#include "model/kavoline/Member.h"
#include "model/kavoline/Point.h"
#include "tools/ClipTool.h"
#include "tools/ExtendTool.h"
#include "tools/MarqueeSelectionTool.h"
#include "tools/MoveTool.h"
#include "util/Signals.h"

#include <QCoreApplication>
#include <QGraphicsSceneMouseEvent>
#include <QKeyEvent>

#include <boost/signals2/connection.hpp>

#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

#include <benchmark/benchmark.h>

using namespace Kavoline;
using KavolineBench::addMember;
using KavolineBench::addOnLine;
using KavolineBench::addPoint;

namespace {

// Points on a square grid, 20 units apart; with `members`, each point is
// joined to its right neighbour.
std::vector<PointPtr> fillGrid(Document& document, int64_t points, bool members)
{
    const auto side = static_cast<int64_t>(std::ceil(std::sqrt(double(points))));
    std::vector<PointPtr> made;
    made.reserve(points);
    document.beginCommand(QStringLiteral("Fill"));
    for (int64_t i = 0; i < points; ++i) {
        made.push_back(addPoint(document, QPointF(double(i % side) * 20, double(i / side) * 20)));
        if (members && i % side != 0)
            addMember(document, made[i - 1].get(), made[i].get());
    }
    document.endCommand();
    document.clearUndoStack();
    return made;
}

// A truss: a square lattice of points 20 units apart, each cell with its
// two sides and a diagonal, about `members` members in all.
std::vector<MemberPtr> fillTruss(Document& document, int64_t members)
{
    const auto side = static_cast<int64_t>(std::ceil(std::sqrt(double(members) / 3.0)));
    std::vector<PointPtr> points;
    std::vector<MemberPtr> made;
    document.beginCommand(QStringLiteral("Fill"));
    for (int64_t y = 0; y <= side; ++y) {
        for (int64_t x = 0; x <= side; ++x)
            points.push_back(addPoint(document, QPointF(double(x) * 20, double(y) * 20)));
    }
    const auto at = [&](int64_t x, int64_t y) { return points[y * (side + 1) + x].get(); };
    for (int64_t y = 0; y < side; ++y) {
        for (int64_t x = 0; x < side; ++x) {
            made.push_back(addMember(document, at(x, y), at(x + 1, y)));
            made.push_back(addMember(document, at(x, y), at(x, y + 1)));
            made.push_back(addMember(document, at(x, y), at(x + 1, y + 1)));
        }
    }
    document.endCommand();
    document.clearUndoStack();
    return made;
}

// What the application does whenever the selection changes: it reads the
// active selection to fill the property view.
class SelectionListener
{
public:
    SelectionListener()
        : m_connection(Signals::instance().selectionChanged.connect([] {
            benchmark::DoNotOptimize(Scene::getActiveSelection().size());
        }))
    {
    }

private:
    boost::signals2::scoped_connection m_connection;
};

// On screen, as the user has it.
void show(FormDiagram& view)
{
    view.resize(800, 600);
    view.show();
    QCoreApplication::processEvents();
}

void sendMouse(FormDiagram& view, QEvent::Type type, QPointF pos, Tool& tool)
{
    QGraphicsSceneMouseEvent event(type);
    event.setWidget(view.viewport());
    event.setScenePos(pos);
    event.setButton(type == QEvent::GraphicsSceneMouseMove ? Qt::NoButton : Qt::LeftButton);
    event.setButtons(type == QEvent::GraphicsSceneMouseRelease ? Qt::NoButton : Qt::LeftButton);
    event.setAccepted(false);
    switch (type) {
    case QEvent::GraphicsSceneMousePress:
        tool.mousePressEvent(&event);
        break;
    case QEvent::GraphicsSceneMouseMove:
        tool.mouseMoveEvent(&event);
        break;
    default:
        tool.mouseReleaseEvent(&event);
        break;
    }
}

void hover(FormDiagram& view, QPointF pos)
{
    QGraphicsSceneMouseEvent event(QEvent::GraphicsSceneMouseMove);
    event.setWidget(view.viewport());
    event.setScenePos(pos);
    event.setAccepted(false);
    view.getFormScene()->handleEvent(&event);
}

// A band move that takes in all n points of a drawing.
void BM_BandSelectsAll(benchmark::State& state)
{
    KavolineDocument document;
    fillGrid(document, state.range(0), false);
    FormDiagram view(nullptr, &document);
    show(view);
    FormScene* scene = view.getFormScene();
    const SelectionListener listener;
    const QRectF all = scene->itemsBoundingRect().adjusted(-10, -10, 10, 10);
    for (auto _ : state) {
        state.PauseTiming();
        scene->clearSelection();
        MarqueeSelectionTool band(scene);
        sendMouse(view, QEvent::GraphicsSceneMousePress, all.topLeft(), band);
        state.ResumeTiming();
        sendMouse(view, QEvent::GraphicsSceneMouseMove, all.bottomRight(), band);
        state.PauseTiming();
        sendMouse(view, QEvent::GraphicsSceneMouseRelease, all.bottomRight(), band);
        state.ResumeTiming();
    }
    state.SetComplexityN(state.range(0));
}

// Clearing a selection of all n points, as a click on empty space does.
void BM_ClearSelection(benchmark::State& state)
{
    KavolineDocument document;
    fillGrid(document, state.range(0), false);
    FormDiagram view(nullptr, &document);
    show(view);
    FormScene* scene = view.getFormScene();
    const SelectionListener listener;
    for (auto _ : state) {
        state.PauseTiming();
        for (Glyph* glyph : scene->getGlyphs())
            glyph->QGraphicsItem::setSelected(true);
        state.ResumeTiming();
        scene->clearSelection();
    }
    state.SetComplexityN(state.range(0));
}

// Whether each point is where it was plus `offset`.
bool movedBy(const std::vector<std::pair<PointPtr, QPointF>>& points, QPointF offset)
{
    return std::all_of(points.cbegin(), points.cend(), [offset](const auto& point) {
        return QLineF(point.first->getPos(), point.second + offset).length() <= 1e-6;
    });
}

// One move of a drag of `moved` selected points, each the end of a member,
// in a drawing of about `objects` points and members: the previous move
// is reverted and the whole offset applied again. Slow moves look for
// something to snap to; fast ones do not.
void BM_MoveSelection(benchmark::State& state)
{
    const int64_t moved = state.range(0);
    const bool slow = state.range(2) != 0;
    const double stride = slow ? 1.0 : 10.0;
    KavolineDocument document;
    const std::vector<PointPtr> points = fillGrid(document, state.range(1) / 2, true);
    FormDiagram view(nullptr, &document);
    show(view);
    FormScene* scene = view.getFormScene();
    std::vector<std::pair<PointPtr, QPointF>> selected;
    for (int64_t i = 0; i < moved; ++i) {
        const PointPtr& point = points[std::size_t(i * int64_t(points.size()) / moved)];
        scene->getGlyph(point.get())->QGraphicsItem::setSelected(true);
        selected.emplace_back(point, point->getPos());
    }
    const QPointF start = points.front()->getPos();
    // Slow moves go back and forth midway between the grid's rows and
    // columns, where nothing is within snapping reach: nearer, every point
    // would snap back onto the row and column it left, and nothing would move.
    const QPointF from = start + (slow ? QPointF(10, 10) : QPointF(3, 0));
    auto tool = std::make_shared<MoveTool>(scene);
    scene->pushTool(tool);
    tool->start(start);
    int step = 0;
    for (auto _ : state) {
        const QPointF to = from + QPointF(stride * (++step % 2), 0);
        sendMouse(view, QEvent::GraphicsSceneMouseMove, to, *tool);
        if (step <= 2 && !movedBy(selected, to - start)) {
            state.SkipWithError("the move did not move the selected points by the cursor's offset");
            break;
        }
    }
    document.abortCommand();
    state.counters["moved"] = double(moved);
    state.SetComplexityN(moved);
}

// Deleting n selected elements (points, each joined to the next by a
// member) with the Delete key: one step, the glyphs deleted after it.
void BM_DeleteSelection(benchmark::State& state)
{
    KavolineDocument document;
    fillGrid(document, state.range(0) / 2, true);
    FormDiagram view(nullptr, &document);
    show(view);
    FormScene* scene = view.getFormScene();
    for (auto _ : state) {
        state.PauseTiming();
        for (Glyph* glyph : scene->getGlyphs())
            glyph->QGraphicsItem::setSelected(true);
        QKeyEvent key(QEvent::KeyPress, Qt::Key_Delete, Qt::NoModifier);
        state.ResumeTiming();
        QCoreApplication::sendEvent(scene, &key);
        state.PauseTiming();
        document.undo();
        state.ResumeTiming();
    }
    state.SetComplexityN(state.range(0));
}

// A view of a truss of n members, all of it in view.
struct ShownTruss
{
    explicit ShownTruss(int64_t members)
        : made(fillTruss(document, members))
        , view(nullptr, &document)
    {
        const QRectF all = view.getFormScene()->itemsBoundingRect();
        view.resize(int(all.width()) + 100, int(all.height()) + 100);
        view.show();
        QCoreApplication::processEvents();
        view.centerOn(all.center());
        view.getFormScene()->visibleAreaChanged();
    }

    KavolineDocument document;
    std::vector<MemberPtr> made;
    FormDiagram view;
};

// Hovering with the palette's extend tool, which draws every member across
// the view, back and forth between the middle of a member and a place
// beyond its end (a preview made and reverted on every move).
void BM_HoverExtend(benchmark::State& state)
{
    ShownTruss truss(state.range(0));
    FormScene* scene = truss.view.getFormScene();
    scene->pushTool(std::make_shared<ExtendTool>(&truss.document, ExtendTool::PaletteMode));
    // The bottom row's horizontal members; one in the middle of it.
    const QRectF all = scene->itemsBoundingRect();
    const QPointF inside(all.center().x() + 10, all.top() + 6);
    const QPointF beyond(all.right() + 20, inside.y());
    int step = 0;
    for (auto _ : state)
        hover(truss.view, ++step % 2 ? beyond : inside);
    state.SetComplexityN(state.range(0));
}

// Choosing the palette's extend tool and another one after it: every
// member is drawn across the view, then as before.
void BM_ShowExtensions(benchmark::State& state)
{
    ShownTruss truss(state.range(0));
    FormScene* scene = truss.view.getFormScene();
    const QPointF somewhere = scene->itemsBoundingRect().center();
    for (auto _ : state) {
        scene->holdExtensionLook(nullptr, true);
        // The scene's index catches up at the first look-up.
        benchmark::DoNotOptimize(scene->items(somewhere).size());
        scene->holdExtensionLook(nullptr, false);
        benchmark::DoNotOptimize(scene->items(somewhere).size());
    }
    state.SetComplexityN(state.range(0));
}

// Hovering with the clip tool, a point picked: over a member through it
// (a highlighted side) and over a point of the truss.
void BM_HoverClip(benchmark::State& state)
{
    ShownTruss truss(state.range(0));
    FormScene* scene = truss.view.getFormScene();
    Member* member = truss.made[truss.made.size() / 2].get();
    truss.document.beginCommand(QStringLiteral("Point"));
    const PointPtr onIt = addOnLine(truss.document, member, 0.5);
    truss.document.endCommand();
    auto tool = std::make_shared<ClipTool>(&truss.document);
    scene->pushTool(tool);
    hover(truss.view, onIt->getPos());
    QGraphicsSceneMouseEvent press(QEvent::GraphicsSceneMousePress);
    press.setWidget(truss.view.viewport());
    press.setScenePos(onIt->getPos());
    press.setButton(Qt::LeftButton);
    press.setAccepted(false);
    scene->handleEvent(&press);
    const QPointF alongIt = member->pointAt(0.8);
    const QPointF aPoint = member->getStartPos() + QPointF(0, 20);
    int step = 0;
    for (auto _ : state)
        hover(truss.view, ++step % 2 ? alongIt : aPoint);
    state.SetComplexityN(state.range(0));
}

} // namespace

BENCHMARK(BM_BandSelectsAll)->RangeMultiplier(10)->Range(1000, 100000)->Unit(benchmark::kMillisecond)->Complexity(benchmark::oN);
BENCHMARK(BM_ClearSelection)->RangeMultiplier(10)->Range(1000, 100000)->Unit(benchmark::kMillisecond)->Complexity(benchmark::oN);
BENCHMARK(BM_MoveSelection)
    ->ArgNames({"moved", "objects", "snapping"})
    ->ArgsProduct({{100, 1000, 5000}, {10000}, {0, 1}})
    ->Args({1000, 100000, 0})
    ->Args({1000, 100000, 1})
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DeleteSelection)->RangeMultiplier(10)->Range(1000, 100000)->Unit(benchmark::kMillisecond)->Complexity(benchmark::oN);
BENCHMARK(BM_HoverExtend)->RangeMultiplier(10)->Range(1000, 10000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ShowExtensions)->RangeMultiplier(10)->Range(1000, 10000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_HoverClip)->RangeMultiplier(10)->Range(1000, 10000)->Unit(benchmark::kMicrosecond);
