/*
 * Qt Test cases for the table model of a document, the item model that lists one object's
 * properties, and ModelCellID. Most tests build a Document, take its table model or wrap one
 * object in a QtModelItemAdapter, and attach a fatal QAbstractItemModelTester. They then make
 * edits inside command steps and check the rows, the texts and the signals caught by QSignalSpy.
 * The helpers in the anonymous namespace add tagged probes one step each, read the first column,
 * and turn dataChanged arguments into short "row,column" texts. initTestCase must run first: every
 * test relies on the types and converters it registers.
 */
#include "common/DeathTest.h"
#include "common/Drawing.h"
#include "common/Probe.h"

#include "config/Resources.h"
#include "model/Document.h"
#include "model/ModelObjectConverters.h"
#include "model/kavoline/Element.h"
#include "model/kavoline/Grid.h"
#include "model/kavoline/ModelTypes.h"
#include "model/kavoline/NewDocument.h"
#include "model/qtmodel/ModelCellID.h"
#include "model/qtmodel/QtModelItemAdapter.h"
#include "model/qtmodel/QtModelTableAdapter.h"

#include <QAbstractItemModelTester>
#include <QBrush>
#include <QIcon>
#include <QImage>
#include <QPersistentModelIndex>
#include <QSignalSpy>
#include <QTest>

#include <memory>

using namespace Kavoline;
using namespace KavolineTest;

namespace {

// A probe whose type name is its own, so that the rows of the table can be told apart.
class Tagged : public Probe
{
    Q_OBJECT

public:
    explicit Tagged(QObject* parent)
        : Probe(parent)
    {
    }

    // The table's type column shows this tag, so rows of objects of the same class read as "p0",
    // "p1", and so on once setTag has been called.
    Symbol getTypeName() const override { return m_tag; }
    void setTag(const QString& tag) { m_tag = Symbol(tag); }

private:
    Symbol m_tag;
};

using TaggedPtr = boost::intrusive_ptr<Tagged>;

// A row of a long list: nothing but its tag.
class Row : public ModelObject
{
    Q_OBJECT

public:
    explicit Row(QObject* parent)
        : ModelObject(parent)
    {
    }

    // Same idea as Tagged, but built on ModelObject directly. It is used where only the tag
    // matters, in the test that adds tens of thousands of rows.
    Symbol getTypeName() const override { return m_tag; }
    void setTag(const QString& tag) { m_tag = Symbol(tag); }

private:
    Symbol m_tag;
};

// An object with a property whose value has no text form.
class Opaque : public ModelObject
{
    Q_OBJECT
    Q_PROPERTY(QVariant raw READ getRaw)

public:
    explicit Opaque(QObject* parent)
        : ModelObject(parent)
    {
    }

