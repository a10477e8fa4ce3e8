#include "main/Settings.h"

#include <QPoint>
#include <QSettings>
#include <QSize>
#include <QWidget>

namespace Kavoline {

namespace {

const QString& windowGroup()
{
    static const QString name = QStringLiteral("MainWindow");
    return name;
}

const QString& posKey()
{
    static const QString name = QStringLiteral("pos");
    return name;
}

const QString& sizeKey()
{
    static const QString name = QStringLiteral("size");
    return name;
}

const QString& defaultFileDirKey()
{
    static const QString name = QStringLiteral("defaultFileDir");
    return name;
}

} // namespace

Settings::Settings() = default;

Settings::~Settings() = default;

void Settings::read(QWidget* mainWindow)
{
    m_store = std::make_unique<QSettings>();
    m_store->beginGroup(windowGroup());
    const QPoint pos = m_store->value(posKey(), QPoint(200, 200)).toPoint();
    const QSize size = m_store->value(sizeKey(), QSize(400, 400)).toSize();
    m_store->endGroup();
    m_defaultFileDir = m_store->value(defaultFileDirKey(), QString()).toString();
    mainWindow->resize(size);
    mainWindow->move(pos);
}

void Settings::writeAndClose(const QWidget* mainWindow)
{
    m_store->beginGroup(windowGroup());
    m_store->setValue(posKey(), mainWindow->pos());
    m_store->setValue(sizeKey(), mainWindow->size());
    m_store->endGroup();
    m_store->setValue(defaultFileDirKey(), m_defaultFileDir);
    m_store->sync();
    m_store.reset();
}

} // namespace Kavoline
