#include "config/Resources.h"
#include "graph/Graph.h"
#include "graph/Topology.h"
#include "model/kavoline/KavolineDocument.h"
#include "model/kavoline/Member.h"
#include "model/kavoline/ModelTypes.h"
#include "model/kavoline/Point.h"

#include <QTest>

#include <algorithm>
#include <iostream>
#include <limits>
#include <sstream>

using namespace Kavoline;

namespace {

// A document of points and members, each added in a step of its own.
struct Sketch
{
    Sketch() { document.initialize(); }

    Point* point(QPointF pos, SceneType::Enum sceneType = SceneType::Form)
    {
        PointPtr point = makePoint(pos, sceneType);
        add(point.get());
        return point.get();
    }

    PointPtr makePoint(QPointF pos, SceneType::Enum sceneType = SceneType::Form)
    {
        PointPtr point = document.getFactory().create<Point>();
        point->setPos(pos);
        point->setSceneType(sceneType);
        return point;
    }

    Member* member(Point* start, Point* end)
    {
        MemberPtr member = document.getFactory().create<Member>();
        if (start)
            member->setStart(start);
        if (end)
            member->setEnd(end);
        add(member.get());
        return member.get();
    }

    // Members along the points, closed back to the first.
    void polygon(const QList<Point*>& points)
    {
        for (int i = 0; i < points.size(); ++i)
            member(points[i], points[(i + 1) % points.size()]);
    }

    void add(ModelObject* object)
    {
        document.beginCommand(QStringLiteral("Add"));
        object->addToDocument();
        document.endCommand();
    }

    Face faceAt(QPointF position, SceneType::Enum sceneType = SceneType::Form)
    {
        return document.getTopology()->faceAt(position, sceneType);
    }

    KavolineDocument document;
};

// Collects what is written to standard output while it lives.
class StdoutCapture
{
public:
    StdoutCapture()
        : m_old(std::cout.rdbuf(m_buffer.rdbuf()))
    {
    }
    ~StdoutCapture() { std::cout.rdbuf(m_old); }
    QString text() const { return QString::fromStdString(m_buffer.str()); }

private:
    std::ostringstream m_buffer;
    std::streambuf* m_old;
};

QList<double> areasOf(const Graph& graph)
{
    QList<double> areas;
    for (const Face* face : graph.getFaces())
        areas.append(face->area);
    std::sort(areas.begin(), areas.end());
    return areas;
}

QSet<Point*> pointSet(const Face& face)
{
    return QSet<Point*>(face.points.begin(), face.points.end());
}

} // namespace

class TestTopology : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();

    void triangleHasABoundedAndAnOuterFace();
    void squareWithDiagonalHasTwoTriangles();
    void faceAt_data();
    void faceAt();
    void everyFaceOfAGridIsFoundWhereItLies();
    void facesInTheLastRowAndColumnAreFound_data();
    void facesInTheLastRowAndColumnAreFound();
    void singleMemberEnclosesNothing();
    void degenerateDrawingsGiveNoFace_data();
    void degenerateDrawingsGiveNoFace();
    void membersWithoutBothEndsInTheDocumentAreLeftOut();
    void loopsLeaveTheBoundedFacesAlone();
    void graphIsRebuiltAtTheFirstQueryAfterAChange();
};

void TestTopology::initTestCase()
{
    initResources();
    registerModelTypes();
    Topology::install();
}

void TestTopology::triangleHasABoundedAndAnOuterFace()
{
    Sketch sketch;
    Point* a = sketch.point({0, 0});
    Point* b = sketch.point({10, 0});
    Point* c = sketch.point({0, 10});
    sketch.polygon({a, b, c});

    Graph graph;
    StdoutCapture capture;
    graph.compute(&sketch.document);
    QCOMPARE(areasOf(graph), QList<double>({-100, 100}));
    for (const Face* face : graph.getFaces()) {
        QCOMPARE(face->outer, face->area < 0);
        QCOMPARE(pointSet(*face), QSet<Point*>({a, b, c}));
        QCOMPARE(face->members.size(), 3);
        QVERIFY(face->isValid());
    }
    // Each member is walked once each way: by the triangle and by its outside.
    for (auto [it, end] = boost::edges(graph.g()); it != end; ++it) {
        const Graph::EdgeProps& edge = graph.g()[*it];
        QVERIFY(edge.left && edge.right);
        QCOMPARE(edge.left->outer, !edge.right->outer);
    }
    QCOMPARE(graph.getEmbedding()->size(), size_t(3));
}

