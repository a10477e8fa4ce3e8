#include "common/ShownDiagram.h"
#include "common/TwoLoads.h"

#include "diagram/FormScene.h"
#include "diagram/glyph/LoadGlyph.h"
#include "tools/ToolSetup.h"

#include <QGraphicsLineItem>
#include <QTabWidget>
#include <QTest>
#include <QUndoStack>

using namespace Kavoline;
using namespace KavolineTest;

namespace {

int countLines(const QGraphicsScene* scene)
{
    int lines = 0;
    for (const QGraphicsItem* item : scene->items())
        lines += qgraphicsitem_cast<const QGraphicsLineItem*>(item) != nullptr;
    return lines;
}

} // namespace

// A load's tail handle dragged through a form view, the control handler tool
// handing it the mouse: one step, snapping onto other tails, and a drag that
// undo or another tab cuts short.
class TestLoadTailDrag : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();

    void draggingTheTailIsOneStep_data();
    void draggingTheTailIsOneStep();
    void tailSnapsOntoAnotherLoadsTail();
    void undoDuringTheDragEndsIt_data();
    void undoDuringTheDragEndsIt();
    void dragLeftByATabSwitchEndsWhereItWasLeft();
};

void TestLoadTailDrag::initTestCase()
{
    initDiagramTest();
    Kavoline::installTools();
}

void TestLoadTailDrag::draggingTheTailIsOneStep_data()
{
    QTest::addColumn<QPointF>("grab");
    QTest::addColumn<QList<QPointF>>("moves");
    QTest::addColumn<QPointF>("vector");

    QTest::newRow("drag") << QPointF() << QList<QPointF>{{-10, -10}, {-20, -30}} << QPointF(100, 30);
    // The tail keeps its distance to the cursor: it does not jump under it.
    QTest::newRow("drag grabbed off its centre")
        << QPointF(2, 1) << QList<QPointF>{{-10, -10}, {-20, -30}} << QPointF(100, 30);
    QTest::newRow("click without a move") << QPointF() << QList<QPointF>{} << QPointF(80, 0);
}

void TestLoadTailDrag::draggingTheTailIsOneStep()
{
    QFETCH(QPointF, grab);
    QFETCH(QList<QPointF>, moves);
    QFETCH(QPointF, vector);

    TwoLoads loads;
    Document& document = loads.drawing.document;
    ShownDiagram diagram(&document);
    QVERIFY(diagram.waitExposed());
    const int steps = document.getUndoStack().count();

    const QPointF press = TwoLoads::kTail + grab;
    diagram.press(press);
    for (const QPointF& move : moves)
        diagram.move(press + move);
    diagram.release(moves.isEmpty() ? press : press + moves.last());

    QCOMPARE(document.getUndoStack().count(), steps + 1);
    QCOMPARE(document.getUndoStack().text(steps), QStringLiteral("Move load tail"));
    QVERIFY(!document.isCommandOpen());
    QCOMPARE(loads.load->getVector(), vector);
    auto* glyph = static_cast<LoadGlyph*>(diagram.scene()->getGlyph(loads.load.get()));
    QCOMPARE(glyph->getTail(), QPointF(200, 150) - vector);

    document.undo();
    QCOMPARE(loads.load->getVector(), QPointF(80, 0));
    QCOMPARE(glyph->getTail(), TwoLoads::kTail);
    // The handle let go at the release: moving on changes nothing.
    diagram.move(press + QPointF(30, 30));
    QCOMPARE(loads.load->getVector(), QPointF(80, 0));
    QVERIFY(!document.isCommandOpen());
}

void TestLoadTailDrag::tailSnapsOntoAnotherLoadsTail()
{
    TwoLoads loads;
    ShownDiagram diagram(&loads.drawing.document);
    QVERIFY(diagram.waitExposed());

    // Grabbed off its centre, dragged slowly to 3 left of and 6 above the other tail.
    const QPointF press = TwoLoads::kTail + QPointF(2, 1);
    diagram.press(press);
    diagram.moveSlowly(press, press + QPointF(3, 94));
    QCOMPARE(loads.load->getVector(), QPointF(200, 150) - TwoLoads::kOtherTail);
    // The other tail shows the snap, on each axis.
    QCOMPARE(countLines(diagram.scene()), 2);

    diagram.release(press + QPointF(3, 94));
    QCOMPARE(countLines(diagram.scene()), 0);
    QCOMPARE(loads.load->getVector(), QPointF(80, -100));
    QCOMPARE(loads.drawing.document.getUndoStack().text(loads.drawing.document.getUndoStack().index() - 1),
             QStringLiteral("Move load tail"));
}

