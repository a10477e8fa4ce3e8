/*
 * Tests the model's factory and the QVariant converters for object references. The factory is
 * checked on three things: which type names have constructors, whether made objects get their
 * configured property values in a fixed order before create returns, and whether creating leaves
 * the undo stack and notifications untouched. Objects made by name or by class are parented to the
 * document but not attached to it. The converters must accept only the exact registered pointer
 * type, and an object of another class gives an invalid QVariant. initTestCase registers the model
 * types once, and a second registration is expected to assert.
 */
#include "common/DeathTest.h"
#include "common/Probe.h"

#include "config/Resources.h"
#include "model/Document.h"
#include "model/Factory.h"
#include "model/ModelObjectConverters.h"
#include "model/kavoline/Element.h"
#include "model/kavoline/ForcePolygon.h"
#include "model/kavoline/Grid.h"
#include "model/kavoline/ModelData.h"
#include "model/kavoline/ModelTypes.h"
#include "model/kavoline/Scale.h"
#include "model/kavoline/SceneType.h"
#include "model/kavoline/Units.h"

#include <QMetaType>
#include <QPointer>
#include <QTest>

using namespace Kavoline;
using namespace KavolineTest;

// A force polygon that logs the order in which its properties are written.
// Its own declarations of the three properties are found first by name, so
// the configuration of the base class writes through them.
class LoggingForcePolygon : public ForcePolygon
{
    Q_OBJECT
    Q_PROPERTY(QPointF pos READ getPos WRITE logPos)
    Q_PROPERTY(QSizeF size READ getSize WRITE logSize)
    Q_PROPERTY(bool visible READ isVisible WRITE logVisible)

public:
    explicit LoggingForcePolygon(QObject* parent)
        : ForcePolygon(parent)
    {
    }

    // Records the property name before passing the value to the base setter, so writes shows the
    // order in which the configuration reached each property.
    void logPos(const QPointF& pos)
    {
        writes.append(QStringLiteral("pos"));
        writePos(pos);
    }
    void logSize(const QSizeF& size)
    {
        writes.append(QStringLiteral("size"));
        writeSize(size);
    }
    void logVisible(bool visible)
    {
        writes.append(QStringLiteral("visible"));
        writeVisible(visible);
    }

    // Filled while create runs, before the caller gets the object; the ordering test reads it
    // right afterwards.
    QStringList writes;
};

// A model object with a reference to a grid, as a document file would set it.
class GridHolder : public ModelObject
{
    Q_OBJECT
    Q_PROPERTY(Kavoline::Grid* grid READ getGrid WRITE writeGrid USER true)

public:
    explicit GridHolder(QObject* parent)
        : ModelObject(parent)
    {
    }
    static Symbol staticGetTypeName() { return Symbol("GridHolder"); }
    Symbol getTypeName() const override { return staticGetTypeName(); }

    Grid* getGrid() const { return m_grid; }
    // Sets the pointer directly, with no undo step or notification; the test uses it to put a grid
    // in place before trying a wrong-class value through setValue.
    void writeGrid(Grid* grid) { m_grid = grid; }

private:
    // Not owned: the test keeps the grid alive through its own pointer for as long as the holder
    // is used.
    Grid* m_grid = nullptr;
};

class TestFactory : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();

    void constructorsByTypeName_data();
    void constructorsByTypeName();
    void createByNameMakesUnattachedObjectOfTheDocument();
    void newObjectsCarryTheirConfiguration();
    void configurationAppliesInBundleOrderBeforeCreateReturns();
    void creatingIsNotAnEdit();
    void unregisteredNameOrSecondRegistrationStopsTheProgram();

    void referenceMetaTypesAreRegisteredByName();
    void convertersMatchTheExactPointerType();
    void referenceOfTheWrongClassSetsNothing();
    void listOfTheWrongClassIsInvalid();
};

void TestFactory::initTestCase()
{
    initResources();
    registerModelTypes();
}

void TestFactory::constructorsByTypeName_data()
{
    // Only the lowercase names of concrete classes are registered; abstract bases, a capitalised
    // name and the C++ class name all miss, so a lookup must match the name exactly.
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("registered");
    QTest::newRow("grid") << "grid" << true;
    QTest::newRow("scale") << "scale" << true;
    QTest::newRow("forcePolygon") << "forcePolygon" << true;
    QTest::newRow("ModelData") << "ModelData" << true;
    QTest::newRow("abstract PointConstruction") << "PointConstruction" << false;
    QTest::newRow("abstract LinearElement") << "LinearElement" << false;
    QTest::newRow("case matters") << "Grid" << false;
    QTest::newRow("class name") << "Kavoline::Grid" << false;
    QTest::newRow("empty") << "" << false;
}

