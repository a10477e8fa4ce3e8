/*
 * Qt Test cases for Action, ActionProxy, ActionSet and the UI singleton. They cover registration
 * by id, reports of checked state, configuration from bundles, and a proxy mirroring a
 * QUndoGroup's undo action in both directions. They also cover set membership and menus and tool
 * bars made by id. The UI instance and the registry live for the whole run, so each test uses ids
 * of its own. The main window is made lazily by mainWindow() and kept until cleanupTestCase.
 * menusNeedAMainWindow must therefore run before any test that calls mainWindow(). Expected
 * assertion failures are checked with KAVOLINE_EXPECT_ASSERTION, matching on the failing
 * condition's text.
 */
#include "common/DeathTest.h"

#include "config/Config.h"
#include "config/Resources.h"
#include "ui/Action.h"
#include "ui/ActionProxy.h"
#include "ui/ActionSet.h"
#include "ui/UI.h"

#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QSignalSpy>
#include <QTest>
#include <QToolBar>
#include <QUndoCommand>
#include <QUndoGroup>
#include <QUndoStack>

#include <memory>

using namespace Kavoline;

namespace {

// Counts how often it was undone; its text names the step.
class CountingCommand : public QUndoCommand
{
public:
    // Keeps a reference to a counter the caller owns, so that counter must outlive the command.
    // The stack it is pushed on owns and deletes it.
    CountingCommand(const QString& text, int& undone)
        : QUndoCommand(text)
        , m_undone(undone)
    {
    }

    void undo() override { ++m_undone; }
    // Left empty because QUndoStack::push calls redo at once, and only undo is counted.
    void redo() override {}

private:
    int& m_undone;
};

// An undo group with one active stack and the group's own undo action, as
// the application has them.
struct UndoFixture
{
    // The stack is made active before the undo action is created. The action is parented to the
    // group, so it is deleted with the group. It starts disabled while the stack has nothing to
    // undo.
    UndoFixture()
    {
        group.addStack(&stack);
        group.setActiveStack(&stack);
        undoAction = group.createUndoAction(&group);
    }

    QUndoGroup group;
    // Declared after the group, so it is destroyed before it.
    QUndoStack stack;
    QAction* undoAction = nullptr;
    // Raised by every CountingCommand pushed in a test; e.g. two pushes then setIndex(0) leave it
    // at 2.
    int undone = 0;
};

} // namespace

class TestActions : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void menusNeedAMainWindow();
    void cleanupTestCase();

    void actionIsRegisteredAndNamedById();
    void laterActionWithTheSameIdReplacesTheEarlier();
    void checkableActionsReportTheirState();
    void configuredActionTakesItsBundle();

    void proxyFollowsTheUndoAction();
    void proxyChangesReachTheProxiedAction();
    void triggeringTheProxyUndoes();
    void proxyForwardsHoverAndToggle();
    void proxyIsSetOnce();
    void configuredProxyConfiguresTheUndoAction();

    void actionSetHoldsEachActionOnce();
    void actionSetSwitchesAllMembers();
    void actionSetAndActionForgetEachOther();

    void menusAndToolBarsAreMadeById();
    void menuAndToolBarIdsAreUsedOnce();

private:
    QMainWindow* mainWindow();

    std::unique_ptr<QMainWindow> m_mainWindow;
};

// The only place the main window is handed to the UI, and only on first use, because UI asserts
// when a second window is set.
QMainWindow* TestActions::mainWindow()
{
    if (!m_mainWindow) {
        m_mainWindow = std::make_unique<QMainWindow>();
        UI::instance()->setMainWindow(m_mainWindow.get());
    }
    return m_mainWindow.get();
}

void TestActions::initTestCase()
{
    initResources();
}

