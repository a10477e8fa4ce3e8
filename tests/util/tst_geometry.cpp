/*
 * Pins down the free geometry functions: vector length and normals, projection of a point onto the
 * line through two points, distances with and without sign, an unbounded lerp, sign, a direction
 * test, intersection of two lines and of a line with a rectangle, and colour interpolation. Most
 * checks are data-driven: each _data slot lists rows of input with exact expected values, and its
 * partner fetches them and compares with QCOMPARE's fuzzy floating-point equality. Degenerate
 * input has rows of its own: zero vectors, lines whose ends coincide, parallel and overflowing
 * lines, NaN and negative zero.
 */
#include "util/Geometry.h"

#include <QTest>

#include <cmath>
#include <limits>

using namespace Kavoline;

class TestGeometry : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void vectors_data();
    void vectors();
    void zeroVectorGivesUnitUp();

    void projection_data();
    void projection();
    void distances_data();
    void distances();
    void pointOnLineHasPositiveZeroDistance();

    void lerpIsNotLimited();
    void sign_data();
    void sign();
    void isInDirection_data();
    void isInDirection();

    void intersect_data();
    void intersect();
    void intersectRect_data();
    void intersectRect();

    void interpolateColor();
};

void TestGeometry::vectors_data()
{
    QTest::addColumn<QPointF>("v");
    QTest::addColumn<double>("expectedLength");
    QTest::addColumn<QPointF>("expectedNormalized");
    QTest::addColumn<QPointF>("expectedPerpendicular");
    QTest::addColumn<QPointF>("expectedUnitNormal");

    // For (3, 4): the length is 5 and normalized is (0.6, 0.8). The perpendicular is (y, -x) = (4,
    // -3), and the unit normal is that perpendicular normalized, (0.8, -0.6).
    QTest::newRow("3-4-5") << QPointF(3, 4) << 5.0 << QPointF(0.6, 0.8) << QPointF(4, -3) << QPointF(0.8, -0.6);
    QTest::newRow("x axis") << QPointF(1, 0) << 1.0 << QPointF(1, 0) << QPointF(0, -1) << QPointF(0, -1);
    // (0, -2): perpendicular (y, -x) = (-2, 0), unit normal (-1, 0).
    QTest::newRow("negative y") << QPointF(0, -2) << 2.0 << QPointF(0, -1) << QPointF(-2, 0) << QPointF(-1, 0);
}

void TestGeometry::vectors()
{
    QFETCH(QPointF, v);
    QFETCH(double, expectedLength);
    QFETCH(QPointF, expectedNormalized);
    QFETCH(QPointF, expectedPerpendicular);
    QFETCH(QPointF, expectedUnitNormal);

    QCOMPARE(length(v), expectedLength);
    QCOMPARE(normalized(v), expectedNormalized);
    QCOMPARE(perpendicular(v), expectedPerpendicular);
    QCOMPARE(unitNormal(v), expectedUnitNormal);
}

// A zero vector has no direction, so normalized and unitNormal return the fixed unit (0, 1)
// instead of dividing by zero; negative zero counts as zero.
void TestGeometry::zeroVectorGivesUnitUp()
{
    QCOMPARE(length(QPointF(0, 0)), 0.0);
    QCOMPARE(normalized(QPointF(0, 0)), QPointF(0, 1));
    QCOMPARE(normalized(QPointF(-0.0, -0.0)), QPointF(0, 1));
    QCOMPARE(unitNormal(QPointF(0, 0)), QPointF(0, 1));
}

