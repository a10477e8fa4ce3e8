/*
 * Keeps the main window's position and size and the start folder for file dialogs in a QSettings
 * store that read opens and writeAndClose closes. read must run before writeAndClose, because
 * writeAndClose works on the store that read creates.
 */
#include "main/Settings.h"

#include <QPoint>
#include <QSettings>
#include <QSize>
#include <QWidget>

namespace Kavoline {

Settings::Settings() = default;

Settings::~Settings() = default;

void Settings::read(QWidget* mainWindow)
{
    m_store = std::make_unique<QSettings>();
    m_store->beginGroup(QStringLiteral("MainWindow"));
    // Without saved values the window opens at 200,200 and 400 by 400.
    const QPoint pos = m_store->value(QStringLiteral("pos"), QPoint(200, 200)).toPoint();
    const QSize size = m_store->value(QStringLiteral("size"), QSize(400, 400)).toSize();
    m_store->endGroup();
    // The start folder sits outside the MainWindow group, at the top level of the store.
    m_defaultFileDir = m_store->value(QStringLiteral("defaultFileDir"), QString()).toString();
    mainWindow->resize(size);
    mainWindow->move(pos);
}

void Settings::writeAndClose(const QWidget* mainWindow)
{
    m_store->beginGroup(QStringLiteral("MainWindow"));
    m_store->setValue(QStringLiteral("pos"), mainWindow->pos());
    m_store->setValue(QStringLiteral("size"), mainWindow->size());
    m_store->endGroup();
    m_store->setValue(QStringLiteral("defaultFileDir"), m_defaultFileDir);
    // Written out before reset destroys the store; getStore then returns null.
    m_store->sync();
    m_store.reset();
}

} // namespace Kavoline