// Needs to run before any other test makes the main window; when one already exists the test skips
// instead of failing.
void TestActions::menusNeedAMainWindow()
{
    if (m_mainWindow)
        QSKIP("the main window is already set in this run");
    // Before a window is set, making a menu or a tool bar trips an assertion rather than creating
    // one.
    KAVOLINE_EXPECT_ASSERTION(UI::instance()->createMenu("EarlyMenu", "Early"), "m_mainWindow");
    KAVOLINE_EXPECT_ASSERTION(UI::instance()->createToolBar("EarlyBar", "Early", Qt::TopToolBarArea),
                              "m_mainWindow");

    QMainWindow* window = mainWindow();
    QMainWindow second;
    // A second window is refused; menus made afterwards still go on the first.
    KAVOLINE_EXPECT_ASSERTION(UI::instance()->setMainWindow(&second), "!m_mainWindow");
    QVERIFY(UI::instance()->createMenu("AfterWindow", "After"));
    QCOMPARE(UI::instance()->getMenu("AfterWindow")->parent(), window);
}

void TestActions::cleanupTestCase()
{
    // The window and its bars go before the application object.
    m_mainWindow.reset();
    // After the window is gone the UI no longer hands out the menu made on it.
    QVERIFY(!UI::instance()->getMenu("AfterWindow"));
}

void TestActions::actionIsRegisteredAndNamedById()
{
    // Made with new and never deleted: its parent is the UI instance, which owns it.
    auto* action = new Action("Registered action");
    QCOMPARE(Registered<Action>::get("Registered action"), action);
    QCOMPARE(action->getId(), Symbol("Registered action"));
    QCOMPARE(action->objectName(), QStringLiteral("Registered action"));
    QCOMPARE(action->parent(), UI::instance());

    auto* set = new ActionSet("Registered set");
    QCOMPARE(Registered<ActionSet>::get("Registered set"), set);
    QCOMPARE(set->objectName(), QStringLiteral("Registered set"));
    QCOMPARE(set->parent(), UI::instance());
}

// An ActionProxy files itself in the Action registry. The most recent object with an id wins the
// registry entry.
void TestActions::laterActionWithTheSameIdReplacesTheEarlier()
{
    auto* first = new Action("Duplicate");
    auto* second = new ActionProxy("Duplicate");
    QCOMPARE(Registered<Action>::get("Duplicate"), second);

    // The earlier one going does not unfile its successor.
    delete first;
    QCOMPARE(Registered<Action>::get("Duplicate"), second);
    delete second;
}

// UI::actionStateChanged fires once per change of checked state. In the steps below, the two
// setChecked calls give 2 signals, and the trigger of the non-checkable action gives none.
// Triggering the checkable one flips it back to true and gives the third.
void TestActions::checkableActionsReportTheirState()
{
    QSignalSpy spy(UI::instance(), &UI::actionStateChanged);
    auto* toggle = new Action("Toggle");
    auto* command = new Action("Command");
    toggle->setCheckable(true);

    toggle->setChecked(true);
    toggle->setChecked(false);
    QCOMPARE(spy.size(), 2);
    QCOMPARE(spy.at(0).at(0).value<Action*>(), toggle);
    QCOMPARE(spy.at(1).at(0).value<Action*>(), toggle);

    command->trigger();
    QCOMPARE(spy.size(), 2);
    toggle->trigger();
    QCOMPARE(spy.size(), 3);
    QVERIFY(toggle->isChecked());

    delete toggle;
    delete command;
}

void TestActions::configuredActionTakesItsBundle()
{
    // As the main factory makes actions: made with the id, then configured.
    auto* save = new Action("Save");
    // configure fills text, status tip, enabled state and icon from the bundle filed under the
    // action's id.
    Config::configure(save);
    QCOMPARE(save->text(), QStringLiteral("&Save"));
    QCOMPARE(save->statusTip(), QStringLiteral("Save the document to disk"));
    QVERIFY(!save->isEnabled());
    QVERIFY(!save->icon().isNull());

    auto* exit = new Action("Exit");
    Config::configure(exit);
    QCOMPARE(exit->shortcut(), QKeySequence(QStringLiteral("Ctrl+Q")));

    delete save;
    delete exit;
}

