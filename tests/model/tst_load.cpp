/*
 * Tests loads, which are linear elements hung on a point. A load's line runs from its point back
 * against its force vector, and its length is the magnitude of that vector. The tests check that
 * moving, removing and re-pointing a load keep the dependency graph in step, through undo as well.
 * They also check that load, label, measure and region can each be made by name. Visitor dispatch
 * must reach each class's own overload, or the nearest base level when that overload is not
 * overridden.
 */
#include "common/DeathTest.h"
#include "common/Drawing.h"

#include "config/Resources.h"
#include "model/Visitor.h"
#include "model/kavoline/Label.h"
#include "model/kavoline/Load.h"
#include "model/kavoline/Measure.h"
#include "model/kavoline/ModelTypes.h"
#include "model/kavoline/Region.h"

#include <QTest>

using namespace Kavoline;
using namespace KavolineTest;

namespace {

// Logs where each object arrives: at the element or linear-element level, or
// at the level of its own class.
class LevelVisitor : public Visitor
{
public:
    using Visitor::visit;
    // Records the level that received the object together with its type name, so an object that
    // reaches a base overload shows up as a base-level arrival.
    void visit(ModelObject* object) override { arrivals.append("object " + object->getTypeName().toString()); }
    void visit(Element* element) override { arrivals.append("element " + element->getTypeName().toString()); }
    void visit(LinearElement* line) override { arrivals.append("linear " + line->getTypeName().toString()); }
    QStringList arrivals;
};

class OwnLevelVisitor : public LevelVisitor
{
public:
    using LevelVisitor::visit;
    // One override for each annotation class; dispatch is expected to choose these over the
    // base-level overloads inherited from LevelVisitor.
    void visit(Load*) override { arrivals.append("own load"); }
    void visit(Label*) override { arrivals.append("own label"); }
    void visit(Measure*) override { arrivals.append("own measure"); }
    void visit(Region*) override { arrivals.append("own region"); }
};

} // namespace

class TestLoad : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();

    void loadRunsBackAlongItsVector();
    void loadMovesAndGoesWithItsPoint();
    void changingThePointMovesTheDependency();
    void positionsNeedAPoint();
    void annotationClassesAreMadeByNameAndVisited_data();
    void annotationClassesAreMadeByNameAndVisited();
};

void TestLoad::initTestCase()
{
    initResources();
    registerModelTypes();
}

void TestLoad::loadRunsBackAlongItsVector()
{
    Drawing drawing;
    const PointPtr point = drawing.point({0, 0});
    const LoadPtr load = drawing.load(point.get(), {10, 0});

    QCOMPARE(load->getStartPos(), QPointF(0, 0));
    // The end is the start minus the vector: (0, 0) - (10, 0) = (-10, 0).
    QCOMPARE(load->getEndPos(), QPointF(-10, 0));
    QCOMPARE(load->getLength(), 10.0);
    QCOMPARE(load->getLowerBoundParameter(), 0.0);
    QCOMPARE(load->getUpperBoundParameter(), 1.0);
    QVERIFY(load->isSegment());
    // A parameter beyond the upper bound of 1 is clamped to the end.
    QCOMPARE(load->pointAtClamped(3.0), QPointF(-10, 0));
    QCOMPARE(load->getPos(), QPointF(0, 0));
    QVERIFY(load->canBeLabeled());

    // The line follows the point; the length is the force's magnitude alone.
    drawing.step("Move", [&] { point->setPos({5, 5}); });
    // The start follows the point: (5, 5) - (10, 0) = (-5, 5).
    QCOMPARE(load->getEndPos(), QPointF(-5, 5));
    drawing.step("Change force", [&] { load->setVector({3, -4}); });
    // (5, 5) - (3, -4) = (2, 9), and the length is the magnitude of (3, -4), which is 5.
    QCOMPARE(load->getEndPos(), QPointF(2, 9));
    QCOMPARE(load->getLength(), 5.0);
    drawing.document.undo();
    QCOMPARE(load->getVector(), QPointF(10, 0));
}

