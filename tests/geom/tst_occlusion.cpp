/*
 * Tests Occlusion, which registers objects that hide parts of a model line and computes the pieces
 * that stay visible. The first tests cover attach and detach per subject, and check that
 * destroying an occlusion or its subject drops the registration. The data-driven test builds a
 * member along the x axis, sets its bounds, and attaches ProbeOcclusions given as (parameter,
 * width). It then compares getVisibleSegments, rendered as "x1..x2" strings, with the expected
 * pieces. A last test checks that a member of no length yields no pieces.
 */
#include "common/DeathTest.h"
#include "common/Drawing.h"
#include "common/ProbeOcclusion.h"

#include "config/Resources.h"
#include "geom/Occlusion.h"
#include "model/kavoline/Member.h"
#include "model/kavoline/ModelTypes.h"
#include "util/Geometry.h"

#include <QTest>

#include <cmath>
#include <limits>

using namespace Kavoline;
using namespace KavolineTest;

namespace {

constexpr double kInfinity = std::numeric_limits<double>::infinity();

// The pieces as "x1..x2": the members below lie on the x axis.
QStringList piecesAlongX(const QList<QLineF>& pieces)
{
    QStringList texts;
    for (const QLineF& piece : pieces)
        texts.append(QString::number(piece.x1(), 'g', 6) + QStringLiteral("..") + QString::number(piece.x2(), 'g', 6));
    return texts;
}

} // namespace

// What hides stretches of a line, and which pieces of a line stay visible.
class TestOcclusion : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();

    void attachingRegistersForOneSubject();
    void attachingTwiceStops();
    void destroyedSubjectDropsItsOcclusions();
    void visibleSegments_data();
    void visibleSegments();
    void subjectOfNoLengthShowsNothing();
};

void TestOcclusion::initTestCase()
{
    initResources();
    registerModelTypes();
}

void TestOcclusion::attachingRegistersForOneSubject()
{
    Drawing drawing;
    const MemberPtr member = drawing.member(QPointF(0, 0), QPointF(100, 0));
    const MemberPtr other = drawing.member(QPointF(0, 10), QPointF(100, 10));
    // A probe occlusion at parameter 0.5 with width 10.
    ProbeOcclusion first(0.5, 10);
    QVERIFY(!Occlusion::isAttachedTo(&first));

    Occlusion::attach(&first, member.get());
    QVERIFY(Occlusion::isAttachedTo(&first));
    QCOMPARE(first.getSubject(), member.get());
    {
        ProbeOcclusion second(0.2, 10);
        // Two occlusions attached to the same member are both listed for it, and none for the
        // other member.
        Occlusion::attach(&second, member.get());
        QCOMPARE(Occlusion::getOcclusions(member.get()).size(), 2);
        QVERIFY(Occlusion::getOcclusions(other.get()).isEmpty());
    }
    // The second one went with its destruction.
    QCOMPARE(Occlusion::getOcclusions(member.get()), QList<Occlusion*>{&first});

    // Detaching clears the subject and empties the member's list. The occlusion can then be
    // attached to a different member.
    Occlusion::detach(&first);
    QVERIFY(!Occlusion::isAttachedTo(&first));
    QCOMPARE(first.getSubject(), nullptr);
    QVERIFY(Occlusion::getOcclusions(member.get()).isEmpty());
    // Detaching again only forgets the subject it no longer has.
    Occlusion::detach(&first);
    QCOMPARE(first.getSubject(), nullptr);

    Occlusion::attach(&first, other.get());
    QCOMPARE(Occlusion::getOcclusions(other.get()), QList<Occlusion*>{&first});
}

void TestOcclusion::attachingTwiceStops()
{
    Drawing drawing;
    const MemberPtr member = drawing.member(QPointF(0, 0), QPointF(100, 0));
    ProbeOcclusion occlusion(0.5, 10);
    Occlusion::attach(&occlusion, member.get());
    // A second attach without a detach fails the assertion that the subject is still null.
    KAVOLINE_EXPECT_ASSERTION(Occlusion::attach(&occlusion, member.get()), "occlusion->m_subject == nullptr");
}

