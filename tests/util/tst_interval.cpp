/*
 * Tests Interval, a pair of double ends lower and upper that counts as empty unless lower is below
 * upper, and IntervalSet, which keeps its non-empty members in ascending order and merges members
 * that overlap or touch. Sets are compared through toText, so each expected string fixes both the
 * members and their order. setOf builds sets by repeated add, so every set test also depends on
 * add's merging. Infinite ends come from Interval::infinity and minusInfinity and print as inf and
 * -inf.
 */
#include "util/Interval.h"

#include <QStringList>
#include <QTest>

#include <limits>

using namespace Kavoline;

// Needed so Interval can be a QTest data column and be fetched with QFETCH.
Q_DECLARE_METATYPE(Kavoline::Interval)

namespace {

const double inf = std::numeric_limits<double>::infinity();

QString toText(const Interval& interval)
{
    // QString::arg formats the doubles in its default way, which prints infinities as inf and
    // -inf.
    return QStringLiteral("[%1, %2]").arg(interval.lower).arg(interval.upper);
}

// The members in order, e.g. "[0, 3] [5, 10]"; empty text for the empty set.
QString toText(const IntervalSet& set)
{
    QStringList members;
    for (const Interval& member : set)
        members << toText(member);
    return members.join(QLatin1Char(' '));
}

// Members go in one at a time through add, so overlapping or touching input comes out merged.
IntervalSet setOf(const QList<Interval>& members)
{
    IntervalSet set;
    for (const Interval& member : members)
        set.add(member);
    return set;
}

} // namespace

class TestInterval : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void isEmpty_data();
    void isEmpty();
    void relations_data();
    void relations();
    void united();
    void subtracted_data();
    void subtracted();
    void infiniteEnds();

    void construction();
    void add_data();
    void add();
    void subtract_data();
    void subtract();
    void intersect_data();
    void intersect();
    void removeBelowAndAbove();
    void copiesAreIndependent();
};

void TestInterval::isEmpty_data()
{
    QTest::addColumn<Interval>("interval");
    QTest::addColumn<bool>("expected");

    QTest::newRow("default") << Interval() << true;
    // Equal ends give an empty interval, so a single point holds nothing.
    QTest::newRow("single point") << Interval(2, 2) << true;
    QTest::newRow("reversed") << Interval(3, 1) << true;
    QTest::newRow("proper") << Interval(2, 3) << false;
    QTest::newRow("all") << Interval::all() << false;
    QTest::newRow("infinite point") << Interval(inf, inf) << true;
    // A NaN end makes the interval empty.
    QTest::newRow("not a number") << Interval(0, std::numeric_limits<double>::quiet_NaN()) << true;
}

void TestInterval::isEmpty()
{
    QFETCH(Interval, interval);
    QFETCH(bool, expected);
    QCOMPARE(interval.isEmpty(), expected);
}

void TestInterval::relations_data()
{
    QTest::addColumn<Interval>("a");
    QTest::addColumn<Interval>("b");
    QTest::addColumn<bool>("intersects");
    QTest::addColumn<bool>("aContainsB");

    // A shared end point is enough to intersect, but [3, 4] does not lie within [2, 3].
    QTest::newRow("touching") << Interval(2, 3) << Interval(3, 4) << true << false;
    QTest::newRow("apart") << Interval(0, 1) << Interval(2, 3) << false << false;
    QTest::newRow("overlapping") << Interval(0, 5) << Interval(3, 8) << true << false;
    QTest::newRow("inside") << Interval(0, 10) << Interval(3, 4) << true << true;
    QTest::newRow("sharing an end") << Interval(0, 10) << Interval(0, 4) << true << true;
    QTest::newRow("equal") << Interval(1, 2) << Interval(1, 2) << true << true;
    QTest::newRow("around") << Interval(3, 4) << Interval(0, 10) << true << false;
    // An empty interval neither intersects nor is contained, even when it lies inside the other.
    QTest::newRow("empty inside") << Interval(0, 10) << Interval(5, 5) << false << false;
    QTest::newRow("inside empty") << Interval(5, 5) << Interval(0, 10) << false << false;
    QTest::newRow("default against default") << Interval() << Interval() << false << false;
    QTest::newRow("all contains") << Interval::all() << Interval(-1e300, 1e300) << true << true;
}

void TestInterval::relations()
{
    QFETCH(Interval, a);
    QFETCH(Interval, b);
    QFETCH(bool, intersects);
    QFETCH(bool, aContainsB);

    QCOMPARE(a.intersects(b), intersects);
    QCOMPARE(b.intersects(a), intersects);
    QCOMPARE(a.contains(b), aContainsB);
}

void TestInterval::united()
{
    QCOMPARE(toText(Interval(0, 2).united(Interval(5, 6))), QStringLiteral("[0, 6]"));
    QCOMPARE(toText(Interval(3, 4).united(Interval(0, 10))), QStringLiteral("[0, 10]"));
    // Emptiness plays no part: the default (0, 0) pulls the hull to 0.
    QCOMPARE(toText(Interval(5, 6).united(Interval())), QStringLiteral("[0, 6]"));
}

