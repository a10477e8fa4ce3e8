// A long, seeded sequence of what a user does in the program's tabs, sent
// through the main window the way the window system delivers it: every tool
// of the palette with presses, drags and releases at random places and on
// the elements, double clicks, right clicks with a random menu entry, text,
// Tab, Enter, Escape, Backspace and Delete, Undo and Redo in bursts and in
// the middle of a drag, drags nudged a pixel at a time, drags whose release
// a menu or another window takes, jumps through "History", the grid, scale
// and force polygon toggles, the force polygon window moved, resized, its
// buttons pressed, a second tab and switches between the tabs, a copy of the
// drawing in front opened in a tab of its own, and the main window resized.
//
// After every action the posted work runs and the whole window is painted,
// the force polygon window's view through its place in the form view; then
// each scene must show what its document holds: a glyph for every element,
// none for an element taken away; and each member must be drawn as it would
// be drawn afresh from what the views show now. After a drag of the selection
// with the arrow tool, each selected element that moves as a whole must show
// where it was, moved by the drag's offset, and that offset must be the
// mouse's, unless a snap onto a target that does not move with the drag
// makes up the difference. Whenever a document has no open
// step, its saved text must be what it was the last time its history stood
// at the same step. At the end every step is undone and redone: the saved
// text must come back to the new document's and then to the last one.
//
// A seed makes the same run every time: two processes run one seed side by
// side and must print the same actions.
//
// CI runs short sequences with fixed seeds. KAVOLINE_RANDOM_ACTIONS and
// KAVOLINE_RANDOM_SEED set the length and the seed (scripts/random-actions
// runs a long one); KAVOLINE_RANDOM_VERBOSE=1 prints every action. A failing
// run names its seed, the action's number and what it was, also when it
// dies of a signal or a sanitizer's report, or stops moving: an action that
// goes on past its limit ends the run.
#include "common/ContextMenus.h"
#include "common/DiagramTest.h"
#include "common/FakeDialogs.h"
#include "common/RandomRun.h"

#include "diagram/Diagram.h"
#include "diagram/ForceScene.h"
#include "diagram/FormScene.h"
#include "diagram/glyph/Feature.h"
#include "diagram/glyph/ForcePolygonGlyph.h"
#include "diagram/glyph/Glyph.h"
#include "diagram/glyph/LabelGlyph.h"
#include "diagram/glyph/LoadGlyph.h"
#include "diagram/glyph/MemberGlyph.h"
#include "diagram/glyph/PointGlyph.h"
#include "diagram/glyph/ScaleGlyph.h"
#include "io/XMLWriter.h"
#include "main/Application.h"
#include "main/DocumentWidget.h"
#include "main/MainWindow.h"
#include "model/DependencyGraph.h"
#include "model/Document.h"
#include "model/kavoline/ForcePolygon.h"
#include "model/kavoline/Grid.h"
#include "model/kavoline/Label.h"
#include "model/kavoline/LinearElement.h"
#include "model/kavoline/Load.h"
#include "model/kavoline/Member.h"
#include "model/kavoline/Point.h"
#include "model/kavoline/Region.h"
#include "model/kavoline/Scale.h"
#include "model/kavoline/constructions/PointConstruction.h"
#include "ui/Action.h"
#include "ui/UI.h"
#include "util/ErrorSink.h"

#include <QBuffer>
#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QGraphicsProxyWidget>
#include <QGraphicsSceneMouseEvent>
#include <QGuiApplication>
#include <QMainWindow>
#include <QPointer>
#include <QProcess>
#include <QTabBar>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QToolBar>
#include <QUndoView>

#include <algorithm>
#include <array>
#include <chrono>
#include <condition_variable>
#include <limits>
#include <csignal>
#include <cstring>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <random>
#include <thread>

#include <unistd.h>

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/common_interface_defs.h>
#endif

using namespace Kavoline;
using namespace KavolineTest;

namespace {

// What a run that dies says about where it was: written before each action,
// so that a handler of a fatal signal or a sanitizer's report can print it.
char g_whereNote[1024];
volatile std::sig_atomic_t g_noted = 0;
// The watchdog's thread reads the note too; a signal's handler cannot wait for it.
std::mutex g_whereNoteMutex;
const int kFatalSignals[] = {SIGSEGV, SIGBUS, SIGILL, SIGFPE, SIGABRT};
struct sigaction g_previousHandlers[sizeof(kFatalSignals) / sizeof(int)];

void writeWhereNote()
{
    if (g_noted || !g_whereNote[0])
        return;
    g_noted = 1;
    [[maybe_unused]] const ssize_t written = ::write(STDERR_FILENO, g_whereNote, std::strlen(g_whereNote));
}

// Notes where the run was and lets the handler that was there before take
// the signal: a fault comes again on return, an abort is raised again.
void onFatalSignal(int signal)
{
    writeWhereNote();
    for (size_t i = 0; i < std::size(kFatalSignals); ++i) {
        if (kFatalSignals[i] == signal)
            sigaction(signal, &g_previousHandlers[i], nullptr);
    }
    if (signal == SIGABRT)
        std::raise(signal);
}

void installWhereNote()
{
    for (size_t i = 0; i < std::size(kFatalSignals); ++i) {
        struct sigaction action = {};
        action.sa_handler = onFatalSignal;
        sigemptyset(&action.sa_mask);
        sigaction(kFatalSignals[i], &action, &g_previousHandlers[i]);
    }
#if defined(__SANITIZE_ADDRESS__)
    __sanitizer_set_death_callback(writeWhereNote);
#endif
}

void uninstallWhereNote()
{
    for (size_t i = 0; i < std::size(kFatalSignals); ++i)
        sigaction(kFatalSignals[i], &g_previousHandlers[i], nullptr);
#if defined(__SANITIZE_ADDRESS__)
    __sanitizer_set_death_callback(nullptr);
#endif
}

void setWhereNote(const QString& note)
{
    const QByteArray bytes = (QStringLiteral("\n*** random actions: ") + note + QLatin1Char('\n')).toLocal8Bit();
    const size_t length = std::min(size_t(bytes.size()), sizeof(g_whereNote) - 1);
    const std::lock_guard lock(g_whereNoteMutex);
    std::memcpy(g_whereNote, bytes.constData(), length);
    g_whereNote[length] = '\0';
}

// How long one action, its events, paint and check together, may take: far
// more than the slowest take (well under a second under the sanitizers), so
// that a busy machine never ends a run that moves.
#if defined(__SANITIZE_ADDRESS__)
constexpr std::chrono::seconds kActionLimit(15);
#else
constexpr std::chrono::seconds kActionLimit(5);
#endif

// A run stopped in a debugger is not stuck.
bool isBeingDebugged()
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return false;
    for (const QByteArray& line : status.readAll().split('\n')) {
        if (line.startsWith("TracerPid:"))
            return line.mid(10).trimmed() != "0";
    }
    return false;
}

// Ends the run when an action goes on past its limit, in a menu's loop that
// nobody answers or a loop without end, with the where-note and an abort,
// as a crash does: nothing else would end it before the limit of the whole
// run, with the process idle and the action unnamed.
class ActionWatchdog
{
public:
    ActionWatchdog()
        : m_thread([this] { watch(); })
    {
    }

    ~ActionWatchdog()
    {
        {
            const std::lock_guard lock(m_mutex);
            m_stopping = true;
        }
        m_changed.notify_one();
        m_thread.join();
    }

    // The limit runs from now.
    void arm() { setDeadline(Clock::now() + kActionLimit); }
    void disarm() { setDeadline(std::nullopt); }

private:
    using Clock = std::chrono::steady_clock;

    void setDeadline(std::optional<Clock::time_point> deadline)
    {
        {
            const std::lock_guard lock(m_mutex);
            m_deadline = deadline;
        }
        m_changed.notify_one();
    }

    void watch()
    {
        std::unique_lock lock(m_mutex);
        while (!m_stopping) {
            if (m_deadline && Clock::now() >= *m_deadline) {
                if (!isBeingDebugged())
                    endRun();
                m_deadline.reset();
            }
            if (m_deadline)
                m_changed.wait_until(lock, *m_deadline);
            else
                m_changed.wait(lock);
        }
    }

