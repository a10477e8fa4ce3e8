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
//
// A dialog takes the mouse from the views while it is up: a drag under way
// ends first, as a release where its view last saw the mouse, whoever
// answers.
class Dialogs
{
public:
    Dialogs() = default;
    virtual ~Dialogs();

    Dialogs(const Dialogs&) = delete;
    Dialogs& operator=(const Dialogs&) = delete;

    // The chosen file's name; empty when the user cancelled.
    QString getOpenFileName(QWidget* parent, const QString& caption, const QString& directory, const QString& filter);
    // A name typed without a suffix gets the default suffix.
    QString getSaveFileName(QWidget* parent, const QString& caption, const QString& directory, const QString& filter,
                            const QString& defaultSuffix);
    // The save dialog that getSaveFileName shows.
    static std::unique_ptr<QFileDialog> createSaveDialog(QWidget* parent, const QString& caption,
                                                         const QString& directory, const QString& filter,
                                                         const QString& defaultSuffix);

    void about(QWidget* parent, const QString& title, const QString& text);

    // Save, Discard or Cancel.
    QMessageBox::StandardButton askToSave(QWidget* parent, const QString& title, const QString& text);

    // Shows the box until the user closes it.
    void showMessage(QMessageBox& box);

protected:
    // What each of the above shows, once no drag holds the mouse.
    virtual QString askOpenFileName(QWidget* parent, const QString& caption, const QString& directory,
                                    const QString& filter);
    virtual QString askSaveFileName(QWidget* parent, const QString& caption, const QString& directory,
                                    const QString& filter, const QString& defaultSuffix);
    virtual void showAbout(QWidget* parent, const QString& title, const QString& text);
    virtual QMessageBox::StandardButton askSaveQuestion(QWidget* parent, const QString& title, const QString& text);
    virtual void showMessageBox(QMessageBox& box);
};

} // namespace Kavoline
