#pragma once

#include <QMessageBox>
#include <QString>

#include <memory>

class QFileDialog;
class QWidget;

namespace Kavoline {

// The questions and boxes the application puts to the user. By default they
// are the toolkit's own modal dialogs; a test puts its own answers in their
// place (Application::setDialogs), so that nothing waits for a person.
class Dialogs
{
public:
    Dialogs() = default;
    virtual ~Dialogs();

    Dialogs(const Dialogs&) = delete;
    Dialogs& operator=(const Dialogs&) = delete;

    // The chosen file's name; empty when the user cancelled.
    virtual QString getOpenFileName(QWidget* parent, const QString& caption, const QString& directory,
                                    const QString& filter);
    // A name typed without a suffix gets the default suffix.
    virtual QString getSaveFileName(QWidget* parent, const QString& caption, const QString& directory,
                                    const QString& filter, const QString& defaultSuffix);
    // The save dialog that getSaveFileName shows.
    static std::unique_ptr<QFileDialog> createSaveDialog(QWidget* parent, const QString& caption,
                                                         const QString& directory, const QString& filter,
                                                         const QString& defaultSuffix);

    virtual void about(QWidget* parent, const QString& title, const QString& text);

    // Save, Discard or Cancel.
    virtual QMessageBox::StandardButton askToSave(QWidget* parent, const QString& title, const QString& text);

    // Shows the box until the user closes it.
    virtual void showMessage(QMessageBox& box);
};

} // namespace Kavoline
