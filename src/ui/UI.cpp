/*
 * Provides one UI object that is never deleted, builds menus and tool bars on the main window
 * under unique ids, and relays action state changes as a signal. Each menu or bar gets its id as
 * object name before Config configures it.
 */
#include "ui/UI.h"

#include "config/Config.h"
#include "util/Assert.h"

#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QToolBar>

namespace Kavoline {

UI* UI::instance()
{
    static UI* const ui = new UI;
    return ui;
}

void UI::setMainWindow(QMainWindow* window)
{
    KAVOLINE_ASSERT(!m_mainWindow);
    m_mainWindow = window;
}

QMenu* UI::createMenu(const Symbol& id, const QString& title)
{
    KAVOLINE_ASSERT(m_mainWindow);
    KAVOLINE_ASSERT(!m_menus.contains(id));
    // Parented to the main window, which deletes it; the hash keeps only a guarded pointer.
    auto* menu = new QMenu(title, m_mainWindow);
    m_menus.insert(id, menu);
    // Config::configure runs after the name is set, so it sees the id.
    menu->setObjectName(id.toString());
    Config::configure(menu);
    m_mainWindow->menuBar()->addMenu(menu);
    return menu;
}

QToolBar* UI::createToolBar(const Symbol& id, const QString& title, Qt::ToolBarArea area)
{
    KAVOLINE_ASSERT(m_mainWindow);
    KAVOLINE_ASSERT(!m_toolBars.contains(id));
    auto* toolBar = new QToolBar(title, m_mainWindow);
    m_toolBars.insert(id, toolBar);
    toolBar->setObjectName(id.toString());
    Config::configure(toolBar);
    m_mainWindow->addToolBar(area, toolBar);
    return toolBar;
}

QMenu* UI::getMenu(const Symbol& id) const
{
    return m_menus.value(id);
}

QToolBar* UI::getToolBar(const Symbol& id) const
{
    return m_toolBars.value(id);
}

void UI::emitActionStateChanged(Action* action)
{
    Q_EMIT actionStateChanged(action);
}

} // namespace Kavoline
