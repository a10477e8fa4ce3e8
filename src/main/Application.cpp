#include "main/Application.h"

#include "config/Config.h"
#include "config/MainFactory.h"
#include "config/Resources.h"
#include "diagram/Diagram.h"
#include "diagram/Scene.h"
#include "diagram/SceneUI.h"
#include "diagram/SelectionChangeBatch.h"
#include "io/XMLReader.h"
#include "io/XMLWriter.h"
#include "main/Dialogs.h"
#include "main/MainWindow.h"
#include "main/OverrideCursor.h"
#include "model/kavoline/Element.h"
#include "model/kavoline/KavolineDocument.h"
#include "model/kavoline/NewDocument.h"
#include "model/qtmodel/QtModelItemAdapter.h"
#include "model/qtmodel/QtModelTableAdapter.h"
#include "ui/Action.h"
#include "ui/ActionProxy.h"
#include "ui/ActionSet.h"
#include "ui/UI.h"
#include "util/Assert.h"
#include "util/Signals.h"

#include <QCoreApplication>
#include <QDockWidget>
#include <QFile>
#include <QFileInfo>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QKeySequence>
#include <QMenu>
#include <QMessageBox>
#include <QSaveFile>
#include <QSettings>
#include <QTableView>
#include <QToolBar>
#include <QUndoView>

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

QTableView* createTableView(QWidget* parent)
{
    auto* view = new QTableView(parent);
    view->horizontalHeader()->setStretchLastSection(true);
    view->setAlternatingRowColors(true);
    view->setSortingEnabled(true);
    return view;
}

// A table view makes a selection model for itself and for each header at
// every setModel and deletes none of them: the replaced ones go here.
void setViewModel(QTableView* view, QAbstractItemModel* model)
{
    view->setModel(model);
    const QList<QAbstractItemView*> parts = {view, view->horizontalHeader(), view->verticalHeader()};
    for (QAbstractItemView* part : parts) {
        for (QItemSelectionModel* selection :
             part->findChildren<QItemSelectionModel*>(QString(), Qt::FindDirectChildrenOnly)) {
            const bool inUse = std::any_of(parts.cbegin(), parts.cend(), [selection](const QAbstractItemView* user) {
                return user->selectionModel() == selection;
            });
            if (!inUse)
                delete selection;
        }
    }
}

// Why the file failed; a write that the system cut short may leave no words.
QString fileErrorText(const QFileDevice& file, const XMLWriter& writer)
{
    if (file.error() != QFileDevice::NoError && !file.errorString().isEmpty())
        return file.errorString();
    return writer.getErrorString().isEmpty() ? XMLWriter::incompleteWriteText() : writer.getErrorString();
}

// Input that reaches the history view; each may move the undo stack.
bool isHistoryInput(const QEvent* event)
{
    switch (event->type()) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick:
    case QEvent::KeyPress:
        return true;
    default:
        return false;
    }
}

} // namespace

