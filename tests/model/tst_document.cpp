/*
 * Tests how Document gathers model changes into undo steps on its QUndoStack. A change made with
 * no step open opens one; endCommand pushes that step without applying it again, abortCommand
 * reverts it in reverse order, and a step marked as a preview is reverted before anything else
 * happens. Undo and redo on the document first take back work still in progress, and replaying
 * history never records new steps. EditStep gives the same behaviour as a scoped object that
 * reverts unless committed. Further tests cover title and clean state, and check that objects are
 * released when history is cleared, a redo branch is dropped, a step is aborted or the document is
 * destroyed.
 */
#include "common/DeathTest.h"
#include "common/Probe.h"

#include "model/Command.h"
#include "model/Document.h"
#include "model/EditStep.h"

#include <QPointer>
#include <QSignalSpy>
#include <QRegularExpression>
#include <QTest>

#include <memory>
#include <stdexcept>

using namespace Kavoline;
using namespace KavolineTest;

class TestDocument : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void init();
    void beginCommandWhileOpenRenamesTheStep();
    void changeWithoutStepBecomesTheStep();
    void abortRevertsInReverseOrder();
    void pushDoesNotApplyAgainButRedoDoes();
    void undoAndRedoTakeBackPendingWorkAlone_data();
    void undoAndRedoTakeBackPendingWorkAlone();
    void replayingHistoryRecordsNothing();
    void readingTheOldValueMayRecordEdits();
    void editStepIsRevertedUnlessCommitted();
    void editStepTakesInOrRevertsPendingWork_data();
    void editStepTakesInOrRevertsPendingWork();
    void titleAndFileName();
    void displayTitleFollowsCleanState();
    void clearUndoStackReleasesRemovedObjects();
    void destroyingWithOpenStepDeletesWithoutReverting();
    void objectsOutliveTheirDocumentSafely();
    void closingReleasesEveryObjectFromTheFront();
    void droppedRedoBranchAndAbortedStepReleaseObjects();
    void objectCannotBeRevivedWhileDestroyed();
    void detachingAnUnknownObjectStopsTheProgram();
    void objectsOfType();
    void previewIsRevertedBeforeAnythingElse_data();
    void previewIsRevertedBeforeAnythingElse();
};

// A warning here is one the program would not print.
void TestDocument::init()
{
    // An empty pattern matches every message, so any warning fails the running test.
    QTest::failOnWarning(QRegularExpression());
}

void TestDocument::beginCommandWhileOpenRenamesTheStep()
{
    Document document;
    document.beginCommand(QStringLiteral("Add member"));
    // A second beginCommand while a step is open renames that step instead of nesting, so one step
    // is pushed, under the later name.
    document.beginCommand(QStringLiteral("Add point"));
    ProbePtr probe = makeProbe(document);
    probe->addToDocument();
    probe->setNumber(3);
    document.endCommand();

    QCOMPARE(document.getUndoStack().count(), 1);
    QCOMPARE(document.getUndoStack().text(0), QStringLiteral("Add point"));
    QVERIFY(!document.isCommandOpen());
}

void TestDocument::changeWithoutStepBecomesTheStep()
{
    Document document;
    ProbePtr first = addProbe(document, 1);
    ProbePtr second = makeProbe(document);

    // This change opens a step by itself, and the add that follows joins that step rather than
    // starting its own.
    first->setNumber(2);
    QVERIFY(document.isCommandOpen());
    second->addToDocument();
    document.endCommand();

    // The stack holds the step left by addProbe plus the new one, which takes its name from the
    // change that opened it.
    QCOMPARE(document.getUndoStack().count(), 2);
    QCOMPARE(document.getUndoStack().text(1), QStringLiteral("set value"));
    QCOMPARE(document.getUndoStack().command(1)->childCount(), 1);

    // One undo takes back both changes of the step together.
    document.getUndoStack().undo();
    QCOMPARE(first->getNumber(), 1.0);
    QVERIFY(!second->isAttached());
}