void TestLoad::loadMovesAndGoesWithItsPoint()
{
    Drawing drawing;
    const PointPtr point = drawing.point({0, 0});
    const LoadPtr load = drawing.load(point.get(), {10, 0});
    // Moving a load moves its point.
    QCOMPARE(load->collectMoveSet(), QList<ModelObject*>({point.get()}));
    // The point does not record its loads: moving it moves nothing else.
    QVERIFY(point->collectMoveSet().isEmpty());

    drawing.step("Delete", [&] { point->removeWithDependents(); });
    QVERIFY(!load->isAttached());
    // The load is removed before the point it hangs on.
    QCOMPARE(drawing.lastStepChildren(), QStringList({"remove load", "remove point"}));
    drawing.document.undo();
    QVERIFY(load->isAttached() && point->isAttached());
    QCOMPARE(drawing.document.getDependencyGraph().getDependents(point.get()), QList<ModelObject*>({load.get()}));
}

void TestLoad::changingThePointMovesTheDependency()
{
    Drawing drawing;
    const PointPtr first = drawing.point({0, 0});
    const PointPtr second = drawing.point({20, 0});
    const LoadPtr load = drawing.load(first.get(), {10, 0});
    const DependencyGraph& graph = drawing.document.getDependencyGraph();

    drawing.step("Move load", [&] { load->setPoint(second.get()); });
    // A count of 0 shows that the edge to the old point is gone, not merely joined by a new one.
    QCOMPARE(graph.countOf(first.get(), load.get()), 0);
    QCOMPARE(graph.getDependencies(load.get()), QList<ModelObject*>({second.get()}));
    QCOMPARE(load->getStartPos(), QPointF(20, 0));
    drawing.document.undo();
    QCOMPARE(load->getPoint(), first.get());
    QCOMPARE(graph.getDependencies(load.get()), QList<ModelObject*>({first.get()}));
    QCOMPARE(graph.countOf(second.get(), load.get()), 0);
}

void TestLoad::positionsNeedAPoint()
{
    Drawing drawing;
    const LoadPtr load = drawing.document.getFactory().create<Load>();
    load->setVector({1, 1});
    // The length needs no point.
    QCOMPARE(load->getLength(), std::sqrt(2.0));
    // The positions assert when the load has no point, while the length above works without one.
    KAVOLINE_EXPECT_ASSERTION(load->getStartPos(), "m_point");
    KAVOLINE_EXPECT_ASSERTION(load->getEndPos(), "m_point");
}

void TestLoad::annotationClassesAreMadeByNameAndVisited_data()
{
    QTest::addColumn<QString>("typeName");
    QTest::addColumn<QString>("baseLevel");
    QTest::newRow("load") << "load" << "linear load";
    QTest::newRow("label") << "label" << "element label";
    QTest::newRow("measure") << "measure" << "element measure";
    QTest::newRow("region") << "region" << "element region";
}

void TestLoad::annotationClassesAreMadeByNameAndVisited()
{
    QFETCH(QString, typeName);
    QFETCH(QString, baseLevel);

    Document document;
    QVERIFY(Factory::hasConstructor(Symbol(typeName)));
    const ModelObjectPtr object = document.getFactory().create(Symbol(typeName));
    QCOMPARE(object->getTypeName(), Symbol(typeName));
    QCOMPARE(object->parent(), &document);
    QVERIFY(!object->isAttached());
    // Builds the class pointer name from the type name, for example load becomes Kavoline::Load*.
    QCOMPARE(ModelObject::isObjectType(Symbol("Kavoline::" + typeName.left(1).toUpper() + typeName.mid(1) + "*")),
             true);

    LevelVisitor levels;
    OwnLevelVisitor own;
    Visitor nothing;
    levels.dispatch(object.get());
    own.dispatch(object.get());
    // Dispatching to a plain Visitor must also work for each class.
    nothing.dispatch(object.get());
    // Without their own overloads a load arrives at the linear level and the others at the element
    // level.
    QCOMPARE(levels.arrivals, QStringList({baseLevel}));
    QCOMPARE(own.arrivals, QStringList({"own " + typeName}));
}

QTEST_MAIN(TestLoad)
#include "tst_load.moc"
