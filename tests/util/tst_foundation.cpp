/*
 * Checks four small helpers. Symbol interns text, so equal texts give equal, equally hashed
 * symbols and every empty text gives one null symbol. Registered files each object of a type under
 * its id for as long as it lives. The Signals singleton's boost::signals2 signals call connected
 * slots before the send returns. ScopedAssignment sets a variable and restores the old value when
 * its scope ends. The registry tests let stack and heap lifetimes decide which object holds an id.
 * The signal tests leave no connection behind, which selectionChangedWithoutReceiversDoesNothing
 * then checks.
 */
#include "common/DeathTest.h"
#include "util/Registered.h"
#include "util/ScopedAssignment.h"
#include "util/Signals.h"
#include "util/Symbol.h"

#include <QHash>
#include <QObject>
#include <QSet>
#include <QTest>

#include <boost/signals2/connection.hpp>

#include <memory>
#include <stdexcept>

namespace Kavoline {

// Laid out as the registered classes of the program are: a polymorphic first
// base, the registry second, so the stored pointer needs adjusting.
class RegisteredProbe : public QObject, public Registered<RegisteredProbe>
{
public:
    // Filing happens in the Registered base; the probe only adds the QObject base in front of it.
    explicit RegisteredProbe(const Symbol& id)
        : Registered<RegisteredProbe>(id)
    {
    }
};

} // namespace Kavoline

using namespace Kavoline;

class TestFoundation : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Five ways of writing empty text, each of which must give the null symbol.
    void emptyTextsGiveTheNullSymbol_data();
    void emptyTextsGiveTheNullSymbol();
    void equalTextsAreOneSymbol();
    void symbolTextIsKept();
    void findNeverInternsAName();

    void registeredObjectIsFoundById();
    void laterObjectWithSameIdReplacesEarlier();
    void destroyedObjectIsNoLongerFiled();
    void unknownIdIsAnAssertion();

    void cursorMovedReachesConnectedReceivers();
    void scopedConnectionEndsWithReceiver();
    void selectionChangedWithoutReceiversDoesNothing();

    void scopedAssignmentsRestoreInReverseOrder();
    void scopedAssignmentRestoresOnException();
};

void TestFoundation::emptyTextsGiveTheNullSymbol_data()
{
    QTest::addColumn<Symbol>("symbol");
    QTest::newRow("default") << Symbol();
    QTest::newRow("empty literal") << Symbol("");
    QTest::newRow("null QString") << Symbol(QString());
    QTest::newRow("empty QString") << Symbol(QString(""));
    // A null char pointer counts as empty text, like the empty literal.
    QTest::newRow("null char pointer") << Symbol(static_cast<const char*>(nullptr));
}

void TestFoundation::emptyTextsGiveTheNullSymbol()
{
    QFETCH(Symbol, symbol);
    QVERIFY(symbol.isNull());
    QVERIFY(symbol == Symbol());
    // The text of the null symbol is a null QString, not just an empty one.
    QVERIFY(symbol.toString().isNull());
}

// find only looks up. Two calls before any Symbol is built must both stay null, and after the
// constructor interns the text, find returns that same symbol.
void TestFoundation::findNeverInternsAName()
{
    const QString text = QStringLiteral("never interned before find");
    QVERIFY(Symbol::find(text).isNull());
    QVERIFY(Symbol::find(text).isNull());
    const Symbol interned(text);
    QCOMPARE(Symbol::find(text), interned);
    QVERIFY(Symbol::find(QString()).isNull());
}

void TestFoundation::equalTextsAreOneSymbol()
{
    // The text is joined at run time, so equality cannot come from two literals sharing storage.
    const QString first = QStringLiteral("Gr") + QStringLiteral("id");
    const QByteArray second = QByteArray("Grid");
    const Symbol a(first);
    const Symbol b(second.constData());
    QVERIFY(a == b);
    QCOMPARE(qHash(a), qHash(b));
    // Case counts: "grid" is a different symbol.
    QVERIFY(a != Symbol("grid"));
    QVERIFY(a != Symbol());

    QSet<Symbol> set{a, b, Symbol("grid")};
    // a and b are one symbol, so with "grid" the set holds two entries.
    QCOMPARE(set.size(), 2);
    QHash<Symbol, int> hash;
    hash.insert(a, 1);
    QCOMPARE(hash.value(Symbol(QStringLiteral("Grid"))), 1);
}

void TestFoundation::symbolTextIsKept()
{
    // A symbol keeps its text as it was when built; appending to the source afterwards leaves it
    // unchanged.
    const QString text = QStringLiteral("Größe \u2192 Kraft");
    QString changing = text;
    const Symbol symbol(changing);
    changing.append(QStringLiteral(" changed"));
    QCOMPARE(symbol.toString(), text);
    // The char pointer constructor is expected to read these bytes as UTF-8 and give the same
    // symbol as the QString above.
    QCOMPARE(Symbol("Gr\xc3\xb6\xc3\x9f" "e \xe2\x86\x92 Kraft"), symbol);
}

