// The arrow tool's presses, moves and releases measured against bare Qt in
// the same run: the program's form view of N points and N members (each
// member joining two points) beside a plain graphics view of the same size
// holding as many ellipse items and line items, both driven by the same
// mouse events on their viewports and timed with the repaint that follows.
// Each case reports the medians of both and the program's ratio to bare Qt
// (`x_bare_qt`); the two are measured in turns, so that the load of the
// machine falls on both alike. Where the program's members follow their
// points, bare Qt's lines follow their ellipses too ("bare + follow").
// After each of the first two rounds, which between them hold every event a
// case alternates, the case checks on both sides that the events did what it
// claims (the press selected or kept what it should, the drag moved what it
// drags by the cursor's offset, the band selected what it covers); a case
// whose events did something else ends with the error instead of a figure.
#include "diagram/Diagram.h"
#include "diagram/FormScene.h"
#include "diagram/glyph/Glyph.h"
#include "main/MainWindow.h"
#include "model/kavoline/KavolineDocument.h"
#include "model/kavoline/Member.h"
#include "model/kavoline/Point.h"
#include "tools/MarqueeSelectionTool.h"
#include "tools/MoveTool.h"

#include <QCoreApplication>
#include <QGraphicsEllipseItem>
#include <QGraphicsLineItem>
#include <QGraphicsScene>
#include <QGraphicsSceneMouseEvent>
#include <QGraphicsView>
#include <QMouseEvent>
#include <QSet>
#include <QString>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <functional>
#include <memory>
#include <optional>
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

// Where the view's events put a scene position: on the view's pixel grid.
QPointF viewed(const QGraphicsView& view, QPointF scenePos)
{
    return view.mapToScene(view.mapFromScene(scenePos));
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

// One side of a case: the event timed, what runs untimed before and after
// it, and the check of what the event did, which names what went wrong (an
// empty text when nothing did).
struct Side
{
    std::function<void(int)> event;
    std::function<void(int)> before = {};
    std::function<void(int)> after = {};
    std::function<QString(int)> check = {};
};

// One timed event of each side, in turns.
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

// Whether the side's event of this round did what the case claims; ends
// the case with the fault otherwise. Checked in the first two rounds only.
bool checked(benchmark::State& state, const char* who, const Side& side, int step)
{
    if (step > 2 || !side.check)
        return true;
    const QString fault = side.check(step);
    if (fault.isEmpty())
        return true;
    const QString error = QStringLiteral("%1, round %2: %3").arg(QLatin1String(who)).arg(step).arg(fault);
    state.SkipWithError(error.toStdString().c_str());
    return false;
}

// Runs one round per iteration: the program's event, then bare Qt's; the
// iteration's time is the program's.
void runTurns(benchmark::State& state, const Side& program, const Side& bare)
{
    Turns turns;
    int step = 0;
    for (auto _ : state) {
        ++step;
        if (program.before)
            program.before(step);
        const double p = timeProgram(program.event, step);
        if (!checked(state, "program", program, step))
            break;
        if (program.after)
            program.after(step);
        if (bare.before)
            bare.before(step);
        turns.bare.push_back(timeBare(bare.event, step));
        if (!checked(state, "bare Qt", bare, step))
            break;
        if (bare.after)
            bare.after(step);
        turns.program.push_back(p);
        state.SetIterationTime(p);
    }
    turns.report(state);
}

// What is wrong with the scene's selection when it is not exactly `expected`.
template <typename Items> QString selectionFault(const QGraphicsScene& scene, const Items& expected)
{
    const QSet<QGraphicsItem*> wanted(expected.begin(), expected.end());
    const QList<QGraphicsItem*> selected = scene.selectedItems();
    const auto hits = std::count_if(selected.cbegin(), selected.cend(),
                                    [&](QGraphicsItem* item) { return wanted.contains(item); });
    if (hits == wanted.size() && selected.size() == wanted.size())
        return {};
    return QStringLiteral("%1 items selected, %2 of the %3 it should be")
        .arg(selected.size())
        .arg(hits)
        .arg(wanted.size());
}

QString text(QPointF p)
{
    return QStringLiteral("(%1, %2)").arg(p.x()).arg(p.y());
}

// Notes where the last mouse move reached a scene, while it is there.
class MoveProbe : public QObject
{
public:
    explicit MoveProbe(QGraphicsScene& scene) { scene.installEventFilter(this); }
    std::optional<QPointF> reached;

protected:
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == QEvent::GraphicsSceneMouseMove)
            reached = static_cast<QGraphicsSceneMouseEvent*>(event)->scenePos();
        return false;
    }
};

