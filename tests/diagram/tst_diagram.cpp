/*
 * Tests FormDiagram and ForceDiagram views. It covers how a view's scene rectangle keeps up with
 * its content, and how mouse moves and presses reach the cursorMoved signal, the held-button flag
 * and the tools. It also checks that a force view passes events and pushed tools to the form scene
 * it was built over and outlives that scene, that the visible rectangle follows scrolling, and
 * that nothing stale stays on screen after many scattered changes. Lattice, moveScattered and
 * selectScattered build and alter a grid of points and members. Each Change row applies one
 * alteration, and clearlyDifferingPixels compares what the view shows with a fresh grab.
 */
#include "common/DiagramTest.h"
#include "common/Drawing.h"
#include "common/ProbeTool.h"
#include "common/ShownDrawing.h"

#include "diagram/Decoration.h"
#include "diagram/Diagram.h"
#include "diagram/ForceScene.h"
#include "diagram/FormScene.h"
#include "diagram/glyph/Glyph.h"
#include "model/kavoline/KavolineDocument.h"
#include "model/kavoline/Member.h"
#include "model/kavoline/Point.h"
#include "util/Signals.h"

#include <QCoreApplication>
#include <QGraphicsRectItem>
#include <QImage>
#include <QMouseEvent>
#include <QScrollBar>
#include <QTest>

#include <cstdlib>
#include <functional>
#include <vector>

using namespace Kavoline;
using namespace KavolineTest;

class TestDiagram : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();

    void sceneRectangleGrowsAndNeverShrinks_data();
    void sceneRectangleGrowsAndNeverShrinks();
    void movesWithoutButtonsReachTheScene();
    void onlyTheLeftButtonHolds_data();
    void onlyTheLeftButtonHolds();
    void forceViewHandsItsEventsToTheFormScene();
    void emptyForceDiagramReachesItsOrigin();
    void forceSceneOutlivingItsFormScene();
    void visibleAreaNotice();
    void scatteredChangesLeaveNothingStale_data();
    void scatteredChangesLeaveNothingStale();
};

namespace {

// A lattice of points joined in rows by members, over the whole of what a
// ShownDrawing shows and beyond it.
struct Lattice
{
    // One "Lattice" step adds 15 rows of 19 points, 25 units apart from (-225, -175) to (225,
    // 175). In each row it also adds a member from every point after the first to its left
    // neighbour, giving 285 points and 270 members.
    explicit Lattice(Drawing& drawing)
    {
        drawing.step(QStringLiteral("Lattice"), [&] {
            for (int row = 0; row < 15; ++row) {
                for (int column = 0; column < 19; ++column) {
                    points.push_back(drawing.makePoint(QPointF(-225 + 25 * column, -175 + 25 * row)));
                    points.back()->addToDocument();
                    if (column == 0)
                        continue;
                    // Since column is above 0, the point before the one just added is its left
                    // neighbour in the same row.
                    Point* left = points[points.size() - 2].get();
                    members.push_back(drawing.makeMember(left, points.back().get()));
                    members.back()->addToDocument();
                }
            }
        });
    }

    // Every third point, strewn over the whole view.
    std::vector<Point*> scattered() const
    {
        // Picks indices 0, 3, … 282, which is 95 points. Since 19 leaves 1 when divided by 3, the
        // point in row r and column c is picked when r + c is a multiple of 3. The picks therefore
        // run in diagonals through every row rather than down fixed columns.
        std::vector<Point*> some;
        for (std::size_t i = 0; i < points.size(); i += 3)
            some.push_back(points[i].get());
        return some;
    }

    std::vector<PointPtr> points;
    std::vector<MemberPtr> members;
};

void moveScattered(Drawing& drawing, const Lattice& lattice, QPointF by)
{
    // All moves go into one step, so a single undo takes them all back.
    drawing.step(QStringLiteral("Move"), [&] {
        for (Point* point : lattice.scattered())
            point->setPos(point->getPos() + by);
    });
}

void selectScattered(ShownDrawing& shown, const Lattice& lattice, bool on)
{
    // Selection is set on the glyphs directly, outside any drawing step.
    for (Point* point : lattice.scattered())
        shown.scene()->getGlyph(point)->setSelected(on);
}

using Change = std::function<void(ShownDrawing&, const Lattice&)>;

// Pixels that differ by more than the last bits of antialiasing, which
// depend on where a repaint was clipped.
int clearlyDifferingPixels(const QImage& a, const QImage& b)
{
    // Walks a's size, so b must be at least as large; the caller compares sizes first. A channel
    // must differ by more than 8 for a pixel to count.
    int count = 0;
    for (int y = 0; y < a.height(); ++y) {
        for (int x = 0; x < a.width(); ++x) {
            const QRgb p = a.pixel(x, y);
            const QRgb q = b.pixel(x, y);
            if (std::abs(qRed(p) - qRed(q)) > 8 || std::abs(qGreen(p) - qGreen(q)) > 8
                || std::abs(qBlue(p) - qBlue(q)) > 8)
                ++count;
        }
    }
    return count;
}

} // namespace

