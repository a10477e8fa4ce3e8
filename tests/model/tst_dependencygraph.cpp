/*
 * Tests a graph that counts, for each ordered pair of model objects, how often the second was
 * added as depending on the first. While either end is outside the document, the pair's count is
 * kept negated and the pair is treated as inactive. Each test builds a Fixture whose graph is
 * separate from the document's, so the graph changes state only where a test calls attach, detach,
 * activate or deactivate. Checks read raw counts with countOf, direct neighbours with
 * getDependents and getDependencies, and closures with getAllDependents and getAllDependencies,
 * which follow active pairs only. The last tests drive the document's own graph and assert that
 * broken invariants end the program.
 */
#include "common/DeathTest.h"
#include "model/DependencyGraph.h"
#include "model/Document.h"
#include "model/ModelObject.h"

#include <QRegularExpression>
#include <QTest>

#include <vector>

using namespace Kavoline;

namespace {

// Smallest concrete model object the factory can create; it only supplies a type name.
class Probe : public ModelObject
{
public:
    explicit Probe(QObject* parent)
        : ModelObject(parent)
    {
    }

    Symbol getTypeName() const override { return Symbol("Probe"); }
};

// Objects of a real document with a graph of their own, so that each test
// decides when the graph hears of an attachment. The objects stay alive for the
// whole test: the graph keeps plain pointers to them.
struct Fixture
{
    Document document;
    DependencyGraph graph;
    std::vector<ModelObjectPtr> objects;

    // With attached true, only the object's flag is set and the graph is not told; addDependency
    // reads that flag, so a pair between two objects made this way starts active with a positive
    // count.
    ModelObject* make(bool attached = true)
    {
        // The raw pointer comes from the object the stored handle owns, so it stays valid when the
        // vector reallocates, because only the handles move.
        objects.push_back(document.getFactory().create<Probe>());
        ModelObject* object = objects.back().get();
        if (attached)
            object->addToDocument();
        return object;
    }

    // The document activates after setting the attached flag.
    void attach(ModelObject* object)
    {
        // The flag has to be set first, because activate turns a pair on only when both of its
        // ends are attached.
        object->addToDocument();
        graph.activate(object);
    }

    // The document deactivates before clearing the attached flag.
    void detach(ModelObject* object)
    {
        graph.deactivate(object);
        object->removeFromDocument();
    }
};

using Objects = QList<ModelObject*>;

} // namespace

// QTest runs each private slot as a test, calling init before every one.
class TestDependencyGraph : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void init();
    void countsFollowAddsAndRemoves();
    void pairWithUnattachedEndStaysInactiveUntilBothAttached_data();
    void pairWithUnattachedEndStaysInactiveUntilBothAttached();
    void detachingAndReattachingSwitchesEveryPairOfTheObject();
    void removeObjectErasesEveryPairOfTheObject();
    void nullArgumentsChangeNothing();
    void closureListsDirectOnesFirstThenEachExpansionInOrder();
    void closureListsObjectsReachedTwiceOnce();
    void closureEndsOnCyclesAndListsStartOnlyIfReachable();
    void closureFollowsOnlyActivePairs();
    void closureOfLongChainNeedsNoDeepStack();
    void documentSwitchesAndDropsPairsOfItsObjects();
    void brokenInvariantsStopTheProgram();
};

// A warning here is one the program would not print.
void TestDependencyGraph::init()
{
    // An empty pattern matches every message, so any warning fails the running test.
    QTest::failOnWarning(QRegularExpression());
}