    Symbol getTypeName() const override { return Symbol("Opaque"); }
    // Always an invalid QVariant, so the item model's value cell for "raw" must come out invalid
    // too.
    QVariant getRaw() const { return QVariant(); }
};

// Adds objects tagged "p0", "p1", … in one step each.
QList<TaggedPtr> addTagged(Document& document, int count)
{
    // Each object is added in a command of its own, so the undo stack gets one step per object.
    // The tag is set before addToDocument so the row reads as the tag from the moment it appears.
    // The returned pointers keep the objects alive after they are removed.
    QList<TaggedPtr> objects;
    for (int i = 0; i < count; ++i) {
        TaggedPtr object = document.getFactory().create<Tagged>();
        object->setTag(QStringLiteral("p%1").arg(i));
        document.beginCommand(QStringLiteral("Add probe"));
        object->addToDocument();
        document.endCommand();
        objects.append(object);
    }
    return objects;
}

// Reads the display text of column 0 in every top-level row. For the table this gives type names;
// for an item model it gives property names.
QStringList typeColumn(const QAbstractItemModel& model)
{
    QStringList texts;
    for (int row = 0; row < model.rowCount(); ++row)
        texts.append(model.data(model.index(row, 0)).toString());
    return texts;
}

// Wraps the removal in one command, so a single undo brings the object back.
void removeInStep(Document& document, ModelObject* object)
{
    document.beginCommand(QStringLiteral("Delete"));
    object->removeFromDocument();
    document.endCommand();
}

// The cells named by dataChanged signals, as "row,column" for one-cell
// announcements and "row,column-row,column" for ranges.
QStringList changedCells(const QSignalSpy& spy)
{
    // For dataChanged, arguments 0 and 1 are the top-left and bottom-right indexes. A change to
    // row 2, column 1 gives "2,1"; a range from (0,1) to (5,1) gives "0,1-5,1".
    QStringList cells;
    for (const QList<QVariant>& arguments : spy) {
        const auto topLeft = arguments.at(0).value<QModelIndex>();
        const auto bottomRight = arguments.at(1).value<QModelIndex>();
        QString cell = QStringLiteral("%1,%2").arg(topLeft.row()).arg(topLeft.column());
        if (bottomRight != topLeft)
            cell += QStringLiteral("-%1,%2").arg(bottomRight.row()).arg(bottomRight.column());
        cells.append(cell);
    }
    return cells;
}

// Linear scan of column 0 for the given text. Returns -1 when no row matches.
int propertyRow(const QAbstractItemModel& model, const QString& name)
{
    for (int row = 0; row < model.rowCount(); ++row) {
        if (model.data(model.index(row, 0)).toString() == name)
            return row;
    }
    return -1;
}

std::unique_ptr<QAbstractItemModelTester> watch(QAbstractItemModel* model)
{
    // Fatal mode ends the test at the first broken model rule. Callers keep the returned pointer
    // in a local so the tester watches the model for the whole test.
    return std::make_unique<QAbstractItemModelTester>(model, QAbstractItemModelTester::FailureReportingMode::Fatal);
}

} // namespace

class TestQtModel : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();

    void tableListsANewDocumentInOrderOfAddition();
    void tableRemovalFillsTheGapWithTheLastRow_data();
    void tableRemovalFillsTheGapWithTheLastRow();
    void tableRemovesThousandsOfRowsInOneStep();
    void tableRefreshesEachDependentMeasureOnce_data();
    void tableRefreshesEachDependentMeasureOnce();
    void tableShowsThePositionOfAPoint();

    void itemListsEveryPropertyOfTheClass();
    void itemRefreshesWhenTheObjectOrWhatItDependsOnChanges();
    void itemHasNoRowsOnceTheObjectIsRemoved();
    void itemHasNoRowsOnceTheObjectIsDestroyed();
    void itemShowsAValueWithoutTextFormEmpty();
    void itemWithoutObject();

    void cellOfAnObjectAndOfItsProperties();
    void cellLimitsStopTheProgram();
};

// Registers the model types and the converters for Probe once, before any document is made.
void TestQtModel::initTestCase()
{
    initResources();
    registerModelTypes();
    registerModelObjectConverters<Probe>();
}

void TestQtModel::tableListsANewDocumentInOrderOfAddition()
{
    // The tester is attached before fillNewDocument, so every row insertion is checked as it
    // happens. The new document holds three objects, listed in the order they were added.
    Document document;
    QtModelTableAdapter* model = document.getTableModel();
    const auto tester = watch(model);
    fillNewDocument(document);

    QCOMPARE(typeColumn(*model), (QStringList{"forcePolygon", "grid", "grid"}));
    // Two columns only: headers past column 1 and any vertical header are invalid. Cells are
    // selectable and enabled but not editable, and the forcePolygon row has no measure.
    QCOMPARE(model->columnCount(), 2);
    QCOMPARE(model->headerData(0, Qt::Horizontal).toString(), QStringLiteral("Type"));
    QCOMPARE(model->headerData(1, Qt::Horizontal).toString(), QStringLiteral("Measure"));
    QVERIFY(!model->headerData(2, Qt::Horizontal).isValid());
    QVERIFY(!model->headerData(0, Qt::Vertical).isValid());
    QCOMPARE(model->flags(model->index(1, 1)), Qt::ItemIsSelectable | Qt::ItemIsEnabled);
    QVERIFY(!model->data(model->index(0, 1)).isValid());

    // Icons are compared pixel by pixel. The expected image and the icon's pixmap are both
    // converted to ARGB32 at the image's size, so a difference in storage format alone cannot fail
    // the check.
    const QStringList images{":/images/forcePolygon.png", ":/images/grid.png", ":/images/grid.png"};
    for (int row = 0; row < images.size(); ++row) {
        const QImage expected = QImage(images.at(row)).convertToFormat(QImage::Format_ARGB32);
        const auto icon = model->data(model->index(row, 0), Qt::DecorationRole).value<QIcon>();
        QCOMPARE(icon.pixmap(expected.size()).toImage().convertToFormat(QImage::Format_ARGB32), expected);
    }

    // Background colours alternate by row whatever the column: row 0 is white (read here from
    // column 1), and row 1 is a fixed pale colour (read from column 0).
    const auto even = model->data(model->index(0, 1), Qt::BackgroundRole).value<QBrush>();
    const auto odd = model->data(model->index(1, 0), Qt::BackgroundRole).value<QBrush>();
    QCOMPARE(even, QBrush(Qt::white));
    QCOMPARE(odd, QBrush(QColor(246, 249, 253, 255)));
}