void TestDiagram::initTestCase()
{
    initDiagramTest();
}

void TestDiagram::sceneRectangleGrowsAndNeverShrinks_data()
{
    QTest::addColumn<bool>("glyph");
    QTest::newRow("item") << false;
    // The scene was filled, and its rectangle set, before the glyph came.
    QTest::newRow("glyph made after the scene was filled") << true;
}

void TestDiagram::sceneRectangleGrowsAndNeverShrinks()
{
    QFETCH(bool, glyph);
    Drawing drawing;
    if (glyph)
        drawing.point(QPointF(0, 0));
    FormDiagram view(nullptr, &drawing.document);
    view.resize(300, 200);
    view.show();
    QVERIFY(QTest::qWaitForWindowExposed(&view));
    // From the start, the scene rectangle must cover everything the viewport shows, mapped to
    // scene coordinates.
    QVERIFY(view.sceneRect().contains(view.mapToScene(view.viewport()->rect()).boundingRect()));

    const QRectF farArea(2000, 1500, 10, 10);
    QGraphicsItem* farItem = nullptr;
    if (glyph) {
        drawing.point(farArea.center());
        // For a glyph only the centre is checked, since the glyph's extent around the point is not
        // farArea.
        QVERIFY(view.scene()->sceneRect().contains(farArea.center()));
    } else {
        farItem = view.scene()->addRect(farArea);
    }
    // The glyph, or the item, is all in.
    const auto covered = [&] {
        return glyph ? view.sceneRect().contains(farArea.center()) : view.sceneRect().contains(farArea);
    };
    // Sending LayoutRequest straight to the view makes it update its scene rectangle before the
    // check.
    QEvent layout(QEvent::LayoutRequest);
    QCoreApplication::sendEvent(&view, &layout);
    QVERIFY(covered());

    // Undo, or deleting the item, takes the far content away; after pending events and another
    // layout pass the rectangle must still cover it.
    if (glyph)
        drawing.document.undo();
    else
        delete farItem;
    QCoreApplication::processEvents();
    QCoreApplication::sendEvent(&view, &layout);
    QVERIFY(covered());
}

void TestDiagram::movesWithoutButtonsReachTheScene()
{
    KavolineDocument document;
    FormDiagram view(nullptr, &document);
    view.resize(300, 200);
    view.show();
    QVERIFY(QTest::qWaitForWindowExposed(&view));
    QList<QPointF> positions;
    // The scoped connection is dropped when the test returns, so the lambda never outlives
    // positions.
    const boost::signals2::scoped_connection watching =
        Signals::instance().cursorMoved.connect([&](const QPointF& pos) { positions.append(pos); });
    const QPoint at = view.mapFromScene(QPointF(40, 30));
    // A move with no button pressed must still reach the scene and report the scene position of
    // the viewport point.
    QTest::mouseMove(view.viewport(), at);
    QVERIFY(!positions.isEmpty());
    QCOMPARE(positions.last(), view.mapToScene(at));
}

void TestDiagram::onlyTheLeftButtonHolds_data()
{
    QTest::addColumn<Qt::MouseButton>("button");
    QTest::addColumn<Qt::MouseButtons>("buttons");
    QTest::addColumn<bool>("held");
    QTest::newRow("left") << Qt::LeftButton << Qt::MouseButtons(Qt::LeftButton) << true;
    QTest::newRow("left while right is held")
        << Qt::LeftButton << (Qt::LeftButton | Qt::RightButton) << true;
    // A right press opens a context menu, which takes the release: the
    // button must not count as held, or Undo would wait for a move.
    QTest::newRow("right") << Qt::RightButton << Qt::MouseButtons(Qt::RightButton) << false;
    QTest::newRow("middle") << Qt::MiddleButton << Qt::MouseButtons(Qt::MiddleButton) << false;
}