void TestFactory::constructorsByTypeName()
{
    QFETCH(QString, name);
    QFETCH(bool, registered);
    QCOMPARE(Factory::hasConstructor(Symbol(name)), registered);
    // A default-constructed Symbol is checked in every row as well and never has a constructor.
    QVERIFY(!Factory::hasConstructor(Symbol()));
}

void TestFactory::createByNameMakesUnattachedObjectOfTheDocument()
{
    Document document;
    // A QPointer turns null when its object is destroyed, which shows whether anything besides the
    // local pointer kept the object alive.
    QPointer<QObject> watch;
    {
        const ModelObjectPtr object = document.getFactory().create(Symbol("ModelData"));
        QVERIFY(qobject_cast<ModelData*>(object.get()));
        QCOMPARE(object->getTypeName(), Symbol("ModelData"));
        // The document is the QObject parent, yet the object is not attached and the document
        // stays empty: creating does not add.
        QCOMPARE(object->parent(), &document);
        QVERIFY(!object->isAttached());
        QVERIFY(document.isEmpty());
        watch = object.get();
    }
    // The factory's pointer was the only reference.
    QVERIFY(!watch);

    const ModelObjectPtr grid = document.getFactory().create(Symbol("grid"));
    // Creating by name gives exactly Grid, not a subclass, and its type name equals the static
    // one.
    QCOMPARE(grid->metaObject(), &Grid::staticMetaObject);
    QCOMPARE(grid->getTypeName(), Grid::staticGetTypeName());
}

void TestFactory::newObjectsCarryTheirConfiguration()
{
    Document document;
    // The templated create applies the same configuration as create by name, which the next block
    // checks value by value.
    const auto forcePolygon = document.getFactory().create<ForcePolygon>();
    QCOMPARE(forcePolygon->getPos(), QPointF(500, 50));
    QCOMPARE(forcePolygon->getSize(), QSizeF(300, 400));
    QVERIFY(forcePolygon->isVisible());

    const auto byName = boost::static_pointer_cast<ForcePolygon>(document.getFactory().create(Symbol("forcePolygon")));
    QCOMPARE(byName->getPos(), QPointF(500, 50));
    QCOMPARE(byName->getSize(), QSizeF(300, 400));
    QVERIFY(byName->isVisible());

    QVERIFY(document.getFactory().create<Grid>()->isVisible());
    // No bundle for the scale: it starts hidden.
    QVERIFY(!document.getFactory().create<Scale>()->isVisible());

    // Made outside the factory, an object has only its constructor's values.
    const boost::intrusive_ptr<ForcePolygon> bare(new ForcePolygon(&document));
    QCOMPARE(bare->getPos(), QPointF(0, 0));
    // QSizeF's default size is invalid, so an invalid size shows that nothing wrote one.
    QVERIFY(!bare->getSize().isValid());
    QVERIFY(!bare->isVisible());
}

void TestFactory::configurationAppliesInBundleOrderBeforeCreateReturns()
{
    Document document;
    const auto forcePolygon = document.getFactory().create<LoggingForcePolygon>();
    // The writes come as size, visible, pos, which is not the order of the Q_PROPERTY
    // declarations, so the configuration's own order decides; all three are done before create
    // returns.
    QCOMPARE(forcePolygon->writes, QStringList({"size", "visible", "pos"}));
}

void TestFactory::creatingIsNotAnEdit()
{
    Document document;
    // Collects the document's notifications; staying empty shows that neither create call sent
    // any.
    NotificationLog log(document);
    const auto forcePolygon = document.getFactory().create<ForcePolygon>();
    const auto grid = document.getFactory().create(Symbol("grid"));
    QVERIFY(log.entries.isEmpty());
    QCOMPARE(document.getUndoStack().count(), 0);
    QVERIFY(!document.isCommandOpen());
}

void TestFactory::unregisteredNameOrSecondRegistrationStopsTheProgram()
{
    Document document;
    // A name with no constructor fails the registry lookup; KAVOLINE_EXPECT_ASSERTION checks that
    // the program stops on the condition with this text.
    KAVOLINE_EXPECT_ASSERTION(document.getFactory().create(Symbol("nothing")),
                              "g_constructorRegistry.contains(className)");
    // initTestCase has already registered every type, so calling it again hits the duplicate
    // check.
    KAVOLINE_EXPECT_ASSERTION(registerModelTypes(), "!g_constructorRegistry.contains(className)");
}

