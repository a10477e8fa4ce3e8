/*
 * Checks the factory that builds objects from a registered name. A name has no constructor until
 * registerConstructor gives it one, and a second registration under the same name takes the place
 * of the first. construct then returns the new object as an owned pointer with no parent, and an
 * unknown name stops on an assertion. The templated construct is checked with a class that takes a
 * Symbol id.
 */
#include "common/DeathTest.h"
#include "main/MainFactory.h"

#include <QObject>
#include <QTest>

using namespace Kavoline;

namespace {

// Made with an id, as the program's actions are.
class Identified : public QObject
{
public:
    // Keeps the id where the test can read it: construct<Identified>("Save") is checked through
    // the object name set here.
    explicit Identified(const Symbol& id) { setObjectName(id.toString()); }
};

} // namespace

class TestMainFactory : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void nothingIsRegisteredAtStart();
    void constructsByRegisteredName();
    void laterRegistrationReplacesEarlier();
    void constructingAnUnknownNameStops();
    void constructsByClassWithId();
};

void TestMainFactory::nothingIsRegisteredAtStart()
{
    // Neither a plain Qt class name nor an action class name is known until something registers
    // it.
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
    QVERIFY(!MainFactory::hasConstructor("Widgetless2"));

    // The unique_ptr deletes the object when the test ends, so a parent would delete it a second
    // time; hence the check below that it has none.
    const std::unique_ptr<QObject> object = MainFactory::construct("Widgetless");
    QVERIFY(object);
    QCOMPARE(object->objectName(), QStringLiteral("made"));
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
    // The first lambda's object would have an empty name, so "second" shows the later registration
    // ran.
    QCOMPARE(MainFactory::construct("Replaced")->objectName(), QStringLiteral("second"));
}

void TestMainFactory::constructingAnUnknownNameStops()
{
    KAVOLINE_EXPECT_ASSERTION(MainFactory::construct("NoSuchClass"), "constructor");
}

void TestMainFactory::constructsByClassWithId()
{
    // No constructor is registered for Identified in this file: the templated form builds the
    // class itself, passing "Save" as its id.
    const std::unique_ptr<Identified> object(MainFactory::construct<Identified>("Save"));
    QCOMPARE(object->objectName(), QStringLiteral("Save"));
}

QTEST_GUILESS_MAIN(TestMainFactory)
#include "tst_mainfactory.moc"