    [[noreturn]] static void endRun()
    {
        const std::lock_guard lock(g_whereNoteMutex);
        writeWhereNote();
        const QByteArray why = QByteArrayLiteral("*** random actions: the action went on for more than ")
                               + QByteArray::number(qlonglong(kActionLimit.count()))
                               + QByteArrayLiteral(" s; the run ends\n");
        [[maybe_unused]] const ssize_t written = ::write(STDERR_FILENO, why.constData(), size_t(why.size()));
        std::abort();
    }

    std::mutex m_mutex;
    std::condition_variable m_changed;
    std::optional<Clock::time_point> m_deadline;
    bool m_stopping = false;
    // Last: it starts on what the others hold.
    std::thread m_thread;
};

QByteArray savedText(Document* document)
{
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    XMLWriter writer;
    writer.write(&buffer, document);
    return buffer.data();
}

// The first line in which two saved texts differ, each side shown.
QString firstDifference(const QByteArray& actual, const QByteArray& expected)
{
    const QList<QByteArray> actualLines = actual.split('\n');
    const QList<QByteArray> expectedLines = expected.split('\n');
    for (qsizetype i = 0; i < std::max(actualLines.size(), expectedLines.size()); ++i) {
        const QByteArray a = actualLines.value(i), e = expectedLines.value(i);
        if (a != e) {
            return QStringLiteral("line %1\nexpected %2\nactual   %3")
                .arg(i + 1)
                .arg(QString::fromUtf8(e.trimmed()), QString::fromUtf8(a.trimmed()));
        }
    }
    return QString();
}

QString describe(const ModelObject* object)
{
    return QStringLiteral("%1 %2").arg(object->getTypeName().toString()).arg(object->getId());
}

// Whether the scene draws the element at all: regions are not drawn, nor
// the direction point of a parallel, nor a force polygon window inside the
// force diagram.
bool isDrawnIn(Scene* scene, Element* element)
{
    if (!scene->acceptsElement(element) || qobject_cast<Region*>(element))
        return false;
    if (const auto* point = qobject_cast<Point*>(element); point && point->getConstructionKind() == PointConstruction::Parallel)
        return false;
    return !(qobject_cast<ForcePolygon*>(element) && qobject_cast<ForceScene*>(scene));
}

QTabWidget* tabsOf(MainWindow* window)
{
    return static_cast<QTabWidget*>(window->centralWidget());
}

FormDiagram* formViewOf(MainWindow* window, Document* document)
{
    return static_cast<DocumentWidget*>(tabsOf(window)->widget(window->indexOf(document)))->getFormDiagram();
}

ForcePolygonGlyph* forceWindowOf(FormScene* scene)
{
    auto* forcePolygon = scene->getDocument()->getFirstObjectOfType<ForcePolygon>();
    return forcePolygon ? dynamic_cast<ForcePolygonGlyph*>(scene->getGlyph(forcePolygon)) : nullptr;
}

// The scene's glyphs in the order of their elements' ids: the scene keeps
// them in a set whose order follows their addresses, which differ from run
// to run, and a seed must choose and report the same in every run.
QList<Glyph*> glyphsById(Scene* scene)
{
    QList<Glyph*> glyphs = scene->getGlyphs().values();
    std::sort(glyphs.begin(), glyphs.end(),
              [](const Glyph* a, const Glyph* b) { return a->getElement()->getId() < b->getElement()->getId(); });
    return glyphs;
}

// Where the scene and its document disagree; empty when it shows what the document holds.
QStringList sceneFaults(Scene* scene)
{
    QStringList faults;
    Document* document = scene->getDocument();
    const QSet<Glyph*> glyphs = scene->getGlyphs();
    for (Glyph* glyph : glyphsById(scene)) {
        Element* element = glyph->getElement();
        if (!element->isAttached())
            faults << QStringLiteral("a glyph of the removed %1").arg(describe(element));
        else if (scene->getGlyph(element) != glyph)
            faults << QStringLiteral("a second glyph of %1").arg(describe(element));
        if (glyph->scene() != scene)
            faults << QStringLiteral("the glyph of %1 is not in its scene").arg(describe(element));
    }
    for (const ModelObjectPtr& object : document->getObjects()) {
        auto* element = qobject_cast<Element*>(object.get());
        if (element && isDrawnIn(scene, element) && !scene->getGlyph(element))
            faults << QStringLiteral("no glyph of %1").arg(describe(element));
    }
    // What Qt paints from and picks in holds no glyph of its own.
    for (QGraphicsItem* item : scene->items()) {
        auto* glyph = dynamic_cast<Glyph*>(item);
        if (glyph && !glyphs.contains(glyph))
            faults << QStringLiteral("a stray glyph in the scene");
    }
    return faults;
}

// Where a member is drawn otherwise than it would be drawn afresh from its
// member and what the views show now: the scene is told again that the
// visible area changed, and each member glyph reads its member again. Lines
// without end and rays run to the edges of the visible area, so a view that
// did not tell its scene what it shows leaves them stale.
QStringList geometryFaults(Scene* scene)
{
    struct Drawn
    {
        QPointF start;
        QPointF end;
        QRectF box;
        bool operator==(const Drawn& other) const
        {
            return start == other.start && end == other.end && box == other.box;
        }
    };
    const auto drawn = [](const MemberGlyph* glyph) {
        return Drawn{glyph->getDrawnStart(), glyph->getDrawnEnd(), glyph->sceneBoundingRect()};
    };
    std::vector<std::pair<MemberGlyph*, Drawn>> before;
    for (Glyph* glyph : glyphsById(scene)) {
        if (auto* member = dynamic_cast<MemberGlyph*>(glyph))
            before.emplace_back(member, drawn(member));
    }
    scene->visibleAreaChanged();
    for (const auto& entry : before)
        entry.first->update();
    QStringList faults;
    for (const auto& [glyph, was] : before) {
        const Drawn now = drawn(glyph);
        if (was == now)
            continue;
        faults << QStringLiteral("%1 drawn from (%2, %3) to (%4, %5), afresh from (%6, %7) to (%8, %9)")
                      .arg(describe(glyph->getElement()))
                      .arg(was.start.x())
                      .arg(was.start.y())
                      .arg(was.end.x())
                      .arg(was.end.y())
                      .arg(now.start.x())
                      .arg(now.start.y())
                      .arg(now.end.x())
                      .arg(now.end.y());
    }
    return faults;
}

// The actions a run of one seed printed, in order, each "action N (what)".
QStringList actionsPrinted(const QByteArray& output, unsigned seed)
{
    const QByteArray tag = QByteArrayLiteral("(seed ") + QByteArray::number(seed) + QByteArrayLiteral(") ");
    QStringList actions;
    for (const QByteArray& line : output.split('\n')) {
        const qsizetype at = line.indexOf(tag);
        if (line.startsWith("QINFO") && at >= 0 && line.mid(at + tag.size()).startsWith("action "))
            actions.append(QString::fromUtf8(line.mid(at + tag.size())));
    }
    return actions;
}

// The end of a run's output, where a failure tells what and where.
QString tailOf(const QByteArray& output)
{
    const QList<QByteArray> lines = output.trimmed().split('\n');
    return QString::fromUtf8(lines.mid(std::max<qsizetype>(0, lines.size() - 30)).join('\n'));
}

// The scenes of a document in the window: its form scene and, once its
// force polygon window is made, its force scene.
QList<Scene*> scenesOf(MainWindow* window, Document* document)
{
    FormScene* formScene = formViewOf(window, document)->getFormScene();
    QList<Scene*> scenes{formScene};
    if (ForcePolygonGlyph* forceWindow = forceWindowOf(formScene))
        scenes.append(forceWindow->getForceDiagram()->getForceScene());
    return scenes;
}

bool isFree(const Point* point)
{
    return point && point->getConstructionKind() == 0;
}

// Equal but for the rounding of the arithmetic that placed them.
bool sameCoordinate(double x, double y)
{
    return std::abs(x - y) <= 1e-6 * std::max({1.0, std::abs(x), std::abs(y)});
}

bool samePlace(QPointF a, QPointF b)
{
    return sameCoordinate(a.x(), b.x()) && sameCoordinate(a.y(), b.y());
}

QString pointText(QPointF pos)
{
    return QStringLiteral("(%1, %2)").arg(pos.x(), 0, 'g', 10).arg(pos.y(), 0, 'g', 10);
}

