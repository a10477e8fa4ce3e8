#include "common/DiagramTest.h"
#include "common/FakeDialogs.h"

#include "diagram/Diagram.h"
#include "diagram/FormScene.h"
#include "diagram/glyph/ForcePolygonGlyph.h"
#include "diagram/glyph/MemberGlyph.h"
#include "main/Application.h"
#include "main/DocumentWidget.h"
#include "main/MainWindow.h"
#include "model/Document.h"
#include "model/Factory.h"
#include "model/kavoline/ForcePolygon.h"
#include "model/kavoline/Member.h"
#include "model/kavoline/Point.h"
#include "tools/ToolSetup.h"
#include "io/XMLWriter.h"
#include "ui/Action.h"
#include "util/ErrorSink.h"
#include "util/Geometry.h"

#include <QFile>
#include <QGraphicsProxyWidget>
#include <QScreen>
#include <QScrollBar>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QWheelEvent>
#include <QtMath>

#include <functional>

using namespace Kavoline;
using namespace KavolineTest;

namespace {

// What a view shows, told by the scene points at two of its pixels: the
// viewport's top-left and its centre.
struct Shown
{
    Shown() = default;
    explicit Shown(const QGraphicsView* view)
        : centrePixel(view->viewport()->rect().center())
        , topLeft(view->mapToScene(QPoint(0, 0)))
        , centre(view->mapToScene(centrePixel))
    {
    }

    // Where the view shows something else now; empty while it holds still.
    QString movedIn(const QGraphicsView* view, const char* which) const
    {
        const QPointF topLeftNow = view->mapToScene(QPoint(0, 0));
        const QPointF centreNow = view->mapToScene(centrePixel);
        if (topLeftNow == topLeft && centreNow == centre)
            return QString();
        return QStringLiteral("the %1 view moved: its top-left shows (%2, %3), was (%4, %5); its centre (%6, %7), was (%8, %9)")
            .arg(QLatin1String(which))
            .arg(topLeftNow.x())
            .arg(topLeftNow.y())
            .arg(topLeft.x())
            .arg(topLeft.y())
            .arg(centreNow.x())
            .arg(centreNow.y())
            .arg(centre.x())
            .arg(centre.y());
    }

    QPoint centrePixel;
    QPointF topLeft;
    QPointF centre;
};

// A member between two new points of a diagram, added in the open step.
MemberPtr addMember(Document* document, SceneType::Enum type, QPointF start, QPointF end)
{
    const auto point = [&](QPointF pos) {
        PointPtr made = document->getFactory().create<Point>();
        made->setSceneType(type);
        made->setPos(pos);
        made->addToDocument();
        return made;
    };
    MemberPtr member = document->getFactory().create<Member>();
    member->setSceneType(type);
    member->setStart(point(start).get());
    member->setEnd(point(end).get());
    member->addToDocument();
    return member;
}

// A drawing as a file holds it: the grids and the force polygon window of a
// new drawing (shown or not, as %1 says), and in each diagram a line
// without end and a ray from its start point.
const char* const kEndlessLinesFile = R"(<?xml version="1.0" encoding="UTF-8"?>
<!DOCTYPE Kavoline>
<Kavoline version="1.0">
    <grid><id>1</id><sceneType type="Kavoline::SceneType::Enum">Form</sceneType><offset type="pointF">0,0</offset><spacing type="double">50</spacing><visible type="bool">true</visible><snaps type="bool">true</snaps></grid>
    <grid><id>2</id><sceneType type="Kavoline::SceneType::Enum">Force</sceneType><offset type="pointF">0,0</offset><spacing type="double">50</spacing><visible type="bool">true</visible><snaps type="bool">true</snaps></grid>
    <forcePolygon><id>3</id><sceneType type="Kavoline::SceneType::Enum">Form</sceneType><pos type="pointF">500,50</pos><size type="sizeF">300,400</size><visible type="bool">%1</visible></forcePolygon>
    <point><id>4</id><sceneType type="Kavoline::SceneType::Enum">Form</sceneType><pos type="pointF">420,480</pos><construction type="Kavoline::PointConstruction*">0</construction></point>
    <point><id>5</id><sceneType type="Kavoline::SceneType::Enum">Form</sceneType><pos type="pointF">460,505</pos><construction type="Kavoline::PointConstruction*">0</construction></point>
    <member><id>6</id><sceneType type="Kavoline::SceneType::Enum">Form</sceneType><start type="Kavoline::Point*">4</start><end type="Kavoline::Point*">5</end><lowerBound type="Kavoline::Point*">0</lowerBound><upperBound type="Kavoline::Point*">0</upperBound></member>
    <point><id>7</id><sceneType type="Kavoline::SceneType::Enum">Form</sceneType><pos type="pointF">860,210</pos><construction type="Kavoline::PointConstruction*">0</construction></point>
    <point><id>8</id><sceneType type="Kavoline::SceneType::Enum">Form</sceneType><pos type="pointF">885,190</pos><construction type="Kavoline::PointConstruction*">0</construction></point>
    <member><id>9</id><sceneType type="Kavoline::SceneType::Enum">Form</sceneType><start type="Kavoline::Point*">7</start><end type="Kavoline::Point*">8</end><lowerBound type="Kavoline::Point*">7</lowerBound><upperBound type="Kavoline::Point*">0</upperBound></member>
    <point><id>10</id><sceneType type="Kavoline::SceneType::Enum">Force</sceneType><pos type="pointF">20,30</pos><construction type="Kavoline::PointConstruction*">0</construction></point>
    <point><id>11</id><sceneType type="Kavoline::SceneType::Enum">Force</sceneType><pos type="pointF">45,40</pos><construction type="Kavoline::PointConstruction*">0</construction></point>
    <member><id>12</id><sceneType type="Kavoline::SceneType::Enum">Force</sceneType><start type="Kavoline::Point*">10</start><end type="Kavoline::Point*">11</end><lowerBound type="Kavoline::Point*">0</lowerBound><upperBound type="Kavoline::Point*">0</upperBound></member>
    <point><id>13</id><sceneType type="Kavoline::SceneType::Enum">Force</sceneType><pos type="pointF">30,80</pos><construction type="Kavoline::PointConstruction*">0</construction></point>
    <point><id>14</id><sceneType type="Kavoline::SceneType::Enum">Force</sceneType><pos type="pointF">10,95</pos><construction type="Kavoline::PointConstruction*">0</construction></point>
    <member><id>15</id><sceneType type="Kavoline::SceneType::Enum">Force</sceneType><start type="Kavoline::Point*">13</start><end type="Kavoline::Point*">14</end><lowerBound type="Kavoline::Point*">13</lowerBound><upperBound type="Kavoline::Point*">0</upperBound></member>
</Kavoline>
)";

