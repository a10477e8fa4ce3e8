/*
 * Runs one Application for the whole test case, with fake dialogs instead of real questions and
 * file pickers. It checks the menus, tool bars and shortcuts, the Items, Properties and History
 * docks, and how Undo, Redo, the history list and keys act on each document's undo stack. Helpers
 * in the anonymous namespace read actions and dock tables and work out the order a sorted table
 * should show. Member helpers add elements, draw members with the mouse, and map pixels of the
 * force polygon window onto the form view that hosts it. The application lives across tests, so
 * most tests begin with resetDocuments, and init only clears the fake dialogs.
 */
#include "common/FakeDialogs.h"
#include "diagram/Diagram.h"
#include "diagram/ForceScene.h"
#include "diagram/FormScene.h"
#include "diagram/glyph/ForcePolygonGlyph.h"
#include "diagram/glyph/Glyph.h"
#include "diagram/glyph/LabelGlyph.h"
#include "diagram/glyph/SpecialTextItem.h"
#include "common/DiagramTest.h"
#include "main/Application.h"
#include "main/DocumentWidget.h"
#include "main/MainWindow.h"
#include "model/Document.h"
#include "model/kavoline/ForcePolygon.h"
#include "model/kavoline/Label.h"
#include "model/kavoline/Load.h"
#include "model/kavoline/Member.h"
#include "model/kavoline/Point.h"
#include "model/qtmodel/QtModelItemAdapter.h"
#include "model/qtmodel/QtModelTableAdapter.h"
#include "ui/Action.h"
#include "ui/UI.h"
#include "util/ErrorSink.h"

#include <QAbstractProxyModel>
#include <QApplication>
#include <QDockWidget>
#include <QFile>
#include <QGraphicsProxyWidget>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QStandardPaths>
#include <QTabBar>
#include <QTabWidget>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>
#include <QToolBar>
#include <QUndoView>

#include <algorithm>

using namespace Kavoline;
using KavolineTest::FakeDialogs;

namespace {

// Separators read as "-" so a list shows where a menu is split; other actions read by their object
// name, which is their id.
QStringList idsOf(const QList<QAction*>& actions)
{
    QStringList ids;
    for (const QAction* action : actions)
        ids.append(action->isSeparator() ? QStringLiteral("-") : action->objectName());
    return ids;
}

Action* action(const char* id)
{
    // Looks the action up in the registry by id; menus and bars holding that id hold this same
    // object.
    return Registered<Action>::get(Symbol(id));
}

// An empty view shows no model at all.
int rows(const QTableView* view)
{
    return view->model() ? view->model()->rowCount() : 0;
}

// The list a dock's view shows, behind the order its header gives the rows.
const QAbstractItemModel* listOf(const QTableView* view)
{
    // With sorting on, the view's model is a proxy and its source is the list the dock was given;
    // a view with no proxy is read directly.
    const auto* sorted = qobject_cast<const QAbstractProxyModel*>(view->model());
    return sorted ? sorted->sourceModel() : view->model();
}

// The cells of a column from the top row down.
QVariantList cellsOf(const QAbstractItemModel* model, int column)
{
    QVariantList cells;
    // A null model gives an empty list, which an empty dock then compares equal to.
    for (int row = 0; model && row < model->rowCount(); ++row)
        cells.append(model->index(row, column).data());
    return cells;
}

// The cells of a column as the view shows them.
QVariantList shownColumn(const QTableView* view, int column)
{
    // Reads through the view's own model, so a sort proxy gives the rows in the order shown.
    return cellsOf(view->model(), column);
}

// Lengths first, by size; then texts, by their letters whatever the case;
// empty cells last.
bool comesFirst(const QVariant& left, const QVariant& right)
{
    // Kind 0 is any valid non-string value, read as a number; kind 1 a string; kind 2 an invalid
    // cell. So 140.0 comes before 190.0, both before "(30,40)", and that before an empty cell.
    const auto kind = [](const QVariant& value) {
        return !value.isValid() ? 2 : value.typeId() == QMetaType::QString ? 1 : 0;
    };
    if (kind(left) != kind(right))
        return kind(left) < kind(right);
    if (kind(left) == 0)
        return left.toDouble() < right.toDouble();
    // Texts that differ only in case compare equal, so neither comes first and the stable sort
    // keeps their list order.
    return left.toString().compare(right.toString(), Qt::CaseInsensitive) < 0;
}

// The cells of the column under the header's arrow, in the order it shows.
QVariantList arrowColumnInItsOrder(const QTableView* view)
{
    const QHeaderView* header = view->horizontalHeader();
    // Starts from the unsorted list and sorts it here, apart from the proxy, so the view is
    // compared against an order worked out independently.
    QVariantList cells = cellsOf(listOf(view), header->sortIndicatorSection());
    const bool ascending = header->sortIndicatorOrder() == Qt::AscendingOrder;
    // Descending swaps the arguments instead of negating the result, so equal cells are never
    // ordered and keep their list order.
    std::stable_sort(cells.begin(), cells.end(), [ascending](const QVariant& left, const QVariant& right) {
        return ascending ? comesFirst(left, right) : comesFirst(right, left);
    });
    return cells;
}

// Where the rows shown do not alternate white and faint blue from the top
// down; empty when they all do.
QString wrongStripe(QTableView* view)
{
    // Samples the painted viewport; rows cut off at the top or bottom are skipped.
    const QImage image = view->viewport()->grab().toImage();
    int seen = 0;
    for (int row = 0; row < view->model()->rowCount(); ++row) {
        const int top = view->rowViewportPosition(row);
        if (top < 0 || top + view->rowHeight(row) > image.height())
            continue;
        ++seen;
        // Odd rows from the top as shown carry the alternate color, even rows white.
        const QColor expected = row % 2 == 1 ? QColor(246, 249, 253) : QColor(Qt::white);
        // Read 6 pixels in from the right edge, half way down the row, inside the last column that
        // stretches to that edge.
        const QColor shown = image.pixelColor(image.width() - 6, top + view->rowHeight(row) / 2);
        if (shown != expected)
            return QStringLiteral("row %1 shows %2 for %3").arg(row).arg(shown.name(), expected.name());
    }
    // Fewer than three rows in sight prove too little about alternation, so that counts as a
    // failure too.
    return seen > 2 ? QString() : QStringLiteral("only %1 rows in sight").arg(seen);
}

void clickHeader(const QTableView* view, int column)
{
    const QHeaderView* header = view->horizontalHeader();
    // Clicks the middle of the column's section in header coordinates; on a sortable view that
    // sets or flips the sort arrow.
    const QPoint middle(header->sectionViewportPosition(column) + header->sectionSize(column) / 2, header->height() / 2);
    QTest::mouseClick(header->viewport(), Qt::LeftButton, {}, middle);
}

} // namespace

// The menus, tool bars and docks around the documents, and Undo and Redo
// through them.
class TestMenusAndDocks : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void init();
    void cleanupTestCase();

    void menusAndToolBarsHoldTheActions();
    void actionsAnswerToTheirKeys_data();
    void actionsAnswerToTheirKeys();
    void editingActionsFollowTheDocuments();
    void undoActionNamesTheStep();
    void undoRevertsTheOpenStepFirst_data();
    void undoRevertsTheOpenStepFirst();
    void nothingMovesTheHistoryUnderADrag_data();
    void nothingMovesTheHistoryUnderADrag();
    void undoKeysWalkTheHistoryWhileALabelIsEdited();
    void propertiesShowTheOneSelectedElement();
    void propertiesShowOnlyTheCurrentDocument();
    void documentBroughtBackShowsItsSelection_data();
    void documentBroughtBackShowsItsSelection();
    void keysGoToTheTabInFrontAfterTheQuestion_data();
    void keysGoToTheTabInFrontAfterTheQuestion();
    void hiddenForceWindowKeepsNothingSelected_data();
    void hiddenForceWindowKeepsNothingSelected();
    void hiddenForceWindowKeepsNoOffer();
    void movedForceWindowKeepsItsSelection();
    void viewsKeepTheirSelectionModels();
    void rowsFollowTheArrowInTheHeader_data();
    void rowsFollowTheArrowInTheHeader();
    void sortingHoldsWhateverTheDocksShow();