void TestDocument::abortRevertsInReverseOrder()
{
    Document document;
    ProbePtr other = addProbe(document);
    // The stack index is kept so the test can show afterwards that the abort pushed nothing.
    const int stackIndex = document.getUndoStack().index();
    ProbePtr added = makeProbe(document);
    NotificationLog log(document);

    document.beginCommand(QStringLiteral("Edit"));
    added->addToDocument();
    added->setNumber(5);
    other->removeFromDocument();
    // Only the notifications of the abort itself are compared.
    log.entries.clear();
    document.abortCommand();

    // The reverts run last change first: other comes back, then added's value is reverted, then
    // added is removed.
    const QStringList expected{QStringLiteral("add %1").arg(other->getId()),
                               QStringLiteral("change %1 value").arg(added->getId()),
                               QStringLiteral("remove %1").arg(added->getId())};
    QCOMPARE(log.entries, expected);
    QCOMPARE(document.getUndoStack().index(), stackIndex);
    QCOMPARE(document.getUndoStack().count(), 1);
    QVERIFY(!document.isCommandOpen());
    QVERIFY(other->isAttached());
    QVERIFY(!added->isAttached());
}

void TestDocument::pushDoesNotApplyAgainButRedoDoes()
{
    Document document;
    ProbePtr probe = addProbe(document);
    NotificationLog log(document);

    probe->setNumber(7);
    ProbePtr added = makeProbe(document);
    added->addToDocument();
    log.entries.clear();
    // Pushing emits no notifications, because the changes are already applied and are not applied
    // again.
    document.endCommand();
    QVERIFY(log.entries.isEmpty());

    document.getUndoStack().undo();
    log.entries.clear();
    // Redo replays the recorded changes in their original order.
    document.getUndoStack().redo();
    const QStringList expected{QStringLiteral("change %1 value").arg(probe->getId()),
                               QStringLiteral("add %1").arg(added->getId())};
    QCOMPARE(log.entries, expected);
    QCOMPARE(probe->getNumber(), 7.0);
}

void TestDocument::undoAndRedoTakeBackPendingWorkAlone_data()
{
    QTest::addColumn<bool>("preview");
    QTest::addColumn<double>("afterUndo");
    QTest::addColumn<int>("indexAfterUndo");
    QTest::addColumn<double>("afterRedo");
    QTest::addColumn<int>("indexAfterRedo");

    // Work in progress goes alone; a preview goes, and the history moves.
    QTest::newRow("pending work") << false << 2.0 << 2 << 1.0 << 1;
    QTest::newRow("preview") << true << 1.0 << 1 << 2.0 << 2;
}

void TestDocument::undoAndRedoTakeBackPendingWorkAlone()
{
    QFETCH(bool, preview);
    QFETCH(double, afterUndo);
    QFETCH(int, indexAfterUndo);
    QFETCH(double, afterRedo);
    QFETCH(int, indexAfterRedo);

    Document document;
    ProbePtr probe = addProbe(document, 1);
    probe->setNumber(2);
    // Once this step is pushed the stack index is 2 and the number is 2.
    document.endCommand();
    // Each call opens a step with one change and, in the preview row, marks that step as a
    // preview.
    const auto openStep = [&](double number) {
        probe->setNumber(number);
        if (preview)
            document.markPreview();
    };

    openStep(3);
    document.undo();
    QVERIFY(!document.isCommandOpen());
    QCOMPARE(probe->getNumber(), afterUndo);
    QCOMPARE(document.getUndoStack().index(), indexAfterUndo);

    // Going back to index 1 undoes the change to 2, so the number is 1 before the next open step.
    document.getUndoStack().setIndex(1);
    openStep(4);
    document.redo();
    QVERIFY(!document.isCommandOpen());
    QCOMPARE(probe->getNumber(), afterRedo);
    QCOMPARE(document.getUndoStack().index(), indexAfterRedo);
}