// Whether a scene point lies on the edge of an area, to within a unit.
bool onEdge(QPointF point, const QRectF& area)
{
    if (!area.adjusted(-1, -1, 1, 1).contains(point))
        return false;
    return std::min({qAbs(point.x() - area.left()), qAbs(point.x() - area.right()), qAbs(point.y() - area.top()),
                     qAbs(point.y() - area.bottom())})
           < 1;
}

// Where the members of a view's diagram are drawn otherwise than across
// what the view shows: each side without a bound reaches its edge, each
// bound is where the line stops. Empty when all are right.
QString edgeFaults(const Diagram* view)
{
    const QRectF shown = view->mapToScene(view->viewport()->rect()).boundingRect();
    QStringList faults;
    for (Glyph* glyph : view->getScene()->getGlyphs()) {
        const auto* memberGlyph = dynamic_cast<const MemberGlyph*>(glyph);
        if (!memberGlyph)
            continue;
        const Member* member = memberGlyph->getMember();
        const auto check = [&](const char* side, QPointF drawn, const Point* bound) {
            const bool right = bound ? length(drawn - bound->getPos()) < 1e-6 : onEdge(drawn, shown);
            if (!right) {
                faults << QStringLiteral("member %1 ends at (%2, %3) on its %4 side, %5")
                              .arg(member->getId())
                              .arg(drawn.x())
                              .arg(drawn.y())
                              .arg(QLatin1String(side))
                              .arg(bound ? QStringLiteral("not at its bound") : QStringLiteral("not at the edge"));
            }
        };
        check("lower", memberGlyph->getDrawnStart(), member->getLowerBound());
        check("upper", memberGlyph->getDrawnEnd(), member->getUpperBound());
    }
    return faults.join(QLatin1Char('\n'));
}

} // namespace

// Fails the test where either view shows something else than when noteShown() ran.
#define VERIFY_HELD()                                                                                                  \
    do {                                                                                                               \
        const QString moved = movedSinceNoted();                                                                       \
        QVERIFY2(moved.isEmpty(), qPrintable(moved));                                                                  \
    } while (false)

// Once a view shows its diagram, only the user's scrolling moves what it
// shows: a scene rectangle that grows as something is dragged or added past
// the edge, a window made larger and smaller again, and the scroll bars that
// such changes bring keep every scene point on its pixel, in the form view
// and in the force polygon window's view alike.
class TestViewsHoldStill : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void cleanupTestCase();
    void init();

    void dragPastTheEdge_data();
    void dragPastTheEdge();
    void resizeAndBack_data();
    void resizeAndBack();
    void memberAddedBeyondTheView_data();
    void memberAddedBeyondTheView();
    void drawingShowsWithoutScrollBars_data();
    void drawingShowsWithoutScrollBars();
    void endlessLinesReachTheEdges_data();
    void endlessLinesReachTheEdges();
    void endOfRangeHoldsStillAsABarGoes_data();
    void endOfRangeHoldsStillAsABarGoes();
    void forceWindowDraggedPastTheEdgeBringsTheBar_data();
    void forceWindowDraggedPastTheEdgeBringsTheBar();
    void forceViewBarsShowWhereItIs();