// The places at which a glyph shows its element, for the elements a drag
// can move; each is named for a report.
QList<std::pair<QString, QPointF>> shownPlaces(const Glyph* glyph)
{
    if (const auto* member = dynamic_cast<const MemberGlyph*>(glyph)) {
        // While a tool shows extensions, drawn across the view: its drawn
        // ends are where the view ends.
        if (member->isExtended())
            return {};
        return {{QStringLiteral("start"), member->getDrawnStart()}, {QStringLiteral("end"), member->getDrawnEnd()}};
    }
    if (const auto* load = dynamic_cast<const LoadGlyph*>(glyph))
        return {{QStringLiteral("head"), load->getHead()}, {QStringLiteral("tail"), load->getTail()}};
    // A point's glyph stands at the point, a label's where its text box hangs from.
    if (dynamic_cast<const PointGlyph*>(glyph) || dynamic_cast<const LabelGlyph*>(glyph))
        return {{QString(), glyph->scenePos()}};
    if (dynamic_cast<const ScaleGlyph*>(glyph))
        return {{QString(), glyph->sceneBoundingRect().topLeft()}};
    return {};
}

// The positions in the model that an element's place follows from.
QList<QPointF> shapeOf(const Element* element)
{
    QList<QPointF> shape;
    if (const auto* member = qobject_cast<const Member*>(element)) {
        if (member->getStart() && member->getEnd())
            shape << member->getStartPos() << member->getEndPos();
    } else if (const auto* load = qobject_cast<const Load*>(element)) {
        if (load->getPoint())
            shape << load->getStartPos() << load->getEndPos();
    } else if (const auto* region = qobject_cast<const Region*>(element)) {
        for (const Point* point : region->getPoints())
            shape << point->getPos();
    } else {
        shape << element->getPos();
    }
    return shape;
}

// The one offset by which every position moved; nothing when they moved apart.
std::optional<QPointF> commonOffset(const QList<QPointF>& before, const QList<QPointF>& after)
{
    if (before.isEmpty() || before.size() != after.size())
        return std::nullopt;
    const QPointF offset = after.first() - before.first();
    for (qsizetype i = 1; i < before.size(); ++i) {
        if (!samePlace(after.at(i) - before.at(i), offset))
            return std::nullopt;
    }
    return offset;
}

// Where a document stood when a drag began: its history, where its glyphs
// showed their elements and offered their features to snap with, and where
// its elements were.
struct DragStart
{
    QPointer<Document> document;
    QList<const QUndoCommand*> history;
    std::map<int, QList<std::pair<QString, QPointF>>> shown;
    std::map<int, QList<Feature>> features;
    std::map<int, QList<QPointF>> shapes;
};

DragStart dragStartOf(MainWindow* window, Document* document)
{
    DragStart start{document, {}, {}, {}, {}};
    const QUndoStack& stack = document->getUndoStack();
    for (int i = 0; i < stack.index(); ++i)
        start.history.append(stack.command(i));
    for (Scene* scene : scenesOf(window, document)) {
        for (Glyph* glyph : scene->getGlyphs()) {
            start.shown[glyph->getElement()->getId()] = shownPlaces(glyph);
            start.features[glyph->getElement()->getId()] = glyph->getFeatures();
        }
    }
    for (const ModelObjectPtr& object : document->getObjects()) {
        if (auto* element = qobject_cast<Element*>(object.get()))
            start.shapes[element->getId()] = shapeOf(element);
    }
    return start;
}

// Where the mouse went in each scene while its left button was held: where
// the button went down and the last move after that. Watched on the
// application, so that it sees the events of every scene as the tools get them.
class MouseTrail : public QObject
{
public:
    MouseTrail() { QCoreApplication::instance()->installEventFilter(this); }

    // From the press to the last move in the scene; nothing without both.
    std::optional<QPointF> offsetIn(Scene* scene) const
    {
        const auto trail = m_trails.constFind(scene);
        if (trail == m_trails.cend() || trail->scene != scene || !trail->last)
            return std::nullopt;
        return *trail->last - trail->press;
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        auto* scene = qobject_cast<Scene*>(watched);
        // Only events of the kinds below are mouse events.
        const auto mouse = [event] { return static_cast<const QGraphicsSceneMouseEvent*>(event); };
        switch (scene ? event->type() : QEvent::None) {
        // A double click arms a drag as a press does.
        case QEvent::GraphicsSceneMousePress:
        case QEvent::GraphicsSceneMouseDoubleClick:
            if (mouse()->button() == Qt::LeftButton)
                m_trails.insert(scene, Trail{scene, mouse()->scenePos(), std::nullopt, true});
            break;
        case QEvent::GraphicsSceneMouseMove:
            if (Trail* trail = heldIn(scene))
                trail->last = mouse()->scenePos();
            break;
        // The release ends the drag, also one the view made up for a release
        // that went elsewhere: a move after it moves nothing.
        case QEvent::GraphicsSceneMouseRelease:
            if (Trail* trail = heldIn(scene); trail && mouse()->button() == Qt::LeftButton)
                trail->held = false;
            break;
        default:
            break;
        }
        return false;
    }

private:
    struct Trail
    {
        // A scene made later at the address of one that went has a trail of its own.
        QPointer<Scene> scene;
        QPointF press;
        std::optional<QPointF> last;
        bool held;
    };

    Trail* heldIn(Scene* scene)
    {
        const auto trail = m_trails.find(scene);
        return trail != m_trails.end() && trail->held ? &*trail : nullptr;
    }

    QHash<const Scene*, Trail> m_trails;
};

// Whether the selected element must show where it was moved by the drag's
// offset, as a whole; what it does otherwise is its own and not checked.
bool movesByOffset(const Element* element, const DragStart& start, QPointF offset)
{
    // A point on a line moves along its line, an intersection does not move,
    // and a parallel's direction point follows its construction.
    if (const auto* point = qobject_cast<const Point*>(element))
        return isFree(point);
    // Drawn between its two ends when they bound it and move freely; an end
    // on a line or at an intersection bends or holds it, and a line without
    // end is drawn to the edges of the view.
    if (const auto* member = qobject_cast<const Member*>(element)) {
        const QSet<const Point*> ends{member->getStart(), member->getEnd()};
        const QSet<const Point*> bounds{member->getLowerBound(), member->getUpperBound()};
        return isFree(member->getStart()) && isFree(member->getEnd()) && bounds == ends;
    }
    // Drawn from its point along its own vector.
    if (const auto* load = qobject_cast<const Load*>(element))
        return isFree(load->getPoint());
    // A label keeps its place relative to its subject. When the subject
    // stood still or moved as a whole by the offset, the label's place must
    // have moved by the offset; a subject that turned, stretched or moved
    // otherwise (a point along its line) takes the label along its own way.
    if (const auto* label = qobject_cast<const Label*>(element)) {
        const Element* subject = label->getSubject();
        if (!subject)
            return true;
        const auto before = start.shapes.find(subject->getId());
        if (before == start.shapes.end())
            return false;
        const std::optional<QPointF> moved = commonOffset(before->second, shapeOf(subject));
        return moved && (samePlace(*moved, QPointF()) || samePlace(*moved, offset));
    }
    if (qobject_cast<const Scale*>(element))
        return true;
    // Measures and regions are not dragged: they show their members and points.
    return false;
}

// How far, on an axis, a dragged feature snaps onto a target.
constexpr double kSnapReach = 8.0;

// What a drag of the selection takes along by itself: what each selected
// element drags when it moves, or the element when that is nothing.
QSet<Element*> draggedBy(const QList<Glyph*>& selection)
{
    QSet<Element*> dragged;
    for (const Glyph* glyph : selection) {
        const QList<ModelObject*> along = glyph->getElement()->collectMoveSet();
        if (along.isEmpty())
            dragged.insert(glyph->getElement());
        for (ModelObject* object : along) {
            if (auto* element = qobject_cast<Element*>(object))
                dragged.insert(element);
        }
    }
    return dragged;
}

