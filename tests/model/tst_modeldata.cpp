/*
 * Qt Test cases for grid snapping arithmetic, undoable property setters on the grid, scale and
 * force polygon elements, the level at which the visitor dispatches each object, and what a new
 * document holds. Elements are created by type name through the document factory and held in a
 * local list of owning pointers while raw pointers are used. Edits are bracketed by beginCommand
 * and endCommand so each lands on the undo stack as one step, and NotificationLog records the
 * notifications the document sends for them.
 */
#include "common/Probe.h"

#include "config/Resources.h"
#include "model/Document.h"
#include "model/Visitor.h"
#include "model/kavoline/Element.h"
#include "model/kavoline/ForcePolygon.h"
#include "model/kavoline/Grid.h"
#include "model/kavoline/ModelData.h"
#include "model/kavoline/ModelTypes.h"
#include "model/kavoline/NewDocument.h"
#include "model/kavoline/Scale.h"

#include <QTest>

#include <climits>
#include <cmath>
#include <limits>

using namespace Kavoline;
using namespace KavolineTest;

namespace {

// Logs the level at which each object arrives.
class ElementLevelVisitor : public Visitor
{
public:
    using Visitor::visit;
    // Fallback for objects that match no more specific overload, such as the ModelData object.
    void visit(ModelObject* object) override
    {
        arrivals.append(QStringLiteral("object ") + object->getTypeName().toString());
    }
    void visit(Element* element) override
    {
        arrivals.append(QStringLiteral("element ") + element->getTypeName().toString());
    }
    // Each visit appends one entry, so the order of entries follows the order of dispatch calls.
    QStringList arrivals;
};

// The using-declaration keeps the base overloads visible, so overriding only the Grid overload
// does not hide the others.
class GridLevelVisitor : public ElementLevelVisitor
{
public:
    using Visitor::visit;
    void visit(Grid*) override { arrivals.append(QStringLiteral("grid")); }
};

// The factory's owning pointer goes into keep so the object lives as long as the list; the result
// of the cast is null if the type is not an Element.
Element* makeElement(Document& document, const QString& typeName, QList<ModelObjectPtr>& keep)
{
    keep.append(document.getFactory().create(Symbol(typeName)));
    return qobject_cast<Element*>(keep.last().get());
}

} // namespace

class TestModelData : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();

    void snapFindsTheNearestLine_data();
    void snapFindsTheNearestLine();
    void snapIsDefinedForAnySpacingAndCoordinate_data();
    void snapIsDefinedForAnySpacingAndCoordinate();

    void settersAreUndoableEdits_data();
    void settersAreUndoableEdits();
    void gridDoesNotMove();
    void positionsMoveThroughSetPos();
    void labellingAndMoveDependencies();

    void visitLevels();
    void newDocumentHoldsForcePolygonAndTwoGrids();
};

void TestModelData::initTestCase()
{
    initResources();
    registerModelTypes();
}

void TestModelData::snapFindsTheNearestLine_data()
{
    QTest::addColumn<QPointF>("offset");
    QTest::addColumn<double>("spacing");
    QTest::addColumn<double>("coordinate");
    QTest::addColumn<double>("remainder");
    QTest::addColumn<int>("index");

    QTest::newRow("below halfway") << QPointF(0, 0) << 50.0 << 74.0 << 24.0 << 1;
    QTest::newRow("halfway goes up") << QPointF(0, 0) << 50.0 << 75.0 << -25.0 << 2;
    QTest::newRow("negative halfway goes up") << QPointF(0, 0) << 50.0 << -25.0 << -25.0 << 0;
    QTest::newRow("negative side") << QPointF(0, 0) << 50.0 << -26.0 << 24.0 << -1;
    QTest::newRow("on the offset") << QPointF(10, 20) << 50.0 << 10.0 << 0.0 << 0;
    QTest::newRow("one line past the offset") << QPointF(10, 20) << 50.0 << 60.0 << 0.0 << 1;
    // Negative spacing counts the same lines the other way.
    QTest::newRow("negative spacing") << QPointF(0, 0) << -50.0 << 74.0 << 24.0 << -1;
}

