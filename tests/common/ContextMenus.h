#pragma once

#include <QAction>
#include <QApplication>
#include <QContextMenuEvent>
#include <QGraphicsView>
#include <QMenu>
#include <QStringList>
#include <QTest>
#include <QTimer>

#include <functional>

namespace KavolineTest {

// What came of asking for a context menu.
struct ContextMenuChoice
{
    // A menu was shown. Its entries a user can choose (shown, enabled, no
    // separators), in its order: the ones the choice was made among.
    bool shown = false;
    QStringList entries;
    // The view took the request.
    bool accepted = false;
    // Where the menu was shown, in global coordinates.
    QPoint shownAt;
};

// Answers the popup menu that opens while it is armed, the way a user does:
// `choose` gets the entries a user can choose and returns the index of the
// one to pick, or -1 to close the menu with Escape; a menu without such an
// entry is closed with Escape unasked. A menu runs an event loop of its own;
// the answer comes from inside it, so nothing waits for a person. A request
// that opens no menu leaves it unused.
class MenuChooser
{
public:
    using Choose = std::function<int(const QStringList& entries)>;

    MenuChooser(ContextMenuChoice& result, Choose choose)
        : m_result(result)
        , m_choose(std::move(choose))
    {
        QObject::connect(&m_timer, &QTimer::timeout, [this] { look(); });
    }

    // Call right before the request; disarmed when the chooser goes. On a
    // window system the menu may show a little after its loop started, so
    // the chooser looks again until it has answered one. It goes on looking
    // after that: a menu still open, because the entry opened a submenu, or
    // another that shows, is closed with Escape, so that no menu's loop is
    // left waiting for a person.
    void arm() { m_timer.start(0); }

private:
    static bool isChoosable(const QAction* action)
    {
        return action->isVisible() && action->isEnabled() && !action->isSeparator();
    }

    // The innermost menu first. A menu of a widget inside a graphics scene
    // shows in the scene, as no popup of its own.
    static QMenu* shownMenu()
    {
        if (auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget()); menu && menu->isVisible())
            return menu;
        for (QWidget* widget : QApplication::topLevelWidgets()) {
            if (auto* menu = qobject_cast<QMenu*>(widget); menu && menu->isVisible())
                return menu;
        }
        return nullptr;
    }

    void look()
    {
        QMenu* menu = shownMenu();
        if (!menu)
            return;
        if (m_result.shown)
            QTest::keyClick(menu, Qt::Key_Escape);
        else
            answer(menu);
    }

    void answer(QMenu* menu)
    {
        m_result.shown = true;
        m_result.shownAt = menu->pos();
        QList<QAction*> choosable;
        for (QAction* action : menu->actions()) {
            if (isChoosable(action)) {
                choosable.append(action);
                m_result.entries.append(action->text());
            }
        }
        const int chosen = choosable.isEmpty() ? -1 : m_choose(m_result.entries);
        if (chosen >= 0 && chosen < choosable.size()) {
            menu->setActiveAction(choosable.at(chosen));
            QTest::keyClick(menu, Qt::Key_Return);
        } else {
            QTest::keyClick(menu, Qt::Key_Escape);
        }
    }

    ContextMenuChoice& m_result;
    Choose m_choose;
    QTimer m_timer;
};

// Asks for the context menu at a scene point of the view, as a right click
// (or the menu key) does, and picks the entry with the text `choice` the way
// a user does; when a user cannot choose such an entry, the menu is closed
// with Escape. The request goes to the viewport, as a click's does, or to the
// view itself, which has the focus, as the menu key's does.
enum class MenuRequestTo { Viewport, View };
inline ContextMenuChoice chooseFromContextMenu(QGraphicsView* view, QPointF scenePos, const QString& choice,
                                               QContextMenuEvent::Reason reason = QContextMenuEvent::Mouse,
                                               MenuRequestTo to = MenuRequestTo::Viewport)
{
    ContextMenuChoice result;
    MenuChooser chooser(result, [&choice](const QStringList& entries) { return int(entries.indexOf(choice)); });
    chooser.arm();
    const QPoint at = view->mapFromScene(scenePos);
    QWidget* receiver = to == MenuRequestTo::View ? static_cast<QWidget*>(view) : view->viewport();
    QContextMenuEvent event(reason, view->viewport()->mapTo(receiver, at), view->viewport()->mapToGlobal(at));
    event.setAccepted(false);
    QCoreApplication::sendEvent(receiver, &event);
    result.accepted = event.isAccepted();
    return result;
}

} // namespace KavolineTest