// Whether the move to `pos` reached the probe's scene at its place.
QString hoverFault(MoveProbe& probe, const QGraphicsView& view, QPointF pos)
{
    const std::optional<QPointF> reached = std::exchange(probe.reached, std::nullopt);
    if (!reached)
        return QStringLiteral("the move did not reach the scene");
    if (*reached != viewed(view, pos))
        return QStringLiteral("the move reached the scene at %1, not at %2")
            .arg(text(*reached), text(viewed(view, pos)));
    return {};
}

// Hovering over empty space in the program's view alone, or in its window
// (where the status bar shows the cursor position), against a bare view.
void hover(benchmark::State& state, bool inWindow)
{
    Program program(state.range(0), inWindow);
    Bare bare(state.range(0), program.view->size());
    MoveProbe programProbe(*program.scene());
    MoveProbe bareProbe(bare.scene);
    runTurns(state,
             {[&](int step) { send(*program.view, QEvent::MouseMove, emptyPlace(step), Qt::NoButton); }, {}, {},
              [&](int step) { return hoverFault(programProbe, *program.view, emptyPlace(step)); }},
             {[&](int step) { send(bare.view, QEvent::MouseMove, emptyPlace(step), Qt::NoButton); }, {}, {},
              [&](int step) { return hoverFault(bareProbe, bare.view, emptyPlace(step)); }});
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
    const int64_t pressed = side + 1;
    const QPointF at = pointPos(pressed, side);
    runTurns(state,
             {[&](int) { send(*program.view, QEvent::MouseButtonPress, at, Qt::LeftButton); }, {},
              [&](int) {
                  send(*program.view, QEvent::MouseButtonRelease, at, Qt::NoButton);
                  program.scene()->clearSelection();
                  settle();
              },
              [&](int) { return selectionFault(*program.scene(), QList<QGraphicsItem*>{program.glyphOf(pressed)}); }},
             {[&](int) { send(bare.view, QEvent::MouseButtonPress, at, Qt::LeftButton); }, {},
              [&](int) {
                  send(bare.view, QEvent::MouseButtonRelease, at, Qt::NoButton);
                  bare.scene.clearSelection();
                  settle();
              },
              [&](int) {
                  return selectionFault(bare.scene, QList<QGraphicsItem*>{bare.ellipses[std::size_t(pressed)]});
              }});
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
    QList<QGraphicsItem*> programSelection;
    QList<QGraphicsItem*> bareSelection;
    for (int64_t i : chosen) {
        programSelection.append(program.glyphOf(i));
        bareSelection.append(bare.ellipses[std::size_t(i)]);
    }
    const QPointF at = pointPos(chosen[chosen.size() / 2], sideOf(n));
    // Bare Qt's click leaves the clicked item alone selected, and its
    // selection is set again after each round, which repaints it. The
    // program's is set again the same way, though its click keeps it: each
    // side's press then follows the same work of the other side, and finds
    // the machine's caches as full of it.
    runTurns(state,
             {[&](int) { send(*program.view, QEvent::MouseButtonPress, at, Qt::LeftButton); }, {},
              [&](int) {
                  send(*program.view, QEvent::MouseButtonRelease, at, Qt::NoButton);
                  program.scene()->clearSelection();
                  for (int64_t i : chosen)
                      program.glyphOf(i)->setSelected(true);
                  settle();
              },
              [&](int) { return selectionFault(*program.scene(), programSelection); }},
             {[&](int) { send(bare.view, QEvent::MouseButtonPress, at, Qt::LeftButton); }, {},
              [&](int) {
                  send(bare.view, QEvent::MouseButtonRelease, at, Qt::NoButton);
                  bare.scene.clearSelection();
                  for (QGraphicsItem* item : bareSelection)
                      item->setSelected(true);
                  settle();
              },
              [&](int) { return selectionFault(bare.scene, bareSelection); }});
}