void TestDependencyGraph::countsFollowAddsAndRemoves()
{
    Fixture f;
    ModelObject* a = f.make();
    ModelObject* b = f.make();

    // A second add of the same pair raises its count to 2; getDependents still lists b only once.
    f.graph.addDependency(a, b);
    f.graph.addDependency(a, b);
    QCOMPARE(f.graph.countOf(a, b), 2);
    QCOMPARE(f.graph.countOf(b, a), 0);
    QCOMPARE(f.graph.getDependents(a), Objects{b});
    QCOMPARE(f.graph.getDependencies(b), Objects{a});
    QVERIFY(f.graph.getDependents(b).isEmpty());
    QVERIFY(f.graph.getDependencies(a).isEmpty());

    // The reverse pair is an entry of its own.
    f.graph.addDependency(b, a);
    QCOMPARE(f.graph.countOf(b, a), 1);
    QCOMPARE(f.graph.getDependents(b), Objects{a});

    // Each remove takes one reference off; the pair stays listed until its count reaches zero, and
    // then its entry goes.
    f.graph.removeDependency(a, b);
    QCOMPARE(f.graph.countOf(a, b), 1);
    QCOMPARE(f.graph.getDependents(a), Objects{b});

    f.graph.removeDependency(a, b);
    QCOMPARE(f.graph.countOf(a, b), 0);
    QVERIFY(f.graph.getDependents(a).isEmpty());
    QCOMPARE(f.graph.countOf(b, a), 1);

    // With the entry already gone, a further remove finds nothing and asserts; the expected text
    // is the asserted condition.
    KAVOLINE_EXPECT_ASSERTION(f.graph.removeDependency(a, b), "pos != m_map.end()");
}

void TestDependencyGraph::pairWithUnattachedEndStaysInactiveUntilBothAttached_data()
{
    // In the false row the dependent is the end made unattached; in the true row it is the target.
    QTest::addColumn<bool>("targetUnattached");
    QTest::newRow("dependent unattached") << false;
    QTest::newRow("target unattached") << true;
}

void TestDependencyGraph::pairWithUnattachedEndStaysInactiveUntilBothAttached()
{
    QFETCH(bool, targetUnattached);
    Fixture f;
    // Exactly one end starts attached: late is the unattached end that attach brings in later, and
    // early is the end already in.
    ModelObject* target = f.make(!targetUnattached);
    ModelObject* dependent = f.make(targetUnattached);
    ModelObject* late = targetUnattached ? target : dependent;
    ModelObject* early = targetUnattached ? dependent : target;

    f.graph.addDependency(target, dependent);
    // An inactive pair stores its count negated, so one reference reads as -1 and the pair is
    // hidden from both direct lists.
    QCOMPARE(f.graph.countOf(target, dependent), -1);
    QVERIFY(f.graph.getDependents(target).isEmpty());
    QVERIFY(f.graph.getDependencies(dependent).isEmpty());
    // Recorded all the same, as a reader checking a file's references sees it.
    QCOMPARE(f.graph.getRecordedDependencies(dependent), Objects{target});

    // A further reference keeps the pair inactive.
    f.graph.addDependency(target, dependent);
    // Adding to an inactive pair grows the count's size and keeps its sign: -1 becomes -2.
    QCOMPARE(f.graph.countOf(target, dependent), -2);
    QVERIFY(f.graph.getDependents(target).isEmpty());

    // Activating the attached end does nothing while the other one is out.
    f.graph.activate(early);
    QCOMPARE(f.graph.countOf(target, dependent), -2);

    f.attach(late);
    // Once both ends are in, the sign flips and the count of two references is kept.
    QCOMPARE(f.graph.countOf(target, dependent), 2);
    QCOMPARE(f.graph.getDependents(target), Objects{dependent});
    QCOMPARE(f.graph.getDependencies(dependent), Objects{target});

    f.graph.removeDependency(target, dependent);
    // Removing from the now active pair counts down from 2 to 1.
    QCOMPARE(f.graph.countOf(target, dependent), 1);
}

void TestDependencyGraph::detachingAndReattachingSwitchesEveryPairOfTheObject()
{
    Fixture f;
    ModelObject* a = f.make();
    ModelObject* b = f.make();
    ModelObject* c = f.make();
    ModelObject* outside = f.make(false);

    // a holds two references on b, a self pair and a pair with outside, which never joins the
    // document; b to c does not involve a.
    f.graph.addDependency(a, b);
    f.graph.addDependency(a, b);
    f.graph.addDependency(c, a);
    f.graph.addDependency(a, a);
    f.graph.addDependency(a, outside);
    f.graph.addDependency(b, c);

    // Detaching a negates every pair that touches a, including the self pair; a to outside was
    // already negative and stays at -1 rather than flipping back.
    f.detach(a);
    QCOMPARE(f.graph.countOf(a, b), -2);
    QCOMPARE(f.graph.countOf(c, a), -1);
    QCOMPARE(f.graph.countOf(a, a), -1);
    QCOMPARE(f.graph.countOf(a, outside), -1);
    QCOMPARE(f.graph.countOf(b, c), 1);
    QVERIFY(f.graph.getDependents(a).isEmpty());
    QVERIFY(f.graph.getDependencies(a).isEmpty());
    QVERIFY(f.graph.getDependencies(b).isEmpty());
    // c's only dependent was a, and that pair is now inactive.
    QCOMPARE(f.graph.getDependents(c), Objects{});
    QCOMPARE(f.graph.getDependents(b), Objects{c});

    f.attach(a);
    QCOMPARE(f.graph.countOf(a, b), 2);
    QCOMPARE(f.graph.countOf(c, a), 1);
    QCOMPARE(f.graph.countOf(a, a), 1);
    // Reattaching a restores the pairs whose other end is attached; the pair with outside stays
    // off because outside is still out.
    QCOMPARE(f.graph.countOf(a, outside), -1);
    QCOMPARE(f.graph.getDependencies(b), Objects{a});
    QCOMPARE(f.graph.getDependents(c), Objects{a});
}