private:
    MainWindow* window() const { return m_application->getMainWindow(); }
    QTabWidget* tabs() const { return static_cast<QTabWidget*>(window()->centralWidget()); }
    Document* current() const { return m_application->getCurrentDocument(); }
    // The current tab's widget is taken to be a DocumentWidget; the static cast does not check it.
    FormDiagram* currentView() const { return static_cast<DocumentWidget*>(tabs()->currentWidget())->getFormDiagram(); }
    QTableView* dockView(const QString& title) const;
    QUndoView* historyView() const;
    // A point added in a step of its own.
    Point* addPoint(const QString& step, QPointF pos);
    void resetDocuments(int count = 1);
    // The main window made the active one, as the window system makes it.
    bool activateWindow();
    void clickHistoryRow(int row);
    ForceDiagram* forceView() const;
    // The form view's pixel that shows a pixel of the force view, in the
    // force polygon window of the current document.
    QPoint formPixelOfForceView(QPoint forcePixel) const;
    // The form view's pixel that shows the middle of a widget of the force
    // polygon window of the current document.
    QPoint formPixelOfForceWindow(const QWidget* widget) const;
    // Draws a member with "Add member" from one pixel of the current form
    // view to another, then clicks its middle with the arrow.
    Member* drawAndSelectMember(QPoint from, QPoint to);
    // Points, members, a load and a label in the current document, in one
    // step; gives the label and the point at the far end of one member.
    std::pair<Label*, Point*> addElementsToSort();
    // "name=value" for each row of a properties model; empty without one.
    static QStringList propertyRows(const QAbstractItemModel* model);
    // The rows "Properties" shows for the element, as propertyRows gives them.
    static QStringList propertyRowsOf(ModelObject* element);

    // One application for the whole case, made in initTestCase and destroyed in cleanupTestCase.
    std::unique_ptr<Application> m_application;
    // Set by installFakeDialogs; tests script its answers and read what it recorded.
    FakeDialogs* m_dialogs = nullptr;
    // Holds the files that Save writes; QTemporaryDir removes it when the test object goes.
    QTemporaryDir m_folder;
};

void TestMenusAndDocks::initTestCase()
{
    KavolineTest::initDiagramTest();
    m_application = std::make_unique<Application>();
    m_dialogs = KavolineTest::installFakeDialogs(*m_application);
    // Any error the program reports fails the running test instead of showing a message.
    ErrorSink::setHandler([](const QString& message) { QFAIL(qPrintable(message)); });
    window()->resize(1000, 700);
    // Clicks and grabs below need the window on screen at a known size.
    QVERIFY(QTest::qWaitForWindowExposed(window()));
}

void TestMenusAndDocks::init()
{
    // Only the fake dialogs' answers and records are cleared; documents left by the previous test
    // stay until a test resets them.
    m_dialogs->clear();
}

void TestMenusAndDocks::cleanupTestCase()
{
    m_application.reset();
    // The handler is cleared only after the application is gone, so errors raised while it is
    // destroyed still fail the case.
    ErrorSink::setHandler({});
}

QTableView* TestMenusAndDocks::dockView(const QString& title) const
{
    // Matches the dock by its title and expects a table inside; null if no dock has the title or
    // its widget is no table.
    for (QDockWidget* dock : window()->findChildren<QDockWidget*>()) {
        if (dock->windowTitle() == title)
            return qobject_cast<QTableView*>(dock->widget());
    }
    return nullptr;
}

QUndoView* TestMenusAndDocks::historyView() const
{
    // The History dock holds the window's undo view.
    return window()->findChild<QUndoView*>();
}

Point* TestMenusAndDocks::addPoint(const QString& step, QPointF pos)
{
    // The point is created and placed before the step opens; only attaching it happens inside, so
    // the stack gains one step named by step.
    PointPtr point = current()->getFactory().create<Point>();
    point->setPos(pos);
    current()->beginCommand(step);
    point->addToDocument();
    current()->endCommand();
    return point.get();
}

void TestMenusAndDocks::resetDocuments(int count)
{
    // Each close takes the document out of the list, so the loop ends once all are closed.
    while (!m_application->getDocuments().isEmpty())
        m_application->closeDocument(m_application->getDocuments().first());
    // The last document opened is the current one, which tests that pass 2 rely on.
    for (int i = 0; i < count; ++i)
        m_application->newDocument();
}

bool TestMenusAndDocks::activateWindow()
{
    // Activation is only a request to the window system; the wait reports whether it happened, and
    // callers check the result.
    window()->activateWindow();
    return QTest::qWaitForWindowActive(window());
}

void TestMenusAndDocks::clickHistoryRow(int row)
{
    QUndoView* view = historyView();
    // Clicks the row's centre; row 0 of an undo view is the state before any step and row n the
    // state after step n.
    const QRect rect = view->visualRect(view->model()->index(row, 0));
    QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, rect.center());
}

ForceDiagram* TestMenusAndDocks::forceView() const
{
    // The force polygon's glyph in the current form scene hosts the force diagram in a window of
    // its own.
    const Glyph* glyph = currentView()->getFormScene()->getGlyph(current()->getFirstObjectOfType<ForcePolygon>());
    return static_cast<const ForcePolygonGlyph*>(glyph)->getForceDiagram();
}

QPoint TestMenusAndDocks::formPixelOfForceView(QPoint forcePixel) const
{
    // A force view pixel goes into its top-level window, which a proxy widget embeds in the form
    // scene, then from the scene to a form view pixel; mouse events at that pixel reach the force
    // view.
    const QWidget* forceViewport = forceView()->viewport();
    const QWidget* forceWindow = forceViewport->window();
    const QPointF inWindow = forceViewport->mapTo(forceWindow, forcePixel);
    return currentView()->mapFromScene(forceWindow->graphicsProxyWidget()->mapToScene(inWindow));
}

QPoint TestMenusAndDocks::formPixelOfForceWindow(const QWidget* widget) const
{
    const QWidget* forceWindow = forceView()->window();
    // The widget's centre goes the same way as a force view pixel, through the embedded window to
    // the scene.
    const QPointF inWindow = widget->mapTo(forceWindow, widget->rect().center());
    return currentView()->mapFromScene(forceWindow->graphicsProxyWidget()->mapToScene(inWindow));
}

Member* TestMenusAndDocks::drawAndSelectMember(QPoint from, QPoint to)
{
    const QList<Member*> before = current()->getObjectsOfType<Member>();
    QWidget* viewport = currentView()->viewport();
    // Press, two moves and release draw the member; the midpoint move lets the drag pass through
    // more than one position.
    action("Add member")->setChecked(true);
    QTest::mousePress(viewport, Qt::LeftButton, {}, from);
    QTest::mouseMove(viewport, (from + to) / 2);
    QTest::mouseMove(viewport, to);
    QTest::mouseRelease(viewport, Qt::LeftButton, {}, to);
    // The arrow tool comes back first, so the click below selects instead of drawing.
    action("Arrow tool")->setChecked(true);
    // The new member is the first one not there before the drag; null if the drag drew none.
    for (Member* member : current()->getObjectsOfType<Member>()) {
        if (before.contains(member))
            continue;
        // Where it ended, snapped.
        const QPointF middle = (member->getStartPos() + member->getEndPos()) / 2;
        // A member drawn in the force view has force scene coordinates, so its middle goes through
        // the force view and its window to a form pixel; a form member maps directly.
        QTest::mouseClick(viewport, Qt::LeftButton, {}, member->getSceneType() == SceneType::Force
                                                             ? formPixelOfForceView(forceView()->mapFromScene(middle))
                                                             : currentView()->mapFromScene(middle));
        return member;
    }
    return nullptr;
}

