#pragma once

#include <QAction>
#include <QApplication>
#include <QContextMenuEvent>
#include <QGraphicsView>
#include <QMenu>
#include <QStringList>
#include <QTest>
#include <QTimer>

namespace KavolineTest {

// What came of asking for a context menu.
struct ContextMenuChoice
{
    // A menu was shown, with these entries.
    bool shown = false;
    QStringList entries;
    // The view took the request.
    bool accepted = false;
    // Where the menu was shown, in global coordinates.
    QPoint shownAt;
};

// Asks for the context menu at a scene point of the view, as a right click
// (or the menu key) does, and picks the entry with the text `choice` the way
// a user does; without such an entry the menu is closed with Escape. The
// request goes to the viewport, as a click's does, or to the view itself,
// which has the focus, as the menu key's does.
enum class MenuRequestTo { Viewport, View };
inline ContextMenuChoice chooseFromContextMenu(QGraphicsView* view, QPointF scenePos, const QString& choice,
                                               QContextMenuEvent::Reason reason = QContextMenuEvent::Mouse,
                                               MenuRequestTo to = MenuRequestTo::Viewport)
{
    ContextMenuChoice result;
    // Fires inside the menu's own event loop; never once the request is over.
    QTimer chooser;
    chooser.setSingleShot(true);
    QObject::connect(&chooser, &QTimer::timeout, [&result, &choice] {
        auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        if (!menu)
            return;
        result.shown = true;
        result.shownAt = menu->pos();
        QAction* chosen = nullptr;
        for (QAction* action : menu->actions()) {
            result.entries.append(action->text());
            if (action->text() == choice)
                chosen = action;
        }
        if (chosen) {
            menu->setActiveAction(chosen);
            QTest::keyClick(menu, Qt::Key_Return);
        } else {
            QTest::keyClick(menu, Qt::Key_Escape);
        }
    });
    chooser.start(0);
    const QPoint at = view->mapFromScene(scenePos);
    QWidget* receiver = to == MenuRequestTo::View ? static_cast<QWidget*>(view) : view->viewport();
    QContextMenuEvent event(reason, view->viewport()->mapTo(receiver, at), view->viewport()->mapToGlobal(at));
    event.setAccepted(false);
    QCoreApplication::sendEvent(receiver, &event);
    result.accepted = event.isAccepted();
    return result;
}

} // namespace KavolineTest