void TestDependencyGraph::removeObjectErasesEveryPairOfTheObject()
{
    Fixture f;
    ModelObject* a = f.make();
    ModelObject* b = f.make();
    ModelObject* c = f.make();
    ModelObject* outside = f.make(false);

    // After these adds, deactivate(c) switches off b to c in the graph only, leaving c's attached
    // flag set, while outside to a is inactive from the start.
    f.graph.addDependency(a, b);
    f.graph.addDependency(c, a);
    f.graph.addDependency(a, a);
    f.graph.addDependency(outside, a);
    f.graph.addDependency(b, c);
    f.graph.deactivate(c);

    // removeObject erases a's pairs whatever their state, active or not, and leaves b to c at -1.
    f.graph.removeObject(a);
    QCOMPARE(f.graph.countOf(a, b), 0);
    QCOMPARE(f.graph.countOf(c, a), 0);
    QCOMPARE(f.graph.countOf(a, a), 0);
    QCOMPARE(f.graph.countOf(outside, a), 0);
    QCOMPARE(f.graph.countOf(b, c), -1);
    QVERIFY(f.graph.getDependencies(b).isEmpty());

    // The pair can be built again from nothing.
    f.graph.addDependency(a, b);
    // Both ends are attached, so the rebuilt pair starts again as active with count 1.
    QCOMPARE(f.graph.countOf(a, b), 1);
}

void TestDependencyGraph::nullArgumentsChangeNothing()
{
    Fixture f;
    ModelObject* a = f.make();
    ModelObject* b = f.make();
    f.graph.addDependency(a, b);

    // Every mutating call with a null end is ignored without asserting, and the existing a to b
    // count stays at 1.
    f.graph.addDependency(nullptr, b);
    f.graph.addDependency(a, nullptr);
    f.graph.addDependency(nullptr, nullptr);
    f.graph.removeDependency(nullptr, b);
    f.graph.removeDependency(a, nullptr);
    f.graph.activate(nullptr);
    f.graph.deactivate(nullptr);
    f.graph.removeObject(nullptr);

    QVERIFY(f.graph.getDependents(nullptr).isEmpty());
    QVERIFY(f.graph.getDependencies(nullptr).isEmpty());
    QVERIFY(f.graph.getAllDependents(nullptr).isEmpty());
    QVERIFY(f.graph.getAllDependencies(nullptr).isEmpty());
    QCOMPARE(f.graph.countOf(a, b), 1);
    // Lookups with a null end read 0, the same as a pair that was never added.
    QCOMPARE(f.graph.countOf(nullptr, b), 0);
    QCOMPARE(f.graph.countOf(a, nullptr), 0);
    QCOMPARE(f.graph.getDependents(a), Objects{b});
}