// Five probes p0 to p4. Removing any row but the last puts p4 in its place; for example, removing
// row 1 gives p0, p4, p2, p3.
void TestQtModel::tableRemovalFillsTheGapWithTheLastRow_data()
{
    QTest::addColumn<int>("removedRow");
    QTest::addColumn<QStringList>("rows");

    QTest::newRow("first") << 0 << QStringList{"p4", "p1", "p2", "p3"};
    QTest::newRow("second") << 1 << QStringList{"p0", "p4", "p2", "p3"};
    QTest::newRow("next to last") << 3 << QStringList{"p0", "p1", "p2", "p4"};
    QTest::newRow("last") << 4 << QStringList{"p0", "p1", "p2", "p3"};
}

void TestQtModel::tableRemovalFillsTheGapWithTheLastRow()
{
    QFETCH(int, removedRow);
    QFETCH(QStringList, rows);

    Document document;
    QtModelTableAdapter* model = document.getTableModel();
    const auto tester = watch(model);
    const QList<TaggedPtr> objects = addTagged(document, 5);
    const QStringList before = typeColumn(*model);
    QCOMPARE(before, (QStringList{"p0", "p1", "p2", "p3", "p4"}));

    // The persistent indexes check two things: the removed row's cell must become invalid, and the
    // last row's cell must follow p4 to its new row.
    const QPersistentModelIndex removedCell(model->index(removedRow, 1));
    const QPersistentModelIndex lastCell(model->index(4, 0));
    QSignalSpy moved(model, &QAbstractItemModel::rowsMoved);
    QSignalSpy removed(model, &QAbstractItemModel::rowsRemoved);
    QSignalSpy inserted(model, &QAbstractItemModel::rowsInserted);

    removeInStep(document, objects.at(removedRow).get());

    QCOMPARE(typeColumn(*model), rows);
    QVERIFY(!removedCell.isValid());
    // Removing the last row needs no move, only a single rowsRemoved starting at row 4.
    if (removedRow == 4) {
        QCOMPARE(moved.count(), 0);
        QCOMPARE(removed.count(), 1);
        QCOMPARE(removed.at(0).at(1).toInt(), 4);
    } else {
        // The last row moves in front of the removed one, which then goes.
        QCOMPARE(moved.count(), 1);
        // rowsMoved carries (parent, start, end, destination parent, destination row): the move
        // starts at row 4 and lands at removedRow. The removed object is then one row lower. For
        // removedRow 1, the order becomes p0, p4, p1, p2, p3, and row 2 (p1) goes.
        QCOMPARE(moved.at(0).at(1).toInt(), 4);
        QCOMPARE(moved.at(0).at(4).toInt(), removedRow);
        QCOMPARE(removed.count(), 1);
        QCOMPARE(removed.at(0).at(1).toInt(), removedRow + 1);
        QCOMPARE(removed.at(0).at(2).toInt(), removedRow + 1);
        QCOMPARE(lastCell.row(), removedRow);
        QCOMPARE(lastCell.data().toString(), QStringLiteral("p4"));
    }

    // Undoing appends the object again; redoing removes it from the last row.
    document.getUndoStack().undo();
    // Undo inserts at row 4, after the rows that remained. For "first", the list becomes p4, p1,
    // p2, p3, p0.
    QCOMPARE(typeColumn(*model), rows + QStringList{QStringLiteral("p%1").arg(removedRow)});
    QCOMPARE(inserted.count(), 1);
    QCOMPARE(inserted.at(0).at(1).toInt(), 4);

    // Clearing the spies leaves only redo's signals. The restored object sits in the last row, so
    // redo removes row 4 with no move.
    moved.clear();
    removed.clear();
    document.getUndoStack().redo();
    QCOMPARE(typeColumn(*model), rows);
    QCOMPARE(moved.count(), 0);
    QCOMPARE(removed.count(), 1);
    QCOMPARE(removed.at(0).at(1).toInt(), 4);
}

