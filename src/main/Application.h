#pragma once

#include "diagram/Shell.h"
#include "util/ErrorSink.h"

#include <QList>
#include <QObject>
#include <QString>
#include <QUndoGroup>

#include <boost/signals2/connection.hpp>

#include <memory>

class QFile;
class QFileInfo;
class QMessageBox;
class QSettings;
class QMenu;
class QTableView;
class QToolBar;
class QUndoView;
class QWidget;

namespace Kavoline {

class Dialogs;
class Document;
class Element;
class MainWindow;
class QtModelItemAdapter;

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

    // A timeout of 0 keeps the message until the next one.
    void showStatusMessage(const QString& text, int timeout);

    Document* getCurrentDocument() const override { return m_currentDocument; }
    // Null once the application has closed.
    QSettings* getSettings() const override { return m_settings.get(); }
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

    bool eventFilter(QObject* watched, QEvent* event) override;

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
    void readSettings();
    void writeSettings();
    void createDocks();
    void createHistoryDock();
    void fillNewDocument(Document* document);
    void updateDockViews();
    void clearPropertiesView();
    void onSelectionChanged();
    void showErrorBox(const QString& message);

    bool chooseFileToOpen(QFile& file, const QString& caption, const QString& filter);
    // The chosen name; empty when the dialog was cancelled.
    QString chooseFileToSave(const QString& caption, const QString& filter);
    bool openForReading(QFile& file, const QString& fileName);
    void readDocument(QFile& file);
    bool saveDocument(Document* document);
    bool saveDocumentAs(Document* document);
    // Replaces the file with the document, or leaves both as they were.
    bool writeDocument(Document* document, const QString& fileName);
    // Why the file could not be written completely; empty once it was.
    static QString writeDocumentFile(Document* document, const QString& fileName);
    Document* findDocument(const QFileInfo& fileInfo) const;
    // maybeSave for every open document; false at the first the user keeps.
    bool maySaveEveryDocument();
    // While a drag in a diagram owns the open step, the history must stay as it is.
    static bool isDragInProgress();

    Document* m_currentDocument = nullptr;
    QUndoGroup m_undoGroup;
    std::unique_ptr<MainWindow> m_mainWindow;
    // Owned: deleted by closeDocument, or by the destructor while still open.
    QList<Document*> m_documents;
    QString m_defaultFileDir;
    std::unique_ptr<QSettings> m_settings;
    // Owned by the main window through their docks.
    QTableView* m_itemsView = nullptr;
    QTableView* m_propertiesView = nullptr;
    QUndoView* m_historyView = nullptr;
    QWidget* m_historyViewport = nullptr;
    // What "Properties" shows; it belongs to the application.
    std::unique_ptr<QtModelItemAdapter> m_propertiesModel;
    std::unique_ptr<Dialogs> m_dialogs;

    ErrorSink::Handler m_previousErrorHandler;
    boost::signals2::scoped_connection m_selectionConnection;
    bool m_closed = false;
};

} // namespace Kavoline