void TestDependencyGraph::closureListsDirectOnesFirstThenEachExpansionInOrder()
{
    // b -> d -> g and c -> e, f: a whole branch is listed before the next one,
    // each level's direct list before its expansions.
    Fixture f;
    ModelObject* a = f.make();
    ModelObject* b = f.make();
    ModelObject* c = f.make();
    ModelObject* d = f.make();
    ModelObject* e = f.make();
    ModelObject* g = f.make();
    ModelObject* h = f.make();
    f.graph.addDependency(a, b);
    f.graph.addDependency(a, c);
    f.graph.addDependency(b, d);
    f.graph.addDependency(d, g);
    f.graph.addDependency(c, e);
    f.graph.addDependency(c, h);

    // The order of a's direct list is left to the graph, so the expected closure is built from it:
    // that list, then d and g for b's branch, then c's direct list as the graph orders it.
    const Objects direct = f.graph.getDependents(a);
    QCOMPARE(direct.size(), 2);
    Objects expected = direct;
    for (ModelObject* first : direct)
        expected += first == b ? Objects{d, g} : f.graph.getDependents(c);
    QCOMPARE(f.graph.getAllDependents(a), expected);

    // Going up from g meets one object per level: d, then b, then a.
    QCOMPARE(f.graph.getAllDependencies(g), (Objects{d, b, a}));
}

void TestDependencyGraph::closureListsObjectsReachedTwiceOnce()
{
    // b and d depend on a, e on b; then e on d as well.
    Fixture f;
    ModelObject* a = f.make();
    ModelObject* b = f.make();
    ModelObject* d = f.make();
    ModelObject* e = f.make();
    f.graph.addDependency(a, b);
    f.graph.addDependency(a, d);
    f.graph.addDependency(b, e);

    // e is reached through b only, so the closure is a's direct list followed by e.
    const Objects expected = f.graph.getDependents(a) + Objects{e};
    QCOMPARE(f.graph.getAllDependents(a), expected);

    f.graph.addDependency(d, e);
    // The new path through d reaches e again, but e is still listed once.
    QCOMPARE(f.graph.getAllDependents(a), expected);
    // a is reached upward from both b and d and appears once, after e's direct dependencies.
    QCOMPARE(f.graph.getAllDependencies(e), f.graph.getDependencies(e) + Objects{a});

    // From several starts, also when one is reached from another, and
    // whatever is given that is nothing.
    QCOMPARE(f.graph.getAllDependents(Objects{d, b}), Objects{e});
    // b is reachable from a and is listed, the null entry is skipped, and a is not listed because
    // nothing reaches it; the set compare ignores order, and the size check rules out duplicates.
    const Objects fromBoth = f.graph.getAllDependents(Objects{e, b, nullptr, a});
    QCOMPARE(QSet<ModelObject*>(fromBoth.cbegin(), fromBoth.cend()), (QSet<ModelObject*>{b, d, e}));
    QCOMPARE(fromBoth.size(), 3);
    QVERIFY(f.graph.getAllDependents(Objects{}).isEmpty());
}

void TestDependencyGraph::closureEndsOnCyclesAndListsStartOnlyIfReachable()
{
    Fixture f;
    ModelObject* a = f.make();
    ModelObject* b = f.make();
    ModelObject* c = f.make();
    ModelObject* lone = f.make();

    f.graph.addDependency(a, b);
    f.graph.addDependency(b, c);
    // Without a cycle the start is not part of its own closure.
    QCOMPARE(f.graph.getAllDependents(a), (Objects{b, c}));

    f.graph.addDependency(c, a);
    // Closing the cycle back to a lists a once, at the end, and the walk stops there instead of
    // going round again.
    QCOMPARE(f.graph.getAllDependents(a), (Objects{b, c, a}));
    QCOMPARE(f.graph.getAllDependents(b), (Objects{c, a, b}));
    // Upward from a: c depends on nothing but b, and b on a, so the order is c, b, a.
    QCOMPARE(f.graph.getAllDependencies(a), (Objects{c, b, a}));

    // A self pair makes lone reachable from itself in both directions.
    f.graph.addDependency(lone, lone);
    QCOMPARE(f.graph.getAllDependents(lone), Objects{lone});
    QCOMPARE(f.graph.getAllDependencies(lone), Objects{lone});
}

void TestDependencyGraph::closureFollowsOnlyActivePairs()
{
    Fixture f;
    ModelObject* a = f.make();
    ModelObject* b = f.make();
    ModelObject* c = f.make();
    f.graph.addDependency(a, b);
    f.graph.addDependency(b, c);

    // Detaching b switches off both a to b and b to c, so neither closure reaches anything.
    f.detach(b);
    QVERIFY(f.graph.getAllDependents(a).isEmpty());
    QVERIFY(f.graph.getAllDependencies(c).isEmpty());

    f.attach(b);
    QCOMPARE(f.graph.getAllDependents(a), (Objects{b, c}));
}