// Whether a snap explains the correction on an axis between where the
// mouse took the dragged features and where the drag left them: a target
// within reach, of something whose place follows from nothing dragged.
bool snapsOntoStandingTarget(const DragStart& start, Scene* scene, const QSet<Element*>& dragged, QPointF mouse,
                             int axis, double correction)
{
    if (std::abs(correction) > kSnapReach * (1 + 1e-9))
        return false;
    QList<Feature> moving;
    for (Element* element : dragged) {
        Glyph* glyph = scene->getGlyph(element);
        const auto features = start.features.find(element->getId());
        if (!glyph || features == start.features.end())
            continue;
        for (const Feature& feature : features->second)
            moving.append(Feature(glyph, feature.getScenePos() + mouse - glyph->getScenePos(), feature.getKind(),
                                  feature.getTag()));
    }
    const DependencyGraph& graph = scene->getDocument()->getDependencyGraph();
    const auto isDragged = [&dragged](ModelObject* object) {
        auto* element = qobject_cast<Element*>(object);
        return element && dragged.contains(element);
    };
    for (Glyph* glyph : glyphsById(scene)) {
        const QList<ModelObject*> dependencies = graph.getAllDependencies(glyph->getElement());
        if (isDragged(glyph->getElement()) || std::any_of(dependencies.cbegin(), dependencies.cend(), isDragged))
            continue;
        // Asked for each feature alone, the grid and the members offer all
        // they may have offered, whichever feature came first in the drag.
        for (const Feature& asking : moving) {
            for (const Feature& target : glyph->getTargetFeatures({asking}, QPointF())) {
                for (const Feature& feature : moving) {
                    if (target.isOnAxis(axis) && feature.isOnAxis(axis)
                        && Feature::isCompatible(feature.getTag(), target.getTag())
                        && sameCoordinate(getCoordinate(axis, target.getScenePos() - feature.getScenePos()),
                                          correction))
                        return true;
                }
            }
        }
    }
    return false;
}

// Where a drag of the selection with the arrow tool that ended in a move
// step left an element of the selection elsewhere than the drag's offset
// from where it was. The offset is the one the free points of the scene
// show: the drag moves each of them by the whole offset, and nothing else
// moves them. That offset is the mouse's (`mouse`, when known) but where a
// target that does not move lies within reach. A drag taken away (Undo
// while it went on) made no move step and is not checked.
QStringList dragFaults(const DragStart& start, Scene* scene, std::optional<QPointF> mouse)
{
    Document* document = start.document;
    if (!document || !scene || scene->getDocument() != document || document->isCommandOpen())
        return {};
    const QUndoStack& stack = document->getUndoStack();
    const int index = int(start.history.size());
    if (stack.index() != index + 1 || stack.text(index) != QStringLiteral("Move ") + scene->getSelectionDescription())
        return {};
    for (int i = 0; i < index; ++i) {
        if (stack.command(i) != start.history.at(i))
            return {};
    }

    QStringList faults;
    std::optional<std::pair<const Point*, QPointF>> first;
    for (Glyph* glyph : glyphsById(scene)) {
        const auto* point = qobject_cast<const Point*>(glyph->getElement());
        const auto before = isFree(point) ? start.shapes.find(point->getId()) : start.shapes.end();
        if (before == start.shapes.end() || samePlace(point->getPos(), before->second.first()))
            continue;
        const QPointF moved = point->getPos() - before->second.first();
        if (!first)
            first = std::pair{point, moved};
        else if (!samePlace(moved, first->second))
            faults << QStringLiteral("the drag moved %1 by %2 but %3 by %4")
                          .arg(describe(first->first), pointText(first->second), describe(point), pointText(moved));
    }
    // Without a free point moved, the offset is nothing if the selection
    // holds one that the drag would have moved; unknown otherwise.
    const QList<Glyph*> selected = scene->getSelectedGlyphs();
    const bool holdsFreePoint = std::any_of(selected.cbegin(), selected.cend(), [](const Glyph* glyph) {
        const Element* element = glyph->getElement();
        if (const auto* member = qobject_cast<const Member*>(element))
            return isFree(member->getStart()) || isFree(member->getEnd());
        if (const auto* load = qobject_cast<const Load*>(element))
            return isFree(load->getPoint());
        return isFree(qobject_cast<const Point*>(element));
    });
    if (!first && !holdsFreePoint)
        return faults;
    const QPointF offset = first ? first->second : QPointF();

    if (mouse && !samePlace(offset, *mouse)) {
        const QSet<Element*> dragged = draggedBy(selected);
        for (int axis : {0, 1}) {
            const double correction = getCoordinate(axis, offset - *mouse);
            if (sameCoordinate(correction, 0) || snapsOntoStandingTarget(start, scene, dragged, *mouse, axis, correction))
                continue;
            faults << QStringLiteral("the drag moved the free points by %1, the mouse by %2, with no target that "
                                     "stays where it is within reach in %3")
                          .arg(pointText(offset), pointText(*mouse), axis ? QStringLiteral("y") : QStringLiteral("x"));
        }
    }

    for (Glyph* glyph : glyphsById(scene)) {
        const Element* element = glyph->getElement();
        const auto before = start.shown.find(element->getId());
        if (!glyph->isSelected() || before == start.shown.end() || !movesByOffset(element, start, offset))
            continue;
        const QList<std::pair<QString, QPointF>> after = shownPlaces(glyph);
        for (qsizetype i = 0; i < std::min(before->second.size(), after.size()); ++i) {
            const QPointF was = before->second.at(i).second;
            const QPointF now = after.at(i).second;
            if (samePlace(now, was + offset))
                continue;
            const QString name = after.at(i).first;
            faults << QStringLiteral("%1 shown at %2 before the drag and at %3 after it: moved by %4, the drag by %5")
                          .arg(describe(element) + (name.isEmpty() ? QString() : QStringLiteral("'s ") + name),
                               pointText(was), pointText(now), pointText(now - was), pointText(offset));
        }
    }
    return faults;
}

// What a document's history looked like when its saved text was taken at
// each step: a step the history comes back to must give the same text.
struct Record
{
    QByteArray initialText;
    QList<const QUndoCommand*> commands;
    QHash<int, QByteArray> texts;
};

// Chooses and makes the actions of one sequence.
class RandomUser
{
public:
    // `announce` hears of each action before its first event is sent.
    RandomUser(Application& application, FakeDialogs& dialogs, unsigned seed,
               std::function<void(const QString&)> announce)
        : m_application(application)
        , m_dialogs(dialogs)
        , m_window(application.getMainWindow())
        , m_random(seed)
        , m_announce(std::move(announce))
    {
    }

    // One action that fits the moment; returns what it was.
    QString act()
    {
        using Choice = std::pair<int, std::function<QString()>>;
        const std::vector<Choice> whileHolding = {
            {6, [this] { return moveHeld(); }},
            {4, [this] { return nudgeHeld(); }},
            {5, [this] { return releaseHeld(); }},
            {2, [this] { return amidDrag(undoOrRedoKey()); }},
            {1, [this] { return amidDrag(key()); }},
            {1, [this] { return amidDrag(type()); }},
            {1, [this] { return dropRelease(); }},
        };
        // Keys mostly while a label's text is edited, when they type.
        const bool editing = formView()->scene()->focusItem() != nullptr;
        const std::vector<Choice> free = {
            {4, [this] { return pressAndHold(); }},
            {16, [this] { return click(); }},
            {14, [this] { return drag(); }},
            {3, [this] { return doubleClick(); }},
            {3, [this] { return rightClick(); }},
            {4, [this] { return hover(); }},
            {editing ? 12 : 2, [this] { return type(); }},
            {editing ? 6 : 2, [this] { return key(); }},
            {3, [this] { return undoOrRedo(); }},
            {1, [this] { return historyJump(); }},
            {6, [this] { return chooseTool(); }},
            {2, [this] { return toggle(); }},
            {1, [this] { return forceWindowButton(); }},
            {1, [this] { return tab(); }},
            {1, [this] { return openCopy(); }},
            {1, [this] { return resizeWindow(); }},
        };
        const std::vector<Choice>& actions = m_holding ? whileHolding : free;
        int total = 0;
        for (const Choice& action : actions)
            total += action.first;
        for (;;) {
            int chosen = uniform(0, total - 1);
            for (const Choice& action : actions) {
                if (chosen < action.first) {
                    const QString done = action.second();
                    if (!done.isEmpty())
                        return done;
                    break;
                }
                chosen -= action.first;
            }
        }
    }

    // Lets go of a held button where the mouse is.
    void letGo()
    {
        if (m_holding)
            releaseHeld();
    }

    // Where the last drag, once it has ended, left the selection otherwise
    // than its offset from where it was; each drag is checked once.
    QStringList takeDragFaults()
    {
        if (!m_dragStart || !m_dragEnded)
            return {};
        Scene* scene = Scene::getActiveScene();
        const QStringList faults = dragFaults(*m_dragStart, scene, m_mouseTrail.offsetIn(scene));
        m_dragStart.reset();
        m_dragEnded = false;
        return faults;
    }

    FormDiagram* formView() const { return formViewOf(m_window, m_application.getCurrentDocument()); }