std::pair<Label*, Point*> TestMenusAndDocks::addElementsToSort()
{
    Document* document = current();
    Factory& factory = document->getFactory();
    // Everything is added inside one step, so a single Undo takes it all back.
    document->beginCommand(QStringLiteral("Add elements"));
    QList<PointPtr> points;
    // Four points; the members run from (10,10) to (200,10) and to (10,150), lengths 190 and 140,
    // and (-40,30) stays unconnected.
    for (const QPointF pos : {QPointF(10, 10), QPointF(200, 10), QPointF(10, 150), QPointF(-40, 30)}) {
        points.append(factory.create<Point>());
        points.last()->setPos(pos);
        points.last()->addToDocument();
    }
    const MemberPtr across = factory.create<Member>();
    across->setStart(points[0].get());
    across->setEnd(points[1].get());
    across->addToDocument();
    const MemberPtr down = factory.create<Member>();
    down->setStart(points[0].get());
    down->setEnd(points[2].get());
    down->addToDocument();
    // A load of (0,50) on the lower point and a label "a" on the horizontal member add two more
    // kinds of row to Items.
    const LoadPtr load = factory.create<Load>();
    load->setPoint(points[2].get());
    load->setVector(QPointF(0, 50));
    load->addToDocument();
    const LabelPtr label = factory.create<Label>();
    label->setSubject(across.get());
    label->setText(QStringLiteral("a"));
    label->addToDocument();
    document->endCommand();
    // The label gives Properties rows to sort; (200,10) is the far end that later tests move to
    // lengthen the member.
    return {label.get(), points[1].get()};
}

QStringList TestMenusAndDocks::propertyRows(const QAbstractItemModel* model)
{
    QStringList rows;
    // Column 0 is read as the property's name and column 1 as its value; a null model gives no
    // rows.
    for (int row = 0; model && row < model->rowCount(); ++row)
        rows.append(model->index(row, 0).data().toString() + QLatin1Char('=') + model->index(row, 1).data().toString());
    return rows;
}

QStringList TestMenusAndDocks::propertyRowsOf(ModelObject* element)
{
    // A fresh adapter on the element alone gives the rows the dock should match; it is destroyed
    // once they are read.
    return propertyRows(std::make_unique<QtModelItemAdapter>(element).get());
}

void TestMenusAndDocks::menusAndToolBarsHoldTheActions()
{
    QStringList menus;
    for (const QAction* menu : window()->menuBar()->actions())
        menus.append(menu->text());
    // Menu titles keep their "&" before the mnemonic letter.
    QCOMPARE(menus, (QStringList{"&File", "&Edit", "V&iew", "&Help"}));

    UI* ui = UI::instance();
    QCOMPARE(idsOf(ui->getMenu(Symbol("File"))->actions()), (QStringList{"New", "Open", "Save", "SaveAs", "Exit"}));
    QCOMPARE(idsOf(ui->getMenu(Symbol("Edit"))->actions()), (QStringList{"Cut", "Copy", "Paste", "Undo", "Redo"}));
    QCOMPARE(idsOf(ui->getMenu(Symbol("View"))->actions()), QStringList{"Show force polygon"});
    QCOMPARE(idsOf(ui->getMenu(Symbol("Help"))->actions()), QStringList{"About"});
    QCOMPARE(idsOf(ui->getToolBar(Symbol("File"))->actions()), (QStringList{"New", "Open", "Save"}));
    QCOMPARE(idsOf(ui->getToolBar(Symbol("Edit"))->actions()), (QStringList{"Cut", "Copy", "Paste", "Undo", "Redo"}));

    // One action per id, the same in menus and bars.
    QCOMPARE(ui->getMenu(Symbol("Edit"))->actions().at(3), action("Undo"));
    // The Grid bar ends with the force polygon switch that the View menu offers too.
    QCOMPARE(ui->getToolBar(Symbol("Grid"))->actions().last(), action("Show force polygon"));
    QCOMPARE(ui->getMenu(Symbol("View"))->actions().first(), action("Show force polygon"));

    QStringList bars;
    // Direct children only, in the order the window holds them.
    for (const QToolBar* bar : window()->findChildren<QToolBar*>(QString(), Qt::FindDirectChildrenOnly))
        bars.append(bar->windowTitle());
    QCOMPARE(bars, (QStringList{"&File", "&Edit", "Tools", "Grid"}));

    QCOMPARE(action("New")->text(), QStringLiteral("&New"));
    QCOMPARE(action("Undo")->statusTip(), QStringLiteral("Undo the last action"));
    QVERIFY(action("Show force polygon")->isCheckable());
    // Checked on the document the application opens at start, still untouched.
    for (const char* id : {"Cut", "Copy", "Paste", "Undo", "Redo", "Save"})
        QVERIFY2(!action(id)->isEnabled(), id);
    for (const char* id : {"New", "Open", "SaveAs", "Exit", "About"})
        QVERIFY2(action(id)->isEnabled(), id);

    QStringList docks;
    for (QDockWidget* dock : window()->findChildren<QDockWidget*>()) {
        QCOMPARE(window()->dockWidgetArea(dock), Qt::RightDockWidgetArea);
        docks.append(dock->windowTitle());
    }
    QCOMPARE(docks, (QStringList{"Items", "Properties", "History"}));
    for (const char* title : {"Items", "Properties"}) {
        QTableView* view = dockView(QString::fromLatin1(title));
        QVERIFY(view);
        QVERIFY(view->horizontalHeader()->stretchLastSection());
        QVERIFY(view->alternatingRowColors());
        QVERIFY(view->isSortingEnabled());
        // No arrow yet, and the rows as their list gives them.
        QCOMPARE(view->horizontalHeader()->sortIndicatorSection(), -1);
        for (int column : {0, 1})
            QCOMPARE(shownColumn(view, column), cellsOf(listOf(view), column));
    }
    // The start document's list holds a force polygon and two grid rows, in list order.
    QCOMPARE(shownColumn(dockView(QStringLiteral("Items")), 0),
             (QVariantList{"forcePolygon", "grid", "grid"}));
    // History shows the application's undo group, so it follows whichever stack is active.
    QCOMPARE(historyView()->group(), &m_application->getUndoGroup());
}

void TestMenusAndDocks::actionsAnswerToTheirKeys_data()
{
    QTest::addColumn<QString>("id");
    QTest::addColumn<QList<QKeySequence>>("keys");
    // Standard actions take the platform's bindings, which can be several sequences; Exit, Undo
    // and Redo have fixed keys, and About has none.
    QTest::newRow("New") << "New" << QKeySequence::keyBindings(QKeySequence::New);
    QTest::newRow("Open") << "Open" << QKeySequence::keyBindings(QKeySequence::Open);
    QTest::newRow("Save") << "Save" << QKeySequence::keyBindings(QKeySequence::Save);
    QTest::newRow("SaveAs") << "SaveAs" << QKeySequence::keyBindings(QKeySequence::SaveAs);
    QTest::newRow("Cut") << "Cut" << QKeySequence::keyBindings(QKeySequence::Cut);
    QTest::newRow("Copy") << "Copy" << QKeySequence::keyBindings(QKeySequence::Copy);
    QTest::newRow("Paste") << "Paste" << QKeySequence::keyBindings(QKeySequence::Paste);
    QTest::newRow("Exit") << "Exit" << QList<QKeySequence>{QKeySequence(QStringLiteral("Ctrl+Q"))};
    QTest::newRow("Undo") << "Undo" << QList<QKeySequence>{QKeySequence(QStringLiteral("Ctrl+Z"))};
    QTest::newRow("Redo") << "Redo" << QList<QKeySequence>{QKeySequence(QStringLiteral("Ctrl+Y"))};
    QTest::newRow("About") << "About" << QList<QKeySequence>{};
}

void TestMenusAndDocks::actionsAnswerToTheirKeys()
{
    QFETCH(QString, id);
    QFETCH(QList<QKeySequence>, keys);
    QCOMPARE(Registered<Action>::get(Symbol(id))->shortcuts(), keys);
}

void TestMenusAndDocks::editingActionsFollowTheDocuments()
{
    // With no document, only actions that need none stay enabled, and Items shows no model.
    resetDocuments(0);
    QVERIFY(!action("SaveAs")->isEnabled());
    QVERIFY(!action("Save")->isEnabled());
    for (const char* id : {"New", "Open", "Exit", "About"})
        QVERIFY2(action(id)->isEnabled(), id);
    QCOMPARE(rows(dockView(QStringLiteral("Items"))), 0);

    action("New")->trigger();
    QCOMPARE(m_application->getDocuments().size(), 1);
    QVERIFY(action("SaveAs")->isEnabled());
    // Items now shows the new document's table model, behind its sort proxy.
    QCOMPARE(listOf(dockView(QStringLiteral("Items"))), current()->getTableModel());
}