void TestGeometry::projection_data()
{
    QTest::addColumn<QPointF>("a");
    QTest::addColumn<QPointF>("b");
    QTest::addColumn<QPointF>("p");
    QTest::addColumn<bool>("clamp");
    QTest::addColumn<double>("expectedT");
    QTest::addColumn<QPointF>("expectedClosest");

    const QPointF a(0, 0);
    const QPointF b(10, 0);
    // The rows match t = dot(p - a, b - a) / |b - a|^2 = 150 / 100 = 1.5 and closest = a + t(b -
    // a) = (15, 0). Unclamped, t may fall outside [0, 1].
    QTest::newRow("beyond end") << a << b << QPointF(15, 3) << false << 1.5 << QPointF(15, 0);
    // Clamping limits t to [0, 1], so the closest point stops at the end b.
    QTest::newRow("beyond end, clamped") << a << b << QPointF(15, 3) << true << 1.0 << QPointF(10, 0);
    QTest::newRow("before start") << a << b << QPointF(-5, 0) << false << -0.5 << QPointF(-5, 0);
    QTest::newRow("before start, clamped") << a << b << QPointF(-5, 0) << true << 0.0 << QPointF(0, 0);
    QTest::newRow("inside") << a << b << QPointF(4, 7) << true << 0.4 << QPointF(4, 0);
    // p - a = (2, 0) and b - a = (2, 2): t = 4 / 8 = 0.5, so the closest point is (1, 1) + 0.5 *
    // (2, 2) = (2, 2).
    QTest::newRow("oblique") << QPointF(1, 1) << QPointF(3, 3) << QPointF(3, 1) << false << 0.5 << QPointF(2, 2);
    // Ends dragged onto each other: the line has no direction, so its first end
    // is the closest point, not 0 / 0.
    QTest::newRow("coincident ends") << QPointF(2, 2) << QPointF(2, 2) << QPointF(5, 6) << false << 0.0
                                     << QPointF(2, 2);
    // With no direction, clamping has nothing to change: t stays 0.
    QTest::newRow("coincident ends, clamped") << QPointF(2, 2) << QPointF(2, 2) << QPointF(5, 6) << true << 0.0
                                              << QPointF(2, 2);
}

void TestGeometry::projection()
{
    QFETCH(QPointF, a);
    QFETCH(QPointF, b);
    QFETCH(QPointF, p);
    QFETCH(bool, clamp);
    QFETCH(double, expectedT);
    QFETCH(QPointF, expectedClosest);

    QCOMPARE(projectionParameter(a, b, p, clamp), expectedT);
    QCOMPARE(closestPoint(a, b, p, clamp), expectedClosest);
}

void TestGeometry::distances_data()
{
    QTest::addColumn<QPointF>("a");
    QTest::addColumn<QPointF>("b");
    QTest::addColumn<QPointF>("p");
    QTest::addColumn<double>("toLine");
    QTest::addColumn<double>("toSegment");
    QTest::addColumn<double>("signedDist");

    const QPointF a(0, 0);
    const QPointF b(10, 0);
    // For a line running along +x, a point at negative y gets a positive signed distance; the
    // other side is negative.
    QTest::newRow("side of perpendicular") << a << b << QPointF(5, -2) << 2.0 << 2.0 << 2.0;
    QTest::newRow("other side") << a << b << QPointF(5, 2) << 2.0 << 2.0 << -2.0;
    // The line is 4 away (the y offset); the segment is 5 away, from the end (10, 0) to (13, 4):
    // sqrt(9 + 16).
    QTest::newRow("beyond end") << a << b << QPointF(13, 4) << 4.0 << 5.0 << -4.0;
    // Reversing the line flips the sign of the signed distance only.
    QTest::newRow("reversed line") << b << a << QPointF(5, 2) << 2.0 << 2.0 << 2.0;
    // All three distances become the plain distance to (2, 2): sqrt(3^2 + 4^2) = 5, with a
    // positive sign.
    QTest::newRow("coincident ends") << QPointF(2, 2) << QPointF(2, 2) << QPointF(5, 6) << 5.0 << 5.0 << 5.0;
}

void TestGeometry::distances()
{
    QFETCH(QPointF, a);
    QFETCH(QPointF, b);
    QFETCH(QPointF, p);
    QFETCH(double, toLine);
    QFETCH(double, toSegment);
    QFETCH(double, signedDist);

    QCOMPARE(distanceToLine(a, b, p), toLine);
    QCOMPARE(distanceToSegment(a, b, p), toSegment);
    QCOMPARE(signedDistance(a, b, p), signedDist);
}

// A point on the line must give +0.0, not -0.0, which QCOMPARE would accept, so signbit checks the
// sign separately.
void TestGeometry::pointOnLineHasPositiveZeroDistance()
{
    const double d = signedDistance(QPointF(0, 0), QPointF(10, 0), QPointF(3, 0));
    QCOMPARE(d, 0.0);
    QVERIFY(!std::signbit(d));
}

// t outside [0, 1] extrapolates along the line instead of being clamped.
void TestGeometry::lerpIsNotLimited()
{
    const QPointF a(0, 0);
    const QPointF b(10, 20);
    QCOMPARE(lerp(a, b, 0.25), QPointF(2.5, 5));
    QCOMPARE(lerp(a, b, 1.5), QPointF(15, 30));
    QCOMPARE(lerp(a, b, -0.5), QPointF(-5, -10));
}