    void clickButton(const char* toolBar, const char* action) { clickToolButton(toolBar, action); }

    void clickTab(int index)
    {
        QTabBar* bar = tabsOf(m_window)->tabBar();
        const QRect rect = bar->tabRect(index);
        // Left of the middle, away from the tab's close button.
        const QPoint pixel = inWindow(bar, rect.center() - QPoint(rect.width() / 4, 0));
        clickAt(pixel);
    }

private:
    int uniform(int low, int high) { return std::uniform_int_distribution<int>(low, high)(m_random); }
    bool chance(double p) { return std::uniform_real_distribution<double>(0, 1)(m_random) < p; }
    template <typename T> const T& any(const QList<T>& list) { return list.at(uniform(0, int(list.size()) - 1)); }

    QWindow* handle() const { return m_window->windowHandle(); }
    QPoint inWindow(const QWidget* widget, QPoint pos) const { return widget->mapTo(m_window, pos); }

    // Where a scene point of the form view shows in the window; nothing when
    // the view does not show it.
    std::optional<QPoint> shownAt(QPointF scenePos) const
    {
        FormDiagram* view = formView();
        const QPoint pixel = view->mapFromScene(scenePos);
        if (!view->viewport()->rect().adjusted(1, 1, -1, -1).contains(pixel))
            return std::nullopt;
        return inWindow(view->viewport(), pixel);
    }

    // Where a pixel of a widget in the force polygon window shows in the main window.
    std::optional<QPoint> shownInForceWindow(ForcePolygonGlyph* window, const QWidget* widget, QPoint pos) const
    {
        QWidget* inner = window->getForceDiagram()->window();
        const QGraphicsProxyWidget* proxy = inner->graphicsProxyWidget();
        if (!proxy || !window->isVisible() || !widget->isVisible())
            return std::nullopt;
        return shownAt(proxy->mapToScene(QPointF(widget->mapTo(inner, pos))));
    }

    // The glyphs of a scene to aim at. Not the grid, which is everywhere, nor
    // the force polygon window, which is aimed at by its parts.
    static QList<Glyph*> glyphsOf(Scene* scene)
    {
        QList<Glyph*> glyphs = glyphsById(scene);
        glyphs.removeIf([](const Glyph* glyph) {
            return qobject_cast<Grid*>(glyph->getElement()) || qobject_cast<ForcePolygon*>(glyph->getElement());
        });
        return glyphs;
    }

    // A scene point on the glyph's element: a point's place, a place along a
    // member or load (often its middle), the middle of anything else.
    QPointF pointOn(Glyph* glyph)
    {
        Element* element = glyph->getElement();
        if (const auto* point = qobject_cast<Point*>(element))
            return point->getPos();
        if (const auto* linear = dynamic_cast<LinearElement*>(element)) {
            const double t = chance(0.4) ? 0.5 : std::uniform_real_distribution<double>(-0.2, 1.2)(m_random);
            return linear->getStartPos() + t * (linear->getEndPos() - linear->getStartPos());
        }
        return glyph->sceneBoundingRect().center();
    }

    QPointF near(QPointF pos) { return pos + QPointF(uniform(-6, 6), uniform(-6, 6)); }

    // Where the mouse goes next, in window pixels, and what is there.
    std::pair<QPoint, QString> aim()
    {
        FormDiagram* view = formView();
        const int kind = uniform(0, 99);
        if (kind < 45) {
            const QList<Glyph*> glyphs = glyphsOf(view->getFormScene());
            if (!glyphs.isEmpty()) {
                Glyph* glyph = any(glyphs);
                const bool close = chance(0.3);
                const QPointF pos = close ? near(pointOn(glyph)) : pointOn(glyph);
                if (const std::optional<QPoint> at = shownAt(pos))
                    return {*at, (close ? QStringLiteral("near ") : QStringLiteral("on ")) + describe(glyph->getElement())};
            }
        } else if (kind < 60) {
            if (ForcePolygonGlyph* window = forceWindowOf(view->getFormScene()); window && window->isVisible()) {
                if (const auto aimed = aimAtForceWindow(window))
                    return *aimed;
            }
        }
        const QRect area = view->viewport()->rect().adjusted(1, 1, -1, -1);
        const QPoint pixel(uniform(area.left(), area.right()), uniform(area.top(), area.bottom()));
        return {inWindow(view->viewport(), pixel), QStringLiteral("anywhere")};
    }

    // On the force polygon window: its frame, which moves and resizes it, or
    // its view, anywhere or on an element of the force diagram.
    std::optional<std::pair<QPoint, QString>> aimAtForceWindow(ForcePolygonGlyph* window)
    {
        const QRectF frame = window->sceneBoundingRect();
        const QRectF content = window->mapRectToScene(window->getContentRect());
        const auto between = [this](double low, double high) {
            return low + (high - low) * std::uniform_real_distribution<double>(0.1, 0.9)(m_random);
        };
        const int zone = uniform(0, 5);
        if (zone < 3) {
            QPointF pos;
            QString what;
            switch (zone) {
            case 0:
                pos = QPointF(between(frame.left(), frame.right()), between(frame.top(), content.top()));
                what = QStringLiteral("the force window's title band");
                break;
            case 1:
                pos = chance(0.5) ? QPointF(between(frame.left(), content.left()), between(content.top(), frame.bottom()))
                                  : QPointF(between(content.right(), frame.right()), between(content.top(), frame.bottom()));
                what = QStringLiteral("the force window's side");
                break;
            default:
                pos = QPointF(between(frame.left(), frame.right()), between(content.bottom(), frame.bottom()));
                what = QStringLiteral("the force window's bottom");
                break;
            }
            if (const std::optional<QPoint> at = shownAt(pos))
                return std::pair{*at, what};
            return std::nullopt;
        }
        ForceDiagram* forceView = window->getForceDiagram();
        QWidget* viewport = forceView->viewport();
        QPoint pixel(uniform(0, std::max(0, viewport->width() - 1)), uniform(0, std::max(0, viewport->height() - 1)));
        QString what = QStringLiteral("in the force view");
        const QList<Glyph*> glyphs = glyphsOf(forceView->getForceScene());
        if (zone == 5 && !glyphs.isEmpty()) {
            Glyph* glyph = any(glyphs);
            pixel = forceView->mapFromScene(pointOn(glyph));
            what = QStringLiteral("in the force view on ") + describe(glyph->getElement());
            if (!viewport->rect().contains(pixel))
                return std::nullopt;
        }
        if (const std::optional<QPoint> at = shownInForceWindow(window, viewport, pixel))
            return std::pair{*at, what};
        return std::nullopt;
    }

    // Moves the mouse there, with any button held, as a hand does before a click.
    void moveTo(QPoint pixel)
    {
        QTest::mouseMove(handle(), pixel);
        m_mouse = pixel;
    }

    void clickAt(QPoint pixel)
    {
        moveTo(pixel);
        QTest::mouseClick(handle(), Qt::LeftButton, Qt::NoModifier, pixel);
    }

    static QString at(const std::pair<QPoint, QString>& aimed)
    {
        return QStringLiteral("at %1,%2 (%3)").arg(aimed.first.x()).arg(aimed.first.y()).arg(aimed.second);
    }

    // Aims, says what it does where, and does it there.
    QString atAim(const QString& what, const std::function<void(QPoint)>& act)
    {
        const auto aimed = aim();
        const QString done = doing(what + QLatin1Char(' ') + at(aimed));
        moveTo(aimed.first);
        act(aimed.first);
        return done;
    }

    QString pressAndHold()
    {
        return atAim(QStringLiteral("press"), [this](QPoint pixel) {
            noteDragStart();
            QTest::mousePress(handle(), Qt::LeftButton, Qt::NoModifier, pixel);
            m_holding = true;
        });
    }

    QString moveHeld()
    {
        const auto aimed = chance(0.3) ? std::pair{m_mouse + QPoint(uniform(-8, 8), uniform(-8, 8)), QStringLiteral("a little")}
                                       : aim();
        const QString done = doing(QStringLiteral("move held ") + at(aimed));
        moveTo(aimed.first);
        return done;
    }

    // A few slow moves with the button held, a pixel at a time on each
    // axis, on which a drag snaps.
    QString nudgeHeld()
    {
        QPoint step;
        while (step.isNull())
            step = QPoint(uniform(-1, 1), uniform(-1, 1));
        const int count = uniform(1, 6);
        const QString done = doing(QStringLiteral("nudge held %1 times by %2,%3").arg(count).arg(step.x()).arg(step.y()));
        for (int i = 0; i < count; ++i)
            moveTo(m_mouse + step);
        return done;
    }