void TestTopology::squareWithDiagonalHasTwoTriangles()
{
    Sketch sketch;
    Point* a = sketch.point({0, 0});
    Point* b = sketch.point({10, 0});
    Point* c = sketch.point({10, 10});
    Point* d = sketch.point({0, 10});
    sketch.polygon({a, b, c, d});
    sketch.member(a, c);

    Graph graph;
    StdoutCapture capture;
    graph.compute(&sketch.document);
    QCOMPARE(areasOf(graph), QList<double>({-200, 100, 100}));

    const Face lower = sketch.faceAt({8, 2});
    QCOMPARE(pointSet(lower), QSet<Point*>({a, b, c}));
    QCOMPARE(lower.area, 100.0);
    const Face upper = sketch.faceAt({2, 8});
    QCOMPARE(pointSet(upper), QSet<Point*>({a, c, d}));
    QCOMPARE(upper.members.size(), 3);
    QCOMPARE(Topology::getPolygon(upper).size(), 3);
}

void TestTopology::faceAt_data()
{
    QTest::addColumn<QPointF>("position");
    QTest::addColumn<SceneType::Enum>("sceneType");
    QTest::addColumn<int>("points");

    QTest::newRow("inside") << QPointF(2, 2) << SceneType::Form << 3;
    QTest::newRow("outside") << QPointF(20, 20) << SceneType::Form << 0;
    QTest::newRow("other diagram") << QPointF(2, 2) << SceneType::Force << 0;
    QTest::newRow("not a number") << QPointF(qQNaN(), 2) << SceneType::Form << 0;
    QTest::newRow("infinite") << QPointF(2, qInf()) << SceneType::Form << 0;
}

void TestTopology::faceAt()
{
    QFETCH(QPointF, position);
    QFETCH(SceneType::Enum, sceneType);
    QFETCH(int, points);

    Sketch sketch;
    sketch.polygon({sketch.point({0, 0}), sketch.point({10, 0}), sketch.point({0, 10})});
    StdoutCapture capture;
    const Face face = sketch.faceAt(position, sceneType);
    QCOMPARE(face.points.size(), points);
    QCOMPARE(face.members.size(), points);
    QCOMPARE(face.area, points ? 100.0 : 0.0);
    QVERIFY(!face.outer);
}

// Small faces side by side and a large one below them: each position finds
// the face it lies in and no other.
void TestTopology::everyFaceOfAGridIsFoundWhereItLies()
{
    constexpr int side = 7;
    Sketch sketch;
    QList<QList<Point*>> corners(side + 1);
    for (int row = 0; row <= side; ++row) {
        for (int column = 0; column <= side; ++column)
            corners[row].append(sketch.point(QPointF(10 * column, 10 * row)));
    }
    for (int row = 0; row <= side; ++row) {
        for (int column = 0; column <= side; ++column) {
            if (column < side)
                sketch.member(corners[row][column], corners[row][column + 1]);
            if (row < side)
                sketch.member(corners[row][column], corners[row + 1][column]);
        }
    }
    const QList<Point*> large = {sketch.point({0, 75}), sketch.point({70, 75}), sketch.point({0, 140})};
    sketch.polygon(large);

    StdoutCapture capture;
    for (int row = 0; row < side; ++row) {
        for (int column = 0; column < side; ++column) {
            const QSet<Point*> square = {corners[row][column], corners[row][column + 1], corners[row + 1][column],
                                         corners[row + 1][column + 1]};
            QCOMPARE(pointSet(sketch.faceAt(QPointF(10 * column + 5, 10 * row + 5))), square);
        }
    }
    QCOMPARE(pointSet(sketch.faceAt(QPointF(10, 80))), QSet<Point*>(large.begin(), large.end()));
    QCOMPARE(pointSet(sketch.faceAt(QPointF(50, 85))), QSet<Point*>(large.begin(), large.end()));
    QVERIFY(sketch.faceAt(QPointF(60, 130)).points.isEmpty());
    QVERIFY(sketch.faceAt(QPointF(35, 72)).points.isEmpty());
}

void TestTopology::facesInTheLastRowAndColumnAreFound_data()
{
    // The face, by column and row, and where in it, as fractions of its width and height.
    QTest::addColumn<QPoint>("face");
    QTest::addColumn<QPointF>("within");
    QTest::newRow("last column") << QPoint(2, 0) << QPointF(0.7, 0.5);
    QTest::newRow("last row") << QPoint(0, 2) << QPointF(0.5, 0.7);
    QTest::newRow("last cell") << QPoint(2, 2) << QPointF(0.7, 0.7);
    QTest::newRow("by the far corner") << QPoint(2, 2) << QPointF(0.99, 0.99);
    QTest::newRow("by the right edge") << QPoint(2, 1) << QPointF(0.99, 0.5);
    QTest::newRow("by the bottom edge") << QPoint(1, 2) << QPointF(0.5, 0.99);
}

