/*
 * Checks how the event handler base classes route events. Recorder logs one word per typed
 * override and per afterEvent into one list, so each test compares the whole call order at once.
 * Its optional hooks run inside mouseMoveEvent or afterEvent, which lets a test call handleEvent
 * again from within a handler. Choker checks that the single chokePoint hook sees each scene event
 * type. The remaining tests cover forwarding through DelegatingEventHandler, the starting state of
 * custom events, and the assertion raised for a type the handler does not dispatch.
 */
#include "common/DeathTest.h"

#include "diagram/CustomEvent.h"
#include "diagram/EventHandler.h"

#include <QGraphicsSceneMouseEvent>
#include <QKeyEvent>
#include <QTest>

#include <functional>
#include <utility>

using namespace Kavoline;

namespace {

// Records what reaches it and can run something inside a handler.
class Recorder : public NoOpEventHandler
{
public:
    // Each typed override and afterEvent appends one fixed word, so the order of dispatch can be
    // read from seen alone.
    void customEvent(CustomEvent*) override { seen.append(QStringLiteral("custom")); }
    void keyPressEvent(QKeyEvent*) override { seen.append(QStringLiteral("key")); }
    void mousePressEvent(QGraphicsSceneMouseEvent*) override { seen.append(QStringLiteral("press")); }
    // The hook runs after "move" is logged, so anything it handles shows up in seen after that
    // word.
    void mouseMoveEvent(QGraphicsSceneMouseEvent* event) override
    {
        seen.append(QStringLiteral("move"));
        if (duringMove)
            duringMove(event);
    }
    // As with moves, "after" is logged before duringAfter runs.
    void afterEvent(QEvent* event) override
    {
        seen.append(QStringLiteral("after"));
        if (duringAfter)
            duringAfter(event);
    }

    QStringList seen;
    // Both hooks are empty by default, and then the overrides only log.
    std::function<void(QEvent*)> duringMove;
    std::function<void(QEvent*)> duringAfter;
};

// Keeps only the type of each event that reaches chokePoint.
class Choker : public ChokePointEventHandler
{
public:
    void chokePoint(QEvent* event) override { types.append(event->type()); }
    QList<QEvent::Type> types;
};

class TestEvent : public CustomEvent
{
public:
    // Being a CustomEvent, it is routed to customEvent; no test checks the symbol itself.
    Symbol getType() const override { return Symbol("TestEvent"); }
};

} // namespace

class TestEventHandler : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void dispatchesByType();
    void acceptedEventsOnlyRunAfterEvent();
    void nestedMouseMoveIsDropped();
    void afterEventDoesNotNest();
    void chokePointSeesEveryType_data();
    void chokePointSeesEveryType();
    void delegatingHandlerPassesUnacceptedEvents();
    void customEventsStartUnaccepted();
    void unknownEventTypeStops();
};

void TestEventHandler::dispatchesByType()
{
    Recorder recorder;
    QGraphicsSceneMouseEvent press(QEvent::GraphicsSceneMousePress);
    // Qt builds events accepted. Clearing the flag lets handleEvent route the press to
    // mousePressEvent; acceptedEventsOnlyRunAfterEvent leaves it set to show the other path.
    press.setAccepted(false);
    recorder.handleEvent(&press);
    QKeyEvent key(QEvent::KeyPress, Qt::Key_A, Qt::NoModifier);
    key.setAccepted(false);
    recorder.handleEvent(&key);
    TestEvent custom;
    // Left alone: custom events already start unaccepted, as customEventsStartUnaccepted checks.
    recorder.handleEvent(&custom);
    QCOMPARE(recorder.seen, QStringList({"press", "after", "key", "after", "custom", "after"}));
}

void TestEventHandler::acceptedEventsOnlyRunAfterEvent()
{
    Recorder recorder;
    QGraphicsSceneMouseEvent press(QEvent::GraphicsSceneMousePress);
    press.setAccepted(true);
    recorder.handleEvent(&press);
    // The accepted press skips mousePressEvent, yet afterEvent still runs.
    QCOMPARE(recorder.seen, QStringList({"after"}));
}

void TestEventHandler::nestedMouseMoveIsDropped()
{
    Recorder recorder;
    Recorder other;
    QGraphicsSceneMouseEvent inner(QEvent::GraphicsSceneMouseMove);
    inner.setAccepted(false);
    bool nested = false;
    recorder.duringMove = [&](QEvent*) {
        // std::exchange returns the old flag and sets it, so only the first outer move starts
        // nested calls; the second outer move runs the plain path.
        if (std::exchange(nested, true))
            return;
        // Trace for recorder: "move" for the outer event, "after" for this inner one whose move is
        // dropped, then "after" for the outer event.
        recorder.handleEvent(&inner);
        other.handleEvent(&inner);
    };
    QGraphicsSceneMouseEvent outer(QEvent::GraphicsSceneMouseMove);
    outer.setAccepted(false);
    recorder.handleEvent(&outer);
    // The nested move is dropped here, but another handler still takes it.
    QCOMPARE(recorder.seen, QStringList({"move", "after", "after"}));
    QCOMPARE(other.seen, QStringList({"move", "after"}));

    // The guard is down again for the next move.
    recorder.seen.clear();
    recorder.handleEvent(&outer);
    QCOMPARE(recorder.seen, QStringList({"move", "after"}));
}