void TestMenusAndDocks::undoActionNamesTheStep()
{
    resetDocuments();
    Action* undo = action("Undo");
    Action* redo = action("Redo");
    QVERIFY(!undo->isEnabled());
    // The step's name is what Undo's text carries; the document is now modified, so Save turns on.
    addPoint(QStringLiteral("Add member"), QPointF(10, 10));
    QCOMPARE(undo->text(), QStringLiteral("Undo Add member"));
    QVERIFY(undo->isEnabled());
    QVERIFY(!redo->isEnabled());
    QVERIFY(action("Save")->isEnabled());

    undo->trigger();
    QVERIFY(!undo->isEnabled());
    QVERIFY(redo->isEnabled());
    QCOMPARE(redo->text(), QStringLiteral("Redo Add member"));
    // Back at the clean index, Save turns off again.
    QVERIFY(!action("Save")->isEnabled());
    redo->trigger();
    // Redo brings back the same point, not a second one.
    QCOMPARE(current()->getObjectsOfType<Point>().size(), 1);
}

void TestMenusAndDocks::undoRevertsTheOpenStepFirst_data()
{
    QTest::addColumn<QString>("how");
    QTest::addColumn<bool>("preview");
    QTest::addColumn<int>("index");
    // Undo takes back pending work alone; a click in the history goes where it points.
    QTest::newRow("Undo, a step open") << "action" << false << 2;
    QTest::newRow("Undo, a preview open") << "action" << true << 1;
    QTest::newRow("History, a step open") << "history" << false << 1;
    QTest::newRow("History, a preview open") << "history" << true << 1;
    QTest::newRow("History key, a step open") << "history key" << false << 1;
}

void TestMenusAndDocks::undoRevertsTheOpenStepFirst()
{
    QFETCH(QString, how);
    QFETCH(bool, preview);
    QFETCH(int, index);
    resetDocuments();
    Document* document = current();
    Point* first = addPoint(QStringLiteral("Add point"), QPointF(10, 10));
    Point* second = addPoint(QStringLiteral("Add point"), QPointF(20, 20));
    QCOMPARE(document->getUndoStack().index(), 2);

    // A tool's step: a new clip point, or an extend preview.
    document->beginCommand(QStringLiteral("Clip line"));
    PointPtr open = document->getFactory().create<Point>();
    open->setPos(QPointF(30, 30));
    open->addToDocument();
    // The open work also moves the second point, so whichever way it ends, (20,20) must come back.
    second->setPos(QPointF(25, 25));
    if (preview)
        document->markPreview();

    if (how == QLatin1String("action")) {
        action("Undo")->trigger();
    } else if (how == QLatin1String("history")) {
        clickHistoryRow(1);
    } else {
        // Up in the focused history list moves one row, to the state after the first step.
        historyView()->setFocus();
        QTest::keyClick(historyView(), Qt::Key_Up);
    }

    // In every row the open work is gone; with index 1 the second point is detached too, with
    // index 2 it stays.
    QVERIFY(!document->isCommandOpen());
    QCOMPARE(document->getUndoStack().index(), index);
    QVERIFY(!open->isAttached());
    QCOMPARE(second->isAttached(), index == 2);
    QVERIFY(first->isAttached());
    QCOMPARE(second->getPos(), QPointF(20, 20));

    // From index 1 Redo re-adds the second point; from index 2 there is nothing to redo. Both end
    // with two points, the second at (20,20), and the open point never back.
    action("Redo")->trigger();
    QVERIFY(second->isAttached());
    QCOMPARE(second->getPos(), QPointF(20, 20));
    QVERIFY(!open->isAttached());
    QCOMPARE(document->getObjectsOfType<Point>().size(), 2);
}

void TestMenusAndDocks::nothingMovesTheHistoryUnderADrag_data()
{
    QTest::addColumn<QString>("operation");
    QTest::newRow("Undo") << "Undo";
    QTest::newRow("Undo key") << "Ctrl+Z";
    QTest::newRow("Redo") << "Redo";
    QTest::newRow("History") << "History";
    // Save As, or Save of a drawing without a file, ask for a name first:
    // the dialog takes the mouse and so ends the drag.
    QTest::newRow("Save") << "Save";
}

void TestMenusAndDocks::nothingMovesTheHistoryUnderADrag()
{
    QFETCH(QString, operation);
    resetDocuments();
    Document* document = current();
    Point* point = addPoint(QStringLiteral("Add point"), QPointF(10, 10));
    addPoint(QStringLiteral("Add point"), QPointF(50, 10));
    // One step undone, so both Undo and Redo have something to do and any move of the history
    // would show.
    document->undo();
    QCOMPARE(document->getUndoStack().index(), 1);
    FormDiagram* view = currentView();
    QVERIFY(QTest::qWaitForWindowExposed(view->window()));

    // The file exists afterwards only if Save went through.
    const QString fileName = m_folder.filePath(QStringLiteral("drag.kvd"));
    QFile::remove(fileName);
    // Only the Save row gets a file name, so Save has no dialog that could end the drag and must
    // hold back by itself.
    if (operation == QLatin1String("Save"))
        document->setFileName(QFileInfo(fileName));

    // A drag in the diagram owns the open step.
    QTest::mousePress(view->viewport(), Qt::LeftButton, {}, view->mapFromScene(QPointF(200, 200)));
    document->beginCommand(QStringLiteral("Move point"));
    point->setPos(QPointF(15, 15));

    const auto perform = [&] {
        if (operation == QLatin1String("Ctrl+Z")) {
            QTest::keyClick(view->viewport(), Qt::Key_Z, Qt::ControlModifier);
        } else if (operation == QLatin1String("History")) {
            clickHistoryRow(0);
        } else {
            // Undo, Redo and Save go through their actions, looked up by the row's id.
            action(qPrintable(operation))->trigger();
        }
    };
    perform();
    // Under the held button each operation leaves all as it was: step open, index 1, point at
    // (15,15), nothing asked and no file written.
    QVERIFY(document->isCommandOpen());
    QCOMPARE(document->getUndoStack().index(), 1);
    QCOMPARE(point->getPos(), QPointF(15, 15));
    QVERIFY(m_dialogs->asked.isEmpty());
    QVERIFY(!QFile::exists(fileName));

    // Once the button is up, the same goes through.
    QTest::mouseRelease(view->viewport(), Qt::LeftButton, {}, view->mapFromScene(QPointF(200, 200)));
    perform();
    // Save now writes; any other operation has moved the index or closed the open step.
    if (operation == QLatin1String("Save"))
        QVERIFY(QFile::exists(fileName));
    else
        QVERIFY(document->getUndoStack().index() != 1 || !document->isCommandOpen());
    // Drops whatever is still open before the next test replaces the documents.
    document->abortCommand();
}