// Each removal costs the same however long the list: a step that removes
// thousands of objects from the front of the list is quick.
void TestQtModel::tableRemovesThousandsOfRowsInOneStep()
{
    // All 40000 objects are added in one command, so a single undo or redo covers every row.
    constexpr int count = 40000;
    Document document;
    QtModelTableAdapter* model = document.getTableModel();
    QList<boost::intrusive_ptr<Row>> objects;
    document.beginCommand(QStringLiteral("Add"));
    for (int i = 0; i < count; ++i) {
        objects.append(document.getFactory().create<Row>());
        objects.last()->setTag(QStringLiteral("p%1").arg(i));
        objects.last()->addToDocument();
    }
    document.endCommand();

    // Every object but each third one, first to last; each gap is filled by
    // the last row.
    QStringList expected = typeColumn(*model);
    // rowOf maps each tag to its current row, so the simulation applies the same swap-with-last
    // rule as the model in constant time per removal.
    QHash<QString, qsizetype> rowOf;
    for (qsizetype row = 0; row < expected.size(); ++row)
        rowOf.insert(expected.at(row), row);
    document.beginCommand(QStringLiteral("Delete"));
    // Objects with i % 3 == 2 stay: p2, p5, …, p39998, which is 13333 = count / 3 rows.
    for (int i = 0; i < count; ++i) {
        if (i % 3 == 2)
            continue;
        objects.at(i)->removeFromDocument();
        const qsizetype row = rowOf.take(QStringLiteral("p%1").arg(i));
        if (row != expected.size() - 1) {
            // When the removed row is not the last, the last tag moves into it and its map entry
            // is updated. removeLast then drops the stale tail entry.
            expected[row] = expected.constLast();
            rowOf[expected.at(row)] = row;
        }
        expected.removeLast();
    }
    document.endCommand();
    QCOMPARE(model->rowCount(), count / 3);
    QCOMPARE(typeColumn(*model), expected);

    // Undo restores all 40000 rows. Redo must reproduce the same order, so the removals must
    // replay exactly as they first ran.
    document.undo();
    QCOMPARE(model->rowCount(), count);
    document.redo();
    QCOMPARE(typeColumn(*model), expected);
}

// "cycle" adds a dependency from p0 back to p2; each measure must still be refreshed exactly once,
// with no repeats.
void TestQtModel::tableRefreshesEachDependentMeasureOnce_data()
{
    QTest::addColumn<bool>("cycle");
    QTest::newRow("chain") << false;
    QTest::newRow("cycle") << true;
}