private:
    MainWindow* window() const { return m_application->getMainWindow(); }
    Document* current() const { return m_application->getCurrentDocument(); }
    FormDiagram* formView() const;
    ForcePolygonGlyph* forceWindow() const;
    ForceDiagram* forceView() const { return forceWindow()->getForceDiagram(); }
    Diagram* viewOf(bool force) const { return force ? static_cast<Diagram*>(forceView()) : formView(); }
    void newDrawing();
    static void choose(const char* id) { Registered<Action>::get(Symbol(id))->setChecked(true); }
    // The pause of a user between two actions: what is queued runs, the
    // window paints, the mouse rests.
    void rest();
    // Makes the main window, or the force polygon window by its frame as a
    // user drags it, larger or smaller by `change`.
    void resizeWindow(bool forceWindow, QSize change);
    // A drag with the left button over a view, from `from` by `by` in
    // steps of 10 px, as a hand moves; `halfway` runs with the button held,
    // halfway there.
    static void drag(Diagram* view, QPoint from, QPoint by, const std::function<void()>& halfway = {});
    // A member drawn with "Add member" from `start` to `end`, the arrow tool
    // chosen again after it.
    void drawMember(Diagram* view, QPoint start, QPoint end);
    // A drag straight down from `from` until the mouse is `past` pixels
    // beyond the bottom edge; where the mouse is then.
    static QPoint dragPastTheBottom(Diagram* view, QPoint from, int past);
    // Ctrl+Z as the user presses it, then a rest.
    void undo();
    // A new tab, as File > New makes it, and back to the tab shown now.
    void toAnotherTabAndBack();
    // Opens the file with File > Open, as the user chooses it.
    void openFile(const QString& fileName);
    // A click with the arrow on the member's line, where it is drawn near an
    // end: selects the member.
    void clickNearTheEnd(Diagram* view, Member* member, bool atDrawnEnd);
    // Lets a member run on without end past its bound on one side (-1 lower,
    // 1 upper) with "Extend line", hovering over its line beyond the bound
    // and clicking there.
    void extendWithTheTool(Diagram* view, Member* member, int side);
    // What both views show now, for VERIFY_HELD().
    void noteShown();
    // How the views moved since noteShown(); empty when they held still.
    QString movedSinceNoted() const;

    std::unique_ptr<Application> m_application;
    FakeDialogs* m_dialogs = nullptr;
    Shown m_formShown;
    Shown m_forceShown;
};

void TestViewsHoldStill::initTestCase()
{
    initDiagramTest();
    Kavoline::installTools();
    m_application = std::make_unique<Application>();
    m_dialogs = KavolineTest::installFakeDialogs(*m_application);
    ErrorSink::setHandler([](const QString& message) { QFAIL(qPrintable(message)); });
}

void TestViewsHoldStill::cleanupTestCase()
{
    m_application.reset();
    ErrorSink::setHandler({});
}

void TestViewsHoldStill::init()
{
    choose("Arrow tool");
    // As the program starts: its window at the size it had, then made
    // larger by the user.
    window()->move(0, 0);
    window()->resize(600, 400);
    window()->show();
    newDrawing();
    window()->resize(1200, 800);
    rest();
}

void TestViewsHoldStill::newDrawing()
{
    // A new tab beside the last one, as File > New makes it, and the older
    // tabs closed.
    const QList<Document*> older = m_application->getDocuments();
    m_application->newDocument();
    for (Document* document : older)
        m_application->closeDocument(document);
    window()->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(window()));
    rest();
    QVERIFY(forceWindow() && forceWindow()->isVisible());
}

FormDiagram* TestViewsHoldStill::formView() const
{
    auto* tabs = static_cast<QTabWidget*>(window()->centralWidget());
    return static_cast<DocumentWidget*>(tabs->currentWidget())->getFormDiagram();
}

ForcePolygonGlyph* TestViewsHoldStill::forceWindow() const
{
    Glyph* glyph = formView()->getFormScene()->getGlyph(current()->getFirstObjectOfType<ForcePolygon>());
    return dynamic_cast<ForcePolygonGlyph*>(glyph);
}

void TestViewsHoldStill::rest()
{
    for (int i = 0; i < 3; ++i)
        QCoreApplication::processEvents();
    window()->grab();
    QCoreApplication::processEvents();
}

void TestViewsHoldStill::resizeWindow(bool forceWindow, QSize change)
{
    if (!forceWindow) {
        window()->resize(window()->size() + change);
        rest();
        return;
    }
    // By the lower right corner, or by the middle of the one edge that moves.
    const QRectF frame = this->forceWindow()->sceneBoundingRect();
    QPointF grab = frame.bottomRight() - QPointF(2, 2);
    if (change.width() == 0)
        grab.setX(frame.center().x());
    if (change.height() == 0)
        grab.setY(frame.center().y());
    drag(formView(), formView()->mapFromScene(grab), QPoint(change.width(), change.height()));
    rest();
}

void TestViewsHoldStill::drag(Diagram* view, QPoint from, QPoint by, const std::function<void()>& halfway)
{
    QWidget* viewport = view->viewport();
    hoverAt(view, from);
    QTest::mousePress(viewport, Qt::LeftButton, Qt::NoModifier, from);
    const int steps = std::max(1, std::max(qAbs(by.x()), qAbs(by.y())) / 10);
    for (int i = 1; i <= steps; ++i) {
        QTest::mouseMove(viewport, from + by * i / steps);
        if (i == steps / 2 && halfway)
            halfway();
    }
    QTest::mouseRelease(viewport, Qt::LeftButton, Qt::NoModifier, from + by);
}

void TestViewsHoldStill::drawMember(Diagram* view, QPoint start, QPoint end)
{
    choose("Add member");
    QWidget* viewport = view->viewport();
    hoverAt(view, start);
    QTest::mousePress(viewport, Qt::LeftButton, Qt::NoModifier, start);
    QTest::mouseMove(viewport, (start + end) / 2);
    QTest::mouseMove(viewport, end);
    QTest::mouseRelease(viewport, Qt::LeftButton, Qt::NoModifier, end);
    choose("Arrow tool");
    rest();
}

QPoint TestViewsHoldStill::dragPastTheBottom(Diagram* view, QPoint from, int past)
{
    const int by = (view->viewport()->height() + past - from.y() + 9) / 10 * 10;
    drag(view, from, QPoint(0, by));
    return from + QPoint(0, by);
}

