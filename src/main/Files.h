#pragma once

#include <QCoreApplication>
#include <QString>

class QFile;
class QFileInfo;
class QWidget;

namespace Kavoline {

class Application;
class Dialogs;
class Document;
class Settings;

// Reading and writing document files for the application: the dialogs, the
// choice of the document a file is read into, the saves that either replace
// a file whole or leave it as it was, and the question about unsaved changes.
class Files
{
    Q_DECLARE_TR_FUNCTIONS(Kavoline::Files)

public:
    Files(Application& application, Settings& settings);

    Files(const Files&) = delete;
    Files& operator=(const Files&) = delete;

    void open();
    // Reads the file into a document; false when it cannot be opened.
    bool openFile(const QString& fileName);
    // Each returns whether the document was written.
    bool save(Document* document);
    bool saveAs(Document* document);
    // Asks whether to save the document's unsaved changes and saves it if
    // so; false when the user cancels or the save fails.
    bool maybeSave(Document* document);
    // maybeSave for every open document, in order; false at the first the user keeps.
    bool maySaveEveryDocument();

private:
    Dialogs& dialogs() const;
    QWidget* window() const;

    bool chooseFileToOpen(QFile& file, const QString& caption, const QString& filter);
    // The chosen name; empty when the dialog was cancelled.
    QString chooseFileToSave(const QString& caption, const QString& filter);
    bool openForReading(QFile& file, const QString& fileName);
    void readDocument(QFile& file);
    // Replaces the file with the document, or leaves both as they were.
    bool writeDocument(Document* document, const QString& fileName);
    // The same, once no step is open.
    bool writeWithoutOpenStep(Document* document, const QString& fileName);
    // Why the file could not be written completely; empty once it was.
    static QString writeDocumentFile(Document* document, const QString& fileName);
    Document* findDocument(const QFileInfo& fileInfo) const;

    Application& m_application;
    Settings& m_settings;
};

} // namespace Kavoline