void TestQtModel::tableRefreshesEachDependentMeasureOnce()
{
    QFETCH(bool, cycle);

    Document document;
    QtModelTableAdapter* model = document.getTableModel();
    const auto tester = watch(model);
    // p2 depends on p1, p1 on p0; p3 on nothing. In the cycle p0 depends on p2 as well.
    const QList<TaggedPtr> objects = addTagged(document, 4);
    objects.at(1)->setTarget(objects.at(0).get());
    objects.at(2)->setTarget(objects.at(1).get());
    if (cycle)
        objects.at(0)->setTarget(objects.at(2).get());
    // Closes the step holding the target changes before the spy starts, so only the number change
    // is counted.
    document.endCommand();

    QSignalSpy changed(model, &QAbstractItemModel::dataChanged);
    // A change to p0 reaches p1 and then p2 through the targets, so measure cells 1 of rows 0, 1
    // and 2 each appear once. The list is sorted because the order of the signals is not fixed.
    objects.at(0)->setNumber(7);
    document.endCommand();
    QStringList cells = changedCells(changed);
    cells.sort();
    QCOMPARE(cells, (QStringList{"0,1", "1,1", "2,1"}));

    // Undo and redo announce the change again, in the same way.
    changed.clear();
    // Undo and redo each announce the same three cells, which gives six entries, two per row.
    document.getUndoStack().undo();
    document.getUndoStack().redo();
    cells = changedCells(changed);
    cells.sort();
    QCOMPARE(cells, (QStringList{"0,1", "0,1", "1,1", "1,1", "2,1", "2,1"}));

    // An object without dependents refreshes its own measure only.
    changed.clear();
    objects.at(3)->setNumber(1);
    document.endCommand();
    QCOMPARE(changedCells(changed), QStringList{"3,1"});
}

void TestQtModel::tableShowsThePositionOfAPoint()
{
    // The two points take rows 0 and 1 and the member takes row 2. The member's measure is its
    // length: from (3,-4.5) to (3,0.5) gives 5.
    Drawing drawing;
    QtModelTableAdapter* model = drawing.document.getTableModel();
    const auto tester = watch(model);
    const PointPtr start = drawing.point(QPointF(3, -4.5));
    const PointPtr end = drawing.point(QPointF(3, 0.5));
    const MemberPtr member = drawing.member(start.get(), end.get());

    QCOMPARE(model->data(model->index(0, 0)).toString(), QStringLiteral("point"));
    QCOMPARE(model->data(model->index(0, 1)).toString(), QStringLiteral("(3,-4.5)"));
    QCOMPARE(model->data(model->index(2, 0)).toString(), QStringLiteral("member"));
    QCOMPARE(model->data(model->index(2, 1)).toDouble(), 5.0);

    // Moving the start refreshes its own cell and the member's length.
    QSignalSpy changed(model, &QAbstractItemModel::dataChanged);
    drawing.document.beginCommand(QStringLiteral("Move"));
    start->setPos(QPointF(3, -1.5));
    drawing.document.endCommand();
    // The check uses contains rather than an exact list, so other cells may be announced as well.
    // After the move, the length from (3,-1.5) to (3,0.5) is 2.
    QVERIFY(changedCells(changed).contains(QStringLiteral("0,1")));
    QVERIFY(changedCells(changed).contains(QStringLiteral("2,1")));
    QCOMPARE(model->data(model->index(0, 1)).toString(), QStringLiteral("(3,-1.5)"));
    QCOMPARE(model->data(model->index(2, 1)).toDouble(), 2.0);
}