// Removing a probe clears the partner references to it from a model hook. Undo
// and redo replay that hook; what it changes then must not be recorded again.
void TestDocument::replayingHistoryRecordsNothing()
{
    Document document;
    ProbePtr member = addProbe(document, 1);
    ProbePtr clip = addProbe(document, 2);
    ProbePtr unrelated = addProbe(document, 3);
    member->setPartner(clip.get());
    document.endCommand();
    // The snapshot holds the state with the partner link in place, for later comparison.
    const auto withClip = snapshot(document);

    document.beginCommand(QStringLiteral("Delete"));
    clip->removeFromDocument();
    document.endCommand();
    // The removal hook cleared the partner reference as part of the same step.
    QCOMPARE(member->getPartner(), nullptr);
    const auto withoutClip = snapshot(document);
    const int deleteIndex = document.getUndoStack().index();

    QUndoStack& stack = document.getUndoStack();
    // After each replay no step is open, so the hook's changes made during undo and redo were not
    // recorded as new work.
    stack.undo();
    QCOMPARE(snapshot(document), withClip);
    QVERIFY(!document.isCommandOpen());
    stack.redo();
    QCOMPARE(snapshot(document), withoutClip);
    QVERIFY(!document.isCommandOpen());
    stack.undo();
    QCOMPARE(snapshot(document), withClip);
    QVERIFY(!document.isCommandOpen());

    document.beginCommand(QStringLiteral("Unrelated"));
    unrelated->setNumber(30);
    // Pushing after the undo drops the redo branch: Unrelated takes the place of the delete step,
    // so the index lands where the delete step's did.
    document.endCommand();
    QCOMPARE(stack.index(), deleteIndex);
    QCOMPARE(stack.text(deleteIndex - 1), QStringLiteral("Unrelated"));
    const auto afterUnrelated = snapshot(document);

    stack.undo();
    QCOMPARE(snapshot(document), withClip);
    stack.redo();
    // The undo and redo here go through Unrelated only, so the clip stays attached and stays
    // linked.
    QCOMPARE(snapshot(document), afterUnrelated);
    QCOMPARE(member->getPartner(), clip.get());
    QVERIFY(clip->isAttached());
    QVERIFY(!document.isCommandOpen());

    // The same through an aborted step.
    document.beginCommand(QStringLiteral("Delete"));
    clip->removeFromDocument();
    // Aborting reverts the removal together with the hook's change, and leaves no step open.
    document.abortCommand();
    QCOMPARE(snapshot(document), afterUnrelated);
    QVERIFY(!document.isCommandOpen());
}

void TestDocument::readingTheOldValueMayRecordEdits()
{
    Document document;
    ProbePtr point = addProbe(document);
    ProbePtr follower = addProbe(document, 1);
    point->writeSettled(5);
    // The follower is linked after the snapshot's baseline values have been set.
    point->setFollower(follower.get());
    const auto before = snapshot(document);

    // No step is open: reading the old value of `settled` records a change of
    // the follower first, which opens the step the change then joins.
    point->setValue(Symbol("settled"), 6.0);
    QVERIFY(document.isCommandOpen());
    document.endCommand();
    QCOMPARE(document.getUndoStack().text(document.getUndoStack().index() - 1), QStringLiteral("set value"));
    // The follower took 5, the old value of settled, as the test expects.
    QCOMPARE(follower->getNumber(), 5.0);

    point->setFollower(nullptr);
    // Undo restores settled to 5 and reverts the follower's change in the same step, so the state
    // matches the snapshot taken before the edit.
    document.getUndoStack().undo();
    QCOMPARE(point->getSettled(), 5.0);
    QCOMPARE(snapshot(document), before);
}

void TestDocument::editStepIsRevertedUnlessCommitted()
{
    Document document;
    ProbePtr probe = addProbe(document, 1);
    QUndoStack& stack = document.getUndoStack();
    const int steps = stack.count();
    // This check is reused after each case that must leave no trace: the number, no open step and
    // no extra step on the stack.
    const auto unchanged = [&] {
        QCOMPARE(probe->getNumber(), 1.0);
        QVERIFY(!document.isCommandOpen());
        QCOMPARE(stack.count(), steps);
    };

    try {
        // Unwinding from the throw destroys the uncommitted step, which reverts the change and
        // pushes nothing.
        EditStep step(&document, QStringLiteral("Move"));
        probe->setNumber(2);
        throw std::runtime_error("the edit failed half way");
    } catch (const std::runtime_error&) {
    }
    unchanged();

    {
        EditStep step(&document, QStringLiteral("Move"));
        probe->setNumber(3);
        // Left without committing.
    }
    unchanged();

    {
        EditStep step(&document, QStringLiteral("Move"));
        probe->setNumber(4);
        // Only a committed step is pushed, under the name given to EditStep.
        step.commit();
    }
    QCOMPARE(probe->getNumber(), 4.0);
    QVERIFY(!document.isCommandOpen());
    QCOMPARE(stack.count(), steps + 1);
    QCOMPARE(stack.text(steps), QStringLiteral("Move"));
}

