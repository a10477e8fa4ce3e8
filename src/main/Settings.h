#pragma once

#include <QString>

#include <memory>

class QSettings;
class QWidget;

namespace Kavoline {

// The user's settings: the main window's place and size and the folder the
// file dialogs start in, read at start-up and written when the program quits.
// The same store serves the scenes' grid colour, which nothing writes.
class Settings
{
public:
    Settings();
    ~Settings();

    Settings(const Settings&) = delete;
    Settings& operator=(const Settings&) = delete;

    // Opens the store, puts the window where it was and reads the start folder.
    void read(QWidget* mainWindow);
    // Writes what read took and closes the store: there is none afterwards.
    void writeAndClose(const QWidget* mainWindow);

    // Null before read and after writeAndClose.
    QSettings* getStore() const { return m_store.get(); }

    const QString& getDefaultFileDir() const { return m_defaultFileDir; }
    void setDefaultFileDir(const QString& folder) { m_defaultFileDir = folder; }

private:
    std::unique_ptr<QSettings> m_store;
    QString m_defaultFileDir;
};

} // namespace Kavoline