// The text editor would undo its own typing, which changes the text and so
// records one more step; the keys reach the document's history instead.
void TestMenusAndDocks::undoKeysWalkTheHistoryWhileALabelIsEdited()
{
    resetDocuments();
    Document* document = current();
    Point* start = addPoint(QStringLiteral("Add point"), QPointF(0, 0));
    Point* end = addPoint(QStringLiteral("Add point"), QPointF(200, 0));
    document->beginCommand(QStringLiteral("Add labelled member"));
    const MemberPtr member = document->getFactory().create<Member>();
    member->setStart(start);
    member->setEnd(end);
    member->addToDocument();
    const LabelPtr label = document->getFactory().create<Label>();
    label->setSubject(member.get());
    label->setText(QStringLiteral("x"));
    label->addToDocument();
    document->endCommand();

    QVERIFY(activateWindow());
    FormDiagram* view = currentView();
    view->setFocus();
    // Opens the label's text for typing; the view has the focus, so the typed keys reach the
    // editor.
    view->getFormScene()->editLabel(label.get());
    auto* glyph = dynamic_cast<LabelGlyph*>(view->getFormScene()->getGlyph(label.get()));
    QVERIFY(glyph->isEditing());
    QTest::keyClicks(view->viewport(), QStringLiteral("abc"));
    QUndoStack& stack = document->getUndoStack();
    // Each letter typed becomes a step of its own: the newest is "Edit label", and one Ctrl+Z
    // below takes "abc" back to "ab".
    const int count = stack.count();
    QCOMPARE(stack.text(count - 1), QStringLiteral("Edit label"));

    const QList<std::pair<QKeySequence, QString>> keys{
        {QKeySequence(QStringLiteral("Ctrl+Z")), QStringLiteral("ab")},
        {QKeySequence(QStringLiteral("Ctrl+Z")), QStringLiteral("a")},
        {QKeySequence(QStringLiteral("Ctrl+Y")), QStringLiteral("ab")},
    };
    // Ctrl+Z lowers the index by one and Ctrl+Y raises it, while the count stays put: changing the
    // text back records nothing new.
    int index = count;
    for (const auto& [sequence, text] : keys) {
        QTest::keySequence(view->viewport(), sequence);
        index += sequence == QKeySequence(QStringLiteral("Ctrl+Z")) ? -1 : 1;
        QCOMPARE(label->getText(), text);
        QCOMPARE(glyph->getTextItem()->toPlainText(), text);
        QCOMPARE(stack.index(), index);
        QCOMPARE(stack.count(), count);
        QVERIFY(!document->isCommandOpen());
        QVERIFY(glyph->isEditing());
    }

    // Typing goes on after the text that came back, as a step of its own.
    QTest::keyClicks(view->viewport(), QStringLiteral("d"));
    QCOMPARE(label->getText(), QStringLiteral("abd"));
    // From index count - 1 the new step drops the one redoable step, so index and count both come
    // back to count.
    QCOMPARE(stack.index(), count);
    QCOMPARE(stack.count(), count);
}

void TestMenusAndDocks::propertiesShowTheOneSelectedElement()
{
    resetDocuments();
    Point* first = addPoint(QStringLiteral("Add point"), QPointF(10, 10));
    Point* second = addPoint(QStringLiteral("Add point"), QPointF(50, 10));
    FormScene* scene = currentView()->getFormScene();
    QTableView* properties = dockView(QStringLiteral("Properties"));
    QCOMPARE(rows(properties), 0);
    // The rows an element's own adapter gives, which the dock must match.
    const int propertyCount = QtModelItemAdapter(first).rowCount();
    QVERIFY(propertyCount > 0);

    scene->getGlyph(first)->setSelected(true);
    QVERIFY(qobject_cast<const QtModelItemAdapter*>(listOf(properties)));
    QCOMPARE(rows(properties), propertyCount);

    // Two selected elements show nothing; deselecting one brings the other's rows back.
    scene->getGlyph(second)->setSelected(true);
    QCOMPARE(rows(properties), 0);
    scene->getGlyph(second)->setSelected(false);
    QCOMPARE(rows(properties), propertyCount);

    // Another tab empties it.
    m_application->newDocument();
    QCOMPARE(rows(properties), 0);
}

void TestMenusAndDocks::propertiesShowOnlyTheCurrentDocument()
{
    // The second document is current after the reset, so the first is made current by hand before
    // the point is added there.
    resetDocuments(2);
    Document* second = current();
    Document* first = window()->documentAt(0);
    m_application->setCurrentDocument(first);
    Point* point = addPoint(QStringLiteral("Add point"), QPointF(10, 10));
    FormScene* scene = currentView()->getFormScene();
    // The user works in the first document's diagram.
    scene->activate();
    scene->getGlyph(point)->setSelected(true);
    QTableView* properties = dockView(QStringLiteral("Properties"));
    QVERIFY(rows(properties) > 0);

    // The second document brings back its own scene, where nothing is selected.
    m_application->setCurrentDocument(second);
    // Switching documents makes the new one's scene the active one, so the selection read from it
    // is empty.
    QVERIFY(Scene::getActiveScene());
    QCOMPARE(Scene::getActiveScene()->getDocument(), second);
    QCOMPARE(rows(properties), 0);
    QVERIFY(m_application->getActiveSelection().isEmpty());

    // Going back restores the first scene, where the point is still selected.
    m_application->setCurrentDocument(first);
    QCOMPARE(Scene::getActiveScene(), scene);
    QVERIFY(rows(properties) > 0);
}

void TestMenusAndDocks::documentBroughtBackShowsItsSelection_data()
{
    QTest::addColumn<bool>("inForceView");
    QTest::addColumn<bool>("selectInNewTab");
    QTest::addColumn<bool>("closeNewTab");

    QTest::newRow("form view, its tab clicked") << false << true << false;
    QTest::newRow("form view, back from an untouched tab") << false << false << false;
    QTest::newRow("force view, its tab clicked") << true << true << false;
    // With closeNewTab the first document comes back because the second closes, not by a click on
    // its tab.
    QTest::newRow("form view, the new tab closed") << false << true << true;
    QTest::newRow("force view, the new tab closed") << true << false << true;
}

// A document that becomes current again, by its tab or as the tab in front
// of it closes, brings back the scene the user last pressed in there:
// "Properties" shows what is selected in it and the Delete key removes that.
void TestMenusAndDocks::documentBroughtBackShowsItsSelection()
{
    QFETCH(bool, inForceView);
    QFETCH(bool, selectInNewTab);
    QFETCH(bool, closeNewTab);
    resetDocuments();
    QVERIFY(activateWindow());
    QTableView* properties = dockView(QStringLiteral("Properties"));

    Document* first = current();
    // Ends are placed by fractions of the viewport, so they stay inside it at any size; in a
    // viewport 800 wide, 0.1 to 0.3 runs from 80 to 240.
    const QRect area = currentView()->viewport()->rect();
    const auto formPixel = [&area](double x, double y) {
        return QPoint(qRound(area.width() * x), qRound(area.height() * y));
    };
    QPoint from = formPixel(0.1, 0.8);
    QPoint to = formPixel(0.3, 0.9);
    // In the force view the member runs between two force view pixels, mapped onto the form view
    // that hosts the window.
    if (inForceView) {
        from = formPixelOfForceView(QPoint(40, 60));
        to = formPixelOfForceView(QPoint(140, 120));
    }
    // Both ends must land in the viewport or the press and release would miss the drawing.
    QVERIFY(area.contains(from) && area.contains(to));
    Member* member = drawAndSelectMember(from, to);
    QVERIFY(member);
    QCOMPARE(member->getSceneType(), inForceView ? SceneType::Force : SceneType::Form);
    // The rows shown now, kept to compare once the document comes back.
    const QStringList shown = propertyRows(properties->model());
    QCOMPARE(shown, propertyRowsOf(member));

    // Ctrl+N opens a second document, which becomes current and leaves Properties empty.
    QTest::keyClick(window(), Qt::Key_N, Qt::ControlModifier);
    Document* second = current();
    QVERIFY(second != first);
    QVERIFY(propertyRows(properties->model()).isEmpty());
    if (selectInNewTab) {
        // A selection in the new tab as well, which must not carry over when the first comes back.
        QVERIFY(drawAndSelectMember(formPixel(0.1, 0.8), formPixel(0.3, 0.9)));
        QVERIFY(!propertyRows(properties->model()).isEmpty());
    }

    QTabBar* tabBar = tabs()->tabBar();
    // Closing asks about the new member.
    m_dialogs->saveAnswer = QMessageBox::Discard;
    // Either the second tab's close button or the middle of the first tab; both leave the first
    // document current.
    if (closeNewTab)
        QTest::mouseClick(tabBar->tabButton(window()->indexOf(second), QTabBar::RightSide), Qt::LeftButton);
    else
        QTest::mouseClick(tabBar, Qt::LeftButton, {}, tabBar->tabRect(window()->indexOf(first)).center());
    QCOMPARE(current(), first);
    QVERIFY(Scene::getActiveScene());
    QCOMPARE(Scene::getActiveScene()->getDocument(), first);
    QCOMPARE(Scene::getActiveScene()->getSceneType(), inForceView ? SceneType::Force : SceneType::Form);
    QCOMPARE(propertyRows(properties->model()), shown);

    // The key goes where the keyboard's focus is.
    QVERIFY(QApplication::focusWidget());
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Delete);
    QVERIFY(!member->isAttached());
    // The removal is the newest step, so its text sits just below the index.
    QCOMPARE(first->getUndoStack().text(first->getUndoStack().index() - 1), QStringLiteral("Remove item"));
    QVERIFY(propertyRows(properties->model()).isEmpty());

    // Undone, the step sits at the index, and the member is back.
    QTest::keyClick(window(), Qt::Key_Z, Qt::ControlModifier);
    QVERIFY(member->isAttached());
    QCOMPARE(first->getUndoStack().text(first->getUndoStack().index()), QStringLiteral("Remove item"));
}