    QString releaseHeld()
    {
        const QString done = doing(QStringLiteral("release at %1,%2").arg(m_mouse.x()).arg(m_mouse.y()));
        QTest::mouseRelease(handle(), Qt::LeftButton, Qt::NoModifier, m_mouse);
        m_holding = false;
        m_dragEnded = true;
        return done;
    }

    // The mouse is taken while the button is held, and the release goes
    // there: the "File" menu pops up by its key and is closed with Escape,
    // or another window comes to the front.
    QString dropRelease()
    {
        const bool menu = chance(0.5);
        const QString done = doing(menu ? QStringLiteral("Alt+F while held, released over the menu, Escape")
                                        : QStringLiteral("another window while held, released there"));
        if (menu) {
            QTest::keyClick(handle(), Qt::Key_F, Qt::AltModifier);
            if (QWidget* popup = QApplication::activePopupWidget()) {
                // Beside its entries, so that the release chooses none.
                QTest::mouseRelease(popup, Qt::LeftButton, Qt::NoModifier, QPoint(-5, -5));
                if (QApplication::activePopupWidget() == popup)
                    QTest::keyClick(popup, Qt::Key_Escape);
            }
        }
        if (QTestPrivate::qtestMouseButtons.testFlag(Qt::LeftButton)) {
            if (!m_elsewhere) {
                m_elsewhere = std::make_unique<QWidget>();
                m_elsewhere->setGeometry(m_window->geometry().right() + 20, 20, 200, 100);
            }
            m_elsewhere->show();
            m_elsewhere->activateWindow();
            [[maybe_unused]] const bool active = QTest::qWaitForWindowActive(m_elsewhere.get());
            QTest::mouseRelease(m_elsewhere->windowHandle(), Qt::LeftButton, Qt::NoModifier, QPoint(100, 50));
            m_elsewhere->hide();
            m_window->activateWindow();
            [[maybe_unused]] const bool back = QTest::qWaitForWindowActive(m_window);
        }
        m_holding = false;
        m_dragEnded = true;
        return done;
    }

    QString click()
    {
        return atAim(QStringLiteral("click"), [this](QPoint pixel) { clickAt(pixel); });
    }

    // Press, a few moves and release, with no paint in between.
    QString drag()
    {
        const auto from = aim();
        QList<std::pair<QPoint, QString>> path;
        for (int moves = uniform(1, 4); moves > 0; --moves)
            path.append(aim());
        QStringList over;
        for (const auto& to : path)
            over.append(at(to));
        const QString done = doing(QStringLiteral("drag from ") + at(from) + QStringLiteral(" over ") + over.join(QStringLiteral(", ")));
        moveTo(from.first);
        noteDragStart();
        QTest::mousePress(handle(), Qt::LeftButton, Qt::NoModifier, from.first);
        for (const auto& to : path)
            moveTo(to.first);
        QTest::mouseRelease(handle(), Qt::LeftButton, Qt::NoModifier, m_mouse);
        m_dragEnded = true;
        return done;
    }

    QString doubleClick()
    {
        return atAim(QStringLiteral("double click"), [this](QPoint pixel) {
            QTest::mouseDClick(handle(), Qt::LeftButton, Qt::NoModifier, pixel);
        });
    }

    QString hover()
    {
        return atAim(QStringLiteral("hover"), [](QPoint) {});
    }

    // The menu that opens, if any, is answered with a random entry or Escape.
    QString rightClick()
    {
        ContextMenuChoice menu;
        QString chosen = QStringLiteral("Escape");
        MenuChooser chooser(menu, [this, &chosen](const QStringList& entries) {
            const int index = chance(0.15) ? -1 : uniform(0, int(entries.size()) - 1);
            chosen = index < 0 ? QStringLiteral("Escape") : entries.at(index);
            return index;
        });
        QString done = atAim(QStringLiteral("right click"), [this, &chooser](QPoint pixel) {
            chooser.arm();
            QTest::mouseClick(handle(), Qt::RightButton, Qt::NoModifier, pixel);
        });
        if (menu.shown)
            done += QStringLiteral(", menu (%1): %2").arg(menu.entries.join(QStringLiteral(", ")), chosen);
        return done;
    }

    // Printable text, a few keys at once.
    QString type()
    {
        static const char kCharacters[] = "abcxyzMNQ0179 .,-+=()[]/#";
        QByteArray text;
        for (int count = uniform(1, 4); count > 0; --count)
            text += kCharacters[uniform(0, int(sizeof(kCharacters)) - 2)];
        const QString done = doing(QStringLiteral("type \"%1\"").arg(QString::fromLatin1(text)));
        for (const char c : std::as_const(text))
            QTest::keyClick(handle(), c);
        return done;
    }

    QString key()
    {
        static const std::pair<Qt::Key, const char*> kKeys[] = {
            {Qt::Key_Tab, "Tab"},         {Qt::Key_Return, "Enter"},   {Qt::Key_Escape, "Escape"},
            {Qt::Key_Backspace, "Backspace"}, {Qt::Key_Delete, "Delete"},
        };
        const auto& [code, name] = kKeys[uniform(0, int(std::size(kKeys)) - 1)];
        const QString done = doing(QStringLiteral("key %1").arg(QLatin1String(name)));
        QTest::keyClick(handle(), code);
        return done;
    }

    QString undoOrRedoKey()
    {
        const bool undo = chance(0.65);
        const QString done = doing(undo ? QStringLiteral("Ctrl+Z") : QStringLiteral("Ctrl+Y"));
        QTest::keyClick(handle(), undo ? Qt::Key_Z : Qt::Key_Y, Qt::ControlModifier);
        return done;
    }

    // A burst: the same one, several times, by the keys or the tool bar's buttons.
    QString undoOrRedo()
    {
        const bool undo = chance(0.55);
        const bool byKeys = chance(0.5);
        const int times = chance(0.5) ? 1 : uniform(2, 6);
        const QString done = doing(QStringLiteral("%1 %2 times by the %3")
                                       .arg(undo ? QStringLiteral("Undo") : QStringLiteral("Redo"))
                                       .arg(times)
                                       .arg(byKeys ? QStringLiteral("keys") : QStringLiteral("buttons")));
        for (int i = 0; i < times; ++i) {
            if (byKeys)
                QTest::keyClick(handle(), undo ? Qt::Key_Z : Qt::Key_Y, Qt::ControlModifier);
            else
                clickToolButton("Edit", undo ? "Undo" : "Redo");
        }
        return done;
    }

    QString historyJump()
    {
        auto* history = m_window->findChild<QUndoView*>();
        const int rows = history->model()->rowCount();
        if (rows == 0)
            return QString();
        const int row = uniform(0, rows - 1);
        const QModelIndex index = history->model()->index(row, 0);
        history->scrollTo(index);
        const QRect rect = history->visualRect(index);
        if (!history->viewport()->rect().contains(rect.center()))
            return QString();
        const QPoint pixel = inWindow(history->viewport(), rect.center());
        const QString done = doing(QStringLiteral("History row %1 of %2").arg(row).arg(rows));
        clickAt(pixel);
        return done;
    }

    // False when the bar does not show the action's button; announces `what` otherwise.
    bool clickToolButton(const char* toolBar, const char* id, const QString& what = QString())
    {
        QToolBar* bar = UI::instance()->getToolBar(Symbol(toolBar));
        QWidget* button = bar->widgetForAction(Registered<Kavoline::Action>::get(Symbol(id)));
        if (!button || !button->isVisible())
            return false;
        if (!what.isEmpty())
            doing(what);
        const QPoint pixel = inWindow(button, button->rect().center());
        clickAt(pixel);
        return true;
    }

    QString chooseTool()
    {
        // The tools that draw come up more often.
        QStringList tools;
        for (const QAction* tool : UI::instance()->getToolBar(Symbol("Tools"))->actions()) {
            const QString id = tool->objectName();
            tools.append(id);
            if (id == QLatin1String("Add member") || id == QLatin1String("Add point") || id == QLatin1String("Add label"))
                tools << id << id;
        }
        const QString id = any(tools);
        if (!clickToolButton("Tools", qPrintable(id), QStringLiteral("tool ") + id))
            return QString();
        return QStringLiteral("tool ") + id;
    }

