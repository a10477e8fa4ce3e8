#include "main/Application.h"

#include "config/Config.h"
#include "config/MainFactory.h"
#include "config/Resources.h"
#include "diagram/Diagram.h"
#include "diagram/Scene.h"
#include "diagram/SceneUI.h"
#include "diagram/SelectionChangeBatch.h"
#include "graph/Topology.h"
#include "main/Dialogs.h"
#include "main/Docks.h"
#include "main/Files.h"
#include "main/MainWindow.h"
#include "main/OverrideCursor.h"
#include "main/Settings.h"
#include "model/kavoline/Element.h"
#include "model/kavoline/KavolineDocument.h"
#include "model/kavoline/NewDocument.h"
#include "tools/ToolSetup.h"
#include "ui/Action.h"
#include "ui/ActionProxy.h"
#include "ui/ActionSet.h"
#include "ui/UI.h"
#include "util/Assert.h"
#include "util/Signals.h"

#include <QCoreApplication>
#include <QKeySequence>
#include <QMenu>
#include <QMessageBox>
#include <QToolBar>

#include <algorithm>
#include <optional>
#include <tuple>
#include <utility>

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
    m_dialogs = std::make_unique<Dialogs>();
    m_settings = std::make_unique<Settings>();
    m_files = std::make_unique<Files>(*this, *m_settings);
    m_previousErrorHandler = ErrorSink::setHandler([this](const QString& message) { showErrorBox(message); });

    // These name the user's settings store.
    QCoreApplication::setOrganizationName(QStringLiteral("Morvath"));
    QCoreApplication::setOrganizationDomain(QStringLiteral("morvath.org"));
    QCoreApplication::setApplicationName(QStringLiteral("Kavoline"));

    registerResources();
    // Documents made from now on find their enclosed faces in the face graph.
    Topology::install();
    // Scenes made from now on have their tools.
    installTools();

    m_mainWindow = std::make_unique<MainWindow>();
    // The window's close button ends the run as Exit does, and like Exit
    // it is refused while the user keeps a modified document.
    m_mainWindow->setCloseGuard([this] { return close(); });
    KAVOLINE_ASSERT(connect(m_mainWindow.get(), &MainWindow::documentCloseRequested, this,
                            &Application::onDocumentCloseRequested));
    KAVOLINE_ASSERT(connect(m_mainWindow.get(), &MainWindow::currentDocumentChanged, this,
                            &Application::onCurrentDocumentChanged));
    // Made before any stack joins the group, so Save follows every document.
    KAVOLINE_ASSERT(connect(&m_undoGroup, &QUndoGroup::cleanChanged, this, &Application::onCleanChanged));

    m_docks = std::make_unique<Docks>(m_mainWindow.get(), m_undoGroup, [this] { return allowHistoryInput(); });

    registerMainWindowWithUI();
    createActions();
    m_settings->read(m_mainWindow.get());
    m_docks->addItemsAndProperties();
    newDocument();
    m_docks->addHistory();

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
    m_docks.reset();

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

void Application::showErrorBox(const QString& message)
{
    const std::unique_ptr<QMessageBox> box = createErrorBox(message);
    // The work that failed may have put up a wait cursor; the box is answered with the arrow.
    OverrideCursor arrow(Qt::ArrowCursor);
    m_dialogs->showMessage(*box);
}

void Application::setDialogs(std::unique_ptr<Dialogs> dialogs)
{
    m_dialogs = dialogs ? std::move(dialogs) : std::make_unique<Dialogs>();
}