void TestViewsHoldStill::undo()
{
    QTest::keySequence(formView()->viewport(), QKeySequence(QStringLiteral("Ctrl+Z")));
    rest();
}

void TestViewsHoldStill::toAnotherTabAndBack()
{
    auto* tabs = static_cast<QTabWidget*>(window()->centralWidget());
    const int tab = tabs->currentIndex();
    m_application->newDocument();
    rest();
    tabs->setCurrentIndex(tab);
    rest();
}

void TestViewsHoldStill::openFile(const QString& fileName)
{
    m_dialogs->openNames = QStringList{fileName};
    Registered<Action>::get(Symbol("Open"))->trigger();
    rest();
}

void TestViewsHoldStill::clickNearTheEnd(Diagram* view, Member* member, bool atDrawnEnd)
{
    const auto* glyph = static_cast<const MemberGlyph*>(view->getScene()->getGlyph(member));
    const QPointF from = atDrawnEnd ? glyph->getDrawnEnd() : glyph->getDrawnStart();
    const QPointF to = atDrawnEnd ? glyph->getDrawnStart() : glyph->getDrawnEnd();
    // 12 px in from the end, along the line.
    const QPointF along = (to - from) / QLineF(from, to).length();
    const QPoint pixel = view->mapFromScene(from + along * 12 / view->transform().m11());
    choose("Arrow tool");
    hoverAt(view, pixel);
    QTest::mouseClick(view->viewport(), Qt::LeftButton, Qt::NoModifier, pixel);
    rest();
}

void TestViewsHoldStill::extendWithTheTool(Diagram* view, Member* member, int side)
{
    const QPointF start = member->getStartPos();
    const QPointF end = member->getEndPos();
    const QPointF beyond = side > 0 ? end + (end - start) * 0.5 : start - (end - start) * 0.5;
    const QPoint pixel = view->mapFromScene(beyond);
    choose("Extend line");
    hoverAt(view, pixel);
    QTest::mouseClick(view->viewport(), Qt::LeftButton, Qt::NoModifier, pixel);
    choose("Arrow tool");
    rest();
}

void TestViewsHoldStill::noteShown()
{
    m_formShown = Shown(formView());
    m_forceShown = Shown(forceView());
}

QString TestViewsHoldStill::movedSinceNoted() const
{
    QStringList moved;
    moved << m_formShown.movedIn(formView(), "form") << m_forceShown.movedIn(forceView(), "force");
    moved.removeAll(QString());
    return moved.join(QLatin1Char('\n'));
}

void TestViewsHoldStill::dragPastTheEdge_data()
{
    QTest::addColumn<bool>("force");
    QTest::newRow("form view") << false;
    QTest::newRow("force view") << true;
}

// A member dropped past the bottom edge grows the scene rectangle: the
// scroll bars come, and the member stays under the mouse that dropped it.
void TestViewsHoldStill::dragPastTheEdge()
{
    QFETCH(bool, force);
    Diagram* view = viewOf(force);
    QWidget* viewport = view->viewport();
    const QSize size = viewport->size();
    const auto pixel = [size](double x, double y) { return QPoint(int(size.width() * x), int(size.height() * y)); };

    const QPoint start = pixel(0.1, 0.75), end = pixel(0.25, 0.9);
    drawMember(view, start, end);
    QCOMPARE(current()->getObjectsOfType<Member>().size(), 1);
    QVERIFY(!view->verticalScrollBar()->isVisible());

    noteShown();
    const QPoint mouse = dragPastTheBottom(view, (start + end) / 2, 20);
    rest();
    hoverAt(view, mouse + QPoint(0, 1));
    rest();
    QVERIFY(view->verticalScrollBar()->isVisible());
    VERIFY_HELD();

    // The member lies where it was dropped, under the resting mouse.
    const Member* member = current()->getObjectsOfType<Member>().first();
    QCOMPARE(current()->getUndoStack().text(current()->getUndoStack().index() - 1), QStringLiteral("Move member"));
    QVERIFY(distanceToSegment(member->getStartPos(), member->getEndPos(), view->mapToScene(mouse)) < 1);

    // Undo takes the move back; what is shown stays.
    undo();
    QCOMPARE(view->mapFromScene(member->getEndPos()), end);
    QCOMPARE(view->mapFromScene(member->getStartPos()), start);
    VERIFY_HELD();

    // Another tab and back again.
    toAnotherTabAndBack();
    VERIFY_HELD();
}

void TestViewsHoldStill::resizeAndBack_data()
{
    QTest::addColumn<bool>("forceWindow");
    QTest::addColumn<QSize>("by");
    QTest::newRow("main window, 1 px") << false << QSize(1, 1);
    QTest::newRow("main window, 5 px wider") << false << QSize(5, 0);
    QTest::newRow("main window, 40 px") << false << QSize(40, 40);
    QTest::newRow("force polygon window, 1 px") << true << QSize(1, 1);
    QTest::newRow("force polygon window, 40 px") << true << QSize(40, 40);
}

