/*
 * Tests DragStep, which keeps a document step open for a drag from one event to the next.
 * DragFixture builds a FormScene over a Drawing's document, begins the step "Drag", and makes and
 * keeps a point in it, as a tool would leave things between two events. One test loses the step
 * from outside in each way Loss names and checks that giveUp then touches nothing but its own
 * step. The other ends the step in each way Exit names. Both check the undo history, whether a
 * step is still open and whether the point stays attached.
 */
#include "common/Drawing.h"
#include "common/ShownDiagram.h"

#include "diagram/DragStep.h"
#include "diagram/FormScene.h"
#include "model/Document.h"

#include <QTest>

#include <memory>

using namespace Kavoline;
using namespace KavolineTest;

namespace {

enum class Loss { Undo, PushedBySave, RevertedAndAnotherOpened, KeptObjectRemoved };
enum class Exit { GiveUp, OwnerEnds, BeginAgain, Commit };

// A drag's step with a point made in it, as a tool leaves it between two events.
struct DragFixture
{
    // Members are built in declaration order: drawing first, then a scene over its document, then
    // the drag over that scene. On destruction the drag goes first.
    DragFixture()
        : scene(nullptr, &drawing.document)
        , drag(std::make_unique<DragStep>(&scene))
    {
        scene.populate();
        drag->begin(QStringLiteral("Drag"));
        made = drawing.makePoint(QPointF(10, 20));
        made->addToDocument();
        // keep ties the made point to the drag; removing the point from the document is one way
        // the step gets lost.
        drag->keep(made.get());
    }

    Document& document() { return drawing.document; }

    Drawing drawing;
    FormScene scene;
    std::unique_ptr<DragStep> drag;
    PointPtr made;
};

} // namespace

// Registering Loss and Exit as metatypes lets QTest data columns and QFETCH carry them.
Q_DECLARE_METATYPE(Loss)
Q_DECLARE_METATYPE(Exit)

class TestDragStep : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { initDiagramTest(); }

    void stepLostBetweenEventsIsNoLongerOpen_data();
    void stepLostBetweenEventsIsNoLongerOpen();
    void everyWayOutEndsTheStep_data();
    void everyWayOutEndsTheStep();
};

void TestDragStep::stepLostBetweenEventsIsNoLongerOpen_data()
{
    QTest::addColumn<Loss>("loss");
    QTest::addColumn<QStringList>("historyAfterGiveUp");
    QTest::addColumn<bool>("stepOpenAfterGiveUp");
    QTest::addColumn<bool>("madeAttachedAfterGiveUp");

    QTest::newRow("undo") << Loss::Undo << QStringList() << false << false;
    QTest::newRow("pushed by a save") << Loss::PushedBySave << QStringList({"Drag"}) << false << true;
    // The stack moved not at all: only the step itself tells them apart.
    QTest::newRow("reverted, another opened") << Loss::RevertedAndAnotherOpened << QStringList() << true << false;
    QTest::newRow("kept object removed") << Loss::KeptObjectRemoved << QStringList() << false << false;
}

void TestDragStep::stepLostBetweenEventsIsNoLongerOpen()
{
    QFETCH(Loss, loss);
    QFETCH(QStringList, historyAfterGiveUp);
    QFETCH(bool, stepOpenAfterGiveUp);
    QFETCH(bool, madeAttachedAfterGiveUp);
    DragFixture f;
    QVERIFY(f.drag->isOpen());

    // Each case takes the step from under the drag. Undo reverts it, endCommand closes it into the
    // history, abortCommand drops it and a new "Other" step opens, and removing the kept point is
    // the last case.
    switch (loss) {
    case Loss::Undo:
        f.document().undo();
        break;
    case Loss::PushedBySave:
        f.document().endCommand();
        break;
    case Loss::RevertedAndAnotherOpened:
        f.document().abortCommand();
        f.document().beginCommand(QStringLiteral("Other"));
        break;
    case Loss::KeptObjectRemoved:
        f.made->removeFromDocument();
        break;
    }
    // The drag notices the loss: it is no longer open, yet stays begun until it gives up.
    QVERIFY(!f.drag->isOpen());
    QVERIFY(f.drag->isBegun());

    // Giving up touches no step but its own.
    f.drag->giveUp();
    QVERIFY(!f.drag->isBegun());
    // After a save, "Drag" stays in the history with its point. After a revert, the "Other" step
    // is left open.
    QCOMPARE(historyTexts(f.document().getUndoStack()), historyAfterGiveUp);
    QCOMPARE(f.document().isCommandOpen(), stepOpenAfterGiveUp);
    QCOMPARE(f.made->isAttached(), madeAttachedAfterGiveUp);
}

void TestDragStep::everyWayOutEndsTheStep_data()
{
    QTest::addColumn<Exit>("exit");
    QTest::addColumn<bool>("removeKept");
    QTest::addColumn<QStringList>("historyAfter");
    QTest::addColumn<bool>("stepOpenAfter");
    QTest::addColumn<bool>("madeAttachedAfter");

    QTest::newRow("given up") << Exit::GiveUp << false << QStringList() << false << false;
    QTest::newRow("owner ends") << Exit::OwnerEnds << false << QStringList() << false << false;
    QTest::newRow("begun again") << Exit::BeginAgain << false << QStringList() << true << false;
    QTest::newRow("committed") << Exit::Commit << false << QStringList({"Drag"}) << false << true;
    // An owner that goes because its object left the document goes while the
    // document records that: the step is left to whoever records.
    QTest::newRow("owner ends after its object left") << Exit::OwnerEnds << true << QStringList() << true << false;
}

void TestDragStep::everyWayOutEndsTheStep()
{
    QFETCH(Exit, exit);
    QFETCH(bool, removeKept);
    QFETCH(QStringList, historyAfter);
    QFETCH(bool, stepOpenAfter);
    QFETCH(bool, madeAttachedAfter);
    DragFixture f;
    if (removeKept)
        f.made->removeFromDocument();

    switch (exit) {
    case Exit::GiveUp:
        f.drag->giveUp();
        break;
    case Exit::OwnerEnds:
        // Resetting the pointer destroys the DragStep, which must end its step just as giving up
        // does.
        f.drag.reset();
        break;
    case Exit::BeginAgain:
        // Beginning again drops the old step and its point, and leaves a new "Drag" step open.
        f.drag->begin(QStringLiteral("Drag"));
        QVERIFY(f.drag->isOpen());
        break;
    case Exit::Commit:
        f.drag->commit();
        break;
    }
    // Only a commit leaves "Drag" in the history with the made point still attached.
    QCOMPARE(historyTexts(f.document().getUndoStack()), historyAfter);
    QCOMPARE(f.document().isCommandOpen(), stepOpenAfter);
    QCOMPARE(f.made->isAttached(), madeAttachedAfter);
}

QTEST_MAIN(TestDragStep)
#include "tst_dragstep.moc"