void TestMenusAndDocks::keysGoToTheTabInFrontAfterTheQuestion_data()
{
    QTest::addColumn<int>("answer");
    QTest::addColumn<bool>("keysInItems");
    QTest::newRow("Discard") << int(QMessageBox::Discard) << false;
    QTest::newRow("Save into a file") << int(QMessageBox::Save) << false;
    QTest::newRow("Discard, the keys in Items") << int(QMessageBox::Discard) << true;
}

// A modified tab closed by its button asks first, and the question has the
// keyboard while it is up. Once the window is active again, the keys that
// went to the closed tab's drawing go to the drawing in front: Delete
// removes what is selected there. Keys that went to a dock stay there.
void TestMenusAndDocks::keysGoToTheTabInFrontAfterTheQuestion()
{
    QFETCH(int, answer);
    QFETCH(bool, keysInItems);
    resetDocuments();
    QVERIFY(activateWindow());

    Document* first = current();
    const QRect area = currentView()->viewport()->rect();
    // A selected member across the lower quarter of the first document's view.
    Member* member = drawAndSelectMember(QPoint(area.width() / 10, area.height() * 3 / 4),
                                         QPoint(area.width() * 3 / 10, area.height() * 3 / 4));
    QVERIFY(member);
    QTest::keyClick(window(), Qt::Key_N, Qt::ControlModifier);
    Document* second = current();
    QVERIFY(second != first);
    // A point added with the mouse leaves the second document unsaved, so closing it asks.
    action("Add point")->setChecked(true);
    QTest::mouseClick(currentView()->viewport(), Qt::LeftButton, {}, area.center());
    action("Arrow tool")->setChecked(true);
    QVERIFY(!second->getUndoStack().isClean());

    QTableView* items = dockView(QStringLiteral("Items"));
    if (keysInItems) {
        // A click in Items gives the keys to that dock instead of the drawing.
        QTest::mouseClick(items->viewport(), Qt::LeftButton, {}, QPoint(5, 5));
        QCOMPARE(QApplication::focusWidget(), items);
    } else {
        currentView()->setFocus();
    }

    m_dialogs->questionTakesTheKeys = true;
    m_dialogs->saveAnswer = QMessageBox::StandardButton(answer);
    const QString fileName = m_folder.filePath(QStringLiteral("closed.kvd"));
    QFile::remove(fileName);
    // Save is answered with this file name, so the Save row writes it.
    m_dialogs->saveNames = QStringList{fileName};
    QTabBar* tabBar = tabs()->tabBar();
    QTest::mouseClick(tabBar->tabButton(window()->indexOf(second), QTabBar::RightSide), Qt::LeftButton);
    // Save asks twice, the question and then the name; Discard asks only the question.
    QCOMPARE(m_dialogs->asked.size(), answer == QMessageBox::Save ? 2 : 1);
    QVERIFY(m_dialogs->asked.first().startsWith(QStringLiteral("ask ")));
    QCOMPARE(QFile::exists(fileName), answer == QMessageBox::Save);
    // Only the first document remains, and it is current.
    QCOMPARE(m_application->getDocuments(), QList<Document*>{first});
    QCOMPARE(current(), first);

    // The window system makes the main window active again.
    QVERIFY(activateWindow());
    QWidget* keys = QApplication::focusWidget();
    // Keys given to Items stay there; the rest concerns the drawing.
    if (keysInItems) {
        QCOMPARE(keys, items);
        return;
    }
    QVERIFY(keys);
    // The focus must be the form view or a widget inside it; otherwise the message names the class
    // that got it.
    QVERIFY2(keys == currentView() || currentView()->isAncestorOf(keys),
             qPrintable(QStringLiteral("the keys go to a %1").arg(QLatin1String(keys->metaObject()->className()))));
    QTest::keyClick(keys, Qt::Key_Delete);
    QVERIFY(!member->isAttached());
    QCOMPARE(first->getUndoStack().text(first->getUndoStack().index() - 1), QStringLiteral("Remove item"));
    QTest::keyClick(keys, Qt::Key_Z, Qt::ControlModifier);
    QVERIFY(member->isAttached());
}

void TestMenusAndDocks::hiddenForceWindowKeepsNothingSelected_data()
{
    QTest::addColumn<bool>("byItsButton");
    QTest::addColumn<bool>("tabSwitch");
    QTest::newRow("Grid tool bar") << false << false;
    QTest::newRow("its Hide button") << true << false;
    QTest::newRow("Grid tool bar, another tab and back") << false << true;
}

// What is selected in the force view goes when its window is hidden:
// "Properties" shows what is selected in the form view, and the Delete key
// removes that, not what no one can see. Undone, the window comes back with
// nothing selected in it.
void TestMenusAndDocks::hiddenForceWindowKeepsNothingSelected()
{
    QFETCH(bool, byItsButton);
    QFETCH(bool, tabSwitch);
    resetDocuments();
    QVERIFY(activateWindow());
    QTableView* properties = dockView(QStringLiteral("Properties"));
    Document* document = current();

    const QRect area = currentView()->viewport()->rect();
    // One member drawn in the form view, then one in the force view; the second leaves the force
    // scene active and its member in Properties.
    Member* formMember = drawAndSelectMember(QPoint(area.width() / 10, area.height() * 8 / 10),
                                             QPoint(area.width() * 3 / 10, area.height() * 9 / 10));
    QVERIFY(formMember);
    Member* forceMember = drawAndSelectMember(formPixelOfForceView(QPoint(40, 60)), formPixelOfForceView(QPoint(140, 120)));
    QVERIFY(forceMember);
    QCOMPARE(forceMember->getSceneType(), SceneType::Force);
    QCOMPARE(Scene::getActiveScene()->getSceneType(), SceneType::Force);
    QCOMPARE(propertyRows(properties->model()), propertyRowsOf(forceMember));

    // The force polygon's glyph is the window shown in the form scene; its visibility tells
    // whether it is hidden.
    const auto* forceWindow =
        static_cast<const ForcePolygonGlyph*>(currentView()->getFormScene()->getGlyph(document->getFirstObjectOfType<ForcePolygon>()));
    if (byItsButton) {
        auto* bar = forceView()->window()->findChild<QToolBar*>();
        QWidget* hide = nullptr;
        // The Hide button is the widget of the "Force close" action on the force window's own bar;
        // it is clicked through the form view, where that window lives.
        for (QAction* barAction : bar->actions()) {
            if (barAction->objectName() == QLatin1String("Force close"))
                hide = bar->widgetForAction(barAction);
        }
        QVERIFY(hide);
        QTest::mouseClick(currentView()->viewport(), Qt::LeftButton, {}, formPixelOfForceWindow(hide));
    } else {
        QToolBar* grid = UI::instance()->getToolBar(Symbol("Grid"));
        QTest::mouseClick(grid->widgetForAction(action("Show force polygon")), Qt::LeftButton);
    }
    QVERIFY(!forceWindow->isVisible());
    // Either way hiding is one step, named "Hide force polygon".
    QCOMPARE(document->getUndoStack().text(document->getUndoStack().index() - 1), QStringLiteral("Hide force polygon"));
    // The active scene falls back to the form scene, whose member is still selected.
    QCOMPARE(Scene::getActiveScene(), currentView()->getFormScene());
    const QStringList formRows = propertyRowsOf(formMember);
    QCOMPARE(propertyRows(properties->model()), formRows);

    if (tabSwitch) {
        // A new tab and back by the tab bar must bring the form scene back, not the hidden force
        // scene.
        QTest::keyClick(window(), Qt::Key_N, Qt::ControlModifier);
        QTabBar* tabBar = tabs()->tabBar();
        QTest::mouseClick(tabBar, Qt::LeftButton, {}, tabBar->tabRect(window()->indexOf(document)).center());
        QCOMPARE(current(), document);
        QCOMPARE(Scene::getActiveScene(), currentView()->getFormScene());
        QCOMPARE(propertyRows(properties->model()), formRows);
    }

    currentView()->setFocus();
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Delete);
    // Delete reaches only the form member; the hidden force member stays.
    QVERIFY(forceMember->isAttached());
    QVERIFY(!formMember->isAttached());
    QCOMPARE(document->getUndoStack().text(document->getUndoStack().index() - 1), QStringLiteral("Remove item"));

    // The first Ctrl+Z restores the form member, the second undoes the hiding; the window returns
    // with nothing selected in glyphs or items.
    QTest::keyClick(window(), Qt::Key_Z, Qt::ControlModifier);
    QVERIFY(formMember->isAttached());
    QTest::keyClick(window(), Qt::Key_Z, Qt::ControlModifier);
    QVERIFY(forceWindow->isVisible());
    QVERIFY(forceView()->getForceScene()->getSelectedGlyphs().isEmpty());
    QVERIFY(forceView()->getForceScene()->selectedItems().isEmpty());
}