// A window made larger and then its size again; the force polygon window by
// its lower right corner, as a user drags it.
void TestViewsHoldStill::resizeAndBack()
{
    QFETCH(bool, forceWindow);
    QFETCH(QSize, by);
    noteShown();

    const QSizeF forceSize = current()->getFirstObjectOfType<ForcePolygon>()->getSize();
    resizeWindow(forceWindow, by);
    if (forceWindow)
        QCOMPARE(current()->getFirstObjectOfType<ForcePolygon>()->getSize(), forceSize + QSizeF(by));
    VERIFY_HELD();
    resizeWindow(forceWindow, QSize(-by.width(), -by.height()));
    VERIFY_HELD();
    hoverAt(formView(), formView()->viewport()->rect().center());
    rest();
    VERIFY_HELD();

    if (forceWindow) {
        // Both resizes undone, one at a time.
        for (int i = 0; i < 2; ++i) {
            undo();
            VERIFY_HELD();
        }
        QCOMPARE(current()->getFirstObjectOfType<ForcePolygon>()->getSize(), forceSize);
    }
}

void TestViewsHoldStill::memberAddedBeyondTheView_data()
{
    QTest::addColumn<bool>("force");
    QTest::newRow("form diagram") << false;
    QTest::newRow("force diagram") << true;
}

// A member that Redo, or a file, brings far beyond what the view shows.
void TestViewsHoldStill::memberAddedBeyondTheView()
{
    QFETCH(bool, force);
    Diagram* view = viewOf(force);
    noteShown();
    const QRectF shown = view->mapToScene(view->viewport()->rect()).boundingRect();
    const QPointF far = shown.bottomRight() + QPointF(700, 500);

    Document* document = current();
    document->beginCommand(QStringLiteral("Add member"));
    MemberPtr member = addMember(document, force ? SceneType::Force : SceneType::Form, far - QPointF(100, 100), far);
    document->endCommand();
    rest();
    hoverAt(view, view->viewport()->rect().center());
    rest();

    QVERIFY(view->sceneRect().contains(far));
    QVERIFY(view->horizontalScrollBar()->isVisible());
    QVERIFY(view->verticalScrollBar()->isVisible());
    VERIFY_HELD();

    // Gone again by Undo: the rectangle and what is shown stay.
    undo();
    QVERIFY(!member->isAttached());
    QVERIFY(view->sceneRect().contains(far));
    VERIFY_HELD();
}

void TestViewsHoldStill::drawingShowsWithoutScrollBars_data()
{
    QTest::addColumn<bool>("opened");
    QTest::newRow("new drawing") << false;
    QTest::newRow("opened drawing with endless lines") << true;
}

// A drawing smaller than its views shows with nothing to scroll, a new one
// centred. Lines without end run to the edges of what the views show, at
// the size they are shown at.
void TestViewsHoldStill::drawingShowsWithoutScrollBars()
{
    QFETCH(bool, opened);
    QTemporaryDir folder;
    if (opened) {
        Document* document = current();
        document->beginCommand(QStringLiteral("Add member"));
        // Each through the middle of its diagram.
        const MemberPtr lines[] = {
            addMember(document, SceneType::Form, QPointF(640, 240), QPointF(660, 270)),
            addMember(document, SceneType::Force, QPointF(-20, -20), QPointF(0, 10)),
        };
        for (const MemberPtr& line : lines) {
            line->clearLowerBound();
            line->clearUpperBound();
        }
        document->endCommand();
        const QString fileName = folder.filePath(QStringLiteral("lines.kvd"));
        QFile file(fileName);
        QVERIFY(file.open(QIODevice::WriteOnly));
        XMLWriter().write(&file, document);
        file.close();
        QVERIFY(m_application->openFile(fileName));
        QCOMPARE(current()->getObjectsOfType<Member>().size(), 2);
        rest();
    } else {
        newDrawing();
    }

    for (Diagram* view : {static_cast<Diagram*>(formView()), static_cast<Diagram*>(forceView())}) {
        QVERIFY(!view->horizontalScrollBar()->isVisible());
        QVERIFY(!view->verticalScrollBar()->isVisible());
    }
    if (!opened) {
        // The force polygon window lies in the middle of the form view.
        const QRectF frame = formView()->mapFromScene(forceWindow()->sceneBoundingRect()).boundingRect();
        const QRectF viewport = formView()->viewport()->rect();
        QVERIFY(qAbs(frame.center().x() - viewport.center().x()) <= 1);
        QVERIFY(qAbs(frame.center().y() - viewport.center().y()) <= 1);
    }
}

void TestViewsHoldStill::endlessLinesReachTheEdges_data()
{
    QTest::addColumn<QString>("drawing");
    QTest::newRow("opened") << QStringLiteral("opened");
    QTest::newRow("opened with the force polygon window hidden, then shown") << QStringLiteral("hidden");
    QTest::newRow("drawn by hand in a new drawing") << QStringLiteral("drawn");
}