void TestLoadTailDrag::undoDuringTheDragEndsIt_data()
{
    QTest::addColumn<bool>("draggedLast");

    QTest::newRow("undo takes the dragged load away") << true;
    QTest::newRow("undo takes the load snapped to away") << false;
}

void TestLoadTailDrag::undoDuringTheDragEndsIt()
{
    QFETCH(bool, draggedLast);

    // The load added last goes with the undo: the dragged one, or the one
    // its tail is snapped to, which shows a hint then.
    TwoLoads loads(draggedLast);
    Document& document = loads.drawing.document;
    ShownDiagram diagram(&document);
    QVERIFY(diagram.waitExposed());
    const QStringList before = historyTexts(document.getUndoStack());
    Load* undone = draggedLast ? loads.load.get() : loads.other.get();
    Load* kept = draggedLast ? loads.other.get() : loads.load.get();

    diagram.press(TwoLoads::kTail);
    diagram.moveSlowly(TwoLoads::kTail, TwoLoads::kTail + QPointF(3, 94));
    QCOMPARE(countLines(diagram.scene()), 2);

    // The first Undo takes back the drag's own step; the second moves the
    // history under the drag.
    document.undo();
    QVERIFY(undone->isAttached());
    document.undo();
    QVERIFY(!undone->isAttached());
    // The next move finds the drag's step gone; the glyph taken away is
    // deleted after it.
    diagram.move(TwoLoads::kTail + QPointF(4, 95));
    diagram.move(TwoLoads::kTail + QPointF(5, 96));
    diagram.release(TwoLoads::kTail + QPointF(5, 96));

    QVERIFY(!document.isCommandOpen());
    QCOMPARE(historyTexts(document.getUndoStack()), before);
    QCOMPARE(document.getUndoStack().index(), before.size() - 1);
    QCOMPARE(diagram.scene()->getGlyph(undone), nullptr);
    QCOMPARE(kept->getVector(), QPointF(80, 0));
    QCOMPARE(countLines(diagram.scene()), 0);

    document.redo();
    QVERIFY(undone->isAttached());
    QCOMPARE(loads.load->getVector(), QPointF(80, 0));
}

void TestLoadTailDrag::dragLeftByATabSwitchEndsWhereItWasLeft()
{
    TwoLoads loads;
    Drawing elsewhere;
    QTabWidget tabs;
    ShownDiagram first(&loads.drawing.document, &tabs);
    ShownDiagram second(&elsewhere.document, &tabs);
    tabs.addTab(&first.view, QStringLiteral("first"));
    tabs.addTab(&second.view, QStringLiteral("second"));
    tabs.resize(400, 300);
    tabs.show();
    QVERIFY(QTest::qWaitForWindowExposed(&tabs));
    const int steps = loads.drawing.document.getUndoStack().count();

    first.press(TwoLoads::kTail);
    first.move(TwoLoads::kTail + QPointF(-10, -10));
    // The other tab comes to the front; the button goes up over its view.
    tabs.setCurrentIndex(1);
    second.release(TwoLoads::kTail);
    tabs.setCurrentIndex(0);
    QVERIFY(QTest::qWaitForWindowExposed(&tabs));
    first.move(TwoLoads::kTail + QPointF(-30, -30));
    first.move(TwoLoads::kTail + QPointF(-40, -40));

    QCOMPARE(loads.load->getVector(), QPointF(90, 10));
    QVERIFY(!loads.drawing.document.isCommandOpen());
    QCOMPARE(loads.drawing.document.getUndoStack().count(), steps + 1);
    QCOMPARE(loads.drawing.document.getUndoStack().text(steps), QStringLiteral("Move load tail"));
    QCOMPARE(elsewhere.document.getUndoStack().count(), 0);
}

QTEST_MAIN(TestLoadTailDrag)
#include "tst_loadtaildrag.moc"
