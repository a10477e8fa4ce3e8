#pragma once

#include <QList>
#include <QObject>

#include <functional>
#include <memory>

class QMainWindow;
class QTableView;
class QUndoGroup;
class QUndoView;
class QWidget;

namespace Kavoline {

class Document;
class Element;
class QtModelItemAdapter;

// The docks beside the drawing: "Items" lists the current document's objects,
// "Properties" the values of the one selected element, "History" the steps of
// the current document. They only show; a click or key in "History" moves the
// undo stack, so it is offered to a guard first.
class Docks : public QObject
{
    Q_OBJECT

public:
    // Asked before input reaches the history view; false swallows the input.
    using HistoryGuard = std::function<bool()>;

    Docks(QMainWindow* mainWindow, QUndoGroup& undoGroup, HistoryGuard historyGuard);
    ~Docks() override;

    void addItemsAndProperties();
    void addHistory();

    // "Items" shows the document's objects (none for null), "Properties" nothing.
    void showDocument(Document* document);
    // "Properties" shows the element when it is the only one selected, else nothing.
    void showSelection(const QList<Element*>& selection);

    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void clearProperties();

    QMainWindow* m_mainWindow;
    QUndoGroup& m_undoGroup;
    HistoryGuard m_historyGuard;
    // Owned by the main window through their docks.
    QTableView* m_itemsView = nullptr;
    QTableView* m_propertiesView = nullptr;
    QUndoView* m_historyView = nullptr;
    QWidget* m_historyViewport = nullptr;
    // What "Properties" shows; it belongs to the docks, not to the view.
    std::unique_ptr<QtModelItemAdapter> m_propertiesModel;
};

} // namespace Kavoline