void TestQtModel::itemListsEveryPropertyOfTheClass()
{
    Document document;
    const auto grid = document.getFactory().create<Grid>();
    grid->writeOffset(QPointF(10, 20));
    grid->writeSpacing(25);
    grid->writeSceneType(SceneType::Force);
    grid->addToDocument();
    document.endCommand();

    QtModelItemAdapter model(grid.get());
    const auto tester = watch(&model);

    // One row per property of Grid's meta-object, inherited ones included, so objectName comes
    // first in row 0.
    QCOMPARE(model.rowCount(), Grid::staticMetaObject.propertyCount());
    QCOMPARE(model.columnCount(), 2);
    QCOMPARE(model.data(model.index(0, 0)).toString(), QStringLiteral("objectName"));
    // Rows are looked up by name, so the checks do not depend on the order of properties past row
    // 0.
    const auto value = [&](const char* name) {
        return model.data(model.index(propertyRow(model, QString::fromLatin1(name)), 1)).toString();
    };
    // Values are shown as text: the point as "10,20", the enum as its key "Force", and the boolean
    // as "true".
    QCOMPARE(value("offset"), QStringLiteral("10,20"));
    QCOMPARE(value("spacing"), QStringLiteral("25"));
    QCOMPARE(value("visible"), QStringLiteral("true"));
    QCOMPARE(value("sceneType"), QStringLiteral("Force"));

    QCOMPARE(model.headerData(0, Qt::Horizontal).toString(), QStringLiteral("Property"));
    QCOMPARE(model.headerData(1, Qt::Horizontal).toString(), QStringLiteral("Value"));
    QVERIFY(!model.headerData(1, Qt::Vertical).isValid());
    // The backgrounds alternate as in the table. There are no tooltips, and the model is flat:
    // cells have no children, parents are invalid, and an index past the last row is invalid.
    QCOMPARE(model.data(model.index(1, 1), Qt::BackgroundRole).value<QBrush>(), QBrush(QColor(246, 249, 253, 255)));
    QCOMPARE(model.data(model.index(2, 0), Qt::BackgroundRole).value<QBrush>(), QBrush(Qt::white));
    QVERIFY(!model.data(model.index(2, 1), Qt::ToolTipRole).isValid());
    QVERIFY(model.hasChildren());
    QVERIFY(!model.hasChildren(model.index(0, 0)));
    QVERIFY(!model.parent(model.index(1, 1)).isValid());
    QVERIFY(!model.index(model.rowCount(), 0).isValid());
}

void TestQtModel::itemRefreshesWhenTheObjectOrWhatItDependsOnChanges()
{
    Document document;
    // p2 depends on p1, p1 on p0; p3 on nothing.
    const QList<TaggedPtr> objects = addTagged(document, 4);
    objects.at(1)->setTarget(objects.at(0).get());
    objects.at(2)->setTarget(objects.at(1).get());
    document.endCommand();

    // The model shows p2. wholeValueColumn names the whole value column as one range, for example
    // "0,1-9,1" for ten rows.
    QtModelItemAdapter model(objects.at(2).get());
    const auto tester = watch(&model);
    const QString wholeValueColumn = QStringLiteral("0,1-%1,1").arg(model.rowCount() - 1);
    QSignalSpy changed(&model, &QAbstractItemModel::dataChanged);

    // p2 itself changes, and p0 changes (p2 depends on it through p1); each gives one whole-column
    // announcement. p3 changes too, but p2 does not depend on it, so it adds nothing, for a total
    // of two.
    objects.at(0)->setNumber(1);
    objects.at(2)->setNumber(2);
    objects.at(3)->setNumber(3);
    document.endCommand();
    QCOMPARE(changedCells(changed), (QStringList{wholeValueColumn, wholeValueColumn}));
    // The target property is shown as the id of the object it points to.
    QCOMPARE(model.data(model.index(propertyRow(model, "value"), 1)).toString(), QStringLiteral("2"));
    QCOMPARE(model.data(model.index(propertyRow(model, "target"), 1)).toString(),
             QString::number(objects.at(1)->getId()));

    // What depends on the shown object is no reason to refresh it.
    QtModelItemAdapter targetModel(objects.at(0).get());
    QSignalSpy targetChanged(&targetModel, &QAbstractItemModel::dataChanged);
    objects.at(1)->setNumber(4);
    document.endCommand();
    QCOMPARE(targetChanged.count(), 0);
}

