#pragma once

#include "diagram/Shell.h"
#include "util/ErrorSink.h"

#include <QList>
#include <QObject>
#include <QString>
#include <QUndoGroup>

#include <boost/signals2/connection.hpp>

#include <memory>

class QMessageBox;
class QSettings;
class QMenu;
class QToolBar;

namespace Kavoline {

class Dialogs;
class Docks;
class Document;
class Element;
class Files;
class MainWindow;
class Settings;

// The one application object: it owns the main window, the undo group, the
// settings and the open documents, and says which document is current.
// Other parts reach it through Application::instance.
class Application : public Shell
{
    Q_OBJECT
    Q_MOC_INCLUDE("model/Document.h")

public:
    Application();
    ~Application() override;

    // Only the constructor passes an object, to register itself; null until then.
    static Application* instance(Application* application = nullptr);

    // Reaches the user through the error sink, so it works before the
    // application exists and tests can catch the message.
    static void showError(const QString& message);
    // The box the application's error handler shows, over the main window.
    std::unique_ptr<QMessageBox> createErrorBox(const QString& message) const;

    // The dialogs and boxes put to the user; null puts the toolkit's own back.
    void setDialogs(std::unique_ptr<Dialogs> dialogs);
    Dialogs& getDialogs() const { return *m_dialogs; }

    // A timeout of 0 keeps the message until the next one.
    void showStatusMessage(const QString& text, int timeout);

    Document* getCurrentDocument() const override { return m_currentDocument; }
    // Null once the application has closed.
    QSettings* getSettings() const override;
    MainWindow* getMainWindow() const { return m_mainWindow.get(); }
    QUndoGroup& getUndoGroup() { return m_undoGroup; }
    QList<Document*> getDocuments() const { return m_documents; }

    // Untitled, Untitled 2, Untitled 3, ...: a number is never handed out twice.
    QString makeUntitledTitle() const;
    // A new open document without a tab, not current.
    Document* createDocument();
    bool closeDocument(Document* document);
    void setCurrentDocument(Document* document);
    void updateWindowTitle();

    // The selected elements of the active scene, while its document is the current one.
    QList<Element*> getActiveSelection() const;

    // Reads the file into a document; false when it cannot be opened.
    bool openFile(const QString& fileName);
    // The file name without its folders.
    static QString strippedName(const QString& fullFileName);
    // Asks whether to save the document's unsaved changes and saves it if
    // so; false when the user cancels or the save fails.
    bool maybeSave(Document* document);

public Q_SLOTS:
    void newDocument();
    void open();
    // Each returns whether the current document was written.
    bool save();
    bool saveAs();
    void about();
    // Through the current document, which reverts an open step first.
    void undo();
    void redo();
    // Asks about each modified document, then writes the settings and ends
    // the event loop; false, and nothing changed, when the user keeps one.
    bool close();

    void onDocumentTitleChanged(Kavoline::Document* document);
    void onDocumentIsCleanChanged(Kavoline::Document* document, bool clean);
    void onCleanChanged(bool clean);
    void onDocumentCloseRequested(Kavoline::Document* document);
    void onCurrentDocumentChanged(Kavoline::Document* document);

private:
    void registerResources();
    void registerMainWindowWithUI();
    void createActions();
    void createUndoRedoActions(QMenu* menu, QToolBar* toolBar);
    void fillNewDocument(Document* document);
    void onSelectionChanged();
    void showErrorBox(const QString& message);

    // While a drag in a diagram owns the open step, the history must stay as it is.
    static bool isDragInProgress();
    // Before a click or key in "History" moves the stack: false keeps it where it is.
    bool allowHistoryInput();

    Document* m_currentDocument = nullptr;
    QUndoGroup m_undoGroup;
    std::unique_ptr<MainWindow> m_mainWindow;
    // Owned: deleted by closeDocument, or by the destructor while still open.
    QList<Document*> m_documents;
    std::unique_ptr<Dialogs> m_dialogs;
    std::unique_ptr<Settings> m_settings;
    std::unique_ptr<Files> m_files;
    std::unique_ptr<Docks> m_docks;

    ErrorSink::Handler m_previousErrorHandler;
    boost::signals2::scoped_connection m_selectionConnection;
    bool m_closed = false;
};

} // namespace Kavoline