void TestOcclusion::destroyedSubjectDropsItsOcclusions()
{
    Drawing drawing;
    const PointPtr start = drawing.point({0, 0});
    const PointPtr end = drawing.point({100, 0});
    ProbeOcclusion occlusion(0.5, 10);
    MemberPtr member = drawing.makeMember(start.get(), end.get());
    // The raw pointer is kept so that the dead subject can still be queried after reset.
    const ModelObject* subject = member.get();
    Occlusion::attach(&occlusion, member.get());

    // Destroying the member must detach its occlusions, so the list asked for by its old address
    // is empty.
    member.reset();
    QVERIFY(!Occlusion::isAttachedTo(&occlusion));
    QVERIFY(Occlusion::getOcclusions(const_cast<ModelObject*>(subject)).isEmpty());
    // Detaching (the occlusion's destructor does) touches nothing of the dead subject.
    Occlusion::detach(&occlusion);
    QCOMPARE(occlusion.getSubject(), nullptr);
}

// A member from (0, 0) to (100, 0), so the parameter t lies at x = 100 t and
// an occlusion's width of 20 spans 0.2. Bounds are line parameters, with
// -infinity and +infinity for none; from and to are the stretch asked for.
void TestOcclusion::visibleSegments_data()
{
    QTest::addColumn<double>("lower");
    QTest::addColumn<double>("upper");
    QTest::addColumn<double>("from");
    QTest::addColumn<double>("to");
    // Each occlusion as (parameter, width).
    QTest::addColumn<QList<QPointF>>("occlusions");
    QTest::addColumn<QStringList>("expected");

    using Pieces = QStringList;
    using Occlusions = QList<QPointF>;
    // 0.5 with width 20 hides 10 on each side, x 40..60 in the gap row.
    QTest::newRow("nothing hidden") << 0.0 << 1.0 << 0.0 << 1.0 << Occlusions{} << Pieces{"0..100"};
    QTest::newRow("a gap of the width")
        << 0.0 << 1.0 << 0.0 << 1.0 << Occlusions{{0.5, 20}} << Pieces{"0..40", "60..100"};
    QTest::newRow("from and to the other way round")
        << 0.0 << 1.0 << 1.0 << 0.0 << Occlusions{{0.5, 20}} << Pieces{"0..40", "60..100"};
    QTest::newRow("no width hides nothing") << 0.0 << 1.0 << 0.0 << 1.0 << Occlusions{{0.5, 0}} << Pieces{"0..100"};
    QTest::newRow("a negative width hides nothing")
        << 0.0 << 1.0 << 0.0 << 1.0 << Occlusions{{0.5, -20}} << Pieces{"0..100"};
    // 0.3 and 0.4 with width 20 hide 20..40 and 30..50, whose union is 20..50.
    QTest::newRow("overlapping stretches hide their union")
        << 0.0 << 1.0 << 0.0 << 1.0 << Occlusions{{0.3, 20}, {0.4, 20}} << Pieces{"0..20", "50..100"};
    QTest::newRow("a stretch inside another") << 0.0 << 1.0 << 0.0 << 1.0 << Occlusions{{0.5, 40}, {0.5, 10}}
                                              << Pieces{"0..30", "70..100"};
    // 20..40 and 40..60 touch at 40, and no piece of zero length is reported there.
    QTest::newRow("stretches that meet leave no piece between")
        << 0.0 << 1.0 << 0.0 << 1.0 << Occlusions{{0.3, 20}, {0.5, 20}} << Pieces{"0..20", "60..100"};
    QTest::newRow("apart") << 0.0 << 1.0 << 0.0 << 1.0 << Occlusions{{0.2, 10}, {0.8, 10}}
                           << Pieces{"0..15", "25..75", "85..100"};
    // 0.95 with width 20 covers 85..105. The part beyond the upper bound at 100 does not show up
    // as a separate piece.
    QTest::newRow("past the upper bound hides the rest")
        << 0.0 << 1.0 << 0.0 << 1.0 << Occlusions{{0.95, 20}} << Pieces{"0..85"};
    QTest::newRow("past the upper bound hides the trace beyond it")
        << 0.0 << 1.0 << -1.0 << 2.0 << Occlusions{{0.95, 20}} << Pieces{"-100..85"};
    // -5..15 is cut at the lower bound. The expected list keeps a piece of no length at 0 before
    // the visible part from 15.
    QTest::newRow("past the lower bound hides from the bound")
        << 0.0 << 1.0 << 0.0 << 1.0 << Occlusions{{0.05, 20}} << Pieces{"0..0", "15..100"};
    QTest::newRow("past the lower bound keeps the trace before it")
        << 0.0 << 1.0 << -1.0 << 2.0 << Occlusions{{0.05, 20}} << Pieces{"-100..0", "15..200"};
    // Stretches wholly outside, or only touching a bound, such as -10..0 or 100..110, hide
    // nothing.
    QTest::newRow("wholly beyond the upper bound") << 0.0 << 1.0 << 0.0 << 1.0 << Occlusions{{1.2, 10}}
                                                   << Pieces{"0..100"};
    QTest::newRow("ending at the lower bound") << 0.0 << 1.0 << 0.0 << 1.0 << Occlusions{{-0.05, 10}}
                                               << Pieces{"0..100"};
    QTest::newRow("starting at the upper bound") << 0.0 << 1.0 << 0.0 << 1.0 << Occlusions{{1.05, 10}}
                                                 << Pieces{"0..100"};
    // With no upper bound the stretch 0..5 runs to x = 500, and 2.0 with width 20 hides 190..210.
    QTest::newRow("ray") << 0.0 << kInfinity << 0.0 << 5.0 << Occlusions{{2.0, 20}} << Pieces{"0..190", "210..500"};
    QTest::newRow("line") << -kInfinity << kInfinity << -2.0 << 2.0 << Occlusions{{-1.0, 20}}
                          << Pieces{"-200..-110", "-90..200"};
    // The upper bound point lies at x = -100, before the lower one at 0.
    QTest::newRow("bounds in reverse order")
        << 0.0 << -1.0 << 0.0 << -1.0 << Occlusions{{-0.5, 20}} << Pieces{"-100..-60", "-40..0"};
    // Width 300 around -0.5 hides -200..100, covering both bounds. Only a piece of no length at
    // the upper bound point remains.
    QTest::newRow("bounds in reverse order, hidden across both")
        << 0.0 << -1.0 << 0.0 << -1.0 << Occlusions{{-0.5, 300}} << Pieces{"-100..-100"};
    // Both bounds and the stretch sit at 0.5, and the expected result is a single piece of no
    // length at x = 50.
    QTest::newRow("bounds on one point") << 0.5 << 0.5 << 0.5 << 0.5 << Occlusions{{0.5, 20}} << Pieces{"50..50"};
}