void TestQtModel::itemHasNoRowsOnceTheObjectIsRemoved()
{
    // In a new document the grid's spacing starts at 50, as the check after undo shows.
    Document document;
    fillNewDocument(document);
    Grid* grid = document.getFirstObjectOfType<Grid>();
    QtModelItemAdapter model(grid);
    const auto tester = watch(&model);
    const int rows = model.rowCount();
    const int spacingRow = propertyRow(model, "spacing");

    QSignalSpy changed(&model, &QAbstractItemModel::dataChanged);
    grid->setSpacing(10);
    document.endCommand();
    document.getUndoStack().undo();
    QCOMPARE(model.data(model.index(spacingRow, 1)).toString(), QStringLiteral("50"));
    document.getUndoStack().redo();
    QCOMPARE(model.data(model.index(spacingRow, 1)).toString(), QStringLiteral("10"));
    // The set, the undo and the redo each give one dataChanged.
    QCOMPARE(changed.count(), 3);

    // Removing the grid clears every row in one rowsRemoved from 0 to rows - 1, and any persistent
    // index into it becomes invalid.
    const QPersistentModelIndex cell(model.index(spacingRow, 1));
    QSignalSpy removed(&model, &QAbstractItemModel::rowsRemoved);
    removeInStep(document, grid);
    QCOMPARE(removed.count(), 1);
    QCOMPARE(removed.at(0).at(1).toInt(), 0);
    QCOMPARE(removed.at(0).at(2).toInt(), rows - 1);
    QCOMPARE(model.rowCount(), 0);
    QVERIFY(!cell.isValid());

    // The model does not take the object back when the removal is undone, nor
    // follow it any more.
    document.getUndoStack().undo();
    QVERIFY(grid->isAttached());
    grid->setSpacing(20);
    document.endCommand();
    QCOMPARE(model.rowCount(), 0);
    // The count stays at three: after the removal, the model no longer reacts to the grid's
    // changes.
    QCOMPARE(changed.count(), 3);
}

void TestQtModel::itemHasNoRowsOnceTheObjectIsDestroyed()
{
    // An object that was never added dies with its last reference.
    auto document = std::make_unique<Document>();
    // The grid is never added to the document. Dropping the only pointer at reset destroys it, and
    // the model announces one removal of all its rows.
    auto loose = document->getFactory().create<Grid>();
    QtModelItemAdapter looseModel(loose.get());
    const auto looseTester = watch(&looseModel);
    QSignalSpy looseRemoved(&looseModel, &QAbstractItemModel::rowsRemoved);
    loose.reset();
    QCOMPARE(looseRemoved.count(), 1);
    QCOMPARE(looseModel.rowCount(), 0);

    // A document deletes its objects without removal notices when it goes.
    fillNewDocument(*document);
    QtModelItemAdapter model(document->getFirstObjectOfType<Grid>());
    const auto tester = watch(&model);
    QSignalSpy removed(&model, &QAbstractItemModel::rowsRemoved);
    // When the document is destroyed, the model notices its grid go and empties itself, even
    // though no removal step ran.
    document.reset();
    QCOMPARE(removed.count(), 1);
    QCOMPARE(model.rowCount(), 0);
    QVERIFY(!model.data(model.index(0, 1)).isValid());
}

void TestQtModel::itemShowsAValueWithoutTextFormEmpty()
{
    Document document;
    const auto opaque = document.getFactory().create<Opaque>();
    QtModelItemAdapter model(opaque.get());
    const auto tester = watch(&model);

    const int row = propertyRow(model, "raw");
    // Must be above 0, because objectName takes row 0.
    QVERIFY(row > 0);
    QVERIFY(!model.data(model.index(row, 1)).isValid());
}

void TestQtModel::itemWithoutObject()
{
    // Even with no object the model keeps two columns, but it has no rows and hands out only
    // invalid indexes and data.
    QtModelItemAdapter model(nullptr);
    const auto tester = watch(&model);
    QCOMPARE(model.rowCount(), 0);
    QCOMPARE(model.columnCount(), 2);
    QVERIFY(!model.hasChildren());
    QVERIFY(!model.index(0, 0).isValid());
    QVERIFY(!model.data(QModelIndex(), Qt::BackgroundRole).isValid());

    // Showing an object later is announced as a reset.
    Document document;
    fillNewDocument(document);
    QSignalSpy reset(&model, &QAbstractItemModel::modelReset);
    // Switching from no object to the grid is announced by one modelReset, not by row insertions.
    model.setObject(document.getFirstObjectOfType<Grid>());
    QCOMPARE(reset.count(), 1);
    QCOMPARE(model.rowCount(), Grid::staticMetaObject.propertyCount());
}

