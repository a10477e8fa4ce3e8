#include "main/Application.h"

#include "config/Resources.h"
#include "diagram/SceneUI.h"
#include "main/MainFactory.h"
#include "main/MainWindow.h"
#include "model/kavoline/NewDocument.h"
#include "model/kavoline/KavolineDocument.h"
#include "util/Assert.h"
#include "ui/Action.h"
#include "ui/ActionSet.h"
#include "ui/UI.h"
#include "util/Signals.h"

#include <QCoreApplication>
#include <QMessageBox>
#include <QSettings>

#include <algorithm>

namespace Kavoline {

namespace {

Application* gApplication = nullptr;
int globalAppCount = 0;
// Untitled numbers handed out in this run; never reset, so none comes twice.
int g_untitledCount = 0;

} // namespace

Application::Application()
{
    KAVOLINE_ASSERT(globalAppCount++ == 0);
    instance(this);
    Shell::install(this);
    m_previousErrorHandler = ErrorSink::setHandler([this](const QString& message) { createErrorBox(message)->exec(); });

    // These name the user's settings store.
    QCoreApplication::setOrganizationName(QStringLiteral("Morvath"));
    QCoreApplication::setOrganizationDomain(QStringLiteral("morvath.org"));
    QCoreApplication::setApplicationName(QStringLiteral("Kavoline"));

    registerResources();

    m_mainWindow = std::make_unique<MainWindow>();
    KAVOLINE_ASSERT(connect(m_mainWindow.get(), &MainWindow::closing, this, &Application::close));
    KAVOLINE_ASSERT(connect(m_mainWindow.get(), &MainWindow::documentCloseRequested, this,
                            &Application::onDocumentCloseRequested));
    KAVOLINE_ASSERT(connect(m_mainWindow.get(), &MainWindow::currentDocumentChanged, this,
                            &Application::onCurrentDocumentChanged));
    // Made before any stack joins the group, so Save follows every document.
    KAVOLINE_ASSERT(connect(&m_undoGroup, &QUndoGroup::cleanChanged, this, &Application::onCleanChanged));

    registerMainWindowWithUI();
    createActions();
    readSettings();
    createDocks();
    newDocument();
    createHistoryDock();

    m_selectionConnection = Signals::instance().selectionChanged.connect([this] { onSelectionChanged(); });

    m_mainWindow->show();
    showStatusMessage(tr("Ready"), 0);
}

Application::~Application()
{
    ErrorSink::setHandler(std::move(m_previousErrorHandler));
    m_selectionConnection.disconnect();

    // The pages show the documents, so they go first.
    m_mainWindow.reset();

    // Documents still open are destroyed without being closed: nothing is
    // left to tell about them.
    disconnect(&m_undoGroup, nullptr, this, nullptr);
    m_currentDocument = nullptr;
    for (Document* document : std::as_const(m_documents)) {
        disconnect(document, nullptr, this, nullptr);
        delete document;
    }
    m_documents.clear();

    Shell::install(nullptr);
    gApplication = nullptr;
}

Application* Application::instance(Application* application)
{
    if (application) {
        KAVOLINE_ASSERT(!gApplication);
        gApplication = application;
    }
    return gApplication;
}

void Application::showError(const QString& message)
{
    ErrorSink::showError(message);
}

std::unique_ptr<QMessageBox> Application::createErrorBox(const QString& message) const
{
    return std::make_unique<QMessageBox>(QMessageBox::Warning, tr("Kavoline"), message, QMessageBox::Ok,
                                         m_mainWindow.get());
}

void Application::showStatusMessage(const QString& text, int timeout)
{
    m_mainWindow->showStatusMessage(text, timeout);
}

QString Application::makeUntitledTitle() const
{
    const QString base = tr("Untitled");
    for (;;) {
        ++g_untitledCount;
        const QString candidate =
            g_untitledCount == 1 ? base : base + QLatin1Char(' ') + QString::number(g_untitledCount);
        const bool taken = std::any_of(m_documents.cbegin(), m_documents.cend(),
                                       [&candidate](const Document* document) { return document->getTitle() == candidate; });
        if (!taken)
            return candidate;
    }
}

Document* Application::createDocument()
{
    auto* document = new KavolineDocument;
    document->setTitle(makeUntitledTitle());
    m_documents.append(document);
    m_undoGroup.addStack(&document->getUndoStack());
    KAVOLINE_ASSERT(connect(document, &Document::titleChanged, this, &Application::onDocumentTitleChanged));
    KAVOLINE_ASSERT(connect(document, &Document::isCleanChanged, this, &Application::onDocumentIsCleanChanged));
    document->initialize();
    return document;
}

void Application::newDocument()
{
    Document* document = createDocument();
    fillNewDocument(document);
    // What a new document holds is its clean state, not a step to undo.
    document->endCommand();
    document->clearUndoStack();
    m_mainWindow->addDocument(document);
}

bool Application::closeDocument(Document* document)
{
    KAVOLINE_ASSERT(m_documents.contains(document));
    // Removing the tab moves the current document on to the tab selected next
    // (or to none), then destroys the page.
    m_mainWindow->removeDocument(document);
    // Built again now that nothing of the closing document can be selected.
    onSelectionChanged();
    m_documents.removeOne(document);
    m_undoGroup.removeStack(&document->getUndoStack());
    delete document;
    return true;
}

void Application::setCurrentDocument(Document* document)
{
    if (document == m_currentDocument)
        return;
    if (m_currentDocument)
        m_currentDocument->setActive(false);
    // Set before the tab switch below, which comes back here and must stop at the check above.
    m_currentDocument = document;
    if (document) {
        m_mainWindow->setCurrentDocument(document);
        m_undoGroup.setActiveStack(&document->getUndoStack());
        updateDockViews();
        document->setActive(true);
    } else {
        // The group loses its active stack when closeDocument takes the stack out.
        updateDockViews();
    }
    updateWindowTitle();
    Signals::instance().selectionChanged();
    Q_EMIT documentActivated(m_currentDocument);
    Q_EMIT editingEnabled(m_currentDocument != nullptr);
}

void Application::updateWindowTitle()
{
    if (!m_currentDocument) {
        m_mainWindow->setWindowTitle(tr("Kavoline"));
        return;
    }
    // "[*]" marks where the window shows its modified state; one in the
    // document's title must show literally, which a doubled one does.
    QString title = m_currentDocument->getTitle();
    title.replace(QLatin1String("[*]"), QLatin1String("[*][*]"));
    // Both at once, so that a "%2" in the title stays as it is.
    m_mainWindow->setWindowTitle(tr("%1[*] - %2").arg(title, tr("Kavoline")));
}

void Application::close()
{
    // Exit and the window's close button both come here, and the window can
    // still be closed while the loop winds down: the work is done once.
    if (m_closed)
        return;
    m_closed = true;
    writeSettings();
    m_settings.reset();
    // Not quit(): that closes the visible windows first, and the main
    // window's close would come back here.
    QCoreApplication::exit(0);
}

void Application::onDocumentTitleChanged(Document* document)
{
    m_mainWindow->updateDocumentTab(document);
}

void Application::onDocumentIsCleanChanged(Document* document, bool /*clean*/)
{
    m_mainWindow->updateDocumentTab(document);
}

void Application::onCleanChanged(bool /*clean*/)
{
    // Hook: Save is enabled exactly while the active undo stack is not clean.
}

void Application::onDocumentCloseRequested(Document* document)
{
    closeDocument(document);
}

void Application::onCurrentDocumentChanged(Document* document)
{
    setCurrentDocument(document);
}

void Application::registerResources()
{
    initResources();
}

void Application::registerMainWindowWithUI()
{
    UI::instance()->setMainWindow(m_mainWindow.get());
}

void Application::createActions()
{
    auto* enabledWhenEditable = new ActionSet(Symbol("EnabledWhenEditable"));
    KAVOLINE_ASSERT(connect(this, &Application::editingEnabled, enabledWhenEditable, &ActionSet::setEnabled));
    // Hook: the menus, the File and Edit tool bars and the standard actions are built here.
    MainFactory::construct<Action>(Symbol("Show force polygon"));
    new SceneUI(this);
}

void Application::readSettings()
{
    m_settings = std::make_unique<QSettings>();
    // Hook: the window's saved size and position and the file dialogs' start directory are read here.
}

void Application::writeSettings()
{
    // Hook: the window's size and position and the file dialogs' start directory are written here.
    m_settings->sync();
}

void Application::createDocks()
{
    // Hook: the "Items" and "Properties" docks are added to the right dock area.
}

void Application::createHistoryDock()
{
    // Hook: the "History" dock, an undo view of the group, is added to the right dock area.
}

void Application::fillNewDocument(Document* document)
{
    Kavoline::fillNewDocument(*document);
}

void Application::updateDockViews()
{
    // Hook: "Items" shows the current document's objects (nothing without one) and "Properties" is emptied.
}

void Application::onSelectionChanged()
{
    // Hook: "Properties" shows the one selected element of the active scene, or nothing.
}

} // namespace Kavoline