// A tool's offer in the force view (the extend tool's highlight) goes with
// the window: hidden and shown again by Undo, it offers nothing until the
// mouse moves over a view again.
void TestMenusAndDocks::hiddenForceWindowKeepsNoOffer()
{
    resetDocuments();
    QVERIFY(activateWindow());
    Document* document = current();
    Member* forceMember = drawAndSelectMember(formPixelOfForceView(QPoint(40, 60)), formPixelOfForceView(QPoint(140, 60)));
    QVERIFY(forceMember);
    ForceScene* forceScene = forceView()->getForceScene();
    action("Extend line")->setChecked(true);
    // A point past the end by a quarter of the member's length: for a member 100 units long, 25
    // beyond its end.
    const QPointF beyond = forceMember->getEndPos() + (forceMember->getEndPos() - forceMember->getStartPos()) / 4;
    QTest::mouseMove(currentView()->viewport(), formPixelOfForceView(forceView()->mapFromScene(beyond)));
    // Hovering there with Extend line opens a preview and highlights the member.
    QVERIFY(document->isPreviewOpen());
    QVERIFY(forceScene->getGlyph(forceMember)->hasState(Glyph::Highlighted));

    QToolBar* grid = UI::instance()->getToolBar(Symbol("Grid"));
    QTest::mouseClick(grid->widgetForAction(action("Show force polygon")), Qt::LeftButton);
    // Hiding drops the preview: the member stays a segment and loses its highlight.
    QVERIFY(!forceScene->views().first()->isVisible());
    QVERIFY(forceMember->isSegment());
    QVERIFY(!forceScene->getGlyph(forceMember)->hasState(Glyph::Highlighted));

    // Undo shows the window again without bringing the highlight back.
    QTest::keyClick(window(), Qt::Key_Z, Qt::ControlModifier);
    QVERIFY(forceScene->views().first()->isVisible());
    QVERIFY(!forceScene->getGlyph(forceMember)->hasState(Glyph::Highlighted));
    QVERIFY(forceMember->isSegment());
}

// Moving and resizing the force polygon window, and undoing and redoing
// that, leave what is selected in it selected.
void TestMenusAndDocks::movedForceWindowKeepsItsSelection()
{
    resetDocuments();
    QVERIFY(activateWindow());
    QTableView* properties = dockView(QStringLiteral("Properties"));
    Document* document = current();
    Member* forceMember = drawAndSelectMember(formPixelOfForceView(QPoint(40, 60)), formPixelOfForceView(QPoint(140, 120)));
    QVERIFY(forceMember);
    ForceScene* forceScene = forceView()->getForceScene();
    const QStringList rows = propertyRowsOf(forceMember);
    // True while the force member stays selected, its scene stays active and Properties shows its
    // rows.
    const auto stillSelected = [&] {
        return forceScene->getGlyph(forceMember)->isSelected() && Scene::getActiveScene() == forceScene
               && propertyRows(properties->model()) == rows;
    };
    QVERIFY(stillSelected());

    auto* forcePolygon = document->getFirstObjectOfType<ForcePolygon>();
    QWidget* viewport = currentView()->viewport();
    // Press, a move half way, a move to the end and release, at form view pixels mapped from scene
    // points.
    const auto dragFrame = [&](QPointF from, QPointF by) {
        const QPoint start = currentView()->mapFromScene(from);
        const QPoint end = currentView()->mapFromScene(from + by);
        QTest::mousePress(viewport, Qt::LeftButton, {}, start);
        QTest::mouseMove(viewport, (start + end) / 2);
        QTest::mouseMove(viewport, end);
        QTest::mouseRelease(viewport, Qt::LeftButton, {}, end);
    };
    const QPointF place = forcePolygon->getPos();
    const QSizeF size = forcePolygon->getSize();
    // By the title on its band, then by the right edge.
    const QWidget* title = forceView()->window()->findChild<QToolBar*>()->findChild<QLabel*>();
    QVERIFY(title);
    // The title label on the window's bar is the handle: dragged 40 left and 30 down in the scene.
    dragFrame(currentView()->mapToScene(formPixelOfForceWindow(title)), QPointF(-40, 30));
    const QPointF moved = forcePolygon->getPos();
    QVERIFY(moved.x() < place.x() && moved.y() > place.y());
    QCOMPARE(forcePolygon->getSize(), size);
    QVERIFY(stillSelected());
    // A point 2 units inside the right edge, half way down, drags that edge 50 to the right: the
    // position stays and the width grows.
    dragFrame(moved + QPointF(size.width() - 2, size.height() / 2), QPointF(50, 0));
    QCOMPARE(forcePolygon->getPos(), moved);
    QVERIFY(forcePolygon->getSize().width() > size.width());
    QVERIFY(stillSelected());
    QUndoStack& stack = document->getUndoStack();
    // Each drag is a step of its own, the move and then the resize.
    QCOMPARE(stack.text(stack.index() - 2), QStringLiteral("Move force polygon"));
    QCOMPARE(stack.text(stack.index() - 1), QStringLiteral("Resize force polygon"));

    // Two Ctrl+Z undo the resize and the move; Ctrl+Y then redoes the move.
    QTest::keyClick(window(), Qt::Key_Z, Qt::ControlModifier);
    QTest::keyClick(window(), Qt::Key_Z, Qt::ControlModifier);
    QCOMPARE(forcePolygon->getPos(), place);
    QVERIFY(stillSelected());
    QTest::keyClick(window(), Qt::Key_Y, Qt::ControlModifier);
    QCOMPARE(forcePolygon->getPos(), moved);
    QVERIFY(stillSelected());
}

void TestMenusAndDocks::viewsKeepTheirSelectionModels()
{
    resetDocuments(2);
    Document* second = current();
    Document* first = window()->documentAt(0);
    // The point goes into the second document, current after the reset.
    Point* point = addPoint(QStringLiteral("Add point"), QPointF(10, 10));
    Glyph* glyph = currentView()->getFormScene()->getGlyph(point);
    const auto selectionModels = [this] { return window()->findChildren<QItemSelectionModel*>().size(); };

    // One round first, so whatever the first switch and selection create is already in the
    // baseline count.
    m_application->setCurrentDocument(first);
    m_application->setCurrentDocument(second);
    glyph->setSelected(true);
    glyph->setSelected(false);
    const qsizetype count = selectionModels();
    // Thirty more rounds of switching and selecting must leave the number of selection models
    // under the window unchanged.
    for (int i = 0; i < 30; ++i) {
        m_application->setCurrentDocument(first);
        m_application->setCurrentDocument(second);
        glyph->setSelected(true);
        glyph->setSelected(false);
    }
    QCOMPARE(selectionModels(), count);
}

void TestMenusAndDocks::rowsFollowTheArrowInTheHeader_data()
{
    QTest::addColumn<QString>("dock");
    QTest::addColumn<int>("column");
    QTest::addColumn<bool>("editMeanwhile");
    QTest::newRow("Items by type") << "Items" << 0 << false;
    QTest::newRow("Items by measure") << "Items" << 1 << false;
    QTest::newRow("Properties by property") << "Properties" << 0 << false;
    QTest::newRow("Properties by value") << "Properties" << 1 << false;
    QTest::newRow("Items by measure, drawn, moved and undone meanwhile") << "Items" << 1 << true;
}