void TestQtModel::cellOfAnObjectAndOfItsProperties()
{
    Document document;
    // The probe pointer is a temporary that dies at the end of the statement. The cell therefore
    // sees no object and shows nothing, so it does not keep its object alive.
    const ModelCellID goneCell(makeProbe(document).get(), ModelCellID::TypeAspect);
    QVERIFY(!goneCell.getObject());
    QVERIFY(!goneCell.data().isValid());

    const ProbePtr probe = makeProbe(document, 2.5);
    const QMetaObject* metaObject = probe->metaObject();
    const int value = metaObject->indexOfProperty("value");

    // A cell of the object itself has property index -1. Its type aspect shows the class name
    // "Probe", and its name and value aspects show empty text.
    const ModelCellID itself(probe.get(), ModelCellID::TypeAspect);
    QVERIFY(itself.isObjectCell());
    QCOMPARE(itself.getObject(), probe.get());
    QCOMPARE(itself.getPropertyIndex(), -1);
    QVERIFY(!itself.getProperty().isValid());
    QCOMPARE(itself.data().toString(), QStringLiteral("Probe"));
    QCOMPARE(ModelCellID(probe.get(), ModelCellID::NameAspect).data().toString(), QString());
    QCOMPARE(ModelCellID(probe.get(), ModelCellID::ValueAspect).data().toString(), QString());
    // Key layout: the id shifted left 16 bits, the property index in bits 8 to 15 (0xFF for the
    // object cell), and the aspect in the low byte. TypeAspect adds 0 here and ValueAspect adds 2.
    // For example, id 3, property 5 and ValueAspect give (3 << 16) | (5 << 8) | 2 = 197890.
    QCOMPARE(itself.key(), quint64(probe->getId()) << 16 | 0xFF << 8);
    // An invalid QMetaProperty and index -1 both give the object cell, equal to the one built
    // without a property.
    QVERIFY(ModelCellID(probe.get(), QMetaProperty(), ModelCellID::TypeAspect) == itself);
    QVERIFY(ModelCellID(probe.get(), -1, ModelCellID::TypeAspect) == itself);

    const ModelCellID byProperty(probe.get(), metaObject->property(value), ModelCellID::ValueAspect);
    QVERIFY(!byProperty.isObjectCell());
    QCOMPARE(byProperty.getPropertyIndex(), value);
    QCOMPARE(byProperty.getAspect(), ModelCellID::ValueAspect);
    QCOMPARE(QString(byProperty.getProperty().name()), QStringLiteral("value"));
    QCOMPARE(byProperty.data(), QVariant(2.5));
    QCOMPARE(byProperty.key(), quint64(probe->getId()) << 16 | quint64(value) << 8 | 2);
    QVERIFY(ModelCellID(probe.get(), value, ModelCellID::ValueAspect) == byProperty);
    // For a property, the type aspect shows the property's type name and the name aspect shows its
    // name.
    QCOMPARE(ModelCellID(probe.get(), value, ModelCellID::TypeAspect).data().toString(), QStringLiteral("double"));
    QCOMPARE(ModelCellID(probe.get(), value, ModelCellID::NameAspect).data().toString(), QStringLiteral("value"));
}

void TestQtModel::cellLimitsStopTheProgram()
{
    Document document;
    const ProbePtr probe = makeProbe(document);
    // Each expression must stop on an assertion with the given text: a null object, a property
    // index of 0xFF, an aspect of 0xFF, and an aspect other than type, name or value once data()
    // is asked for, whether or not a property index is given.
    KAVOLINE_EXPECT_ASSERTION(ModelCellID(nullptr, ModelCellID::TypeAspect), "object");
    KAVOLINE_EXPECT_ASSERTION(ModelCellID(probe.get(), 0xFF, ModelCellID::TypeAspect), "propertyIndex < 0xFF");
    KAVOLINE_EXPECT_ASSERTION(ModelCellID(probe.get(), ModelCellID::Aspect(0xFF)), "intAspect < 0xFF");
    KAVOLINE_EXPECT_ASSERTION(ModelCellID(probe.get(), ModelCellID::Aspect(7)).data(), "a cell shows a type, a name or a value");
    KAVOLINE_EXPECT_ASSERTION(ModelCellID(probe.get(), 1, ModelCellID::Aspect(7)).data(), "a cell shows a type, a name or a value");
}

QTEST_MAIN(TestQtModel)
#include "tst_qtmodel.moc"
