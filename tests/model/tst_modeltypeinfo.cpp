/*
 * Checks TypeInfo's text forms for the model's own types: two enumerations and a Kavoline::Probe
 * model object with its list type. initTestCase registers the Probe converters with ModelObject
 * and the enumerations with TypeInfo, which every check depends on, so it must run first. The five
 * row functions are handed to TextFormTest, which drives the shared checks from them.
 * objectReferences checks that references are written as ids, and the last slot expects the
 * converter assertion for a value that is no object.
 */
#include "common/DeathTest.h"
#include "common/TextFormChecks.h"
#include "model/ModelObject.h"
#include "model/kavoline/SceneType.h"
#include "model/kavoline/Units.h"
#include "util/TypeInfo.h"

#include <QTest>

namespace Kavoline {

// A model object type of its own, registered with the converters as the
// program registers its object types.
class Probe : public ModelObject
{
    Q_OBJECT

public:
    // Passes nullptr to ModelObject so objectReferences can create probes with new Probe alone.
    Probe()
        : ModelObject(nullptr)
    {
    }

    Symbol getTypeName() const override
    {
        // Built once on the first call; every call returns the same Symbol.
        static const Symbol name("Probe");
        return name;
    }
};

} // namespace Kavoline

using namespace Kavoline;

namespace {

QVariant probeVariant(ModelObject* object)
{
    return QVariant::fromValue(static_cast<Probe*>(object));
}

// Keeps count and order; a null entry casts to a null Probe*.
QVariant probeListVariant(const QList<ModelObject*>& objects)
{
    QList<Probe*> probes;
    for (ModelObject* object : objects)
        probes.append(static_cast<Probe*>(object));
    return QVariant::fromValue(probes);
}

QList<ModelObject*> probesFromVariant(const QVariant& value)
{
    QList<ModelObject*> objects;
    const QList<Probe*> probes = value.value<QList<Probe*>>();
    for (Probe* probe : probes)
        objects.append(probe);
    return objects;
}

} // namespace

// The text forms of the model's own types: its enumerations, and the
// references to its objects, which are written by the objects' ids.
class TestModelTypeInfo : public KavolineTest::TextFormTest
{
    Q_OBJECT

public:
    TestModelTypeInfo();

private Q_SLOTS:
    void initTestCase();

    void objectReferences();
    void registeredValueThatIsNoObjectIsACallersMistake();
};

namespace {

// The rows of the text form checks.
void metaTypeNameRows()
{
    // Each row pairs a meta type with the name it must report: namespace-qualified, with a
    // trailing * for pointers and QList<...> around list elements.
    QTest::newRow("scene type") << QMetaType::fromType<SceneType::Enum>() << QByteArray("Kavoline::SceneType::Enum");
    QTest::newRow("units") << QMetaType::fromType<Units::Type>() << QByteArray("Kavoline::Units::Type");
    QTest::newRow("object") << QMetaType::fromType<Probe*>() << QByteArray("Kavoline::Probe*");
    QTest::newRow("object list") << QMetaType::fromType<QList<Probe*>>() << QByteArray("QList<Kavoline::Probe*>");
}

void typeNameRows()
{
    QTest::newRow("scene type") << QVariant::fromValue(SceneType::Force)
                                << QStringLiteral("Kavoline::SceneType::Enum");
    // A null pointer and an empty list still report their declared types.
    QTest::newRow("object") << QVariant::fromValue(static_cast<Probe*>(nullptr)) << QStringLiteral("Kavoline::Probe*");
    QTest::newRow("object list") << QVariant::fromValue(QList<Probe*>()) << QStringLiteral("QList<Kavoline::Probe*>");
}

void toStringRows()
{
    QTest::newRow("scene type") << QVariant::fromValue(SceneType::Force) << QStringLiteral("Force");
    QTest::newRow("units") << QVariant::fromValue(Units::Kilonewtons) << QStringLiteral("Kilonewtons");
    // 5 is not an enumerator of SceneType::Enum, so its text form is empty.
    QTest::newRow("no enumerator") << QVariant::fromValue(static_cast<SceneType::Enum>(5)) << QString();
}

void fromStringRows()
{
    QTest::newRow("scene type") << "Kavoline::SceneType::Enum" << "Force" << QVariant::fromValue(SceneType::Force);
    // Names are matched with their case, so force is not read as Force and yields the enum value
    // -1, as does the unknown unit.
    QTest::newRow("scene type in lower case")
        << "Kavoline::SceneType::Enum" << "force" << QVariant::fromValue(static_cast<SceneType::Enum>(-1));
    QTest::newRow("units") << "Kavoline::Units::Type" << "Meters" << QVariant::fromValue(Units::Meters);
    QTest::newRow("unknown unit") << "Kavoline::Units::Type" << "Furlongs"
                                  << QVariant::fromValue(static_cast<Units::Type>(-1));
}

void readBackRows()
{
    QTest::newRow("units") << QVariant::fromValue(Units::Pounds) << QVariant::fromValue(Units::Pounds);
}

} // namespace

TestModelTypeInfo::TestModelTypeInfo()
    : TextFormTest({metaTypeNameRows, typeNameRows, toStringRows, fromStringRows, readBackRows})
{
}

void TestModelTypeInfo::initTestCase()
{
    ModelObject::registerConverters(
        QMetaType::fromType<Probe*>().id(), [](const QVariant& value) -> ModelObject* { return value.value<Probe*>(); },
        probeVariant);
    ModelObject::registerListConverters(QMetaType::fromType<QList<Probe*>>().id(), probesFromVariant,
                                        probeListVariant);
    // The model registers its enumerations at start-up.
    TypeInfo::registerEnum<SceneType::Enum>();
    TypeInfo::registerEnum<Units::Type>();
}

void TestModelTypeInfo::objectReferences()
{
    const boost::intrusive_ptr<Probe> first(new Probe);
    const boost::intrusive_ptr<Probe> second(new Probe);
    const QString firstId = QString::number(first->getId());
    const QString secondId = QString::number(second->getId());

    // A reference is written as its object's decimal id, a null reference as 0, and a list as ids
    // joined by commas with no spaces, in list order; one element gives no comma and an empty list
    // an empty string.
    QCOMPARE(TypeInfo::toString(QVariant::fromValue(first.get())), firstId);
    QCOMPARE(TypeInfo::toString(QVariant::fromValue(static_cast<Probe*>(nullptr))), QStringLiteral("0"));
    QCOMPARE(TypeInfo::toString(QVariant::fromValue(QList<Probe*>{second.get(), first.get()})),
             secondId + QLatin1Char(',') + firstId);
    QCOMPARE(TypeInfo::toString(QVariant::fromValue(QList<Probe*>{first.get()})), firstId);
    QCOMPARE(TypeInfo::toString(QVariant::fromValue(QList<Probe*>())), QString());
    // References are resolved by the document reader, not here.
    QCOMPARE(TypeInfo::fromString(Symbol("Kavoline::Probe*"), firstId), QVariant());
}

// QVariant(7) holds an int, for which no object converter was registered, so toString must stop at
// the object converters' lookup assertion.
void TestModelTypeInfo::registeredValueThatIsNoObjectIsACallersMistake()
{
    // A registered type that is no model object is a caller's mistake.
    KAVOLINE_EXPECT_ASSERTION(TypeInfo::toString(QVariant(7)), "g_fromVariantConverters.contains(variant.userType())");
}

QTEST_MAIN(TestModelTypeInfo)
#include "tst_modeltypeinfo.moc"