// The proxy copies enabled state and text from the group's undo action. The text carries the
// latest command's name. Undoing back to index 0 runs both commands' undo and disables the proxy
// again.
void TestActions::proxyFollowsTheUndoAction()
{
    UndoFixture undo;
    ActionProxy proxy("Undo follows");
    proxy.setProxied(undo.undoAction);
    QVERIFY(!proxy.isEnabled());
    QCOMPARE(proxy.text(), undo.undoAction->text());

    undo.stack.push(new CountingCommand(QStringLiteral("Add point"), undo.undone));
    QVERIFY(proxy.isEnabled());
    QCOMPARE(proxy.text(), undo.undoAction->text());
    QVERIFY(proxy.text().contains(QLatin1String("Add point")));

    undo.stack.push(new CountingCommand(QStringLiteral("Add member"), undo.undone));
    QVERIFY(proxy.text().contains(QLatin1String("Add member")));

    undo.stack.setIndex(0);
    QVERIFY(!proxy.isEnabled());
    QCOMPARE(undo.undone, 2);
}

void TestActions::proxyChangesReachTheProxiedAction()
{
    UndoFixture undo;
    ActionProxy proxy("Undo configured");
    proxy.setProxied(undo.undoAction);

    // Changes set on the proxy are copied to the proxied action without echoing back. proxyChanged
    // would count 2 if the copy's own change signal returned.
    QSignalSpy proxyChanged(&proxy, &QAction::changed);
    proxy.setText(QStringLiteral("&Undo"));
    // The copy to the proxied action does not come back.
    QCOMPARE(proxyChanged.size(), 1);
    QCOMPARE(undo.undoAction->text(), QStringLiteral("&Undo"));
    QCOMPARE(proxy.text(), QStringLiteral("&Undo"));

    proxy.setStatusTip(QStringLiteral("Undo the last step"));
    proxy.setShortcut(QKeySequence(QStringLiteral("Ctrl+Z")));
    QPixmap pixmap(8, 8);
    pixmap.fill(Qt::red);
    proxy.setIcon(QIcon(pixmap));
    QCOMPARE(undo.undoAction->statusTip(), QStringLiteral("Undo the last step"));
    QCOMPARE(undo.undoAction->shortcut(), QKeySequence(QStringLiteral("Ctrl+Z")));
    // An equal cacheKey shows the proxied action received the same icon.
    QCOMPARE(undo.undoAction->icon().cacheKey(), proxy.icon().cacheKey());

    // The group naming the next step still shows on the proxy afterwards.
    undo.stack.push(new CountingCommand(QStringLiteral("Move"), undo.undone));
    QVERIFY(proxy.text().contains(QLatin1String("Move")));
    QVERIFY(proxy.isEnabled());
    QCOMPARE(proxy.statusTip(), QStringLiteral("Undo the last step"));
}

void TestActions::triggeringTheProxyUndoes()
{
    UndoFixture undo;
    ActionProxy proxy("Undo triggers");
    proxy.setProxied(undo.undoAction);
    undo.stack.push(new CountingCommand(QStringLiteral("Add point"), undo.undone));
    QSignalSpy proxiedTriggered(undo.undoAction, &QAction::triggered);

    // The trigger reaches the proxied action once, which undoes the single command and leaves
    // nothing more to undo.
    proxy.trigger();
    QCOMPARE(proxiedTriggered.size(), 1);
    QCOMPARE(undo.undone, 1);
    QCOMPARE(undo.stack.index(), 0);
    QVERIFY(!proxy.isEnabled());
}