// The newest tool of the program's stack as a T, or null.
template <typename T> T* newestTool(const Program& program)
{
    const QList<ToolPtr> tools = program.scene()->getToolStack().getTools();
    return tools.isEmpty() ? nullptr : dynamic_cast<T*>(tools.first().get());
}

// What is wrong with a point that is not where it was plus `offset`.
QString placeFault(QPointF was, QPointF is, QPointF offset)
{
    if (QLineF(is, was + offset).length() <= 1e-6)
        return {};
    return QStringLiteral("moved by %1, not by %2").arg(text(is - was), text(offset));
}

// The first move of a drag of one point, pressed on just before. In the
// program it starts the drag, which moves the point from the next move on;
// bare Qt moves the point at once.
void BM_FirstMove(benchmark::State& state)
{
    const int64_t n = state.range(0);
    Program program(n, false);
    Bare bare(n, kViewSize);
    const int side = sideOf(n);
    const int64_t pressed = side + 1;
    const QPointF at = pointPos(pressed, side);
    // Away and back in turns, so that each drag starts where the point is.
    const auto from = [&](int step) { return at + QPointF(step % 2 ? 0 : 3, 0); };
    const auto to = [&](int step) { return at + QPointF(step % 2 ? 3 : 0, 0); };
    BareEllipse* ellipse = bare.ellipses[std::size_t(pressed)];
    QPointF ellipseWas;
    BareEllipse::s_follow = true;
    runTurns(state,
             {[&](int step) { send(*program.view, QEvent::MouseMove, to(step), Qt::LeftButton); },
              [&](int) { sendSettled(*program.view, QEvent::MouseButtonPress, at, Qt::LeftButton); },
              [&](int) { sendSettled(*program.view, QEvent::MouseButtonRelease, at, Qt::NoButton); },
              [&](int) {
                  const auto* mover = newestTool<MoveTool>(program);
                  if (!mover)
                      return QStringLiteral("the move started no drag");
                  const QList<Element*> moved = mover->getMovedElements();
                  if (moved != QList<Element*>{program.points[std::size_t(pressed)].get()})
                      return QStringLiteral("the drag moves %1 elements, not the pressed point alone")
                          .arg(moved.size());
                  return QString();
              }},
             {[&](int step) { send(bare.view, QEvent::MouseMove, to(step), Qt::LeftButton); },
              [&](int step) {
                  ellipseWas = ellipse->pos();
                  sendSettled(bare.view, QEvent::MouseButtonPress, from(step), Qt::LeftButton);
              },
              [&](int step) { sendSettled(bare.view, QEvent::MouseButtonRelease, to(step), Qt::NoButton); },
              [&](int step) {
                  const QString fault = placeFault(ellipseWas, ellipse->pos(),
                                                   viewed(bare.view, to(step)) - viewed(bare.view, from(step)));
                  return fault.isEmpty() ? fault : QStringLiteral("the point ") + fault;
              }});
    BareEllipse::s_follow = false;
}

// What is wrong with where the lattice's points show, when the moved ones
// are not each where they were plus `offset` and the others where they were.
QString moveFault(const std::vector<QPointF>& was, const std::function<QPointF(std::size_t)>& isAt,
                  const std::vector<int64_t>& moved, QPointF offset)
{
    std::vector<QPointF> offsets(was.size());
    for (int64_t i : moved)
        offsets[std::size_t(i)] = offset;
    for (std::size_t i = 0; i < was.size(); ++i) {
        if (const QString fault = placeFault(was[i], isAt(i), offsets[i]); !fault.isEmpty())
            return QStringLiteral("point %1 ").arg(i) + fault;
    }
    return {};
}