// Whether a drag owns the open step: from a press of the left button in a
// view until the view sees the button up again.
void TestDiagram::onlyTheLeftButtonHolds()
{
    QFETCH(Qt::MouseButton, button);
    QFETCH(Qt::MouseButtons, buttons);
    QFETCH(bool, held);
    KavolineDocument document;
    FormDiagram view(nullptr, &document);
    view.resize(300, 200);
    view.show();
    QVERIFY(QTest::qWaitForWindowExposed(&view));
    const QPointF at = view.mapFromScene(QPointF(40, 30));
    const QPointF global = view.viewport()->mapToGlobal(at);
    // Sent with sendEvent, each event is handled before the static flag is read.
    QMouseEvent press(QEvent::MouseButtonPress, at, global, button, buttons, Qt::NoModifier);
    QCoreApplication::sendEvent(view.viewport(), &press);
    QCOMPARE(Diagram::isMouseButtonHeld(), held);
    // A move with the buttons still down must leave the flag as the press set it.
    QMouseEvent moveHeld(QEvent::MouseMove, at + QPointF(5, 5), global + QPointF(5, 5), Qt::NoButton, buttons,
                         Qt::NoModifier);
    QCoreApplication::sendEvent(view.viewport(), &moveHeld);
    QCOMPARE(Diagram::isMouseButtonHeld(), held);
    // The release went elsewhere: the next move without the button ends the hold.
    QMouseEvent free(QEvent::MouseMove, at, global, Qt::NoButton, Qt::NoButton, Qt::NoModifier);
    QCoreApplication::sendEvent(view.viewport(), &free);
    QVERIFY(!Diagram::isMouseButtonHeld());
}

void TestDiagram::forceViewHandsItsEventsToTheFormScene()
{
    KavolineDocument document;
    FormDiagram formView(nullptr, &document);
    // The force view is built over the form view's scene, which takes its events and tools.
    ForceDiagram forceView(nullptr, formView.getFormScene(), &document);
    forceView.resize(300, 200);
    forceView.show();
    QVERIFY(QTest::qWaitForWindowExposed(&forceView));
    QStringList log;
    // The probe writes each event it gets into log under the name "tool"; accepting makes it take
    // the press.
    auto probe = std::make_shared<ProbeTool>(&document, "tool", &log);
    // Taken here, the press starts no rubber band that would take the release.
    probe->accepts = true;
    formView.getFormScene()->pushTool(probe);

    QList<QPointF> positions;
    const boost::signals2::scoped_connection watching =
        Signals::instance().cursorMoved.connect([&](const QPointF& pos) { positions.append(pos); });
    const QPoint at = forceView.mapFromScene(QPointF(10, 10));
    QTest::mouseMove(forceView.viewport(), at);
    // Both scenes' handlers see the move.
    QCOMPARE(positions.size(), 2);
    // Both reports carry the same scene position.
    QCOMPARE(positions.at(0), positions.at(1));

    QTest::mousePress(forceView.viewport(), Qt::LeftButton, {}, at);
    // The press makes the force scene the active one, though the tool taking it sits in the form
    // scene's stack.
    QCOMPARE(Scene::getActiveScene(), forceView.getForceScene());
    QTest::mouseRelease(forceView.viewport(), Qt::LeftButton, {}, at);
    // The form scene's tool got move, press and release, in that order.
    QCOMPARE(log, QStringList({"tool:move", "tool:press", "tool:release"}));

    // Tools pushed through the force scene live in the form scene's stack.
    auto pushed = std::make_shared<ProbeTool>(&document, "pushed", nullptr);
    forceView.getForceScene()->pushTool(pushed);
    QVERIFY(formView.getFormScene()->getToolStack().contains(pushed));
    QCOMPARE(pushed->getHolder(), formView.getFormScene());
}

void TestDiagram::emptyForceDiagramReachesItsOrigin()
{
    KavolineDocument document;
    FormDiagram formView(nullptr, &document);
    ForceDiagram forceView(nullptr, formView.getFormScene(), &document);
    forceView.show();
    QVERIFY(QTest::qWaitForWindowExposed(&forceView));
    QVERIFY(forceView.getForceScene()->itemsBoundingRect().contains(QRectF(-20, -20, 20, 20)));
    QVERIFY(forceView.sceneRect().contains(QRectF(-20, -20, 20, 20)));
    QCOMPARE(forceView.getForceScene()->getSceneType(), SceneType::Force);
}

void TestDiagram::forceSceneOutlivingItsFormScene()
{
    KavolineDocument document;
    auto formView = std::make_unique<FormDiagram>(nullptr, &document);
    ForceDiagram forceView(nullptr, formView->getFormScene(), &document);
    forceView.show();
    QVERIFY(QTest::qWaitForWindowExposed(&forceView));
    // Deleting the form view takes its scene away while the force view is still shown.
    formView.reset();
    QVERIFY(!forceView.getForceScene()->getFormScene());
    QVERIFY(!forceView.getForceScene()->getDelegate());
    const QPoint at = forceView.mapFromScene(QPointF(10, 10));
    // The click and the tool push must then complete with neither a form scene nor a delegate.
    QTest::mouseClick(forceView.viewport(), Qt::LeftButton, {}, at);
    forceView.getForceScene()->pushTool(std::make_shared<ProbeTool>(&document, "orphan", nullptr));
}

