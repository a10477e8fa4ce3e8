/*
 * Tests the MainFactory registry, in the order the slots are declared. hasConstructor reports
 * whether a name has been registered; registerConstructor stores a callable that construct(name)
 * runs to make a parentless QObject, and a later registration under the same name replaces the
 * earlier one. construct of an unknown name trips an assertion, while a constructor that returns
 * null yields null. The templated construct<T>(id) builds a class from an id with no registration.
 * Both routes are checked to apply the Config bundles keyed by the class name and by "class:id".
 */
#include "common/DeathTest.h"
#include "config/Config.h"
#include "config/MainFactory.h"

#include <QObject>
#include <QRegularExpression>
#include <QTest>

using namespace Kavoline;

namespace {

// Made with an id, as the program's actions are.
class Identified : public QObject
{
public:
    // Its only constructor takes an id, so construct<Identified> has to call that one; the object
    // name records the id for the test to read.
    explicit Identified(const Symbol& id) { setObjectName(id.toString()); }
};

} // namespace

namespace KavolineTest {

// A class with a bundle of its own, made by name or with an id.
class Configurable : public QObject
{
    Q_OBJECT
    Q_PROPERTY(QString flavour MEMBER m_flavour)

public:
    Configurable() = default;
    // construct<Configurable>(id) uses this constructor, while the lambda registered by name calls
    // the default one.
    explicit Configurable(const Symbol& id) { setObjectName(id.toString()); }

    // Exposed as the "flavour" property, so bundle values set by property name land here; "none"
    // remains if no bundle was applied.
    QString m_flavour = QStringLiteral("none");
};

} // namespace KavolineTest

using KavolineTest::Configurable;

class TestMainFactory : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void init();
    void nothingIsRegisteredAtStart();
    void constructsByRegisteredName();
    void laterRegistrationReplacesEarlier();
    void constructingAnUnknownNameStops();
    void constructsByClassWithId();
    void constructAppliesTheBundles();
    void constructorThatMakesNothingGivesNull();
};

// A warning here is one the program would not print.
void TestMainFactory::init()
{
    // An empty pattern matches every message, so any warning at all fails the running test.
    QTest::failOnWarning(QRegularExpression());
}

void TestMainFactory::nothingIsRegisteredAtStart()
{
    // Runs before any test registers a name, so even common Qt class names must be absent.
    QVERIFY(!MainFactory::hasConstructor("QObject"));
    QVERIFY(!MainFactory::hasConstructor("QAction"));
}

void TestMainFactory::constructsByRegisteredName()
{
    MainFactory::registerConstructor("Widgetless", [] {
        auto* object = new QObject;
        object->setObjectName(QStringLiteral("made"));
        return object;
    });
    QVERIFY(MainFactory::hasConstructor("Widgetless"));
    // A longer name that starts with a registered one does not match it.
    QVERIFY(!MainFactory::hasConstructor("Widgetless2"));

    const std::unique_ptr<QObject> object = MainFactory::construct("Widgetless");
    QVERIFY(object);
    QCOMPARE(object->objectName(), QStringLiteral("made"));
    // The factory gives the new object no parent, so the unique_ptr is its only owner.
    QVERIFY(!object->parent());
}

void TestMainFactory::laterRegistrationReplacesEarlier()
{
    MainFactory::registerConstructor("Replaced", [] { return new QObject; });
    MainFactory::registerConstructor("Replaced", [] {
        auto* object = new QObject;
        object->setObjectName(QStringLiteral("second"));
        return object;
    });
    // The temporary unique_ptr deletes the object at the end of this statement.
    QCOMPARE(MainFactory::construct("Replaced")->objectName(), QStringLiteral("second"));
}

void TestMainFactory::constructingAnUnknownNameStops()
{
    // An unknown name does not return null: it stops with an assertion whose message mentions
    // "constructor".
    KAVOLINE_EXPECT_ASSERTION(MainFactory::construct("NoSuchClass"), "constructor");
}

void TestMainFactory::constructsByClassWithId()
{
    // The id form needs no registered constructor; "Save" reaches Identified's constructor and
    // becomes its object name.
    const std::unique_ptr<Identified> object(MainFactory::construct<Identified>("Save"));
    QCOMPARE(object->objectName(), QStringLiteral("Save"));
}

void TestMainFactory::constructAppliesTheBundles()
{
    Config* config = Config::instance();
    // The class bundle is keyed by the full namespaced class name and applies to every instance.
    config->addBundleProperty(Symbol("KavolineTest::Configurable"), Symbol("flavour"), QStringLiteral("class"));
    // The ":Save" key narrows to the instance with that id; it reads "id", so this bundle wins
    // over the class one.
    config->addBundleProperty(Symbol("KavolineTest::Configurable:Save"), Symbol("flavour"), QStringLiteral("id"));
    // Registered under the short name, yet the object still reads "class", so the bundle is found
    // from its class name, not from the registration name.
    MainFactory::registerConstructor("Configurable", [] { return new Configurable; });

    const std::unique_ptr<QObject> byName = MainFactory::construct("Configurable");
    QCOMPARE(byName->property("flavour").toString(), QStringLiteral("class"));
    const std::unique_ptr<Configurable> withId(MainFactory::construct<Configurable>("Save"));
    QCOMPARE(withId->m_flavour, QStringLiteral("id"));
}

void TestMainFactory::constructorThatMakesNothingGivesNull()
{
    MainFactory::registerConstructor("Nothing", []() -> QObject* { return nullptr; });
    // A registered constructor may return null; construct passes that on instead of asserting.
    QVERIFY(!MainFactory::construct("Nothing"));
}

// The built-in configuration gives actions their icons, which need a GUI application.
QTEST_MAIN(TestMainFactory)
#include "tst_mainfactory.moc"