// Lines without end and rays run to the edges of what each view shows,
// however the drawing came, from the moment the view shows it: a click on
// such a line near the edge selects it. They follow a resize and a tab
// switch, and Undo of what made them endless brings back the segment.
void TestViewsHoldStill::endlessLinesReachTheEdges()
{
    QFETCH(QString, drawing);
    QTemporaryDir folder;
    if (drawing == QLatin1String("drawn")) {
        for (const bool force : {false, true}) {
            Diagram* view = viewOf(force);
            const QSize size = view->viewport()->size();
            const auto pixel = [size](double x, double y) {
                return QPoint(int(size.width() * x), int(size.height() * y));
            };
            drawMember(view, pixel(0.3, 0.6), pixel(0.4, 0.65));
            drawMember(view, pixel(0.6, 0.3), pixel(0.7, 0.2));
        }
        const QList<Member*> members = current()->getObjectsOfType<Member>();
        QCOMPARE(members.size(), 4);
        for (Member* member : members) {
            Diagram* view = viewOf(member->getSceneType() == SceneType::Force);
            extendWithTheTool(view, member, 1);
            // The first of each diagram becomes a line, the second a ray.
            if (member == members.at(0) || member == members.at(2))
                extendWithTheTool(view, member, -1);
        }
        QCOMPARE(current()->getUndoStack().text(current()->getUndoStack().index() - 1), QStringLiteral("Extend line"));
    } else {
        const bool hidden = drawing == QLatin1String("hidden");
        const QString fileName = folder.filePath(QStringLiteral("lines.kvd"));
        QFile file(fileName);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(QString::fromLatin1(kEndlessLinesFile).arg(hidden ? "false" : "true").toUtf8());
        file.close();
        openFile(fileName);
        QCOMPARE(current()->getTitle(), QStringLiteral("lines.kvd"));
        QCOMPARE(forceWindow()->isVisible(), !hidden);
        if (hidden) {
            choose("Show force polygon");
            rest();
            QVERIFY(forceWindow()->isVisible());
        }
    }
    QList<Member*> members = current()->getObjectsOfType<Member>();
    std::sort(members.begin(), members.end(), [](Member* a, Member* b) { return a->getId() < b->getId(); });
    QCOMPARE(members.size(), 4);
    for (const bool force : {false, true}) {
        Diagram* view = viewOf(force);
        QVERIFY(!view->horizontalScrollBar()->isVisible());
        QVERIFY(!view->verticalScrollBar()->isVisible());
    }

    const auto verifyEdges = [this](const char* when) {
        QStringList faults;
        for (const bool force : {false, true}) {
            const QString inView = edgeFaults(viewOf(force));
            if (!inView.isEmpty())
                faults << QStringLiteral("%1 view:\n%2").arg(force ? "force" : "form", inView);
        }
        QVERIFY2(faults.isEmpty(), qPrintable(QStringLiteral("%1, ").arg(QLatin1String(when)) + faults.join('\n')));
    };
    verifyEdges("shown");
    // Near each end of the line, and near the far end of the ray.
    for (Member* member : members) {
        const bool force = member->getSceneType() == SceneType::Force;
        for (const bool atDrawnEnd : {false, true}) {
            if (!atDrawnEnd && member->hasLowerBound())
                continue;
            clickNearTheEnd(viewOf(force), member, atDrawnEnd);
            const Glyph* glyph = viewOf(force)->getScene()->getGlyph(member);
            QVERIFY2(glyph->isSelected(), qPrintable(QStringLiteral("member %1 not picked near its %2 end")
                                                         .arg(member->getId())
                                                         .arg(atDrawnEnd ? "upper" : "lower")));
        }
    }

    window()->resize(window()->size() + QSize(10, 10));
    rest();
    verifyEdges("larger");
    window()->resize(window()->size() - QSize(10, 10));
    rest();
    verifyEdges("back");
    toAnotherTabAndBack();
    verifyEdges("back from another tab");

    if (drawing == QLatin1String("drawn")) {
        // Every extension undone: each is a segment between its points again.
        while (current()->getUndoStack().text(current()->getUndoStack().index() - 1) == QLatin1String("Extend line"))
            undo();
        for (Member* member : members) {
            QVERIFY(member->isSegment());
            const auto* glyph = static_cast<const MemberGlyph*>(viewOf(member->getSceneType() == SceneType::Force)
                                                                     ->getScene()
                                                                     ->getGlyph(member));
            QCOMPARE(glyph->getDrawnStart(), member->getStartPos());
            QCOMPARE(glyph->getDrawnEnd(), member->getEndPos());
        }
    }
}

void TestViewsHoldStill::endOfRangeHoldsStillAsABarGoes_data()
{
    QTest::addColumn<bool>("force");
    QTest::addColumn<QPoint>("toTheEnd");
    QTest::addColumn<bool>("endlessLine");
    const struct
    {
        const char* name;
        QPoint toTheEnd;
    } ends[] = {
        {"at the bottom", QPoint(0, 1)},
        {"at the right end", QPoint(1, 0)},
        {"at the bottom right", QPoint(1, 1)},
    };
    for (const bool force : {false, true}) {
        for (const auto& end : ends) {
            for (const bool endlessLine : {false, true}) {
                QTest::addRow("%s view, %s%s", force ? "force" : "form", end.name,
                              endlessLine ? ", endless line in view" : "")
                    << force << end.toTheEnd << endlessLine;
            }
        }
    }
}