void TestDependencyGraph::closureOfLongChainNeedsNoDeepStack()
{
    // The chain is deep enough that the closure must not use one call frame per level.
    constexpr int length = 100000;
    Fixture f;
    Objects chain;
    for (int i = 0; i < length; ++i)
        chain.append(f.make());
    for (int i = 1; i < length; ++i)
        f.graph.addDependency(chain.at(i - 1), chain.at(i));

    // Every object after the first is reached, in chain order.
    QCOMPARE(f.graph.getAllDependents(chain.first()), chain.mid(1));

    // Closing the chain into a ring lists the start at the end.
    f.graph.addDependency(chain.last(), chain.first());
    // The ring makes the walk go backwards from the last object and end at the start, so all
    // length objects are listed once.
    const Objects dependencies = f.graph.getAllDependencies(chain.first());
    QCOMPARE(dependencies.size(), length);
    QCOMPARE(dependencies.first(), chain.last());
    QCOMPARE(dependencies.last(), chain.first());
}

void TestDependencyGraph::documentSwitchesAndDropsPairsOfItsObjects()
{
    Document document;
    // From here on the document's own graph is used, so attaching and detaching objects switches
    // pairs with no explicit activate or deactivate.
    DependencyGraph& graph = document.getDependencyGraph();
    ModelObjectPtr a = document.getFactory().create<Probe>();
    ModelObjectPtr b = document.getFactory().create<Probe>();
    a->addToDocument();

    graph.addDependency(a.get(), b.get());
    // b was never added to the document, so the pair starts inactive.
    QCOMPARE(graph.countOf(a.get(), b.get()), -1);

    b->addToDocument();
    // Adding b makes the pair active, and b shows up as a's dependent.
    QCOMPARE(graph.getDependents(a.get()), Objects{b.get()});

    // Removing a deactivates the pair and drops it from b's dependencies.
    a->removeFromDocument();
    QCOMPARE(graph.countOf(a.get(), b.get()), -1);
    QVERIFY(graph.getDependencies(b.get()).isEmpty());

    a->addToDocument();
    // Re-adding a turns the pair back to a positive count of 1.
    QCOMPARE(graph.countOf(a.get(), b.get()), 1);

    // A destroyed object leaves no pair behind; its address is only a key here.
    ModelObjectPtr gone = document.getFactory().create<Probe>();
    ModelObject* const goneAddress = gone.get();
    graph.addDependency(a.get(), goneAddress);
    graph.addDependency(goneAddress, b.get());
    // Destroying the object removes both of its pairs; the test only compares its address and
    // never dereferences it.
    gone.reset();
    QCOMPARE(graph.countOf(a.get(), goneAddress), 0);
    QCOMPARE(graph.countOf(goneAddress, b.get()), 0);
    QCOMPARE(graph.getDependents(a.get()), Objects{b.get()});
}

void TestDependencyGraph::brokenInvariantsStopTheProgram()
{
    Fixture f;
    ModelObject* a = f.make();
    ModelObject* b = f.make();
    f.graph.addDependency(a, b);

    // The reverse pair was never added, so no entry is found.
    KAVOLINE_EXPECT_ASSERTION(f.graph.removeDependency(b, a), "pos != m_map.end()");
    int zero = 0;
    // Zero is no stored count, since a pair is either positive when active or negative when
    // inactive, so both helpers assert on it.
    KAVOLINE_EXPECT_ASSERTION(DependencyGraph::increment(zero), "inout != 0");
    KAVOLINE_EXPECT_ASSERTION(DependencyGraph::decrement(zero), "inout != 0");

    // Negative counts move away from zero on increment and back towards it on decrement: -3 goes
    // to -4, then twice down to -2.
    int count = -3;
    DependencyGraph::increment(count);
    QCOMPARE(count, -4);
    DependencyGraph::decrement(count);
    DependencyGraph::decrement(count);
    QCOMPARE(count, -2);
    // Going from 1 down to 0 is allowed; only starting from zero asserts.
    count = 1;
    DependencyGraph::decrement(count);
    QCOMPARE(count, 0);
}

// The built-in configuration gives actions their icons, which need a GUI application.
QTEST_MAIN(TestDependencyGraph)

#include "tst_dependencygraph.moc"
