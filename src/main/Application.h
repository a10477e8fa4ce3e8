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

namespace Kavoline {

class Document;
class MainWindow;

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

public Q_SLOTS:
    void newDocument();
    // Writes the settings and ends the event loop, without asking about unsaved documents.
    void close();

    void onDocumentTitleChanged(Kavoline::Document* document);
    void onDocumentIsCleanChanged(Kavoline::Document* document, bool clean);
    void onCleanChanged(bool clean);
    void onDocumentCloseRequested(Kavoline::Document* document);
    void onCurrentDocumentChanged(Kavoline::Document* document);

private:
    void registerResources();
    void registerMainWindowWithUI();
    void createActions();
    void readSettings();
    void writeSettings();
    void createDocks();
    void createHistoryDock();
    void fillNewDocument(Document* document);
    void updateDockViews();
    void onSelectionChanged();

    Document* m_currentDocument = nullptr;
    QUndoGroup m_undoGroup;
    std::unique_ptr<MainWindow> m_mainWindow;
    // Owned: deleted by closeDocument, or by the destructor while still open.
    QList<Document*> m_documents;
    std::unique_ptr<QSettings> m_settings;

    ErrorSink::Handler m_previousErrorHandler;
    boost::signals2::scoped_connection m_selectionConnection;
    bool m_closed = false;
};

} // namespace Kavoline