void TestModelData::snapFindsTheNearestLine()
{
    QFETCH(QPointF, offset);
    QFETCH(double, spacing);
    QFETCH(double, coordinate);
    QFETCH(double, remainder);
    QFETCH(int, index);

    Grid grid(nullptr);
    grid.writeOffset(offset);
    grid.writeSpacing(spacing);
    const auto [xRemainder, xIndex] = grid.snapX(coordinate);
    QCOMPARE(xRemainder, remainder);
    QCOMPARE(xIndex, index);
    // Whatever the row, the result must rebuild the coordinate exactly.
    QCOMPARE(offset.x() + xIndex * spacing + xRemainder, coordinate);

    // snapY is the same on the other axis, from the offset's y.
    const auto [yRemainder, yIndex] = grid.snapY(coordinate - offset.x() + offset.y());
    QCOMPARE(yRemainder, remainder);
    QCOMPARE(yIndex, index);
}

// The offset is (10, 10), so without a usable spacing the remainder is the distance from 10: 74 -
// 10 = 64 and -74 - 10 = -84. In the far rows the index stops at INT_MAX or INT_MIN and the
// remainder absorbs the rest, so offset + index * spacing + remainder still holds. With spacing
// 1e-320, (1e10 - 10) / 1e-320 is far beyond int.
void TestModelData::snapIsDefinedForAnySpacingAndCoordinate_data()
{
    const double infinity = std::numeric_limits<double>::infinity();
    const double nan = std::numeric_limits<double>::quiet_NaN();
    QTest::addColumn<double>("spacing");
    QTest::addColumn<double>("coordinate");
    QTest::addColumn<double>("remainder");
    QTest::addColumn<int>("index");

    // Without a usable spacing only the line through the offset (10) is left.
    QTest::newRow("zero spacing") << 0.0 << 74.0 << 64.0 << 0;
    QTest::newRow("negative zero spacing") << -0.0 << 74.0 << 64.0 << 0;
    QTest::newRow("infinite spacing") << infinity << 74.0 << 64.0 << 0;
    QTest::newRow("negative infinite spacing") << -infinity << -74.0 << -84.0 << 0;
    QTest::newRow("spacing not a number") << nan << 74.0 << 64.0 << 0;
    QTest::newRow("infinite coordinate") << 50.0 << infinity << infinity << 0;
    // Beyond the range of int the index stays at the last representable line.
    QTest::newRow("far right") << 50.0 << 1e300 << 1e300 - INT_MAX * 50.0 << INT_MAX;
    QTest::newRow("far left") << 50.0 << -1e300 << -1e300 - INT_MIN * 50.0 << INT_MIN;
    QTest::newRow("quotient overflows") << 1e-320 << 1e10 << (1e10 - 10) - INT_MAX * 1e-320 << INT_MAX;
}

void TestModelData::snapIsDefinedForAnySpacingAndCoordinate()
{
    QFETCH(double, spacing);
    QFETCH(double, coordinate);
    QFETCH(double, remainder);
    QFETCH(int, index);

    Grid grid(nullptr);
    // With equal offsets on both axes, snapX and snapY must give the same result for the same
    // coordinate.
    grid.writeOffset(QPointF(10, 10));
    grid.writeSpacing(spacing);
    for (const auto& [gotRemainder, gotIndex] : {grid.snapX(coordinate), grid.snapY(coordinate)}) {
        QCOMPARE(gotIndex, index);
        QCOMPARE(gotRemainder, remainder);
    }

    // A NaN coordinate gives a NaN remainder and index 0.
    const auto [nanRemainder, nanIndex] = grid.snapX(std::numeric_limits<double>::quiet_NaN());
    QVERIFY(std::isnan(nanRemainder));
    QCOMPARE(nanIndex, 0);
}