void TestDocument::editStepTakesInOrRevertsPendingWork_data()
{
    QTest::addColumn<EditStep::Pending>("pending");
    QTest::addColumn<double>("pendingAfterCommit");

    // Join folds dragged's pending 5 into the Toggle step, while Revert puts dragged back to 1
    // before the Toggle step starts.
    QTest::newRow("taken in") << EditStep::Pending::Join << 5.0;
    QTest::newRow("reverted") << EditStep::Pending::Revert << 1.0;
}

void TestDocument::editStepTakesInOrRevertsPendingWork()
{
    QFETCH(EditStep::Pending, pending);
    QFETCH(double, pendingAfterCommit);
    Document document;
    ProbePtr toggled = addProbe(document, 1);
    ProbePtr dragged = addProbe(document, 1);
    QUndoStack& stack = document.getUndoStack();
    const int steps = stack.count();
    // A tool's work in progress, its step still open.
    dragged->setNumber(5);

    {
        EditStep step(&document, QStringLiteral("Toggle"), pending);
        toggled->setNumber(2);
        step.commit();
    }
    QCOMPARE(dragged->getNumber(), pendingAfterCommit);
    QCOMPARE(stack.count(), steps + 1);
    QCOMPARE(stack.text(steps), QStringLiteral("Toggle"));

    // Undo puts both probes back to 1: in the Join row dragged's change is part of the step, and
    // in the Revert row it was already reverted.
    stack.undo();
    QCOMPARE(toggled->getNumber(), 1.0);
    QCOMPARE(dragged->getNumber(), 1.0);
    stack.redo();
    QCOMPARE(toggled->getNumber(), 2.0);
    QCOMPARE(dragged->getNumber(), pendingAfterCommit);
}

void TestDocument::titleAndFileName()
{
    Document document;
    QSignalSpy titles(&document, &Document::titleChanged);
    document.setTitle(QStringLiteral("Untitled"));
    // Setting the same title again emits nothing, so the count stays at one.
    document.setTitle(QStringLiteral("Untitled"));
    QCOMPARE(titles.count(), 1);

    // Setting a file name sets the title to the file's name and emits titleChanged with the
    // document as its argument.
    document.setFileName(QFileInfo(QStringLiteral("/some/folder/truss.kvd")));
    QCOMPARE(document.getTitle(), QStringLiteral("truss.kvd"));
    QVERIFY(document.hasFileName());
    QCOMPARE(titles.count(), 2);
    QCOMPARE(titles.last().at(0).value<Document*>(), &document);

    // A different folder with the same file name gives the same title, so no signal is emitted.
    document.setFileName(QFileInfo(QStringLiteral("/elsewhere/truss.kvd")));
    QCOMPARE(titles.count(), 2);

    // Clearing the file name leaves the title as it was.
    document.clearFileName();
    QVERIFY(!document.hasFileName());
    QCOMPARE(document.getTitle(), QStringLiteral("truss.kvd"));
}

void TestDocument::displayTitleFollowsCleanState()
{
    Document document;
    document.setTitle(QStringLiteral("Untitled"));
    QSignalSpy clean(&document, &Document::isCleanChanged);

    addProbe(document);
    // A change makes the document unclean, and the display title gets a trailing marker.
    QCOMPARE(document.getDisplayTitle(), QStringLiteral("Untitled *"));
    QCOMPARE(clean.count(), 1);
    // The signal's second argument carries the new clean state.
    QCOMPARE(clean.last().at(1).toBool(), false);

    document.setClean();
    QCOMPARE(document.getDisplayTitle(), QStringLiteral("Untitled"));
    QCOMPARE(clean.last().at(1).toBool(), true);
}