// Nine faces, away from the origin, in columns and rows of unequal size:
// the lookup grid has three cells a side, and most faces reach into two.
void TestTopology::facesInTheLastRowAndColumnAreFound()
{
    QFETCH(QPoint, face);
    QFETCH(QPointF, within);
    const QPointF origin(100, 200);
    const QList<double> xs{0, 8, 22, 36};
    const QList<double> ys{0, 6, 16, 26};
    Sketch sketch;
    QList<QList<Point*>> corners(ys.size());
    for (int row = 0; row < ys.size(); ++row) {
        for (int column = 0; column < xs.size(); ++column)
            corners[row].append(sketch.point(origin + QPointF(xs[column], ys[row])));
    }
    for (int row = 0; row < ys.size(); ++row) {
        for (int column = 0; column < xs.size(); ++column) {
            if (column + 1 < xs.size())
                sketch.member(corners[row][column], corners[row][column + 1]);
            if (row + 1 < ys.size())
                sketch.member(corners[row][column], corners[row + 1][column]);
        }
    }
    const int row = face.y();
    const int column = face.x();
    const QSet<Point*> expected = {corners[row][column], corners[row][column + 1], corners[row + 1][column],
                                   corners[row + 1][column + 1]};
    const QPointF at = origin + QPointF(xs[column] + within.x() * (xs[column + 1] - xs[column]),
                                        ys[row] + within.y() * (ys[row + 1] - ys[row]));
    StdoutCapture capture;
    QCOMPARE(pointSet(sketch.faceAt(at)), expected);
}

void TestTopology::singleMemberEnclosesNothing()
{
    Sketch sketch;
    sketch.member(sketch.point({0, 0}), sketch.point({10, 5}));
    Graph graph;
    StdoutCapture capture;
    graph.compute(&sketch.document);
    QCOMPARE(graph.getFaces().size(), size_t(1));
    const Face* face = graph.getFaces().front();
    QCOMPARE(face->points.size(), 2);
    QCOMPARE(face->area, 0.0);
    QVERIFY(!face->outer);
    QVERIFY(!face->isValid());
    QVERIFY(!sketch.faceAt({5, 2.5}).isValid());
}

// Drawings that enclose nothing, or whose faces cannot be found, answer every
// position with the empty face.
void TestTopology::degenerateDrawingsGiveNoFace_data()
{
    QTest::addColumn<QString>("drawing");
    QTest::addColumn<QString>("planarity");

    QTest::newRow("empty") << "empty" << "Input graph is planar\n";
    QTest::newRow("points only") << "points" << "Input graph is planar\n";
    QTest::newRow("member from a point to itself") << "loop" << "Input graph is planar\n";
    QTest::newRow("not planar") << "hexagon" << "Input graph is not planar\n";
    QTest::newRow("point at infinity") << "infinite" << "Input graph is planar\n";
    QTest::newRow("point not a number") << "nan" << "Input graph is planar\n";
}

void TestTopology::degenerateDrawingsGiveNoFace()
{
    QFETCH(QString, drawing);
    QFETCH(QString, planarity);

    Sketch sketch;
    if (drawing == "points") {
        sketch.point({0, 0});
        sketch.point({1, 1});
    } else if (drawing == "loop") {
        Point* a = sketch.point({0, 0});
        sketch.member(a, a);
    } else if (drawing == "hexagon") {
        // The sides of a hexagon and its three long diagonals.
        QList<Point*> corners;
        for (int i = 0; i < 6; ++i)
            corners.append(sketch.point({10 * std::cos(i * M_PI / 3), 10 * std::sin(i * M_PI / 3)}));
        sketch.polygon(corners);
        for (int i = 0; i < 3; ++i)
            sketch.member(corners[i], corners[i + 3]);
    } else if (drawing == "infinite" || drawing == "nan") {
        const double odd = drawing == "nan" ? std::numeric_limits<double>::quiet_NaN() : qInf();
        Point* a = sketch.point({0, 0});
        Point* b = sketch.point({odd, 0});
        Point* c = sketch.point({0, odd});
        Point* d = sketch.point({10, 10});
        sketch.polygon({a, b, c});
        sketch.polygon({a, b, d});
        sketch.member(a, sketch.point({odd, odd}));
        // Many directions at one point, some of them undefined, for the sort
        // around that point.
        Point* hub = sketch.point({-50, -50});
        for (int i = 0; i < 64; ++i)
            sketch.member(hub, sketch.point(i % 3 ? QPointF(-50 + std::cos(i), -50 + std::sin(i)) : QPointF(odd, i)));
    }

    StdoutCapture capture;
    for (const QPointF position : {QPointF(0.5, 0.5), QPointF(2, 1), QPointF(-5, -5), QPointF(1e6, 1e6)}) {
        const Face face = sketch.faceAt(position);
        QVERIFY(face.points.isEmpty());
        QVERIFY(face.members.isEmpty());
        QCOMPARE(face.area, 0.0);
    }
    // One build serves every query while nothing changes.
    QCOMPARE(capture.text(), planarity);
    if (drawing == "hexagon") {
        Graph graph;
        graph.compute(&sketch.document);
        QVERIFY(graph.getFaces().empty());
    }
}

