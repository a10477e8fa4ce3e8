#pragma once

#include <QHash>
#include <QMainWindow>
#include <QPointF>

#include <boost/signals2/connection.hpp>

#include <functional>

class QLabel;
class QTabWidget;

namespace Kavoline {

class Document;
class DocumentWidget;

// The program's one top-level window: a closable tab per open document and a
// status bar with the cursor position. It turns the tab widget's signals into
// signals about documents; which document is open or current is decided by
// the application, not here.
class MainWindow : public QMainWindow
{
    Q_OBJECT
    Q_MOC_INCLUDE("model/Document.h")

public:
    MainWindow();
    ~MainWindow() override;

    // Gives the document a tab and makes that tab current.
    void addDocument(Document* document);
    // Takes the document's tab away and destroys its page; no tab, nothing to do.
    void removeDocument(Document* document);
    void setCurrentDocument(Document* document);
    void updateDocumentTab(Document* document);

    // Asked when the window is to close; false keeps it open. Without one it closes.
    void setCloseGuard(std::function<bool()> guard) { m_closeGuard = std::move(guard); }

    void showStatusMessage(const QString& text, int timeout);
    void onCursorMoved(const QPointF& scenePos);

    // Null for a negative index.
    Document* documentAt(int index) const;
    // -1 for null or a document without a tab.
    int indexOf(Document* document) const;

Q_SIGNALS:
    void closing();
    void documentCloseRequested(Kavoline::Document* document);
    void currentDocumentChanged(Kavoline::Document* document);

private Q_SLOTS:
    void onCurrentTabChanged(int index);
    void onTabCloseRequested(int index);

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    void createStatusBar();

    QLabel* m_cursorLabel = nullptr;
    QTabWidget* m_tabContainer = nullptr;
    QHash<Document*, DocumentWidget*> m_doc2widget;
    boost::signals2::scoped_connection m_cursorConnection;
    std::function<bool()> m_closeGuard;
};

} // namespace Kavoline
