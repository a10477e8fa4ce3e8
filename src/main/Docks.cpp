#include "main/Docks.h"

#include "main/SortedDockModel.h"
#include "model/Document.h"
#include "model/kavoline/Element.h"
#include "model/qtmodel/QtModelItemAdapter.h"
#include "model/qtmodel/QtModelTableAdapter.h"

#include <QDockWidget>
#include <QEvent>
#include <QHeaderView>
#include <QMainWindow>
#include <QTableView>
#include <QUndoGroup>
#include <QUndoView>

#include <utility>

namespace Kavoline {

namespace {

// A list shown in a dock. Its rows go through a sorting model that the view
// keeps for good, so the column and the direction the user chose hold
// whichever list the view shows.
QTableView* createTableView(QWidget* parent)
{
    auto* view = new QTableView(parent);
    view->setModel(new SortedDockModel(view));
    view->horizontalHeader()->setStretchLastSection(true);
    view->setAlternatingRowColors(true);
    // No arrow at first: the rows are in the list's own order until a
    // column is clicked.
    view->horizontalHeader()->setSortIndicator(-1, Qt::AscendingOrder);
    view->setSortingEnabled(true);
    return view;
}

// The list a view shows is the source of its sorting model.
void showList(const QTableView* view, QAbstractItemModel* list)
{
    static_cast<SortedDockModel*>(view->model())->setSourceModel(list);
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

Docks::Docks(QMainWindow* mainWindow, QUndoGroup& undoGroup, HistoryGuard historyGuard)
    : m_mainWindow(mainWindow)
    , m_undoGroup(undoGroup)
    , m_historyGuard(std::move(historyGuard))
{
}

Docks::~Docks() = default;

void Docks::addItemsAndProperties()
{
    m_itemsView = createTableView(m_mainWindow);
    m_propertiesView = createTableView(m_mainWindow);
    const std::pair<QString, QTableView*> docks[] = {{tr("Items"), m_itemsView}, {tr("Properties"), m_propertiesView}};
    for (const auto& [title, view] : docks) {
        auto* dock = new QDockWidget(title, m_mainWindow);
        dock->setWidget(view);
        m_mainWindow->addDockWidget(Qt::RightDockWidgetArea, dock);
    }
}

void Docks::addHistory()
{
    auto* dock = new QDockWidget(tr("History"), m_mainWindow);
    m_historyView = new QUndoView(&m_undoGroup, dock);
    // Seen before the view acts on them: a click or key there moves the stack.
    m_historyViewport = m_historyView->viewport();
    m_historyView->installEventFilter(this);
    m_historyViewport->installEventFilter(this);
    dock->setWidget(m_historyView);
    m_mainWindow->addDockWidget(Qt::RightDockWidgetArea, dock);
}

void Docks::showDocument(Document* document)
{
    showList(m_itemsView, document ? document->getTableModel() : nullptr);
    clearProperties();
}

void Docks::showSelection(const QList<Element*>& selection)
{
    clearProperties();
    if (selection.size() != 1)
        return;
    m_propertiesModel = std::make_unique<QtModelItemAdapter>(selection.first());
    showList(m_propertiesView, m_propertiesModel.get());
}

void Docks::clearProperties()
{
    // The view lets go of the model before it goes.
    showList(m_propertiesView, nullptr);
    m_propertiesModel.reset();
}

bool Docks::eventFilter(QObject* watched, QEvent* event)
{
    const bool inHistory = watched == m_historyView || watched == m_historyViewport;
    if (inHistory && isHistoryInput(event) && !m_historyGuard())
        return true;
    return QObject::eventFilter(watched, event);
}

} // namespace Kavoline