// Later moves of a drag of the points `moved`, pressed at `at`: after a
// first move of one view pixel, which starts the drag, back and forth by
// `step` view pixels from there, or from `from` when given. Bare Qt's lines
// follow their ellipses.
void dragMoves(benchmark::State& state, Program& program, Bare& bare, const std::vector<int64_t>& moved, QPointF at,
               QPointF step, std::optional<QPointF> from = std::nullopt)
{
    BareEllipse::s_follow = true;
    std::vector<QPointF> programWas;
    std::vector<QPointF> bareWas;
    for (std::size_t i = 0; i < program.points.size(); ++i) {
        programWas.push_back(program.glyphOf(int64_t(i))->pos());
        bareWas.push_back(bare.ellipses[i]->pos());
    }
    // Both views show the drawing at the same scale.
    const double unit = 1.0 / program.view->transform().m11();
    const QPointF first = at + QPointF(unit, 0);
    for (QGraphicsView* view : {static_cast<QGraphicsView*>(program.view), &bare.view}) {
        send(*view, QEvent::MouseButtonPress, at, Qt::LeftButton);
        send(*view, QEvent::MouseMove, first, Qt::LeftButton);
        if (from)
            send(*view, QEvent::MouseMove, *from, Qt::LeftButton);
    }
    settle();
    const QPointF origin = from.value_or(first);
    const auto to = [&](int i) { return origin + (i % 2 ? step * unit : QPointF()); };
    runTurns(state,
             {[&](int i) { send(*program.view, QEvent::MouseMove, to(i), Qt::LeftButton); }, {}, {},
              [&](int i) {
                  return moveFault(programWas, [&](std::size_t k) { return program.glyphOf(int64_t(k))->pos(); }, moved,
                                   viewed(*program.view, to(i)) - viewed(*program.view, at));
              }},
             {[&](int i) { send(bare.view, QEvent::MouseMove, to(i), Qt::LeftButton); }, {}, {},
              [&](int i) {
                  return moveFault(bareWas, [&](std::size_t k) { return bare.ellipses[k]->pos(); }, moved,
                                   viewed(bare.view, to(i)) - viewed(bare.view, at));
              }});
    send(*program.view, QEvent::MouseButtonRelease, at, Qt::NoButton);
    send(bare.view, QEvent::MouseButtonRelease, at, Qt::NoButton);
    settle();
    BareEllipse::s_follow = false;
}

// Midway between the lattice's rows and columns from the point: slow moves
// there make the program look for something to snap to, and it finds
// nothing within reach, so that each moves the points. Closer to the
// rows and columns, every point would snap back onto its own.
QPointF midway(QPointF point)
{
    return point + QPointF(kSpacing / 2, kSpacing / 2);
}

// Slow moves of one point.
void BM_LaterMovesOfOnePoint(benchmark::State& state)
{
    const int64_t n = state.range(0);
    Program program(n, false);
    Bare bare(n, kViewSize);
    const int64_t pressed = sideOf(n) + 1;
    const QPointF at = pointPos(pressed, sideOf(n));
    dragMoves(state, program, bare, {pressed}, at, QPointF(1, 1), midway(at));
}

// Slow moves of 1,000 selected points.
void BM_LaterMovesOfSelected(benchmark::State& state)
{
    const int64_t n = state.range(0);
    Program program(n, false);
    Bare bare(n, kViewSize);
    const std::vector<int64_t> chosen = spreadPoints(n, kSelected);
    selectSpread(program, bare, chosen);
    state.counters["moved"] = double(chosen.size());
    const QPointF at = pointPos(chosen[chosen.size() / 2], sideOf(n));
    dragMoves(state, program, bare, chosen, at, QPointF(1, 1), midway(at));
}

// The points' glyphs and bare Qt's ellipses.
QList<QGraphicsItem*> programPoints(const Program& program)
{
    QList<QGraphicsItem*> glyphs;
    for (std::size_t i = 0; i < program.points.size(); ++i)
        glyphs.append(program.glyphOf(int64_t(i)));
    return glyphs;
}

QList<QGraphicsItem*> barePoints(const Bare& bare)
{
    return QList<QGraphicsItem*>(bare.ellipses.cbegin(), bare.ellipses.cend());
}

