#pragma once

#include "ui/Action.h"
#include "util/Symbol.h"

#include <QHash>
#include <QObject>
#include <QPointer>
#include <QString>

class QMainWindow;
class QMenu;
class QToolBar;

namespace Kavoline {

// Owns every action and action set (as their QObject parent), makes the main
// window's menus and tool bars by id, and tells when a checkable action is
// switched: that is how the scenes learn of the palette tools and toggles.
class UI : public QObject
{
    Q_OBJECT

public:
    // Made on first use and never destroyed: the actions it owns must outlive
    // everything that refers to them, and none may be destroyed after the
    // application object.
    static UI* instance();

    // Called once, before the first menu or tool bar is made.
    void setMainWindow(QMainWindow* window);

    // Each id may be used once; the main window owns the result.
    QMenu* createMenu(const Symbol& id, const QString& title);
    QToolBar* createToolBar(const Symbol& id, const QString& title, Qt::ToolBarArea area);

    // Null when nothing was made under the id (or it is gone with its window).
    QMenu* getMenu(const Symbol& id) const;
    QToolBar* getToolBar(const Symbol& id) const;

    void emitActionStateChanged(Action* action);

Q_SIGNALS:
    // Sent each time a checkable action is checked or unchecked.
    void actionStateChanged(Kavoline::Action* action);

private:
    UI() = default;

    // Observed only: the window owns itself and its bars and may go first.
    QPointer<QMainWindow> m_mainWindow;
    QHash<Symbol, QPointer<QMenu>> m_menus;
    QHash<Symbol, QPointer<QToolBar>> m_toolBars;
};

} // namespace Kavoline