// setProxied takes over the proxied action's checkable and checked state, which counts as one
// actionStateChanged. From then on, hover and checked changes pass in both directions. After the
// proxy is unchecked and the proxied action is checked again, the count stands at 3.
void TestActions::proxyForwardsHoverAndToggle()
{
    QAction proxied;
    proxied.setText(QStringLiteral("Grid"));
    proxied.setCheckable(true);
    proxied.setChecked(true);
    ActionProxy proxy("Proxy of a toggle");
    QSignalSpy stateChanged(UI::instance(), &UI::actionStateChanged);
    proxy.setProxied(&proxied);
    // Taking over the checked state is a toggle of the proxy.
    QVERIFY(proxy.isCheckable());
    QVERIFY(proxy.isChecked());
    QCOMPARE(stateChanged.size(), 1);

    QSignalSpy hovered(&proxied, &QAction::hovered);
    QSignalSpy toggled(&proxied, &QAction::toggled);
    proxy.hover();
    QCOMPARE(hovered.size(), 1);

    proxy.setChecked(false);
    QVERIFY(!proxied.isChecked());
    // At least one toggled signal is required, not exactly one, since the state may pass back and
    // forth during the copy.
    QVERIFY(toggled.size() >= 1);
    QCOMPARE(toggled.last().at(0).toBool(), false);

    proxied.setChecked(true);
    QVERIFY(proxy.isChecked());
    QCOMPARE(stateChanged.size(), 3);
}

void TestActions::proxyIsSetOnce()
{
    QAction first;
    QAction second;
    ActionProxy proxy("Proxy set once");
    proxy.setProxied(&first);
    // A proxy takes one proxied action for its whole life; a second call asserts.
    KAVOLINE_EXPECT_ASSERTION(proxy.setProxied(&second), "!m_proxied");
}

void TestActions::configuredProxyConfiguresTheUndoAction()
{
    // The application's order: mirror the group's action, then configure.
    UndoFixture undo;
    auto* proxy = new ActionProxy("Undo");
    proxy->setProxied(undo.undoAction);
    // Configuring after mirroring writes the bundle's text, shortcut and status tip into the undo
    // action itself. A later push replaces only the text with the command name, and the shortcut
    // stays.
    Config::configure(proxy);

    QCOMPARE(undo.undoAction->text(), QStringLiteral("&Undo"));
    QCOMPARE(undo.undoAction->shortcut(), QKeySequence(QStringLiteral("Ctrl+Z")));
    QCOMPARE(undo.undoAction->statusTip(), QStringLiteral("Undo the last action"));
    QVERIFY(!proxy->isEnabled());

    undo.stack.push(new CountingCommand(QStringLiteral("Add point"), undo.undone));
    QVERIFY(proxy->isEnabled());
    QVERIFY(proxy->text().contains(QLatin1String("Add point")));
    QCOMPARE(proxy->shortcut(), QKeySequence(QStringLiteral("Ctrl+Z")));
    delete proxy;
}

// Adding the same action twice keeps one entry, and removing it twice is harmless; both sides of
// the link stay in step.
void TestActions::actionSetHoldsEachActionOnce()
{
    ActionSet set("Set once");
    Action action("In set once");
    set.addAction(&action);
    set.addAction(&action);
    QCOMPARE(set.getActions(), QList<Action*>{&action});
    QCOMPARE(action.getActionSets(), QList<ActionSet*>{&set});

    set.removeAction(&action);
    set.removeAction(&action);
    QVERIFY(set.getActions().isEmpty());
    QVERIFY(action.getActionSets().isEmpty());
}

void TestActions::actionSetSwitchesAllMembers()
{
    ActionSet set("EnabledWhenEditable test");
    Action saveAs("SaveAs test");
    Action grid("Grid test");
    Action outside("Outside test");
    set.addAction(&saveAs);
    set.addAction(&grid);

    // Only members follow the set; "outside" keeps its own enabled state.
    set.setEnabled(false);
    QVERIFY(!saveAs.isEnabled());
    QVERIFY(!grid.isEnabled());
    QVERIFY(outside.isEnabled());

    set.enable();
    QVERIFY(saveAs.isEnabled());
    QVERIFY(grid.isEnabled());

    set.disable();
    QVERIFY(!saveAs.isEnabled());
    QVERIFY(!grid.isEnabled());

    // The set follows a bool signal, as it follows the application's editing state.
    QAction editing;
    editing.setCheckable(true);
    // setEnabled is usable as a slot, so the set can be wired to any bool signal such as toggled.
    QVERIFY(connect(&editing, &QAction::toggled, &set, &ActionSet::setEnabled));
    editing.setChecked(true);
    QVERIFY(saveAs.isEnabled());
    QVERIFY(grid.isEnabled());
}