// Each value differs from the element's initial one, which the test checks before changing it.
void TestModelData::settersAreUndoableEdits_data()
{
    QTest::addColumn<QString>("typeName");
    QTest::addColumn<QString>("property");
    QTest::addColumn<QVariant>("value");

    QTest::newRow("grid offset") << "grid" << "offset" << QVariant(QPointF(3, 4));
    QTest::newRow("grid spacing") << "grid" << "spacing" << QVariant(25.0);
    QTest::newRow("grid visible") << "grid" << "visible" << QVariant(false);
    QTest::newRow("grid snaps") << "grid" << "snaps" << QVariant(false);
    QTest::newRow("grid scene type") << "grid" << "sceneType" << QVariant::fromValue(SceneType::Force);
    QTest::newRow("scale pos") << "scale" << "pos" << QVariant(QPointF(7, 8));
    QTest::newRow("scale visible") << "scale" << "visible" << QVariant(true);
    QTest::newRow("force polygon pos") << "forcePolygon" << "pos" << QVariant(QPointF(1, 2));
    QTest::newRow("force polygon size") << "forcePolygon" << "size" << QVariant(QSizeF(10, 20));
    QTest::newRow("force polygon visible") << "forcePolygon" << "visible" << QVariant(false);
}

// Each property changes through its own setter, as the tools and the
// property view call it; undo and redo restore both states.
void TestModelData::settersAreUndoableEdits()
{
    QFETCH(QString, typeName);
    QFETCH(QString, property);
    QFETCH(QVariant, value);

    Document document;
    QList<ModelObjectPtr> keep;
    Element* element = makeElement(document, typeName, keep);
    // endCommand closes the step holding the add, so after the change the undo stack holds the add
    // and then the change, which is why the count is 2.
    element->addToDocument();
    document.endCommand();
    const QVariant before = element->property(property.toLatin1());
    QVERIFY(before != value);

    // The log starts after the add, so it records only the notification from the change.
    NotificationLog log(document);
    document.beginCommand(QStringLiteral("Change"));
    // sceneType is set through Element for any type; the other properties go through the setter of
    // the concrete class.
    if (property == QLatin1String("sceneType")) {
        element->setSceneType(value.value<SceneType::Enum>());
    } else if (auto* grid = qobject_cast<Grid*>(element)) {
        if (property == QLatin1String("offset"))
            grid->setOffset(value.toPointF());
        else if (property == QLatin1String("spacing"))
            grid->setSpacing(value.toDouble());
        else if (property == QLatin1String("visible"))
            grid->setVisible(value.toBool());
        else
            grid->setSnaps(value.toBool());
    } else if (auto* scale = qobject_cast<Scale*>(element)) {
        if (property == QLatin1String("pos"))
            scale->setPos(value.toPointF());
        else
            scale->setVisible(value.toBool());
    } else if (auto* forcePolygon = qobject_cast<ForcePolygon*>(element)) {
        if (property == QLatin1String("pos"))
            forcePolygon->setPos(value.toPointF());
        else if (property == QLatin1String("size"))
            forcePolygon->setSize(value.toSizeF());
        else
            forcePolygon->setVisible(value.toBool());
    }
    document.endCommand();

    QCOMPARE(element->property(property.toLatin1()), value);
    // The change must produce exactly one notification, naming the element's id and the property.
    QCOMPARE(log.entries, QStringList({QStringLiteral("change %1 %2").arg(element->getId()).arg(property)}));
    QCOMPARE(document.getUndoStack().count(), 2);
    document.undo();
    QCOMPARE(element->property(property.toLatin1()), before);
    document.redo();
    QCOMPARE(element->property(property.toLatin1()), value);
}

// The grid ignores setPos: its position stays (0, 0), its offset is unchanged, no notification is
// sent and no command is left open.
void TestModelData::gridDoesNotMove()
{
    Document document;
    const auto grid = document.getFactory().create<Grid>();
    grid->writeOffset(QPointF(30, 40));
    grid->addToDocument();
    document.endCommand();
    NotificationLog log(document);
    QCOMPARE(grid->getPos(), QPointF(0, 0));
    grid->setPos(QPointF(5, 5));
    QCOMPARE(grid->getPos(), QPointF(0, 0));
    QCOMPARE(grid->getOffset(), QPointF(30, 40));
    QVERIFY(log.entries.isEmpty());
    QVERIFY(!document.isCommandOpen());
}