// subtracted returns two parts. When only one part remains it comes first, and the unused second
// part is the default, printed [0, 0].
void TestInterval::subtracted_data()
{
    QTest::addColumn<Interval>("interval");
    QTest::addColumn<Interval>("other");
    QTest::addColumn<QString>("first");
    QTest::addColumn<QString>("second");

    QTest::newRow("hole in the middle") << Interval(0, 10) << Interval(3, 5) << "[0, 3]"
                                        << "[5, 10]";
    QTest::newRow("upper part cut") << Interval(0, 10) << Interval(4, 12) << "[0, 4]"
                                    << "[0, 0]";
    // Only the upper piece [4, 10] survives, so it goes into first.
    QTest::newRow("lower part cut, comes first") << Interval(0, 10) << Interval(-2, 4) << "[4, 10]"
                                                 << "[0, 0]";
    QTest::newRow("covered") << Interval(2, 3) << Interval(0, 10) << "[0, 0]"
                             << "[0, 0]";
    // Touching at 3 removes no length, so the whole interval stays.
    QTest::newRow("touching keeps all") << Interval(0, 3) << Interval(3, 5) << "[0, 3]"
                                        << "[0, 0]";
    // Outside the other interval nothing is cut off, and nothing is made up.
    QTest::newRow("apart keeps all") << Interval(0, 1) << Interval(5, 6) << "[0, 1]"
                                     << "[0, 0]";
    QTest::newRow("empty other keeps all") << Interval(-1, 1) << Interval() << "[-1, 1]"
                                           << "[0, 0]";
}

void TestInterval::subtracted()
{
    QFETCH(Interval, interval);
    QFETCH(Interval, other);
    QFETCH(QString, first);
    QFETCH(QString, second);

    const auto parts = interval.subtracted(other);
    QCOMPARE(toText(parts.first), first);
    QCOMPARE(toText(parts.second), second);
}

void TestInterval::infiniteEnds()
{
    QCOMPARE(Interval::infinity(), inf);
    QCOMPARE(Interval::minusInfinity(), -inf);
    QCOMPARE(toText(Interval::all()), QStringLiteral("[-inf, inf]"));
}

// Building a set from an empty interval leaves it with no members.
void TestInterval::construction()
{
    QCOMPARE(toText(IntervalSet()), QString());
    QCOMPARE(toText(IntervalSet(Interval(1, 1))), QString());
    QCOMPARE(toText(IntervalSet(Interval(1, 2))), QStringLiteral("[1, 2]"));

    IntervalSet set(Interval(1, 2));
    set.clear();
    QVERIFY(set.begin() == set.end());
}

void TestInterval::add_data()
{
    QTest::addColumn<QList<Interval>>("added");
    QTest::addColumn<QString>("expected");

    QTest::newRow("kept in order") << QList<Interval>{{5, 6}, {0, 1}, {2, 3}} << "[0, 1] [2, 3] [5, 6]";
    // [1, 2] touches [0, 1] at 1 and [2, 3] at 2, so all three merge into [0, 3].
    QTest::newRow("touching members merge") << QList<Interval>{{0, 1}, {2, 3}, {1, 2}} << "[0, 3]";
    QTest::newRow("inside a member") << QList<Interval>{{0, 10}, {5, 6}} << "[0, 10]";
    QTest::newRow("around members") << QList<Interval>{{1, 2}, {3, 4}, {6, 7}, {0, 5}} << "[0, 5] [6, 7]";
    QTest::newRow("overlapping below") << QList<Interval>{{4, 8}, {2, 5}} << "[2, 8]";
    QTest::newRow("overlapping above") << QList<Interval>{{4, 8}, {7, 9}} << "[4, 9]";
    // [1, 8] overlaps [0, 2], swallows [3, 4] and [5, 6], and touches [8, 9] at 8: one member [0,
    // 9].
    QTest::newRow("bridging and swallowing") << QList<Interval>{{0, 2}, {3, 4}, {5, 6}, {8, 9}, {1, 8}}
                                             << "[0, 9]";
    QTest::newRow("same again") << QList<Interval>{{1, 2}, {1, 2}} << "[1, 2]";
    // Both (5, 5) and (3, 2) are empty and never enter the set.
    QTest::newRow("empty is ignored") << QList<Interval>{{0, 1}, {5, 5}, {3, 2}} << "[0, 1]";
    // The finite bridge [0, 1] touches both infinite members and joins them into the whole line.
    QTest::newRow("infinite ends") << QList<Interval>{{-inf, 0}, {1, inf}, {0, 1}} << "[-inf, inf]";
}

void TestInterval::add()
{
    QFETCH(QList<Interval>, added);
    QFETCH(QString, expected);
    QCOMPARE(toText(setOf(added)), expected);
}