// The release of a rubber band over everything selected. The band adds to
// the selection: with Shift in the program, with Ctrl in bare Qt.
void BM_BandRelease(benchmark::State& state)
{
    const int64_t n = state.range(0);
    Program program(n, false);
    Bare bare(n, kViewSize);
    bare.view.setDragMode(QGraphicsView::RubberBandDrag);
    const QList<QGraphicsItem*> programSelection = programPoints(program);
    const QList<QGraphicsItem*> bareSelection = barePoints(bare);
    for (int64_t i = 0; i < n; ++i) {
        program.glyphOf(i)->setSelected(true);
        bare.ellipses[std::size_t(i)]->setSelected(true);
    }
    settle();
    const QPointF from = emptyPlace(0);
    const QPointF to = from + QPointF(3, 3);
    runTurns(state,
             {[&](int) { send(*program.view, QEvent::MouseButtonRelease, to, Qt::NoButton, Qt::ShiftModifier); },
              [&](int) {
                  send(*program.view, QEvent::MouseButtonPress, from, Qt::LeftButton, Qt::ShiftModifier);
                  send(*program.view, QEvent::MouseMove, to, Qt::LeftButton, Qt::ShiftModifier);
                  settle();
              },
              {},
              [&](int) {
                  if (newestTool<MarqueeSelectionTool>(program))
                      return QStringLiteral("the band goes on");
                  return selectionFault(*program.scene(), programSelection);
              }},
             {[&](int) { send(bare.view, QEvent::MouseButtonRelease, to, Qt::NoButton, Qt::ControlModifier); },
              [&](int) {
                  send(bare.view, QEvent::MouseButtonPress, from, Qt::LeftButton, Qt::ControlModifier);
                  send(bare.view, QEvent::MouseMove, to, Qt::LeftButton, Qt::ControlModifier);
                  settle();
              },
              {},
              [&](int) {
                  if (!bare.view.rubberBandRect().isNull())
                      return QStringLiteral("the band goes on");
                  return selectionFault(bare.scene, bareSelection);
              }});
}

// Moves of 10 view pixels, each far from the one before: too fast to snap.
void BM_LaterMovesOfOnePointFar(benchmark::State& state)
{
    const int64_t n = state.range(0);
    Program program(n, false);
    Bare bare(n, kViewSize);
    const int64_t pressed = sideOf(n) + 1;
    dragMoves(state, program, bare, {pressed}, pointPos(pressed, sideOf(n)), QPointF(10, 0));
}

// The lattice with a margin of one spacing around its points.
QRectF latticeRect(int64_t n)
{
    const int side = sideOf(n);
    const int64_t rows = (n + side - 1) / side;
    return QRectF(0, 0, double(side + 1) * kSpacing, double(rows + 1) * kSpacing);
}

// Both views at the same scale, showing the whole lattice in their middle;
// false, with the case ended, when they cannot.
bool showWhole(benchmark::State& state, Program& program, Bare& bare, int64_t n)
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
        if (!view->viewport()->rect().contains(view->mapFromScene(lattice).boundingRect())) {
            state.SkipWithError("the lattice is not all in view");
            return false;
        }
    }
    return true;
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
    if (!showWhole(state, program, bare, n))
        return;
    const std::vector<int64_t> chosen = evenlySpread(n, kSelected);
    selectSpread(program, bare, chosen);
    state.counters["moved"] = double(chosen.size());
    dragMoves(state, program, bare, chosen, pointPos(chosen[chosen.size() / 2], sideOf(n)), QPointF(10, 0));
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
    if (!showWhole(state, program, bare, n))
        return;
    // From a few view pixels outside the lattice's corner to as far past the
    // opposite one: the press lands on nothing at any scale.
    const double outside = 6.0 / program.view->transform().m11();
    const QRectF band = latticeRect(n).adjusted(-outside, -outside, outside, outside);
    const QSet<Glyph*> everything = program.scene()->getGlyphs();
    // Bare Qt's lines take no selection.
    const QList<QGraphicsItem*> bareSelectable = barePoints(bare);
    runTurns(state,
             {[&](int) { send(*program.view, QEvent::MouseMove, band.bottomRight(), Qt::LeftButton); },
              [&](int) { sendSettled(*program.view, QEvent::MouseButtonPress, band.topLeft(), Qt::LeftButton); },
              [&](int) {
                  send(*program.view, QEvent::MouseButtonRelease, band.bottomRight(), Qt::NoButton);
                  program.scene()->clearSelection();
                  settle();
              },
              [&](int) { return selectionFault(*program.scene(), everything); }},
             {[&](int) { send(bare.view, QEvent::MouseMove, band.bottomRight(), Qt::LeftButton); },
              [&](int) { sendSettled(bare.view, QEvent::MouseButtonPress, band.topLeft(), Qt::LeftButton); },
              [&](int) {
                  send(bare.view, QEvent::MouseButtonRelease, band.bottomRight(), Qt::NoButton);
                  bare.scene.clearSelection();
                  settle();
              },
              [&](int) { return selectionFault(bare.scene, bareSelectable); }});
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