// A view scrolled to the end of its range, made 40 px larger the other way
// (or both ways, scrolled to the end of both) and then its size again. Its
// scene reaches just past it the other way, by the room the first bar
// takes, so that both bars show: made larger the other way, the second bar
// goes and the viewport gains its room as well. What was at the top-left
// stays there, and the rectangle grows to hold all the room the viewport
// gains, rather than the scroll position being pulled back into a shorter
// range; also with a line without end in view, which is drawn to the edges
// of whatever the view is told it shows.
void TestViewsHoldStill::endOfRangeHoldsStillAsABarGoes()
{
    QFETCH(bool, force);
    QFETCH(QPoint, toTheEnd);
    QFETCH(bool, endlessLine);
    Diagram* view = viewOf(force);
    const SceneType::Enum type = force ? SceneType::Force : SceneType::Form;
    const QRectF shown = view->mapToScene(view->viewport()->rect()).boundingRect();

    Document* document = current();
    document->beginCommand(QStringLiteral("Add member"));
    if (endlessLine) {
        MemberPtr line = addMember(document, type, shown.center(), shown.center() + QPointF(30, 20));
        line->clearLowerBound();
        line->clearUpperBound();
    }
    // Far past the edges that the view is to scroll to.
    const QPointF beyond(toTheEnd.x() ? shown.right() + 300 : shown.left() + shown.width() / 3,
                         toTheEnd.y() ? shown.bottom() + 300 : shown.top() + shown.height() / 3);
    addMember(document, type, beyond - QPointF(40, 40), beyond);
    document->endCommand();
    rest();
    QVERIFY(view->horizontalScrollBar()->isVisible());
    QVERIFY(view->verticalScrollBar()->isVisible());

    // The thumbs dragged to the ends of their tracks.
    for (QScrollBar* bar : {toTheEnd.x() ? view->horizontalScrollBar() : nullptr,
                            toTheEnd.y() ? view->verticalScrollBar() : nullptr}) {
        if (bar)
            bar->setValue(bar->maximum());
    }
    rest();
    noteShown();

    const QSize by(toTheEnd.x() ? 0 : 40, toTheEnd.y() ? 0 : 40);
    const QSize larger = by.isNull() ? QSize(40, 40) : by;
    resizeWindow(force, larger);
    VERIFY_HELD();
    // A bar stays only where the view is scrolled away from the start.
    QCOMPARE(view->horizontalScrollBar()->isVisible(), bool(toTheEnd.x()));
    QCOMPARE(view->verticalScrollBar()->isVisible(), bool(toTheEnd.y()));
    QVERIFY(view->sceneRect().contains(view->mapToScene(view->viewport()->rect()).boundingRect()));

    resizeWindow(force, QSize(-larger.width(), -larger.height()));
    hoverAt(view, view->viewport()->rect().center());
    rest();
    VERIFY_HELD();
    QVERIFY(view->horizontalScrollBar()->isVisible());
    QVERIFY(view->verticalScrollBar()->isVisible());

    // Undone step by step: the force polygon window's resizes, then the
    // members. What was shown stays, and so does the room.
    for (int undone = 0; current()->getUndoStack().canUndo(); ++undone) {
        QVERIFY(undone < 3);
        undo();
        VERIFY_HELD();
    }
    QVERIFY(view->verticalScrollBar()->isVisible());
}

void TestViewsHoldStill::forceWindowDraggedPastTheEdgeBringsTheBar_data()
{
    QTest::addColumn<bool>("drawn");
    QTest::newRow("drawing with members") << true;
    QTest::newRow("empty drawing") << false;
}

// The force polygon window dragged by its title band until it reaches past
// the right edge of the form view: the scroll bar that lets the user reach
// the rest of it shows as soon as it is dropped, in a drawing changed
// before as in a new one, and nothing shown moves.
void TestViewsHoldStill::forceWindowDraggedPastTheEdgeBringsTheBar()
{
    QFETCH(bool, drawn);
    if (drawn) {
        const QSize size = formView()->viewport()->size();
        const QPoint corners[] = {QPoint(size.width() * 4 / 10, size.height() * 3 / 4),
                                  QPoint(size.width() / 2, size.height() / 2),
                                  QPoint(size.width() * 6 / 10, size.height() * 3 / 4)};
        for (int i = 0; i < 3; ++i)
            drawMember(formView(), corners[i], corners[(i + 1) % 3]);
        QCOMPARE(current()->getObjectsOfType<Member>().size(), 3);
    }
    noteShown();
    QScrollBar* bar = formView()->horizontalScrollBar();
    QVERIFY(!bar->isVisible());

    const QRectF frame = forceWindow()->sceneBoundingRect();
    const QPoint titleBand = formView()->mapFromScene(QPointF(frame.left() + 40, frame.top() + 2));
    // Until half the window lies past the right edge.
    const int by = formView()->viewport()->width() - formView()->mapFromScene(frame.topRight()).x() +
                   int(frame.width() / 2);
    const int steps = current()->getUndoStack().index();
    // Undo does not take a drag from under the hand.
    drag(formView(), titleBand, QPoint(by, 0), [this] { undo(); });
    QCOMPARE(current()->getUndoStack().index(), steps + 1);
    QCOMPARE(current()->getUndoStack().text(steps), QStringLiteral("Move force polygon"));
    // What is queued runs; nothing else happens to the views.
    for (int i = 0; i < 3; ++i)
        QCoreApplication::processEvents();
    const QRectF moved = forceWindow()->sceneBoundingRect();
    QCOMPARE(moved, frame.translated(by, 0));
    QVERIFY(formView()->sceneRect().contains(moved));
    QVERIFY(bar->isVisible());
    QCOMPARE(bar->maximum() + formView()->viewport()->width(), qCeil(moved.right()));
    VERIFY_HELD();

    // Undo takes the window back; the room stays, and what is shown too.
    undo();
    QCOMPARE(forceWindow()->sceneBoundingRect(), frame);
    QVERIFY(bar->isVisible());
    VERIFY_HELD();

    toAnotherTabAndBack();
    VERIFY_HELD();
}