// Vertices come from the points attached at each build: a member ending at a
// point that is not in the document joins nothing, and neither does a member
// without an end.
void TestTopology::membersWithoutBothEndsInTheDocumentAreLeftOut()
{
    Sketch sketch;
    Point* a = sketch.point({0, 0});
    Point* b = sketch.point({10, 0});
    Point* c = sketch.point({0, 10});
    sketch.polygon({a, b, c});

    const PointPtr stray = sketch.makePoint({5, 20});
    Member* toStray = sketch.member(a, stray.get());
    Member* withoutEnd = sketch.member(b, nullptr);
    Member* withoutStart = sketch.member(nullptr, c);

    Graph graph;
    StdoutCapture capture;
    graph.compute(&sketch.document);
    QCOMPARE(boost::num_vertices(graph.g()), size_t(3));
    QCOMPARE(boost::num_edges(graph.g()), size_t(3));
    QCOMPARE(areasOf(graph), QList<double>({-100, 100}));
    const QSet<Member*> leftOut = {toStray, withoutEnd, withoutStart};
    for (auto [edge, last] = boost::edges(graph.g()); edge != last; ++edge)
        QVERIFY(!leftOut.contains(graph.g()[*edge].member));

    QCOMPARE(pointSet(sketch.faceAt({2, 2})), QSet<Point*>({a, b, c}));
    QVERIFY(sketch.faceAt({5, 15}).points.isEmpty());
}

// A member from a point to itself encloses nothing: the faces around it are
// those of the drawing without it.
void TestTopology::loopsLeaveTheBoundedFacesAlone()
{
    Sketch sketch;
    Point* a = sketch.point({0, 0});
    Point* b = sketch.point({10, 0});
    Point* c = sketch.point({0, 10});
    sketch.polygon({a, b, c});
    sketch.member(a, a);
    sketch.member(b, b);
    sketch.member(b, b);

    Graph graph;
    StdoutCapture capture;
    graph.compute(&sketch.document);
    QList<double> areas = areasOf(graph);
    QCOMPARE(areas.first(), -100.0);
    QCOMPARE(areas.last(), 100.0);
    for (auto [it, end] = boost::edges(graph.g()); it != end; ++it)
        QVERIFY(graph.g()[*it].left && graph.g()[*it].right);

    const Face face = sketch.faceAt({2, 2});
    QCOMPARE(pointSet(face), QSet<Point*>({a, b, c}));
    QCOMPARE(face.area, 100.0);
}

// The graph is built at the first query after a change, and each build
// reports planarity once; queries in between see the same faces.
void TestTopology::graphIsRebuiltAtTheFirstQueryAfterAChange()
{
    Sketch sketch;
    Point* a = sketch.point({0, 0});
    Point* b = sketch.point({10, 0});
    Point* c = sketch.point({0, 10});
    sketch.polygon({a, b, c});
    auto* topology = static_cast<Topology*>(sketch.document.getTopology());
    StdoutCapture capture;

    QVERIFY(!topology->isCurrent());
    QCOMPARE(pointSet(sketch.faceAt({2, 2})), QSet<Point*>({a, b, c}));
    QVERIFY(sketch.faceAt({2, 12}).points.isEmpty());
    QVERIFY(topology->isCurrent());
    QCOMPARE(capture.text(), QString("Input graph is planar\n"));

    sketch.document.beginCommand(QStringLiteral("Move"));
    c->setPos({0, 40});
    sketch.document.endCommand();
    QVERIFY(!topology->isCurrent());
    QCOMPARE(pointSet(sketch.faceAt({2, 12})), QSet<Point*>({a, b, c}));

    sketch.document.undo();
    QVERIFY(sketch.faceAt({2, 12}).points.isEmpty());
    QCOMPARE(pointSet(sketch.faceAt({2, 2})), QSet<Point*>({a, b, c}));

    // Taking a member away opens the face.
    sketch.document.beginCommand(QStringLiteral("Remove"));
    a->getMembers().values().first()->removeFromDocument();
    sketch.document.endCommand();
    QVERIFY(sketch.faceAt({2, 2}).points.isEmpty());

    sketch.document.updateTopology();
    QCOMPARE(capture.text(), QString("Input graph is planar\n").repeated(5));
}

QTEST_MAIN(TestTopology)
#include "tst_topology.moc"
