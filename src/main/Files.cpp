#include "main/Files.h"

#include "diagram/Diagram.h"
#include "io/XMLReader.h"
#include "io/XMLWriter.h"
#include "main/Application.h"
#include "main/Dialogs.h"
#include "main/MainWindow.h"
#include "main/OverrideCursor.h"
#include "main/Settings.h"
#include "model/Document.h"
#include "util/Assert.h"

#include <QFile>
#include <QFileInfo>
#include <QMessageBox>
#include <QSaveFile>

#include <algorithm>

namespace Kavoline {

namespace {

const QString g_documentFileFilter = QStringLiteral("Kavoline (*.kvd)");
const QString g_documentSuffix = QStringLiteral("kvd");

// As the save dialog does it: a name without a suffix gets the documents' one,
// so that the open dialog's filter shows the file.
QString withDocumentSuffix(const QString& fileName)
{
    if (QFileInfo(fileName).fileName().contains(QLatin1Char('.')))
        return fileName;
    return fileName + QLatin1Char('.') + g_documentSuffix;
}

// Why the file failed; a write that the system cut short may leave no words.
QString fileErrorText(const QFileDevice& file, const XMLWriter& writer)
{
    if (file.error() != QFileDevice::NoError && !file.errorString().isEmpty())
        return file.errorString();
    return writer.getErrorString().isEmpty() ? XMLWriter::incompleteWriteText() : writer.getErrorString();
}

} // namespace

Files::Files(Application& application, Settings& settings)
    : m_application(application)
    , m_settings(settings)
{
}

Dialogs& Files::dialogs() const
{
    return m_application.getDialogs();
}

QWidget* Files::window() const
{
    return m_application.getMainWindow();
}

void Files::open()
{
    QFile file;
    if (chooseFileToOpen(file, QString(), g_documentFileFilter))
        readDocument(file);
}

bool Files::openFile(const QString& fileName)
{
    QFile file;
    if (!openForReading(file, fileName))
        return false;
    readDocument(file);
    return true;
}

bool Files::chooseFileToOpen(QFile& file, const QString& caption, const QString& filter)
{
    const QString fileName = dialogs().getOpenFileName(window(), caption, m_settings.getDefaultFileDir(), filter);
    if (fileName.isEmpty())
        return false;
    return openForReading(file, fileName);
}

bool Files::openForReading(QFile& file, const QString& fileName)
{
    file.setFileName(fileName);
    m_settings.setDefaultFileDir(QFileInfo(file).path());
    if (file.open(QIODevice::ReadOnly | QIODevice::Text))
        return true;
    Application::showError(tr("Cannot read file %1:\n%2.").arg(fileName, file.errorString()));
    return false;
}

void Files::readDocument(QFile& file)
{
    const QFileInfo fileInfo(file);
    if (Document* alreadyOpen = findDocument(fileInfo)) {
        m_application.setCurrentDocument(alreadyOpen);
        return;
    }
    Document* current = m_application.getCurrentDocument();
    const bool fillCurrent = current && current->isEmpty() && current->isClean() && !current->hasFileName();
    Document* document = fillCurrent ? current : m_application.createDocument();
    bool read = false;
    {
        OverrideCursor wait(Qt::WaitCursor);
        XMLReader reader;
        read = reader.read(&file, document);
    }
    file.close();
    if (!read) {
        if (!fillCurrent)
            m_application.closeDocument(document);
        return;
    }
    document->setFileName(fileInfo);
    if (fillCurrent)
        m_application.updateWindowTitle();
    else
        m_application.getMainWindow()->addDocument(document);
    // Loading is no step to undo.
    document->clearUndoStack();
    m_application.showStatusMessage(tr("File loaded"), 2000);
}

Document* Files::findDocument(const QFileInfo& fileInfo) const
{
    for (Document* document : m_application.getDocuments()) {
        if (document->hasFileName() && document->getFileName() == fileInfo)
            return document;
    }
    return nullptr;
}

bool Files::save(Document* document)
{
    if (!document)
        return false;
    if (!document->hasFileName())
        return saveAs(document);
    // A drag owns the open step while its button is held; the dialog of
    // Save As takes the mouse and so ends the drag first.
    if (Diagram::isMouseButtonHeld())
        return false;
    return writeDocument(document, document->getFileName().filePath());
}

bool Files::saveAs(Document* document)
{
    if (!document)
        return false;
    const QString fileName = chooseFileToSave(QString(), g_documentFileFilter);
    if (fileName.isEmpty())
        return false;
    // Two tabs of one file would each overwrite what the other saved.
    const Document* holder = findDocument(QFileInfo(fileName));
    if (holder && holder != document) {
        Application::showError(
            tr("Cannot write file %1:\n%2.").arg(fileName, tr("another open document holds this file")));
        return false;
    }
    return writeDocument(document, fileName);
}

QString Files::chooseFileToSave(const QString& caption, const QString& filter)
{
    const QString chosen =
        dialogs().getSaveFileName(window(), caption, m_settings.getDefaultFileDir(), filter, g_documentSuffix);
    if (chosen.isEmpty())
        return QString();
    const QString fileName = withDocumentSuffix(chosen);
    m_settings.setDefaultFileDir(QFileInfo(fileName).path());
    return fileName;
}

bool Files::writeDocument(Document* document, const QString& fileName)
{
    // A label whose text is being typed is done with first, as a click
    // elsewhere would do it: the file holds what the drawing keeps, a label
    // left empty not at all.
    document->endEditingInPlace();
    // What a tool has pending (a point picked to clip at, an extension
    // offered under the cursor) is no part of the drawing yet: the file is
    // written without it, and then it is pending again, where the tool's
    // next click completes it in one step.
    bool written = false;
    document->withoutOpenStep([&] { written = writeWithoutOpenStep(document, fileName); });
    return written;
}

bool Files::writeWithoutOpenStep(Document* document, const QString& fileName)
{
    const QString reason = writeDocumentFile(document, fileName);
    if (!reason.isEmpty()) {
        Application::showError(tr("Cannot write file %1:\n%2.").arg(fileName, reason));
        return false;
    }

    document->setFileName(QFileInfo(fileName));
    m_application.updateWindowTitle();
    document->setClean();
    m_application.showStatusMessage(tr("File saved"), 2000);
    return true;
}

QString Files::writeDocumentFile(Document* document, const QString& fileName)
{
    // Written beside the file and put in its place only once complete, so a
    // failure leaves the old file as it was. Where the folder takes no new
    // file but the file itself may be written, it is written in place.
    QSaveFile file(fileName);
    file.setDirectWriteFallback(true);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Text))
        return file.errorString();
    QString reason;
    {
        OverrideCursor wait(Qt::WaitCursor);
        XMLWriter writer;
        // The writer counts every write; what the file still buffers is
        // flushed here, because the commit does not tell of a failed flush:
        // a full disk would otherwise pass for a save.
        if (!writer.write(&file, document))
            reason = file.error() != QFileDevice::NoError ? file.errorString() : writer.getErrorString();
        else if (!file.flush() || file.error() != QFileDevice::NoError)
            reason = fileErrorText(file, writer);
        else if (!file.commit())
            reason = fileErrorText(file, writer);
    }
    if (!reason.isEmpty())
        file.cancelWriting();
    return reason;
}

bool Files::maybeSave(Document* document)
{
    KAVOLINE_ASSERT(document);
    // A window or tab that closes takes the mouse from its views: a drag
    // under way ends first, and its step counts among the changes.
    Diagram::releaseHeldButton();
    if (document->isClean())
        return true;
    const QMessageBox::StandardButton answer = dialogs().askToSave(
        window(), tr("Kavoline"),
        tr("The document '%1' has been modified.\nDo you want to save your changes?").arg(document->getTitle()));
    if (answer == QMessageBox::Save)
        return save(document);
    return answer == QMessageBox::Discard;
}

bool Files::maySaveEveryDocument()
{
    // In order, stopping at the first document the user keeps.
    return std::all_of(m_application.getDocuments().cbegin(), m_application.getDocuments().cend(),
                       [this](Document* document) { return maybeSave(document); });
}

} // namespace Kavoline