namespace {

// Where the scroll bars of a view disagree with what it shows of its scene
// rectangle; empty where they agree.
QString barsDisagree(const QGraphicsView* view)
{
    const QRect viewport = view->viewport()->rect();
    const QRectF shown = view->mapToScene(viewport).boundingRect();
    const QRectF all = view->sceneRect();
    struct Axis
    {
        const char* name;
        const QScrollBar* bar;
        double start, end, shownStart;
        int extent;
    };
    const Axis axes[] = {
        {"horizontal", view->horizontalScrollBar(), all.left(), all.right(), shown.left(), viewport.width()},
        {"vertical", view->verticalScrollBar(), all.top(), all.bottom(), shown.top(), viewport.height()},
    };
    QStringList wrong;
    for (const Axis& axis : axes) {
        const bool scrolls = axis.end - axis.start > axis.extent;
        if (axis.bar->isVisible() != scrolls) {
            wrong << QStringLiteral("the %1 bar %2").arg(QLatin1String(axis.name),
                                                         QLatin1String(scrolls ? "is hidden" : "shows"));
            continue;
        }
        if (!scrolls)
            continue;
        if (axis.bar->minimum() != axis.start || axis.bar->maximum() != axis.end - axis.extent ||
            axis.bar->pageStep() != axis.extent || axis.bar->value() != axis.shownStart) {
            wrong << QStringLiteral("the %1 bar is at %2 in %3..%4, page %5; the view shows %6 of %7..%8, %9 at a time")
                         .arg(QLatin1String(axis.name))
                         .arg(axis.bar->value())
                         .arg(axis.bar->minimum())
                         .arg(axis.bar->maximum())
                         .arg(axis.bar->pageStep())
                         .arg(axis.shownStart)
                         .arg(axis.start)
                         .arg(axis.end)
                         .arg(axis.extent);
        }
    }
    return wrong.join(QStringLiteral("; "));
}

// Where the bar shows in the window: inside the force polygon window it is
// drawn by the form view, as part of its scene.
QPoint placeInWindow(const QWidget* window, const QScrollBar* bar)
{
    const QWidget* barWindow = bar->window();
    const QGraphicsProxyWidget* proxy = barWindow->graphicsProxyWidget();
    if (!proxy)
        return bar->mapTo(window, QPoint(0, 0));
    const QGraphicsView* formView = proxy->scene()->views().first();
    const QPoint inForm = formView->mapFromScene(proxy->mapToScene(QPointF(bar->mapTo(barWindow, QPoint(0, 0)))));
    return formView->viewport()->mapTo(window, inForm);
}

// Whether the screen shows the bar as it is, its thumb where its value and
// page put it. Within the force polygon window the bar's edges are drawn
// smoothed, so the pixels beside an edge are left out; the track and the
// thumb differ by far more.
bool barDrawnAsItIs(QWidget* window, QScrollBar* bar)
{
    const QImage itself = bar->grab().toImage();
    const QPoint at = placeInWindow(window, bar);
    const QImage drawn = window->screen()->grabWindow(window->winId(), at.x(), at.y(), bar->width(), bar->height()).toImage();
    const bool vertical = bar->orientation() == Qt::Vertical;
    // The grey along the middle of the bar, from end to end.
    const auto along = [vertical](const QImage& image, int i) {
        return qGray(vertical ? image.pixel(image.width() / 2, i) : image.pixel(i, image.height() / 2));
    };
    const int length = vertical ? bar->height() : bar->width();
    for (int i = 0; i < length; ++i) {
        bool besideAnEdge = false;
        for (int j = qMax(0, i - 2); j < qMin(length - 1, i + 2); ++j)
            besideAnEdge = besideAnEdge || along(itself, j) != along(itself, j + 1);
        if (!besideAnEdge && qAbs(along(drawn, i) - along(itself, i)) > 8)
            return false;
    }
    return true;
}

} // namespace

// The force view's scroll bars tell where it is and how much of its scene
// rectangle it shows, after a member is dropped past its bottom edge and
// after the wheel scrolls it to the end; as drawn on the screen too.
void TestViewsHoldStill::forceViewBarsShowWhereItIs()
{
    Diagram* view = forceView();
    QWidget* viewport = view->viewport();
    const QSize size = viewport->size();
    const auto pixel = [size](double x, double y) { return QPoint(int(size.width() * x), int(size.height() * y)); };

    const QPoint start = pixel(0.3, 0.6), end = pixel(0.7, 0.8);
    drawMember(view, start, end);
    dragPastTheBottom(view, (start + end) / 2, 50);
    rest();
    QScrollBar* bar = view->verticalScrollBar();
    QVERIFY(bar->isVisible());
    QCOMPARE(bar->value(), bar->minimum());
    QString wrong = barsDisagree(view);
    QVERIFY2(wrong.isEmpty(), qPrintable(wrong));
    QVERIFY(barDrawnAsItIs(window(), bar));

    // Six notches down over the middle of the view: to the end and no further.
    const QPoint middle = viewport->rect().center();
    for (int notch = 0; notch < 6; ++notch) {
        QWheelEvent wheel(middle, viewport->mapToGlobal(middle), QPoint(), QPoint(0, -120), Qt::NoButton,
                          Qt::NoModifier, Qt::NoScrollPhase, false);
        QCoreApplication::sendEvent(viewport, &wheel);
        rest();
    }
    QCOMPARE(bar->value(), bar->maximum());
    wrong = barsDisagree(view);
    QVERIFY2(wrong.isEmpty(), qPrintable(wrong));
    QVERIFY(barDrawnAsItIs(window(), bar));
    QVERIFY(barDrawnAsItIs(window(), view->horizontalScrollBar()));
}

QTEST_MAIN(TestViewsHoldStill)
#include "tst_viewsholdstill.moc"
