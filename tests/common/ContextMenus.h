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
// a user does; without such an entry the menu is closed with Escape.
inline ContextMenuChoice chooseFromContextMenu(QGraphicsView* view, QPointF scenePos, const QString& choice,
                                               QContextMenuEvent::Reason reason = QContextMenuEvent::Mouse)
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
    QContextMenuEvent event(reason, at, view->viewport()->mapToGlobal(at));
    event.setAccepted(false);
    QCoreApplication::sendEvent(view->viewport(), &event);
    result.accepted = event.isAccepted();
    return result;
}

} // namespace KavolineTest