void TestDiagram::visibleAreaNotice()
{
    KavolineDocument document;
    FormDiagram view(nullptr, &document);
    view.resize(300, 200);
    view.show();
    QVERIFY(QTest::qWaitForWindowExposed(&view));
    // A scene larger than the view can be scrolled.
    view.scene()->addRect(QRectF(0, 0, 3000, 3000));
    // Lets the view take in the larger scene so that its scroll bars get a range.
    QCoreApplication::processEvents();
    const QRectF before = view.getScene()->getVisibleRect();
    view.horizontalScrollBar()->setValue(view.horizontalScrollBar()->value() + 100);
    const QRectF after = view.getScene()->getVisibleRect();
    // A 100-step scroll moves the left edge 100 scene units and keeps the size.
    QCOMPARE(after.left(), before.left() + 100);
    QCOMPARE(after.size(), before.size());
}

// Changes of many glyphs strewn over the view at once, the view scrolled
// while their repaint is pending: what the view shows afterwards is what a
// fresh painting of it shows.
void TestDiagram::scatteredChangesLeaveNothingStale_data()
{
    QTest::addColumn<Change>("change");
    QTest::newRow("moved") << Change([](ShownDrawing& s, const Lattice& l) { moveScattered(s.drawing, l, {7, 5}); });
    QTest::newRow("moved and undone") << Change([](ShownDrawing& s, const Lattice& l) {
        moveScattered(s.drawing, l, {-9, 4});
        // Painting between the move and the undo puts the moved glyphs on screen before they go
        // back.
        s.onScreen();
        s.drawing.document.undo();
    });
    QTest::newRow("selected and moved") << Change([](ShownDrawing& s, const Lattice& l) {
        selectScattered(s, l, true);
        moveScattered(s.drawing, l, {3, -11});
    });
    QTest::newRow("deselected") << Change([](ShownDrawing& s, const Lattice& l) {
        selectScattered(s, l, true);
        // Painting the selection first means deselecting must clear pixels already shown.
        s.onScreen();
        selectScattered(s, l, false);
    });
    // Qt notes at once where a removed item was and repaints it after its
    // next pass over the dirty items: a scroll in between must move it along.
    QTest::newRow("mark removed") << Change([](ShownDrawing& s, const Lattice&) {
        // A red rectangle over the middle of the lattice is painted once and then removed through
        // deleteDecoration.
        auto* mark = new QGraphicsRectItem(QRectF(-120, -90, 230, 170));
        mark->setBrush(Qt::red);
        s.scene()->addDecoration(mark);
        s.onScreen();
        deleteDecoration(mark);
    });
    QTest::newRow("members deleted") << Change([](ShownDrawing& s, const Lattice& l) {
        s.drawing.step(QStringLiteral("Delete"), [&] {
            // Every third member goes, all in one step. isAttached skips members removed on the
            // earlier pass, because the test applies each change twice.
            for (std::size_t i = 0; i < l.members.size(); i += 3) {
                if (l.members[i]->isAttached())
                    l.members[i]->removeFromDocument();
            }
        });
    });
    QTest::newRow("everything selected") << Change([](ShownDrawing& s, const Lattice&) {
        for (Glyph* glyph : s.scene()->getGlyphs())
            glyph->setSelected(true);
    });
}

void TestDiagram::scatteredChangesLeaveNothingStale()
{
    QFETCH(Change, change);

    ShownDrawing shown;
    QVERIFY(shown.show());
    const Lattice lattice(shown.drawing);
    shown.onScreen();
    // Each change runs twice: once repainted in place, then with the view scrolled 13 right and 7
    // up while its repaint is pending. Effects add up, so the second move starts where the first
    // left off.
    for (const bool scrolled : {false, true}) {
        change(shown, lattice);
        if (scrolled) {
            shown.diagram.horizontalScrollBar()->setValue(shown.diagram.horizontalScrollBar()->value() + 13);
            shown.diagram.verticalScrollBar()->setValue(shown.diagram.verticalScrollBar()->value() - 7);
        }
        // onScreen gives what the view's own repaints left; grab paints the whole view afresh.
        // Both are converted to RGB32 so that format and alpha do not count.
        const QImage seen = shown.onScreen().convertToFormat(QImage::Format_RGB32);
        const QImage fresh = shown.diagram.grab().toImage().convertToFormat(QImage::Format_RGB32);
        QCOMPARE(seen.size(), fresh.size());
        // The message tells which pass failed.
        QVERIFY2(clearlyDifferingPixels(seen, fresh) == 0, scrolled ? "scrolled" : "in place");
    }
}

QTEST_MAIN(TestDiagram)
#include "tst_diagram.moc"