void TestFactory::referenceMetaTypesAreRegisteredByName()
{
    for (const char* name : {"Kavoline::Grid*", "Kavoline::Scale*", "Kavoline::ForcePolygon*",
                             "Kavoline::ModelData*", "Kavoline::Element*"}) {
        QVERIFY2(QMetaType::fromName(name).isValid(), name);
        QVERIFY2(ModelObject::isObjectType(Symbol(name)), name);
        // Each reference type must also have its QList form registered under the name built here,
        // for example QList<Kavoline::Grid*>.
        const QString listName = QStringLiteral("QList<%1>").arg(QLatin1String(name));
        QVERIFY2(QMetaType::fromName(listName.toLatin1()).isValid(), qPrintable(listName));
        QVERIFY2(ModelObject::isObjectListType(Symbol(listName)), qPrintable(listName));
    }
    // The enum types must resolve by their qualified names to the same meta types as the C++
    // types.
    QCOMPARE(QMetaType::fromName("Kavoline::SceneType::Enum"), QMetaType::fromType<SceneType::Enum>());
    QCOMPARE(QMetaType::fromName("Kavoline::Units::Type"), QMetaType::fromType<Units::Type>());
}

void TestFactory::convertersMatchTheExactPointerType()
{
    Document document;
    const auto grid = document.getFactory().create<Grid>();

    const QVariant asGrid = convertToVariant<Grid>(grid.get());
    // The variant holds exactly Grid*, even though a Grid is also an Element.
    QCOMPARE(asGrid.metaType(), QMetaType::fromType<Grid*>());
    QCOMPARE(convertFromVariant<Grid>(asGrid), grid.get());
    // An Element* reference is not read as a Grid* one, nor the other way round.
    QCOMPARE(convertFromVariant<Element>(asGrid), nullptr);
    QCOMPARE(convertFromVariant<Grid>(convertToVariant<Element>(grid.get())), nullptr);
    // A value stored as Element* reads back only through the Element converter.
    QCOMPARE(convertFromVariant<Element>(convertToVariant<Element>(grid.get())), grid.get());

    // A null reference is a valid value holding no object.
    const QVariant none = convertToVariant<Grid>(nullptr);
    QVERIFY(none.isValid());
    QCOMPARE(none.metaType(), QMetaType::fromType<Grid*>());
    QCOMPARE(convertFromVariant<Grid>(none), nullptr);

    // The same object twice: duplicates are kept, and the round trip returns an equal list.
    const QList<ModelObject*> objects{grid.get(), grid.get()};
    const QVariant list = convertListToVariant<Grid>(objects);
    QCOMPARE(list.metaType(), QMetaType::fromType<QList<Grid*>>());
    QCOMPARE(convertListFromVariant<Grid>(list), objects);
    // Read as an Element list it gives an empty list, the value for a type mismatch.
    QVERIFY(convertListFromVariant<Element>(list).isEmpty());
    // A list of references names objects only.
    QVERIFY(!convertListToVariant<Grid>({grid.get(), nullptr}).isValid());
}

// A document file may name an object of another class where a reference is
// expected; the property keeps what it had.
void TestFactory::referenceOfTheWrongClassSetsNothing()
{
    Document document;
    const auto grid = document.getFactory().create<Grid>();
    const auto scale = document.getFactory().create<Scale>();
    const boost::intrusive_ptr<GridHolder> holder(new GridHolder(&document));
    holder->writeGrid(grid.get());

    // Converting a scale to a Grid* reference gives an invalid QVariant rather than a null Grid*,
    // so the failure can be told apart from a null reference.
    const QVariant wrong = ModelObject::objectToVariant(Symbol("Kavoline::Grid*"), scale.get());
    QVERIFY(!wrong.isValid());
    // Setting the property from an invalid value leaves the earlier grid in place.
    holder->setValue(Symbol("grid"), wrong);
    QCOMPARE(holder->getGrid(), grid.get());

    // The same through the base class's converter: a grid is an element.
    QCOMPARE(ModelObject::objectFromVariant(ModelObject::objectToVariant(Symbol("Kavoline::Element*"), grid.get())),
             grid.get());
    // Model data is not a grid, so the typed converter refuses it too.
    QVERIFY(!convertToVariant<Grid>(document.getFactory().create<ModelData>().get()).isValid());
}

void TestFactory::listOfTheWrongClassIsInvalid()
{
    Document document;
    const auto grid = document.getFactory().create<Grid>();
    const auto scale = document.getFactory().create<Scale>();
    // One object of the wrong class makes the whole list invalid.
    QVERIFY(!convertListToVariant<Grid>({grid.get(), scale.get()}).isValid());
    QVERIFY(!ModelObject::objectListToVariant(Symbol("QList<Kavoline::Grid*>"), {scale.get()}).isValid());
    // A grid and a scale are both elements, so as an Element list they convert and read back in
    // their order.
    const QVariant elements = convertListToVariant<Element>({grid.get(), scale.get()});
    QCOMPARE(convertListFromVariant<Element>(elements), QList<ModelObject*>({grid.get(), scale.get()}));
}

QTEST_MAIN(TestFactory)
#include "tst_factory.moc"
