#include "main/Dialogs.h"

#include <QFileDialog>

namespace Kavoline {

Dialogs::~Dialogs() = default;

QString Dialogs::getOpenFileName(QWidget* parent, const QString& caption, const QString& directory,
                                 const QString& filter)
{
    return QFileDialog::getOpenFileName(parent, caption, directory, filter);
}

QString Dialogs::getSaveFileName(QWidget* parent, const QString& caption, const QString& directory,
                                 const QString& filter)
{
    return QFileDialog::getSaveFileName(parent, caption, directory, filter);
}

void Dialogs::about(QWidget* parent, const QString& title, const QString& text)
{
    QMessageBox::about(parent, title, text);
}

QMessageBox::StandardButton Dialogs::askToSave(QWidget* parent, const QString& title, const QString& text)
{
    return QMessageBox::warning(parent, title, text, QMessageBox::Save | QMessageBox::Discard | QMessageBox::Cancel);
}

void Dialogs::showMessage(QMessageBox& box)
{
    box.exec();
}

} // namespace Kavoline