Application::Application()
{
    KAVOLINE_ASSERT(globalAppCount++ == 0);
    instance(this);
    Shell::install(this);
    m_dialogs = std::make_unique<Dialogs>();
    m_previousErrorHandler = ErrorSink::setHandler([this](const QString& message) { showErrorBox(message); });

    // These name the user's settings store.
    QCoreApplication::setOrganizationName(QStringLiteral("Morvath"));
    QCoreApplication::setOrganizationDomain(QStringLiteral("morvath.org"));
    QCoreApplication::setApplicationName(QStringLiteral("Kavoline"));

    registerResources();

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
    m_propertiesModel.reset();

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

bool Application::close()
{
    // Exit and the window's close button both come here, and the window can
    // still be closed while the loop winds down: the work is done once.
    if (m_closed)
        return true;
    if (!maySaveEveryDocument())
        return false;
    m_closed = true;
    writeSettings();
    m_settings.reset();
    // Not quit(): that closes the visible windows first, and the main
    // window's close would come back here.
    QCoreApplication::exit(0);
    return true;
}

bool Application::maySaveEveryDocument()
{
    // In order, stopping at the first document the user keeps.
    return std::all_of(m_documents.cbegin(), m_documents.cend(),
                       [this](Document* document) { return maybeSave(document); });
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

void Application::readSettings()
{
    m_settings = std::make_unique<QSettings>();
    m_settings->beginGroup(QStringLiteral("MainWindow"));
    const QPoint pos = m_settings->value(QStringLiteral("pos"), QPoint(200, 200)).toPoint();
    const QSize size = m_settings->value(QStringLiteral("size"), QSize(400, 400)).toSize();
    m_settings->endGroup();
    m_defaultFileDir = m_settings->value(QStringLiteral("defaultFileDir"), QString()).toString();
    m_mainWindow->resize(size);
    m_mainWindow->move(pos);
}

void Application::writeSettings()
{
    m_settings->beginGroup(QStringLiteral("MainWindow"));
    m_settings->setValue(QStringLiteral("pos"), m_mainWindow->pos());
    m_settings->setValue(QStringLiteral("size"), m_mainWindow->size());
    m_settings->endGroup();
    m_settings->setValue(QStringLiteral("defaultFileDir"), m_defaultFileDir);
    m_settings->sync();
}

void Application::createDocks()
{
    m_itemsView = createTableView(m_mainWindow.get());
    m_propertiesView = createTableView(m_mainWindow.get());
    const std::pair<QString, QTableView*> docks[] = {{tr("Items"), m_itemsView}, {tr("Properties"), m_propertiesView}};
    for (const auto& [title, view] : docks) {
        auto* dock = new QDockWidget(title, m_mainWindow.get());
        dock->setWidget(view);
        m_mainWindow->addDockWidget(Qt::RightDockWidgetArea, dock);
    }
}

void Application::createHistoryDock()
{
    auto* dock = new QDockWidget(tr("History"), m_mainWindow.get());
    m_historyView = new QUndoView(&m_undoGroup, dock);
    // Seen before the view acts on them: a click or key there moves the stack.
    m_historyViewport = m_historyView->viewport();
    m_historyView->installEventFilter(this);
    m_historyViewport->installEventFilter(this);
    dock->setWidget(m_historyView);
    m_mainWindow->addDockWidget(Qt::RightDockWidgetArea, dock);
}

void Application::fillNewDocument(Document* document)
{
    Kavoline::fillNewDocument(*document);
}

void Application::updateDockViews()
{
    setViewModel(m_itemsView, m_currentDocument ? m_currentDocument->getTableModel() : nullptr);
    clearPropertiesView();
}

void Application::clearPropertiesView()
{
    setViewModel(m_propertiesView, nullptr);
    m_propertiesModel.reset();
}

QList<Element*> Application::getActiveSelection() const
{
    // A tab switch keeps the active scene: it may be a hidden document's.
    const Scene* active = Scene::getActiveScene();
    if (!m_currentDocument || !active || active->getDocument() != m_currentDocument)
        return {};
    return Scene::getActiveSelection();
}

void Application::onSelectionChanged()
{
    const QList<Element*> selection = getActiveSelection();
    clearPropertiesView();
    if (selection.size() != 1)
        return;
    m_propertiesModel = std::make_unique<QtModelItemAdapter>(selection.first());
    setViewModel(m_propertiesView, m_propertiesModel.get());
}

bool Application::isDragInProgress()
{
    return Diagram::isMouseButtonHeld();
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

bool Application::eventFilter(QObject* watched, QEvent* event)
{
    const bool inHistory = watched == m_historyView || watched == m_historyViewport;
    if (inHistory && isHistoryInput(event)) {
        if (isDragInProgress())
            return true;
        // The view moves the stack itself, which must not happen under an open step.
        if (m_currentDocument)
            m_currentDocument->abortCommand();
    }
    return Shell::eventFilter(watched, event);
}

void Application::open()
{
    QFile file;
    if (chooseFileToOpen(file, QString(), g_documentFileFilter))
        readDocument(file);
}

bool Application::openFile(const QString& fileName)
{
    QFile file;
    if (!openForReading(file, fileName))
        return false;
    readDocument(file);
    return true;
}

QString Application::strippedName(const QString& fullFileName)
{
    return QFileInfo(fullFileName).fileName();
}

bool Application::chooseFileToOpen(QFile& file, const QString& caption, const QString& filter)
{
    const QString fileName = m_dialogs->getOpenFileName(m_mainWindow.get(), caption, m_defaultFileDir, filter);
    if (fileName.isEmpty())
        return false;
    return openForReading(file, fileName);
}

bool Application::openForReading(QFile& file, const QString& fileName)
{
    file.setFileName(fileName);
    m_defaultFileDir = QFileInfo(file).path();
    if (file.open(QIODevice::ReadOnly | QIODevice::Text))
        return true;
    showError(tr("Cannot read file %1:\n%2.").arg(fileName, file.errorString()));
    return false;
}

void Application::readDocument(QFile& file)
{
    const QFileInfo fileInfo(file);
    if (Document* alreadyOpen = findDocument(fileInfo)) {
        setCurrentDocument(alreadyOpen);
        return;
    }
    Document* current = m_currentDocument;
    const bool fillCurrent = current && current->isEmpty() && current->isClean() && !current->hasFileName();
    Document* document = fillCurrent ? current : createDocument();
    bool read = false;
    {
        OverrideCursor wait(Qt::WaitCursor);
        XMLReader reader;
        read = reader.read(&file, document);
    }
    file.close();
    if (!read) {
        if (!fillCurrent)
            closeDocument(document);
        return;
    }
    document->setFileName(fileInfo);
    if (fillCurrent)
        updateWindowTitle();
    else
        m_mainWindow->addDocument(document);
    // Loading is no step to undo.
    document->clearUndoStack();
    showStatusMessage(tr("File loaded"), 2000);
}

Document* Application::findDocument(const QFileInfo& fileInfo) const
{
    for (Document* document : m_documents) {
        if (document->hasFileName() && document->getFileName() == fileInfo)
            return document;
    }
    return nullptr;
}

bool Application::save()
{
    return saveDocument(m_currentDocument);
}

bool Application::saveAs()
{
    return saveDocumentAs(m_currentDocument);
}

bool Application::saveDocument(Document* document)
{
    if (!document || isDragInProgress())
        return false;
    if (!document->hasFileName())
        return saveDocumentAs(document);
    return writeDocument(document, document->getFileName().filePath());
}

bool Application::saveDocumentAs(Document* document)
{
    if (!document || isDragInProgress())
        return false;
    const QString fileName = chooseFileToSave(QString(), g_documentFileFilter);
    if (fileName.isEmpty())
        return false;
    // Two tabs of one file would each overwrite what the other saved.
    const Document* holder = findDocument(QFileInfo(fileName));
    if (holder && holder != document) {
        showError(tr("Cannot write file %1:\n%2.").arg(fileName, tr("another open document holds this file")));
        return false;
    }
    return writeDocument(document, fileName);
}

QString Application::chooseFileToSave(const QString& caption, const QString& filter)
{
    const QString chosen =
        m_dialogs->getSaveFileName(m_mainWindow.get(), caption, m_defaultFileDir, filter, g_documentSuffix);
    if (chosen.isEmpty())
        return QString();
    const QString fileName = withDocumentSuffix(chosen);
    m_defaultFileDir = QFileInfo(fileName).path();
    return fileName;
}

bool Application::writeDocument(Document* document, const QString& fileName)
{
    // A preview shown under the cursor is no part of the drawing.
    if (document->isPreviewOpen())
        document->abortCommand();
    // What an open step implies is settled before the writer reads it, so
    // that nothing changes, and nothing is recorded, while it is written.
    document->settleOpenStep();

    const QString reason = writeDocumentFile(document, fileName);
    if (!reason.isEmpty()) {
        showError(tr("Cannot write file %1:\n%2.").arg(fileName, reason));
        return false;
    }

    document->setFileName(QFileInfo(fileName));
    updateWindowTitle();
    // What the open step did is in the file.
    document->endCommand();
    document->setClean();
    showStatusMessage(tr("File saved"), 2000);
    return true;
}

QString Application::writeDocumentFile(Document* document, const QString& fileName)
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

bool Application::maybeSave(Document* document)
{
    KAVOLINE_ASSERT(document);
    if (document->isClean())
        return true;
    const QMessageBox::StandardButton answer = m_dialogs->askToSave(
        m_mainWindow.get(), tr("Kavoline"),
        tr("The document '%1' has been modified.\nDo you want to save your changes?").arg(document->getTitle()));
    if (answer == QMessageBox::Save)
        return saveDocument(document);
    return answer == QMessageBox::Discard;
}

void Application::about()
{
    m_dialogs->about(m_mainWindow.get(), tr("About Kavoline"),
                     tr("<b>Kavoline</b> is a drawing program for graphic statics."));
}

} // namespace Kavoline