void TestInterval::subtract_data()
{
    QTest::addColumn<QList<Interval>>("members");
    QTest::addColumn<Interval>("removed");
    QTest::addColumn<QString>("expected");

    const QList<Interval> zeroToTen{{0, 10}};
    // The ends of the removed interval remain as ends of the remaining members.
    QTest::newRow("hole keeps both ends") << zeroToTen << Interval(3, 5) << "[0, 3] [5, 10]";
    QTest::newRow("upper part") << zeroToTen << Interval(4, 12) << "[0, 4]";
    QTest::newRow("lower part") << zeroToTen << Interval(-4, 2) << "[2, 10]";
    QTest::newRow("all members") << QList<Interval>{{2, 3}, {4, 5}} << Interval(0, 10) << "";
    // [5, 8] is covered and dropped; [0, 3] only touches the cut at 3 and stays whole.
    QTest::newRow("member ending at an end") << QList<Interval>{{0, 3}, {5, 8}} << Interval(3, 8) << "[0, 3]";
    // [0, 4] is cut to [0, 2], [5, 6] disappears, and [7, 10] is cut to [8, 10].
    QTest::newRow("across two members") << QList<Interval>{{0, 4}, {5, 6}, {7, 10}} << Interval(2, 8)
                                        << "[0, 2] [8, 10]";
    QTest::newRow("between members") << QList<Interval>{{0, 1}, {5, 6}} << Interval(2, 3) << "[0, 1] [5, 6]";
    QTest::newRow("empty changes nothing") << zeroToTen << Interval(5, 5) << "[0, 10]";
    QTest::newRow("default changes nothing") << zeroToTen << Interval() << "[0, 10]";
    // Cutting [0, 1] out of the whole line leaves two members, each with one infinite end.
    QTest::newRow("from an infinite member") << QList<Interval>{Interval::all()} << Interval(0, 1)
                                             << "[-inf, 0] [1, inf]";
}

void TestInterval::subtract()
{
    QFETCH(QList<Interval>, members);
    QFETCH(Interval, removed);
    QFETCH(QString, expected);

    IntervalSet set = setOf(members);
    set.subtract(removed);
    QCOMPARE(toText(set), expected);
}

void TestInterval::intersect_data()
{
    QTest::addColumn<QList<Interval>>("members");
    QTest::addColumn<Interval>("clip");
    QTest::addColumn<QString>("expected");

    QTest::newRow("whole line") << QList<Interval>{Interval::all()} << Interval(0, 1) << "[0, 1]";
    // [0, 5] meets [5, 10] only at 5, which leaves an empty piece, so the member is dropped.
    QTest::newRow("member ending at lower end") << QList<Interval>{{0, 5}} << Interval(5, 10) << "";
    QTest::newRow("members cut and dropped") << QList<Interval>{{-3, -1}, {0, 2}, {3, 4}, {6, 9}, {11, 12}}
                                             << Interval(1, 7) << "[1, 2] [3, 4] [6, 7]";
    // An empty clip leaves the set as it was; it does not clear it.
    QTest::newRow("empty clip changes nothing") << QList<Interval>{{0, 5}, {7, 8}} << Interval(3, 3)
                                                << "[0, 5] [7, 8]";
    QTest::newRow("to an infinite range") << QList<Interval>{{-inf, 2}, {4, 6}} << Interval(1, inf)
                                          << "[1, 2] [4, 6]";
}

void TestInterval::intersect()
{
    QFETCH(QList<Interval>, members);
    QFETCH(Interval, clip);
    QFETCH(QString, expected);

    IntervalSet set = setOf(members);
    set.intersect(clip);
    QCOMPARE(toText(set), expected);
}

void TestInterval::removeBelowAndAbove()
{
    IntervalSet set = setOf({{0, 2}, {4, 6}});
    // removeBelow cuts a member that straddles the bound; [4, 6] lies above 1 and is untouched.
    set.removeBelow(1);
    QCOMPARE(toText(set), QStringLiteral("[1, 2] [4, 6]"));
    // Cutting above 4 leaves [4, 4] of [4, 6], which is empty and dropped.
    set.removeAbove(4);
    QCOMPARE(toText(set), QStringLiteral("[1, 2]"));
    // Bounds at the infinities remove nothing.
    set.removeBelow(Interval::minusInfinity());
    set.removeAbove(Interval::infinity());
    QCOMPARE(toText(set), QStringLiteral("[1, 2]"));
}

// Changing a copy must leave the original as it was, and after assignment, clearing the source
// must not empty the target.
void TestInterval::copiesAreIndependent()
{
    IntervalSet original(Interval(0, 10));
    IntervalSet copy = original;
    copy.subtract(Interval(3, 5));
    QCOMPARE(toText(original), QStringLiteral("[0, 10]"));
    original = copy;
    copy.clear();
    QCOMPARE(toText(original), QStringLiteral("[0, 3] [5, 10]"));
}

QTEST_GUILESS_MAIN(TestInterval)
#include "tst_interval.moc"