// Each type is added, moved in its own step and then undone, which returns it to the position it
// had when created: (0, 0) for the scale and (500, 50) for the force polygon.
void TestModelData::positionsMoveThroughSetPos()
{
    Document document;
    QList<ModelObjectPtr> keep;
    for (const QString& typeName : {QStringLiteral("scale"), QStringLiteral("forcePolygon")}) {
        Element* element = makeElement(document, typeName, keep);
        element->addToDocument();
        document.endCommand();
        element->setPos(QPointF(12, 34));
        document.endCommand();
        QCOMPARE(element->getPos(), QPointF(12, 34));
        QCOMPARE(element->property("pos").toPointF(), QPointF(12, 34));
        document.undo();
        QCOMPARE(element->getPos(), typeName == QLatin1String("scale") ? QPointF(0, 0) : QPointF(500, 50));
    }
}

// Grid and scale can be labelled but the force polygon cannot; all three start in the Form scene.
void TestModelData::labellingAndMoveDependencies()
{
    Document document;
    QList<ModelObjectPtr> keep;
    for (const QString& typeName : {QStringLiteral("grid"), QStringLiteral("scale"), QStringLiteral("forcePolygon")}) {
        Element* element = makeElement(document, typeName, keep);
        element->addToDocument();
        QCOMPARE(element->canBeLabeled(), typeName != QLatin1String("forcePolygon"));
        // They depend on nothing, so a move moves them themselves.
        QVERIFY(element->getMoveDependencies().isEmpty());
        QCOMPARE(element->getSceneType(), SceneType::Form);
    }
}

// dispatch calls the most specific overload a visitor defines: the Grid overload when present, the
// Element overload for other elements, and the ModelObject overload for ModelData. A plain Visitor
// records nothing.
void TestModelData::visitLevels()
{
    Document document;
    QList<ModelObjectPtr> keep;
    for (const char* typeName : {"grid", "scale", "forcePolygon", "ModelData"})
        keep.append(document.getFactory().create(Symbol(typeName)));

    ElementLevelVisitor elements;
    GridLevelVisitor grids;
    Visitor nothing;
    for (const ModelObjectPtr& object : keep) {
        elements.dispatch(object.get());
        grids.dispatch(object.get());
        nothing.dispatch(object.get());
    }
    QCOMPARE(elements.arrivals,
             QStringList({"element grid", "element scale", "element forcePolygon", "object ModelData"}));
    QCOMPARE(grids.arrivals, QStringList({"grid", "element scale", "element forcePolygon", "object ModelData"}));
}

void TestModelData::newDocumentHoldsForcePolygonAndTwoGrids()
{
    Document document;
    NotificationLog log(document);
    // Expected to add one force polygon at (500, 50) of size 300 by 400 and two grids, one per
    // scene type, all visible and the grids snapping.
    fillNewDocument(document);

    QCOMPARE(document.getObjects().size(), 3);
    const QList<ForcePolygon*> forcePolygons = document.getObjectsOfType<ForcePolygon>();
    QCOMPARE(forcePolygons.size(), 1);
    QCOMPARE(forcePolygons.first()->getPos(), QPointF(500, 50));
    QCOMPARE(forcePolygons.first()->getSize(), QSizeF(300, 400));
    QVERIFY(forcePolygons.first()->isVisible());

    QList<SceneType::Enum> sceneTypes;
    for (Grid* grid : document.getObjectsOfType<Grid>()) {
        QVERIFY(grid->isVisible());
        QVERIFY(grid->getSnaps());
        sceneTypes.append(grid->getSceneType());
    }
    // Sorted so the check does not depend on the order in which the grids come back.
    std::sort(sceneTypes.begin(), sceneTypes.end());
    QCOMPARE(sceneTypes, QList<SceneType::Enum>({SceneType::Form, SceneType::Force}));

    // Announced in the order added; nothing to undo, and the state is clean.
    QCOMPARE(log.entries.size(), 3);
    // The force polygon's add is the first notification.
    QCOMPARE(log.entries.first(), QStringLiteral("add %1").arg(forcePolygons.first()->getId()));
    QVERIFY(!document.isCommandOpen());
    QCOMPARE(document.getUndoStack().count(), 0);
    QVERIFY(document.isClean());
}

QTEST_MAIN(TestModelData)
#include "tst_modeldata.moc"