void TestGeometry::sign_data()
{
    QTest::addColumn<double>("x");
    QTest::addColumn<int>("expected");

    QTest::newRow("positive") << 0.25 << 1;
    QTest::newRow("infinity") << std::numeric_limits<double>::infinity() << 1;
    QTest::newRow("negative") << -3.0 << -1;
    QTest::newRow("zero") << 0.0 << 0;
    QTest::newRow("negative zero") << -0.0 << 0;
    // Zero of either sign and NaN all give 0; only infinity among the special values gives
    // non-zero.
    QTest::newRow("not a number") << std::numeric_limits<double>::quiet_NaN() << 0;
}

void TestGeometry::sign()
{
    QFETCH(double, x);
    QFETCH(int, expected);
    QCOMPARE(Kavoline::sign(x), expected);
}

void TestGeometry::isInDirection_data()
{
    QTest::addColumn<QLineF>("line");
    QTest::addColumn<QPointF>("p");
    QTest::addColumn<bool>("expected");

    const QLineF right(1, 1, 11, 1);
    // Being off the line does not matter; only the position relative to the start along the
    // direction does.
    QTest::newRow("horizontal, ahead off the line") << right << QPointF(5, 9) << true;
    QTest::newRow("horizontal, behind") << right << QPointF(0, 1) << false;
    // A point level with the start is not ahead, so the test is strict.
    QTest::newRow("horizontal, level with start") << right << QPointF(1, 5) << false;
    const QLineF down(0, 0, 0, -4);
    QTest::newRow("vertical, ahead") << down << QPointF(7, -1) << true;
    QTest::newRow("vertical, behind") << down << QPointF(0, 2) << false;
    const QLineF oblique(0, 0, 1, 1);
    // Every row also fits the test dot(p - start, end - start) > 0: (2, 3) gives 5 > 0, (2, -3)
    // gives -1.
    QTest::newRow("oblique, both ahead") << oblique << QPointF(2, 3) << true;
    QTest::newRow("oblique, one behind") << oblique << QPointF(2, -3) << false;
}

void TestGeometry::isInDirection()
{
    QFETCH(QLineF, line);
    QFETCH(QPointF, p);
    QFETCH(bool, expected);
    QCOMPARE(Kavoline::isInDirection(line, p), expected);
}

void TestGeometry::intersect_data()
{
    QTest::addColumn<QLineF>("l1");
    QTest::addColumn<QLineF>("l2");
    QTest::addColumn<bool>("firstAsSegment");
    QTest::addColumn<bool>("secondAsSegment");
    QTest::addColumn<bool>("expected");
    QTest::addColumn<QPointF>("expectedOut");

    // Written to *out beforehand, to see that it was left alone.
    const QPointF untouched(-99, -99);
    const QLineF horizontal(0, 0, 10, 0);
    const QLineF farVertical(15, -5, 15, 5);

    QTest::newRow("segments cross") << horizontal << QLineF(5, -5, 5, 5) << true << true << true << QPointF(5, 0);
    // The lines meet at (15, 0), beyond the horizontal segment's end at x = 10. The result is
    // false, yet out is still written with the crossing.
    QTest::newRow("segment falls short") << horizontal << farVertical << true << true << false << QPointF(15, 0);
    QTest::newRow("unbounded lines") << horizontal << farVertical << false << false << true << QPointF(15, 0);
    // Only the first line is bounded, and its y range -5..5 holds the crossing at y = 0.
    QTest::newRow("only first bounded, reaches") << farVertical << horizontal << true << false << true
                                                 << QPointF(15, 0);
    // Here the bounded second line runs x = 0..10, which misses x = 15.
    QTest::newRow("only second bounded, short") << farVertical << horizontal << false << true << false
                                                << QPointF(15, 0);
    // Segment ends count as on the segment, both for the end of one and an end touching the middle
    // of the other.
    QTest::newRow("end on the other segment") << horizontal << QLineF(10, 0, 10, 5) << true << true << true
                                              << QPointF(10, 0);
    QTest::newRow("end touches from the side") << QLineF(5, 3, 5, 0) << horizontal << true << true << true
                                               << QPointF(5, 0);
    QTest::newRow("parallel") << horizontal << QLineF(0, 1, 10, 1) << false << false << false << untouched;
    // Collinear lines are treated like parallel ones: false, with out untouched.
    QTest::newRow("collinear") << horizontal << QLineF(5, 0, 20, 0) << true << true << false << untouched;
    QTest::newRow("zero-length line") << QLineF(3, 3, 3, 3) << QLineF(0, 0, 10, 10) << false << false << false
                                      << untouched;
    // The products overflow to infinity; the crossing cannot be computed.
    QTest::newRow("coordinates beyond range") << QLineF(0, 0, 1e200, 1e200) << QLineF(0, 1e200, 1e200, 0) << false
                                              << false << false << untouched;
}