// A click on a column's header sorts the rows by it, upwards and then
// downwards, with the stripes running down the rows as shown; rows drawn,
// changed or taken away meanwhile take their places in that order.
void TestMenusAndDocks::rowsFollowTheArrowInTheHeader()
{
    QFETCH(QString, dock);
    QFETCH(int, column);
    QFETCH(bool, editMeanwhile);
    resetDocuments();
    QVERIFY(activateWindow());
    const auto [label, farEnd] = addElementsToSort();
    // The selected label gives Properties rows to sort.
    currentView()->getFormScene()->getGlyph(label)->setSelected(true);
    QTableView* view = dockView(dock);
    // More than five rows, so the stripe check can see at least three.
    QVERIFY(rows(view) > 5);
    QHeaderView* header = view->horizontalHeader();

    // A column without the arrow starts ascending on its first click; one that has it just flips.
    const bool newColumn = header->sortIndicatorSection() != column;
    clickHeader(view, column);
    QCOMPARE(header->sortIndicatorSection(), column);
    const Qt::SortOrder first = header->sortIndicatorOrder();
    if (newColumn)
        QCOMPARE(first, Qt::AscendingOrder);
    QCOMPARE(shownColumn(view, column), arrowColumnInItsOrder(view));
    // wrongStripe is called a second time only to name the failing row.
    QVERIFY2(wrongStripe(view).isEmpty(), qPrintable(wrongStripe(view)));

    clickHeader(view, column);
    QCOMPARE(header->sortIndicatorSection(), column);
    QVERIFY(header->sortIndicatorOrder() != first);
    QCOMPARE(shownColumn(view, column), arrowColumnInItsOrder(view));
    QVERIFY2(wrongStripe(view).isEmpty(), qPrintable(wrongStripe(view)));
    if (!editMeanwhile)
        return;

    const QRect area = currentView()->viewport()->rect();
    QVERIFY(drawAndSelectMember(QPoint(area.width() / 10, area.height() * 8 / 10),
                                QPoint(area.width() * 3 / 10, area.height() * 9 / 10)));
    QCOMPARE(shownColumn(view, column), arrowColumnInItsOrder(view));
    // Rows with the new member, to compare after the two undos.
    const int drawn = rows(view);

    current()->beginCommand(QStringLiteral("Move point"));
    // The far end goes from (200,10) to (900,10), so the 190 member now measures 890 and takes a
    // new place.
    farEnd->setPos(QPointF(900, 10));
    current()->endCommand();
    QCOMPARE(shownColumn(view, column), arrowColumnInItsOrder(view));
    QVERIFY(shownColumn(view, column).contains(QVariant(890.0)));
    QVERIFY2(wrongStripe(view).isEmpty(), qPrintable(wrongStripe(view)));

    // Two Ctrl+Z undo the move and then the drawn member; the order follows after each.
    for (int undone = 1; undone <= 2; ++undone) {
        QTest::keyClick(window(), Qt::Key_Z, Qt::ControlModifier);
        QCOMPARE(shownColumn(view, column), arrowColumnInItsOrder(view));
        QVERIFY2(wrongStripe(view).isEmpty(), qPrintable(wrongStripe(view)));
    }
    // Fewer rows than with the new member, and no 890 any more.
    QVERIFY(rows(view) < drawn);
    QVERIFY(!shownColumn(view, column).contains(QVariant(890.0)));
}

// The column and direction chosen hold while "Properties" shows another
// element and "Items" another document, and when the document shown goes
// with its tab; a row the user selected stays with its object as it moves.
void TestMenusAndDocks::sortingHoldsWhateverTheDocksShow()
{
    resetDocuments();
    QVERIFY(activateWindow());
    const auto [label, farEnd] = addElementsToSort();
    Document* first = current();
    FormScene* scene = currentView()->getFormScene();
    // The selected far end gives Properties a point's rows.
    scene->getGlyph(farEnd)->setSelected(true);
    QTableView* items = dockView(QStringLiteral("Items"));
    QTableView* properties = dockView(QStringLiteral("Properties"));
    // Ends with Items descending on column 1, whichever order the first click gave; Properties is
    // sorted on column 0.
    clickHeader(items, 1);
    if (items->horizontalHeader()->sortIndicatorOrder() == Qt::AscendingOrder)
        clickHeader(items, 1);
    clickHeader(properties, 0);
    const auto arrow = [](const QTableView* view) {
        const QHeaderView* header = view->horizontalHeader();
        return std::pair{header->sortIndicatorSection(), header->sortIndicatorOrder()};
    };
    const std::pair itemsArrow{1, Qt::DescendingOrder};
    const std::pair propertiesArrow = arrow(properties);
    QCOMPARE(arrow(items), itemsArrow);
    QCOMPARE(propertiesArrow.first, 0);
    const auto followArrows = [&] {
        return arrow(items) == itemsArrow && arrow(properties) == propertiesArrow
               && shownColumn(items, 1) == arrowColumnInItsOrder(items)
               && shownColumn(properties, 0) == arrowColumnInItsOrder(properties);
    };
    QVERIFY(followArrows());

    // The user selects the row of the longest member, then sorts upwards.
    const int longest = int(shownColumn(items, 1).indexOf(QVariant(190.0)));
    QVERIFY(longest >= 0);
    const QModelIndex cell = items->model()->index(longest, 1);
    // Scrolled into sight so the click lands on the cell.
    items->scrollTo(cell);
    QTest::mouseClick(items->viewport(), Qt::LeftButton, {}, items->visualRect(cell).center());
    // Sorting upwards moves the row, and the selection moves with it to its new row.
    clickHeader(items, 1);
    const QModelIndexList selected = items->selectionModel()->selectedIndexes();
    QCOMPARE(selected.size(), 1);
    QCOMPARE(selected.first().data(), QVariant(190.0));
    QVERIFY(selected.first().row() != longest);
    // Back to descending for the rest of the test.
    clickHeader(items, 1);
    QVERIFY(followArrows());

    scene->getGlyph(farEnd)->setSelected(false);
    scene->getGlyph(label)->setSelected(true);
    // Properties now shows the label's rows, still in the chosen order.
    QCOMPARE(listOf(properties)->rowCount(), QtModelItemAdapter(label).rowCount());
    QVERIFY(followArrows());

    QTest::keyClick(window(), Qt::Key_N, Qt::ControlModifier);
    Document* second = current();
    QVERIFY(second != first);
    QCOMPARE(listOf(items), second->getTableModel());
    addPoint(QStringLiteral("Add point"), QPointF(30, 40));
    QVERIFY(followArrows());
    // Descending reverses comesFirst, so empty cells come first and lengths last; here the new
    // point's text ends the column.
    QCOMPARE(shownColumn(items, 1).last(), QVariant(QStringLiteral("(30,40)")));

    // The first document goes with its tab, its list with it.
    m_dialogs->saveAnswer = QMessageBox::Discard;
    QTabBar* tabBar = tabs()->tabBar();
    // The first tab comes to front before its button closes it, so the document shown in Items is
    // the one that goes.
    QTest::mouseClick(tabBar, Qt::LeftButton, {}, tabBar->tabRect(window()->indexOf(first)).center());
    QCOMPARE(listOf(items), first->getTableModel());
    QVERIFY(followArrows());
    QTest::mouseClick(tabBar->tabButton(window()->indexOf(first), QTabBar::RightSide), Qt::LeftButton);
    QCOMPARE(m_application->getDocuments(), QList<Document*>{second});
    // Items moves to the remaining document and keeps its arrow.
    QCOMPARE(listOf(items), second->getTableModel());
    QVERIFY(followArrows());
    // Painting the rows reads nothing of the closed document.
    QVERIFY(!items->viewport()->grab().isNull());

    resetDocuments(0);
    // With no document both docks show nothing; a new document still sorts as chosen.
    QCOMPARE(rows(items), 0);
    QCOMPARE(rows(properties), 0);
    action("New")->trigger();
    addPoint(QStringLiteral("Add point"), QPointF(30, 40));
    QVERIFY(followArrows());
}

QTEST_MAIN(TestMenusAndDocks)
#include "tst_menusanddocks.moc"