    QString toggle()
    {
        static const char* const kToggles[] = {"Grid", "Scale", "Show force polygon"};
        const char* id = kToggles[uniform(0, int(std::size(kToggles)) - 1)];
        const QString done = QStringLiteral("toggle %1").arg(QLatin1String(id));
        return clickToolButton("Grid", id, done) ? done : QString();
    }

    // "Grid" or "Hide" on the force polygon window's own bar.
    QString forceWindowButton()
    {
        ForcePolygonGlyph* window = forceWindowOf(formView()->getFormScene());
        if (!window || !window->isVisible())
            return QString();
        auto* bar = window->getForceDiagram()->window()->findChild<QToolBar*>();
        QList<QAction*> actions;
        for (QAction* action : bar->actions()) {
            if (!action->objectName().isEmpty())
                actions.append(action);
        }
        if (actions.isEmpty())
            return QString();
        QAction* action = any(actions);
        QWidget* button = bar->widgetForAction(action);
        const std::optional<QPoint> pixel = shownInForceWindow(window, button, button->rect().center());
        if (!pixel)
            return QString();
        const QString done = doing(QStringLiteral("force window button ") + action->objectName());
        clickAt(*pixel);
        return done;
    }

    // A second tab once, then switches between the two by their tabs.
    QString tab()
    {
        if (m_application.getDocuments().size() < 2)
            return clickToolButton("File", "New", QStringLiteral("new tab")) ? QStringLiteral("new tab") : QString();
        const int index = uniform(0, tabsOf(m_window)->count() - 1);
        const QString done = doing(QStringLiteral("tab %1").arg(index));
        clickTab(index);
        return done;
    }

    // The drawing in front, saved as a file, opened by "Open" on the "File"
    // tool bar: the same drawing in a new tab, shown from its first paint.
    // Only a drawing with a line or ray that runs to the edges of the view,
    // which it is drawn by what the new view shows; up to four tabs.
    QString openCopy()
    {
        Document* document = m_application.getCurrentDocument();
        if (m_application.getDocuments().size() >= 4 || !document || document->isCommandOpen() || !m_folder.isValid())
            return QString();
        const QList<Member*> members = document->getObjectsOfType<Member>();
        if (std::all_of(members.cbegin(), members.cend(), [](const Member* member) { return member->isSegment(); }))
            return QString();
        const QString fileName = m_folder.filePath(QStringLiteral("copy %1.kvd").arg(++m_copies));
        QFile file(fileName);
        if (!file.open(QIODevice::WriteOnly) || file.write(savedText(document)) < 0)
            return QString();
        file.close();
        m_dialogs.openNames = QStringList{fileName};
        const QString done = QStringLiteral("open a copy of %1").arg(document->getTitle());
        if (!clickToolButton("File", "Open", done))
            return QString();
        // The open dialog was asked for, as the user chose to.
        m_dialogs.asked.removeIf([](const QString& asked) { return asked.startsWith(QStringLiteral("open ")); });
        return done;
    }

    // The user makes the main window larger or smaller.
    QString resizeWindow()
    {
        const QSize size(uniform(900, 1400), uniform(600, 950));
        const QString done = doing(QStringLiteral("window %1 x %2").arg(size.width()).arg(size.height()));
        m_window->resize(size);
        return done;
    }

    // What a drag that starts now is checked against when it ends.
    void noteDragStart()
    {
        m_dragStart = dragStartOf(m_window, m_application.getCurrentDocument());
        m_dragEnded = false;
    }

    // After an action in the middle of a drag: with no step open, no drag
    // has begun (or the one begun was taken away), and one that begins
    // later starts from what is now.
    QString amidDrag(const QString& done)
    {
        if (Document* document = m_application.getCurrentDocument(); document && !document->isCommandOpen())
            noteDragStart();
        return done;
    }

    // Says what is about to happen; returns it.
    QString doing(const QString& what)
    {
        m_announce(what);
        return what;
    }

    Application& m_application;
    FakeDialogs& m_dialogs;
    MainWindow* m_window;
    std::mt19937 m_random;
    // Where the copies opened go.
    QTemporaryDir m_folder;
    int m_copies = 0;
    std::function<void(const QString&)> m_announce;
    bool m_holding = false;
    // The window that takes a release from the main window.
    std::unique_ptr<QWidget> m_elsewhere;
    QPoint m_mouse;
    std::optional<DragStart> m_dragStart;
    bool m_dragEnded = false;
    MouseTrail m_mouseTrail;
};

} // namespace

class TestRandomActions : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void cleanupTestCase();

    void viewsAndHistoryHoldThroughRandomUse_data();
    void viewsAndHistoryHoldThroughRandomUse();
    void aSeedReplaysItsRun();

private:
    // The posted work runs and the whole window paints, the force polygon
    // window's view within the form view, as the window system would ask.
    void paint();
    // Empty when every scene shows its document and every document its history.
    QString check();
    // The texts of the documents that came since the last check are their first.
    void recordNewDocuments();

    std::unique_ptr<Application> m_application;
    FakeDialogs* m_dialogs = nullptr;
    QHash<Document*, Record> m_records;
};

void TestRandomActions::initTestCase()
{
    initDiagramTest();
    // An item view (History) searches for what is typed into it, and starts
    // a new search when keys come further apart than this interval: on the
    // clock, which a seed does not replay. Typed keys always join the search.
    QApplication::setKeyboardInputInterval(std::numeric_limits<int>::max());
    m_application = std::make_unique<Application>();
    m_dialogs = KavolineTest::installFakeDialogs(*m_application);
    MainWindow* window = m_application->getMainWindow();
    window->resize(1200, 800);
    window->show();
    window->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(window));
}

void TestRandomActions::cleanupTestCase()
{
    m_application.reset();
}

void TestRandomActions::paint()
{
    QCoreApplication::processEvents();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    m_application->getMainWindow()->repaint();
}

void TestRandomActions::recordNewDocuments()
{
    for (Document* document : m_application->getDocuments()) {
        if (!m_records.contains(document)) {
            Record& record = m_records[document];
            record.initialText = savedText(document);
            record.texts.insert(0, record.initialText);
        }
    }
}

QString TestRandomActions::check()
{
    QStringList faults;
    if (!m_dialogs->messages.isEmpty())
        faults << QStringLiteral("a message: ") + m_dialogs->messages.join(QStringLiteral(" / "));
    if (!m_dialogs->asked.isEmpty())
        faults << QStringLiteral("a question: ") + m_dialogs->asked.join(QStringLiteral(" / "));
    MainWindow* window = m_application->getMainWindow();
    for (Document* document : m_application->getDocuments()) {
        for (Scene* scene : scenesOf(window, document)) {
            const QString where = qobject_cast<ForceScene*>(scene) ? QStringLiteral(", force: ") : QStringLiteral(", form: ");
            for (const QString& fault : sceneFaults(scene) + geometryFaults(scene))
                faults << document->getTitle() + where + fault;
        }

        if (document->isCommandOpen())
            continue;
        Record& record = m_records[document];
        const QUndoStack& stack = document->getUndoStack();
        QList<const QUndoCommand*> commands;
        for (int i = 0; i < stack.count(); ++i)
            commands.append(stack.command(i));
        // The texts of steps that are no longer in the history are forgotten.
        int same = 0;
        while (same < commands.size() && same < record.commands.size() && commands.at(same) == record.commands.at(same))
            ++same;
        for (auto it = record.texts.begin(); it != record.texts.end();)
            it = it.key() > same ? record.texts.erase(it) : std::next(it);
        const QByteArray text = savedText(document);
        const int index = stack.index();
        if (record.texts.contains(index) && record.texts.value(index) != text) {
            faults << QStringLiteral("%1 at step %2 (%3) saves another text than before: %4")
                          .arg(document->getTitle())
                          .arg(index)
                          .arg(index > 0 ? stack.text(index - 1) : QStringLiteral("the start"))
                          .arg(firstDifference(text, record.texts.value(index)));
        }
        record.texts.insert(index, text);
        record.commands = commands;
    }
    return faults.join(QLatin1Char('\n'));
}

void TestRandomActions::viewsAndHistoryHoldThroughRandomUse_data()
{
    QTest::addColumn<unsigned>("seed");
    QTest::addColumn<int>("actions");

    const int actions = randomRunSetting("KAVOLINE_RANDOM_ACTIONS", 0);
    if (actions > 0) {
        const auto seed = unsigned(randomRunSetting("KAVOLINE_RANDOM_SEED", 1));
        QTest::addRow("seed %u", seed) << seed << actions;
        return;
    }
    for (const unsigned seed : {1u, 2u})
        QTest::addRow("seed %u", seed) << seed << 120;
}