void TestActions::actionSetAndActionForgetEachOther()
{
    Action kept("Kept action");
    auto set = std::make_unique<ActionSet>("Short-lived set");
    set->addAction(&kept);
    {
        Action gone("Short-lived action");
        set->addAction(&gone);
    }
    QCOMPARE(set->getActions(), QList<Action*>{&kept});
    set->setEnabled(false);
    QVERIFY(!kept.isEnabled());

    // Destroying the set removes it from its members' lists.
    set.reset();
    QVERIFY(kept.getActionSets().isEmpty());
}

void TestActions::menusAndToolBarsAreMadeById()
{
    QMainWindow* window = mainWindow();

    // A menu gets its id as object name, is parented to the main window, is added to the menu bar,
    // and can be looked up by id; unknown ids give null.
    QMenu* menu = UI::instance()->createMenu("File menu test", QStringLiteral("&File"));
    QCOMPARE(menu->title(), QStringLiteral("&File"));
    QCOMPARE(menu->objectName(), QStringLiteral("File menu test"));
    QCOMPARE(menu->parent(), window);
    QVERIFY(window->menuBar()->actions().contains(menu->menuAction()));
    QCOMPARE(UI::instance()->getMenu("File menu test"), menu);
    QVERIFY(!UI::instance()->getMenu("No such menu"));

    // A tool bar is placed in the requested area of the main window and filed under its id the
    // same way.
    QToolBar* tools = UI::instance()->createToolBar("Tools test", QStringLiteral("Tools"), Qt::LeftToolBarArea);
    QCOMPARE(tools->windowTitle(), QStringLiteral("Tools"));
    QCOMPARE(tools->objectName(), QStringLiteral("Tools test"));
    QCOMPARE(tools->parent(), window);
    QCOMPARE(window->toolBarArea(tools), Qt::LeftToolBarArea);
    QCOMPARE(UI::instance()->getToolBar("Tools test"), tools);
    QVERIFY(!UI::instance()->getToolBar("No such bar"));

    QToolBar* grid = UI::instance()->createToolBar("Grid test", QStringLiteral("Grid"), Qt::TopToolBarArea);
    QCOMPARE(window->toolBarArea(grid), Qt::TopToolBarArea);
}

void TestActions::menuAndToolBarIdsAreUsedOnce()
{
    mainWindow();
    UI::instance()->createMenu("Edit menu test", QStringLiteral("&Edit"));
    UI::instance()->createToolBar("Edit bar test", QStringLiteral("&Edit"), Qt::TopToolBarArea);

    // Reusing a menu id or a tool bar id asserts, naming the map that already holds it.
    KAVOLINE_EXPECT_ASSERTION(UI::instance()->createMenu("Edit menu test", QStringLiteral("Again")),
                              "!m_menus.contains(id)");
    KAVOLINE_EXPECT_ASSERTION(
        UI::instance()->createToolBar("Edit bar test", QStringLiteral("Again"), Qt::TopToolBarArea),
        "!m_toolBars.contains(id)");
    // A menu and a tool bar may share an id.
    QVERIFY(UI::instance()->createMenu("Edit bar test", QStringLiteral("&Edit")));
}

// Same entry point as in the other test file; the .moc include serves the Q_OBJECT class defined
// here.
QTEST_MAIN(TestActions)
#include "tst_actions.moc"