void TestDocument::clearUndoStackReleasesRemovedObjects()
{
    Document document;
    ProbePtr probe = addProbe(document);
    const QPointer<Probe> watched(probe.get());
    probe->removeFromDocument();
    document.endCommand();
    probe.reset();
    // The pushed step holding the removal keeps the object alive after its last handle is dropped.
    QVERIFY(watched);

    // Clearing the stack releases it and marks the document clean.
    document.clearUndoStack();
    QVERIFY(!watched);
    QVERIFY(document.isClean());
    QCOMPARE(document.getUndoStack().count(), 0);
}

void TestDocument::destroyingWithOpenStepDeletesWithoutReverting()
{
    auto document = std::make_unique<Document>();
    ProbePtr attached = addProbe(*document);
    ProbePtr added = makeProbe(*document);
    const QPointer<Probe> watchedAttached(attached.get());
    const QPointer<Probe> watchedAdded(added.get());
    added->addToDocument();
    attached->setNumber(9);
    attached.reset();
    // Only the open step and the document keep the two objects now.
    added.reset();

    NotificationLog log(*document);
    // Destroying the document with a step open deletes the objects without reverting, so nothing
    // is notified.
    document.reset();
    QVERIFY(log.entries.isEmpty());
    QVERIFY(!watchedAttached);
    QVERIFY(!watchedAdded);
}

void TestDocument::objectsOutliveTheirDocumentSafely()
{
    auto document = std::make_unique<Document>();
    ProbePtr kept = addProbe(*document, 4);
    ProbePtr target = addProbe(*document);
    kept->setTarget(target.get());
    ProbePtr neverAdded = makeProbe(*document);
    // kept and target outlive the document through their handles, and neverAdded was never
    // attached.
    document.reset();

    // Still alive and usable; no document to record in any more.
    QVERIFY(!kept->isAttached());
    QCOMPARE(kept->getDocument(), nullptr);
    kept->setNumber(5);
    QCOMPARE(kept->getNumber(), 5.0);
    // The reference to target survives, and target is still held by its handle here.
    QCOMPARE(kept->getTarget(), target.get());
}

namespace {

// Notes the children that leave an object, in order.
class ChildWatch : public QObject
{
public:
    // Installing itself as event filter lets it see each ChildRemoved event of the watched object.
    explicit ChildWatch(QObject* watched) { watched->installEventFilter(this); }
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == QEvent::ChildRemoved)
            removed.append(static_cast<QChildEvent*>(event)->child());
        // Returning false passes every event on unchanged.
        return false;
    }
    QObjectList removed;
};

} // namespace

// Closing costs the same for each object whatever the references among them:
// every object leaves the document's child list from its front. Here, as
// members hold their points, each object of the second half holds one of the
// first half alive past its turn.
void TestDocument::closingReleasesEveryObjectFromTheFront()
{
    auto document = std::make_unique<Document>();
    QList<QPointer<Probe>> watched;
    {
        QList<ProbePtr> targets;
        // The first fifty probes are targets; each one then gets a dependent of its own, committed
        // step by step.
        for (int i = 0; i < 50; ++i)
            targets.append(addProbe(*document));
        for (const ProbePtr& target : std::as_const(targets)) {
            ProbePtr dependent = addProbe(*document);
            dependent->setTarget(target.get());
            document->endCommand();
            watched << target.get() << dependent.get();
        }
    }
    // With history cleared, no step keeps an object alive during destruction.
    document->clearUndoStack();
    // The child order is taken before destruction so removals can be matched to positions.
    const QObjectList children = document->children();
    ChildWatch watch(document.get());

    document.reset();
    // As places in the child list: the objects are gone.
    QList<qsizetype> order;
    QList<qsizetype> frontToBack;
    // Each removed child is mapped to its original position; order equal to 0, 1, 2, ... means
    // each object left from the front of the list.
    for (qsizetype i = 0; i < watch.removed.size(); ++i) {
        order.append(children.indexOf(watch.removed.at(i)));
        frontToBack.append(i);
    }
    // Every child was removed, and no probe survives.
    QCOMPARE(order.size(), children.size());
    QCOMPARE(order, frontToBack);
    for (const QPointer<Probe>& probe : watched)
        QVERIFY(!probe);
}