void TestRandomActions::viewsAndHistoryHoldThroughRandomUse()
{
    QFETCH(unsigned, seed);
    QFETCH(int, actions);
    qInfo("%d random actions, seed %u", actions, seed);
    const bool verbose = qEnvironmentVariableIntValue("KAVOLINE_RANDOM_VERBOSE") != 0;

    // A new start: one new document, the arrow tool.
    while (!m_application->getDocuments().isEmpty())
        m_application->closeDocument(m_application->getDocuments().first());
    m_records.clear();
    m_dialogs->clear();
    m_application->newDocument();
    MainWindow* window = m_application->getMainWindow();
    window->resize(1200, 800);
    window->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(window));
    QString where;
    RandomUser user(*m_application, *m_dialogs, seed, [&](const QString& what) {
        setWhereNote(QStringLiteral("seed %1, %2 (%3)").arg(seed).arg(where, what));
    });
    user.formView()->setFocus();
    paint();
    recordNewDocuments();

    installWhereNote();
    const auto uninstall = qScopeGuard([] { uninstallWhereNote(); });
    // Armed for each action and each step undone or redone.
    ActionWatchdog watchdog;
    QElapsedTimer timer;
    timer.start();
    // Lives to the end of the check that shows it.
    const auto fail = [&](const QString& fault) {
        return QStringLiteral("seed %1, %2:\n%3").arg(seed).arg(where, fault).toLocal8Bit();
    };

    for (int step = 1; step <= actions; ++step) {
        watchdog.arm();
        where = QStringLiteral("action %1").arg(step);
        setWhereNote(QStringLiteral("seed %1, %2").arg(seed).arg(where));
        const QString done = user.act();
        where = QStringLiteral("action %1 (%2)").arg(step).arg(done);
        setWhereNote(QStringLiteral("seed %1, %2, painting").arg(seed).arg(where));
        if (verbose)
            qInfo("%s", qPrintable(where));
        paint();
        recordNewDocuments();
        QStringList faults = user.takeDragFaults();
        if (const QString others = check(); !others.isEmpty())
            faults << others;
        QVERIFY2(faults.isEmpty(), fail(faults.join(QLatin1Char('\n'))).constData());
        watchdog.disarm();
    }
    watchdog.arm();
    where = QStringLiteral("letting go after the actions");
    user.letGo();
    paint();
    const QString lastDrag = user.takeDragFaults().join(QLatin1Char('\n'));
    QVERIFY2(lastDrag.isEmpty(), fail(lastDrag).constData());
    watchdog.disarm();
    const qint64 elapsed = timer.elapsed();
    qInfo("%d actions in %lld ms: %.1f ms per action", actions, elapsed, double(elapsed) / std::max(actions, 1));
    for (Document* document : m_application->getDocuments()) {
        QMap<QString, int> kinds;
        for (const ModelObjectPtr& object : document->getObjects())
            ++kinds[object->getTypeName().toString()];
        QStringList counts;
        for (auto it = kinds.cbegin(); it != kinds.cend(); ++it)
            counts.append(QStringLiteral("%1 %2").arg(it.value()).arg(it.key()));
        qInfo("%s: %s; %d steps", qPrintable(document->getTitle()), qPrintable(counts.join(QStringLiteral(", "))),
              document->getUndoStack().count());
    }

    // Every step of each document undone and redone, by the Undo and Redo
    // buttons, each followed by a paint.
    for (Document* document : m_application->getDocuments()) {
        where = QStringLiteral("after the actions, %1").arg(document->getTitle());
        setWhereNote(QStringLiteral("seed %1, %2").arg(seed).arg(where));
        watchdog.arm();
        user.clickTab(window->indexOf(document));
        user.clickButton("Tools", "Arrow tool");
        // Undo takes pending work back alone.
        if (document->isCommandOpen())
            user.clickButton("Edit", "Undo");
        paint();
        QVERIFY2(!document->isCommandOpen(), fail(QStringLiteral("a step stays open")).constData());
        watchdog.disarm();
        QUndoStack& stack = document->getUndoStack();
        const int steps = stack.index();
        const QByteArray last = savedText(document);
        while (stack.index() > 0) {
            const int before = stack.index();
            watchdog.arm();
            setWhereNote(QStringLiteral("seed %1, %2, undoing step %3").arg(seed).arg(where).arg(before));
            user.clickButton("Edit", "Undo");
            paint();
            QVERIFY2(stack.index() == before - 1, fail(QStringLiteral("Undo left the history at %1").arg(stack.index())).constData());
            const QString faults = check();
            QVERIFY2(faults.isEmpty(), fail(QStringLiteral("undoing step %1: ").arg(before) + faults).constData());
            watchdog.disarm();
        }
        const Record& record = m_records.value(document);
        QVERIFY2(savedText(document) == record.initialText,
                 fail(QStringLiteral("all undone: ") + firstDifference(savedText(document), record.initialText)).constData());
        while (stack.index() < steps) {
            const int before = stack.index();
            watchdog.arm();
            setWhereNote(QStringLiteral("seed %1, %2, redoing step %3").arg(seed).arg(where).arg(before + 1));
            user.clickButton("Edit", "Redo");
            paint();
            QVERIFY2(stack.index() == before + 1, fail(QStringLiteral("Redo left the history at %1").arg(stack.index())).constData());
            const QString faults = check();
            QVERIFY2(faults.isEmpty(), fail(QStringLiteral("redoing step %1: ").arg(before + 1) + faults).constData());
            watchdog.disarm();
        }
        QVERIFY2(savedText(document) == last, fail(QStringLiteral("all redone: ") + firstDifference(savedText(document), last)).constData());
    }
}

// A failing seed found by a long run is only worth something if it makes
// the same run again: the same actions at the same places, with the same
// checks. Two processes run the same seed side by side, each with its own
// addresses and its own order of hashes, at the speed the machine gives each.
void TestRandomActions::aSeedReplaysItsRun()
{
    // Within these actions the seed opens copies of its drawing in tabs of
    // their own, whose glyphs are made from the document all at once.
    const unsigned seed = 25;
    const int actions = 300;
    QTemporaryDir folder;
    QVERIFY(folder.isValid());
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("KAVOLINE_RANDOM_ACTIONS"), QString::number(actions));
    environment.insert(QStringLiteral("KAVOLINE_RANDOM_SEED"), QString::number(seed));
    environment.insert(QStringLiteral("KAVOLINE_RANDOM_VERBOSE"), QStringLiteral("1"));
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QGuiApplication::platformName());
    // A fixed seed of the hashes would hide an order that follows them.
    environment.remove(QStringLiteral("QT_HASH_SEED"));
    std::array<QProcess, 2> runs;
    for (size_t i = 0; i < runs.size(); ++i) {
        runs[i].setProcessEnvironment(environment);
        runs[i].setProcessChannelMode(QProcess::MergedChannels);
        // A file, not a pipe: a run waited for second must not stall on a full pipe meanwhile.
        runs[i].setStandardOutputFile(folder.filePath(QString::number(i)));
        runs[i].start(QCoreApplication::applicationFilePath(), {QStringLiteral("viewsAndHistoryHoldThroughRandomUse")});
    }
    std::array<QStringList, 2> printed;
    for (size_t i = 0; i < runs.size(); ++i) {
        QVERIFY(runs[i].waitForFinished(-1));
        QFile file(folder.filePath(QString::number(i)));
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QByteArray output = file.readAll();
        QVERIFY2(runs[i].exitStatus() == QProcess::NormalExit && runs[i].exitCode() == 0,
                 qPrintable(QStringLiteral("run %1 of seed %2 failed:\n%3").arg(i + 1).arg(seed).arg(tailOf(output))));
        printed[i] = actionsPrinted(output, seed);
        QCOMPARE(printed[i].size(), actions);
    }
    for (int i = 0; i < actions; ++i) {
        QVERIFY2(printed[0].at(i) == printed[1].at(i),
                 qPrintable(QStringLiteral("two runs of seed %1 part at action %2:\nfirst run:  %3\nsecond run: %4")
                                .arg(seed)
                                .arg(i + 1)
                                .arg(printed[0].at(i), printed[1].at(i))));
    }
}

QTEST_MAIN(TestRandomActions)
#include "tst_randomactions.moc"