void TestGeometry::intersect()
{
    QFETCH(QLineF, l1);
    QFETCH(QLineF, l2);
    QFETCH(bool, firstAsSegment);
    QFETCH(bool, secondAsSegment);
    QFETCH(bool, expected);
    QFETCH(QPointF, expectedOut);

    QPointF out(-99, -99);
    QCOMPARE(Kavoline::intersect(l1, l2, &out, firstAsSegment, secondAsSegment), expected);
    QCOMPARE(out, expectedOut);
}

void TestGeometry::intersectRect_data()
{
    QTest::addColumn<QLineF>("line");
    QTest::addColumn<bool>("asSegment");
    QTest::addColumn<QList<QPointF>>("expected");

    // The order of the points follows the rectangle's edges, not the direction of the line: this
    // line runs left to right, yet the right edge comes first.
    QTest::newRow("horizontal: right edge, then left") << QLineF(-10, 5, 20, 5) << false
                                                       << QList<QPointF>{{10, 5}, {0, 5}};
    QTest::newRow("diagonal: top, then bottom") << QLineF(-5, -5, 15, 15) << false
                                                << QList<QPointF>{{0, 0}, {10, 10}};
    // A corner lies on two edges but is reported once.
    QTest::newRow("touches one corner") << QLineF(-5, 5, 5, -5) << false << QList<QPointF>{{0, 0}};
    // A corner met on two edges must not hide where the line leaves again.
    QTest::newRow("top-right corner and left edge") << QLineF(20, -5, -10, 10) << false
                                                    << QList<QPointF>{{10, 0}, {0, 5}};
    QTest::newRow("bottom-right corner and left edge") << QLineF(20, 15, -10, 0) << false
                                                       << QList<QPointF>{{10, 10}, {0, 5}};
    // The line is x + y = 25, while the rectangle only reaches x + y = 20 at (10, 10).
    QTest::newRow("misses") << QLineF(-5, 30, 30, -5) << false << QList<QPointF>{};
    // As a segment, a line lying wholly inside meets no edge, so there are no points.
    QTest::newRow("segment inside") << QLineF(2, 2, 8, 8) << true << QList<QPointF>{};
    QTest::newRow("same line unbounded") << QLineF(2, 2, 8, 8) << false << QList<QPointF>{{0, 0}, {10, 10}};
    // The segment starts inside, so only the exit at the right edge is found.
    QTest::newRow("segment leaving") << QLineF(5, 5, 15, 5) << true << QList<QPointF>{{10, 5}};
}

void TestGeometry::intersectRect()
{
    QFETCH(QLineF, line);
    QFETCH(bool, asSegment);
    QFETCH(QList<QPointF>, expected);

    // Only the first count entries of points are valid, so the loop reads no further.
    const LineRectIntersection result = Kavoline::intersectRect(line, QRectF(0, 0, 10, 10), asSegment);
    QCOMPARE(result.count, int(expected.size()));
    for (int i = 0; i < result.count; ++i)
        QCOMPARE(result.points[i], expected[i]);
}

void TestGeometry::interpolateColor()
{
    const QColor a = QColor::fromRgbF(1.0f, 0.2f, 0.0f, 1.0f);
    const QColor b = QColor::fromRgbF(0.0f, 0.6f, 1.0f, 0.2f);

    // Channels are stored in 16 bits.
    const auto near = [](float actual, float expected) { return std::abs(actual - expected) < 1e-4f; };
    // At t = 0.25 each channel is a + 0.25 (b - a): red 1 - 0.25 = 0.75, green 0.2 + 0.1 = 0.3,
    // blue 0.25, alpha 1 - 0.2 = 0.8.
    const QColor mixed = interpolate(a, b, 0.25);
    QVERIFY(near(mixed.redF(), 0.75f));
    QVERIFY(near(mixed.greenF(), 0.3f));
    QVERIFY(near(mixed.blueF(), 0.25f));
    QVERIFY(near(mixed.alphaF(), 0.8f));
    // The ends of t must give the two colours exactly.
    QCOMPARE(interpolate(a, b, 0.0), a);
    QCOMPARE(interpolate(a, b, 1.0), b);
}

QTEST_GUILESS_MAIN(TestGeometry)
#include "tst_geometry.moc"