void TestOcclusion::visibleSegments()
{
    QFETCH(double, lower);
    QFETCH(double, upper);
    QFETCH(double, from);
    QFETCH(double, to);
    QFETCH(QList<QPointF>, occlusions);
    QFETCH(QStringList, expected);

    Drawing drawing;
    // The member's own ends at t = 0 and t = 1 are the default bounds, so a bound is only set when
    // the row asks for another value.
    const MemberPtr member = drawing.member(QPointF(0, 0), QPointF(100, 0));
    // A bound point is placed on the member at x = 100 t.
    const auto boundAt = [&](double t) { return drawing.point(QPointF(100 * t, 0)); };
    drawing.step(QStringLiteral("Bounds"), [&] {
        if (std::isinf(lower))
            member->clearLowerBound();
        else if (lower != 0.0)
            member->setLowerBound(boundAt(lower).get());
        if (std::isinf(upper))
            member->clearUpperBound();
        else if (upper != 1.0)
            member->setUpperBound(boundAt(upper).get());
    });
    // Checks that the bounds really took the row's values, with infinity for a cleared bound.
    QCOMPARE(member->getLowerBoundParameter(), lower);
    QCOMPARE(member->getUpperBoundParameter(), upper);

    // The probes stay alive in this vector until the end of the test. They are declared after the
    // member, so they are destroyed first.
    std::vector<std::unique_ptr<ProbeOcclusion>> probes;
    for (const QPointF& occlusion : occlusions) {
        probes.push_back(std::make_unique<ProbeOcclusion>(occlusion.x(), occlusion.y()));
        Occlusion::attach(probes.back().get(), member.get());
    }

    QCOMPARE(piecesAlongX(Occlusion::getVisibleSegments(member.get(), member->pointAt(from), member->pointAt(to))),
             expected);
    // When the stretch is exactly 0..1, the overload without a stretch must give the same pieces.
    if (from == 0.0 && to == 1.0)
        QCOMPARE(piecesAlongX(Occlusion::getVisibleSegments(member.get())), expected);
}

void TestOcclusion::subjectOfNoLengthShowsNothing()
{
    Drawing drawing;
    const MemberPtr member = drawing.member(QPointF(5, 0), QPointF(5, 0));
    ProbeOcclusion occlusion(0.0, 10);
    Occlusion::attach(&occlusion, member.get());
    // Start and end coincide at (5, 0), so even the stretch 0..10 yields no pieces.
    QVERIFY(Occlusion::getVisibleSegments(member.get(), QPointF(0, 0), QPointF(10, 0)).isEmpty());
}

QTEST_MAIN(TestOcclusion)
#include "tst_occlusion.moc"