void TestDocument::droppedRedoBranchAndAbortedStepReleaseObjects()
{
    Document document;
    ProbePtr probe = addProbe(document);
    const QPointer<Probe> undone(probe.get());
    probe.reset();
    // The undone add stays in the redo branch, which keeps the object alive.
    document.getUndoStack().undo();
    QVERIFY(undone);
    // Pushing a new step drops the redo branch and releases the object.
    addProbe(document);
    QVERIFY(!undone);

    ProbePtr aborted = makeProbe(document);
    const QPointer<Probe> watched(aborted.get());
    document.beginCommand(QStringLiteral("Add probe"));
    aborted->addToDocument();
    aborted.reset();
    // Aborting a step releases an object added only within it once no handle remains.
    document.abortCommand();
    QVERIFY(!watched);
}

void TestDocument::objectCannotBeRevivedWhileDestroyed()
{
    Document document;
    ProbePtr probe = makeProbe(document);
    // The object is still deleted even though it takes a reference to itself while being
    // destroyed.
    probe->setReferToSelfWhileDestroyed();
    const QPointer<Probe> watched(probe.get());
    probe.reset();
    QVERIFY(!watched);
}

void TestDocument::detachingAnUnknownObjectStopsTheProgram()
{
    Document document;
    ProbePtr probe = makeProbe(document);
    // The object was never attached, so the document's count of removed entries is not 1 and it
    // asserts.
    KAVOLINE_EXPECT_ASSERTION(document.detach(probe.get()), "removed == 1");
}

void TestDocument::objectsOfType()
{
    Document document;
    // An empty document yields null for the first object of a type.
    QCOMPARE(document.getFirstObjectOfType<Probe>(), nullptr);
    QVERIFY(document.isEmpty());
    ProbePtr probe = addProbe(document);
    QCOMPARE(document.getObjectsOfType<Probe>(), QList<Probe*>{probe.get()});
    QCOMPARE(document.getFirstObjectOfType<Probe>(), probe.get());
    QCOMPARE(document.getObjects().size(), 1);
}

void TestDocument::previewIsRevertedBeforeAnythingElse_data()
{
    QTest::addColumn<bool>("endInstead");
    QTest::newRow("a step begun") << false;
    QTest::newRow("a step ended") << true;
}

void TestDocument::previewIsRevertedBeforeAnythingElse()
{
    QFETCH(bool, endInstead);
    Document document;
    ProbePtr previewed = addProbe(document, 1);
    ProbePtr other = addProbe(document, 1);
    const int steps = document.getUndoStack().count();

    previewed->setNumber(2);
    // Marking the open step as a preview.
    document.markPreview();
    QVERIFY(document.isPreviewOpen());
    // Ending a preview reverts it instead of pushing it; beginning another step reverts the
    // preview first and then records the new step.
    if (endInstead) {
        document.endCommand();
    } else {
        document.beginCommand(QStringLiteral("Other"));
        other->setNumber(5);
        document.endCommand();
    }
    QCOMPARE(previewed->getNumber(), 1.0);
    QVERIFY(!document.isPreviewOpen());
    QVERIFY(!document.isCommandOpen());
    // Only the Other step is pushed, and only in the row that began it.
    QCOMPARE(document.getUndoStack().count(), steps + (endInstead ? 0 : 1));
    document.undo();
    // In both rows, undo leaves previewed at 1, so the preview left nothing in history.
    QCOMPARE(previewed->getNumber(), 1.0);

    // Only an open step can be a preview.
    document.markPreview();
    QVERIFY(!document.isPreviewOpen());
    previewed->setNumber(3);
    QVERIFY(!document.isPreviewOpen());
    document.abortCommand();
}

// The built-in configuration gives actions their icons, which need a GUI application.
QTEST_MAIN(TestDocument)
#include "tst_document.moc"
