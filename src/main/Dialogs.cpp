/*
 * Each public method first ends any drag that holds a mouse button through
 * Diagram::releaseHeldButton, then calls its protected virtual, which shows the toolkit's modal
 * dialog. A subclass overrides only the virtuals, so the release happens whoever gives the answer.
 * The save dialog is built by createSaveDialog and run here, so that its suffix and accept mode
 * are set in one place.
 */
#include "main/Dialogs.h"

#include "diagram/Diagram.h"

#include <QFileDialog>

namespace Kavoline {

Dialogs::~Dialogs() = default;

QString Dialogs::getOpenFileName(QWidget* parent, const QString& caption, const QString& directory,
                                 const QString& filter)
{
    // Done before the virtual call, so a test's override gets the same release as the real dialog.
    Diagram::releaseHeldButton();
    return askOpenFileName(parent, caption, directory, filter);
}

QString Dialogs::getSaveFileName(QWidget* parent, const QString& caption, const QString& directory,
                                 const QString& filter, const QString& defaultSuffix)
{
    Diagram::releaseHeldButton();
    return askSaveFileName(parent, caption, directory, filter, defaultSuffix);
}

void Dialogs::about(QWidget* parent, const QString& title, const QString& text)
{
    Diagram::releaseHeldButton();
    showAbout(parent, title, text);
}

QMessageBox::StandardButton Dialogs::askToSave(QWidget* parent, const QString& title, const QString& text)
{
    Diagram::releaseHeldButton();
    return askSaveQuestion(parent, title, text);
}

void Dialogs::showMessage(QMessageBox& box)
{
    Diagram::releaseHeldButton();
    showMessageBox(box);
}

QString Dialogs::askOpenFileName(QWidget* parent, const QString& caption, const QString& directory,
                                 const QString& filter)
{
    return QFileDialog::getOpenFileName(parent, caption, directory, filter);
}

QString Dialogs::askSaveFileName(QWidget* parent, const QString& caption, const QString& directory,
                                 const QString& filter, const QString& defaultSuffix)
{
    const std::unique_ptr<QFileDialog> dialog = createSaveDialog(parent, caption, directory, filter, defaultSuffix);
    // Cancelling or closing the dialog gives an empty name, the same result getOpenFileName gives.
    if (dialog->exec() != QDialog::Accepted)
        return QString();
    // value(0) yields an empty string instead of failing when the list is empty.
    return dialog->selectedFiles().value(0);
}

std::unique_ptr<QFileDialog> Dialogs::createSaveDialog(QWidget* parent, const QString& caption,
                                                       const QString& directory, const QString& filter,
                                                       const QString& defaultSuffix)
{
    auto dialog = std::make_unique<QFileDialog>(parent, caption, directory, filter);
    dialog->setAcceptMode(QFileDialog::AcceptSave);
    dialog->setFileMode(QFileDialog::AnyFile);
    dialog->setDefaultSuffix(defaultSuffix);
    return dialog;
}

void Dialogs::showAbout(QWidget* parent, const QString& title, const QString& text)
{
    QMessageBox::about(parent, title, text);
}

QMessageBox::StandardButton Dialogs::askSaveQuestion(QWidget* parent, const QString& title, const QString& text)
{
    // The answer is whichever of the three buttons ends the box.
    return QMessageBox::warning(parent, title, text, QMessageBox::Save | QMessageBox::Discard | QMessageBox::Cancel);
}

void Dialogs::showMessageBox(QMessageBox& box)
{
    // exec runs a local event loop and returns only once the box is closed.
    box.exec();
}

} // namespace Kavoline