void TestFoundation::registeredObjectIsFoundById()
{
    RegisteredProbe probe(Symbol("found by id"));
    // get must return the probe's own address even though Registered is its second base.
    QCOMPARE(Registered<RegisteredProbe>::get(Symbol("found by id")), &probe);
    QCOMPARE(probe.getId(), Symbol("found by id"));
}

// A later object with the same id takes over the entry, and an object with another id leaves it
// alone. When the later one is destroyed, the entry is removed rather than handed back to first.
void TestFoundation::laterObjectWithSameIdReplacesEarlier()
{
    const Symbol id("replaced");
    RegisteredProbe first(id);
    {
        RegisteredProbe second(id);
        QCOMPARE(Registered<RegisteredProbe>::get(id), &second);
        RegisteredProbe other(Symbol("other"));
        QCOMPARE(Registered<RegisteredProbe>::get(id), &second);
    }
    // Destroying the replacement leaves no pointer to it behind.
    KAVOLINE_EXPECT_ASSERTION(Registered<RegisteredProbe>::get(id), "pos != g_registry.constEnd()");
}

// Destroying the earlier holder of the id must not remove the entry the later holder now owns.
void TestFoundation::destroyedObjectIsNoLongerFiled()
{
    const Symbol id("destroyed");
    auto replaced = std::make_unique<RegisteredProbe>(id);
    RegisteredProbe current(id);
    // The earlier object goes while the later one holds the id: the later one stays filed.
    replaced.reset();
    QCOMPARE(Registered<RegisteredProbe>::get(id), &current);
}

// get asserts for an id never filed, the null symbol included.
void TestFoundation::unknownIdIsAnAssertion()
{
    KAVOLINE_EXPECT_ASSERTION(Registered<RegisteredProbe>::get(Symbol("never registered")),
                              "pos != g_registry.constEnd()");
    KAVOLINE_EXPECT_ASSERTION(Registered<RegisteredProbe>::get(Symbol()), "pos != g_registry.constEnd()");
}

void TestFoundation::cursorMovedReachesConnectedReceivers()
{
    // instance() returns the same object on every call.
    QCOMPARE(&Signals::instance(), &Signals::instance());
    QList<QPointF> first;
    QList<QPointF> second;
    const boost::signals2::scoped_connection a =
        Signals::instance().cursorMoved.connect([&](const QPointF& position) { first.append(position); });
    const boost::signals2::scoped_connection b =
        Signals::instance().cursorMoved.connect([&](const QPointF& position) { second.append(position); });

    Signals::instance().cursorMoved(QPointF(12.5, -3));
    // Delivered before the send returns.
    QCOMPARE(first, QList<QPointF>{QPointF(12.5, -3)});
    QCOMPARE(second, QList<QPointF>{QPointF(12.5, -3)});
}

// A scoped_connection disconnects when it is destroyed, so a member connection ends together with
// its receiver.
void TestFoundation::scopedConnectionEndsWithReceiver()
{
    // A receiver as the program has them: the connection is a member.
    struct Receiver
    {
        int count = 0;
        boost::signals2::scoped_connection connection;
    };
    int received = 0;
    {
        Receiver receiver;
        receiver.connection = Signals::instance().selectionChanged.connect([&] {
            ++receiver.count;
            ++received;
        });
        Signals::instance().selectionChanged();
        QCOMPARE(receiver.count, 1);
    }
    // The receiver is gone; a send must not reach it (ASan would catch the access).
    Signals::instance().selectionChanged();
    QCOMPARE(received, 1);
    // The destroyed connection leaves selectionChanged with no slots at all.
    QVERIFY(Signals::instance().selectionChanged.empty());
}

// Relies on the earlier tests having dropped all their connections; sending with no receivers must
// simply return.
void TestFoundation::selectionChangedWithoutReceiversDoesNothing()
{
    QVERIFY(Signals::instance().selectionChanged.empty());
    Signals::instance().selectionChanged();
    Signals::instance().cursorMoved(QPointF());
}

// Each guard restores the value it found, so the inner one brings back true and the outer one
// false.
void TestFoundation::scopedAssignmentsRestoreInReverseOrder()
{
    bool flag = false;
    {
        ScopedAssignment outer(flag, true);
        QVERIFY(flag);
        {
            ScopedAssignment inner(flag, false);
            QVERIFY(!flag);
        }
        QVERIFY(flag);
    }
    QVERIFY(!flag);
}

// The guard's destructor runs while the exception unwinds, which puts false back.
void TestFoundation::scopedAssignmentRestoresOnException()
{
    bool flag = false;
    try {
        ScopedAssignment guard(flag, true);
        throw std::runtime_error("leaving the block");
    } catch (const std::runtime_error&) {
    }
    QVERIFY(!flag);
}

QTEST_GUILESS_MAIN(TestFoundation)
#include "tst_foundation.moc"