void TestEventHandler::afterEventDoesNotNest()
{
    Recorder recorder;
    TestEvent announcement;
    bool nested = false;
    recorder.duringAfter = [&](QEvent*) {
        if (std::exchange(nested, true))
            return;
        recorder.handleEvent(&announcement);
    };
    QGraphicsSceneMouseEvent press(QEvent::GraphicsSceneMousePress);
    press.setAccepted(false);
    recorder.handleEvent(&press);
    // The announcement handled inside afterEvent reaches customEvent, but no second "after"
    // follows it.
    QCOMPARE(recorder.seen, QStringList({"press", "after", "custom"}));
}

void TestEventHandler::chokePointSeesEveryType_data()
{
    QTest::addColumn<int>("type");
    QTest::newRow("press") << int(QEvent::GraphicsSceneMousePress);
    QTest::newRow("release") << int(QEvent::GraphicsSceneMouseRelease);
    QTest::newRow("move") << int(QEvent::GraphicsSceneMouseMove);
    QTest::newRow("double-click") << int(QEvent::GraphicsSceneMouseDoubleClick);
    QTest::newRow("context menu") << int(QEvent::GraphicsSceneContextMenu);
    QTest::newRow("wheel") << int(QEvent::GraphicsSceneWheel);
    QTest::newRow("key press") << int(QEvent::KeyPress);
    QTest::newRow("key release") << int(QEvent::KeyRelease);
    QTest::newRow("focus in") << int(QEvent::FocusIn);
    QTest::newRow("focus out") << int(QEvent::FocusOut);
}

void TestEventHandler::chokePointSeesEveryType()
{
    QFETCH(int, type);
    const auto eventType = static_cast<QEvent::Type>(type);
    Choker choker;
    std::unique_ptr<QEvent> event;
    // Each type is built as its own Qt event class; the mouse types fall to the default branch.
    switch (eventType) {
    case QEvent::GraphicsSceneContextMenu:
        event = std::make_unique<QGraphicsSceneContextMenuEvent>(eventType);
        break;
    case QEvent::GraphicsSceneWheel:
        event = std::make_unique<QGraphicsSceneWheelEvent>(eventType);
        break;
    case QEvent::KeyPress:
    case QEvent::KeyRelease:
        event = std::make_unique<QKeyEvent>(eventType, Qt::Key_A, Qt::NoModifier);
        break;
    case QEvent::FocusIn:
    case QEvent::FocusOut:
        event = std::make_unique<QFocusEvent>(eventType);
        break;
    default:
        event = std::make_unique<QGraphicsSceneMouseEvent>(eventType);
    }
    event->setAccepted(false);
    choker.handleEvent(event.get());
    // Exactly one chokePoint call, carrying the event's own type.
    QCOMPARE(choker.types, QList<QEvent::Type>({eventType}));
}

void TestEventHandler::delegatingHandlerPassesUnacceptedEvents()
{
    Recorder delegate;
    DelegatingEventHandler handler(&delegate);
    QGraphicsSceneMouseEvent press(QEvent::GraphicsSceneMousePress);
    press.setAccepted(false);
    handler.handleEvent(&press);
    QCOMPARE(delegate.seen, QStringList({"press", "after"}));

    delegate.seen.clear();
    // Once the event is accepted, nothing reaches the delegate, not even afterEvent.
    press.setAccepted(true);
    handler.handleEvent(&press);
    QVERIFY(delegate.seen.isEmpty());

    // With no delegate, an unaccepted event goes nowhere and nothing is logged.
    handler.setDelegate(nullptr);
    press.setAccepted(false);
    handler.handleEvent(&press);
    QVERIFY(delegate.seen.isEmpty());
}

void TestEventHandler::customEventsStartUnaccepted()
{
    GraphicsItemDestroyedEvent event(nullptr);
    QVERIFY(!event.isAccepted());
    // Custom events share QEvent::User as their Qt type and are told apart by getType.
    QCOMPARE(event.type(), QEvent::User);
    QCOMPARE(event.getType(), GraphicsItemDestroyedEvent::staticGetTypeName());
    QCOMPARE(event.getType().toString(), QStringLiteral("GraphicsItemDestroyedEvent"));
}

void TestEventHandler::unknownEventTypeStops()
{
    Recorder recorder;
    QEvent paint(QEvent::Paint);
    paint.setAccepted(false);
    // Paint is not a type handleEvent dispatches; the macro expects an assertion that carries this
    // message.
    KAVOLINE_EXPECT_ASSERTION(recorder.handleEvent(&paint), "an event the scenes never pass on");
}

QTEST_MAIN(TestEventHandler)
#include "tst_eventhandler.moc"