QSettings* Application::getSettings() const
{
    return m_settings->getStore();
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
        m_docks->showDocument(document);
        document->setActive(true);
    } else {
        // The group loses its active stack when closeDocument takes the stack out.
        m_docks->showDocument(nullptr);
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

bool Application::close()
{
    // Exit and the window's close button both come here, and the window can
    // still be closed while the loop winds down: the work is done once.
    if (m_closed)
        return true;
    if (!m_files->maySaveEveryDocument())
        return false;
    m_closed = true;
    m_settings->writeAndClose(m_mainWindow.get());
    // Not quit(): that closes the visible windows first, and the main
    // window's close would come back here.
    QCoreApplication::exit(0);
    return true;
}

void Application::onDocumentTitleChanged(Document* document)
{
    m_mainWindow->updateDocumentTab(document);
}

void Application::onDocumentIsCleanChanged(Document* document, bool /*clean*/)
{
    m_mainWindow->updateDocumentTab(document);
}

void Application::onCleanChanged(bool clean)
{
    Registered<Action>::get(Symbol("Save"))->setEnabled(!clean);
}

void Application::onDocumentCloseRequested(Document* document)
{
    if (maybeSave(document))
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
    UI* ui = UI::instance();
    auto* enabledWhenEditable = new ActionSet(Symbol("EnabledWhenEditable"));
    KAVOLINE_ASSERT(connect(this, &Application::editingEnabled, enabledWhenEditable, &ActionSet::setEnabled));

    QMenu* fileMenu = ui->createMenu(Symbol("File"), tr("&File"));
    QMenu* editMenu = ui->createMenu(Symbol("Edit"), tr("&Edit"));
    QMenu* viewMenu = ui->createMenu(Symbol("View"), tr("V&iew"));
    QMenu* helpMenu = ui->createMenu(Symbol("Help"), tr("&Help"));
    QToolBar* fileToolBar = ui->createToolBar(Symbol("File"), tr("&File"), Qt::TopToolBarArea);
    QToolBar* editToolBar = ui->createToolBar(Symbol("Edit"), tr("&Edit"), Qt::TopToolBarArea);

    // The platform's keys go on after the configuration, so they are what the action answers to.
    const auto makeAction = [](const char* id, std::optional<QKeySequence::StandardKey> keys = std::nullopt) {
        Action* action = MainFactory::construct<Action>(Symbol(id));
        if (keys)
            action->setShortcuts(*keys);
        return action;
    };

    Action* newAct = makeAction("New", QKeySequence::New);
    KAVOLINE_ASSERT(connect(newAct, &QAction::triggered, this, &Application::newDocument));
    fileMenu->addAction(newAct);
    fileToolBar->addAction(newAct);

    Action* openAct = makeAction("Open", QKeySequence::Open);
    KAVOLINE_ASSERT(connect(openAct, &QAction::triggered, this, &Application::open));
    fileMenu->addAction(openAct);
    fileToolBar->addAction(openAct);

    Action* saveAct = makeAction("Save", QKeySequence::Save);
    KAVOLINE_ASSERT(connect(saveAct, &QAction::triggered, this, &Application::save));
    fileMenu->addAction(saveAct);
    fileToolBar->addAction(saveAct);

    Action* saveAsAct = makeAction("SaveAs", QKeySequence::SaveAs);
    KAVOLINE_ASSERT(connect(saveAsAct, &QAction::triggered, this, &Application::saveAs));
    fileMenu->addAction(saveAsAct);
    enabledWhenEditable->addAction(saveAsAct);

    Action* exitAct = makeAction("Exit");
    KAVOLINE_ASSERT(connect(exitAct, &QAction::triggered, this, &Application::close));
    fileMenu->addAction(exitAct);

    for (const auto& [id, keys] : {std::pair{"Cut", QKeySequence::Cut}, std::pair{"Copy", QKeySequence::Copy},
                                   std::pair{"Paste", QKeySequence::Paste}}) {
        Action* action = makeAction(id, keys);
        editMenu->addAction(action);
        editToolBar->addAction(action);
    }

    createUndoRedoActions(editMenu, editToolBar);

    viewMenu->addAction(makeAction("Show force polygon"));

    Action* aboutAct = makeAction("About");
    KAVOLINE_ASSERT(connect(aboutAct, &QAction::triggered, this, &Application::about));
    helpMenu->addAction(aboutAct);

    new SceneUI(this);
}

void Application::createUndoRedoActions(QMenu* menu, QToolBar* toolBar)
{
    // The group's actions give the text, state and enabling; triggering them
    // goes through the current document, which takes back pending work alone
    // and never moves the history under an open step.
    using GroupAction = QAction* (QUndoGroup::*)(QObject*, const QString&) const;
    using GroupSlot = void (QUndoGroup::*)();
    using OwnSlot = void (Application::*)();
    const std::tuple<const char*, GroupAction, GroupSlot, OwnSlot> actions[] = {
        {"Undo", &QUndoGroup::createUndoAction, &QUndoGroup::undo, &Application::undo},
        {"Redo", &QUndoGroup::createRedoAction, &QUndoGroup::redo, &Application::redo},
    };
    for (const auto& [id, create, groupSlot, ownSlot] : actions) {
        QAction* groupAction = (m_undoGroup.*create)(this, QString());
        KAVOLINE_ASSERT(disconnect(groupAction, &QAction::triggered, &m_undoGroup, groupSlot));
        KAVOLINE_ASSERT(connect(groupAction, &QAction::triggered, this, ownSlot));
        auto* proxy = new ActionProxy(Symbol(id));
        proxy->setProxied(groupAction);
        Config::configure(proxy);
        menu->addAction(proxy);
        toolBar->addAction(proxy);
    }
}

void Application::fillNewDocument(Document* document)
{
    Kavoline::fillNewDocument(*document);
}

QList<Element*> Application::getActiveSelection() const
{
    // A new document's form scene becomes the active one before its tab is current.
    const Scene* active = Scene::getActiveScene();
    if (!m_currentDocument || !active || active->getDocument() != m_currentDocument)
        return {};
    return Scene::getActiveSelection();
}

void Application::onSelectionChanged()
{
    m_docks->showSelection(getActiveSelection());
}

bool Application::isDragInProgress()
{
    return Diagram::isMouseButtonHeld();
}

bool Application::allowHistoryInput()
{
    if (isDragInProgress())
        return false;
    // The view moves the stack itself, which must not happen under an open step.
    if (m_currentDocument)
        m_currentDocument->abortCommand();
    return true;
}

void Application::undo()
{
    if (m_currentDocument && !isDragInProgress()) {
        // A step may take many selected elements away.
        const SelectionChangeBatch batch;
        m_currentDocument->undo();
    }
}

void Application::redo()
{
    if (m_currentDocument && !isDragInProgress()) {
        const SelectionChangeBatch batch;
        m_currentDocument->redo();
    }
}

void Application::open()
{
    m_files->open();
}

bool Application::openFile(const QString& fileName)
{
    return m_files->openFile(fileName);
}

QString Application::strippedName(const QString& fullFileName)
{
    return QFileInfo(fullFileName).fileName();
}

bool Application::save()
{
    return m_files->save(m_currentDocument);
}

bool Application::saveAs()
{
    return m_files->saveAs(m_currentDocument);
}

bool Application::maybeSave(Document* document)
{
    return m_files->maybeSave(document);
}

void Application::about()
{
    m_dialogs->about(m_mainWindow.get(), tr("About Kavoline"),
                     tr("<b>Kavoline</b> is a drawing program for graphic statics."));
}

} // namespace Kavoline
