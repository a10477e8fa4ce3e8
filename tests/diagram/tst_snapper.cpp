/*
 * Tests the Snapper, which pulls a cursor position onto nearby target features that other
 * providers in a scene offer. The Snapping fixture owns a document, a FormScene, a set of
 * ProbeProvider objects and a Snapper, and registers each probe as either a target or a moving
 * provider. Each test calls start with the press position, passes cursor positions one by one to
 * snap, and compares the returned positions with the hints the probes were asked to show or hide.
 * The cases cover the reach limit, correction on each axis, label targets, tie-breaks, fast moves
 * that skip snapping, and providers or scenes that go away during a drag. Two tests use real scene
 * glyphs through addSceneTargets instead of probes.
 */
#include "common/Drawing.h"
#include "common/ShownDiagram.h"

#include "diagram/FormScene.h"
#include "diagram/Snapper.h"
#include "diagram/glyph/Feature.h"
#include "model/Document.h"

#include <QGraphicsLineItem>
#include <QPointer>
#include <QTest>

#include <memory>
#include <vector>

using namespace Kavoline;
using namespace KavolineTest;

namespace {

// One feature at a scene position, offered by a provider of its own.
struct Spot
{
    // Scene position of the feature, because the probe stands at the origin; for a line only its x
    // (vertical) or y (horizontal) is meant to count.
    QPointF pos;
    int kind = Feature::Point;
    // When true the feature carries Feature::labelSnapTag(); the rows show that tagged and
    // untagged features snap only to their own kind.
    bool labelSnap = false;
    // Returned by hasDynamicFeatures; the test without moving features shows that dynamic targets
    // are asked for their features again on each slow move.
    bool dynamic = false;
};

Spot point(QPointF pos) { return {pos}; }
// The y of -500 is far out, yet a tie-break row still counts this line as nearer than a point 12
// away, so a line's nearness is not measured from this position.
Spot verticalLine(double x) { return {QPointF(x, -500), Feature::VerticalLine}; }
Spot horizontalLine(double y) { return {QPointF(-500, y), Feature::HorizontalLine}; }
Spot labelPoint(QPointF pos) { return {pos, Feature::Point, true}; }
// Takes a copy, so it can wrap any of the makers above, as in dynamic(verticalLine(104)).
Spot dynamic(Spot spot)
{
    spot.dynamic = true;
    return spot;
}

// A provider standing at the scene origin with one feature, offered as its
// own and as a target. It logs what the snapper asks of it.
class ProbeProvider : public FeatureProvider
{
public:
    ProbeProvider(const Spot& spot, Scene* scene)
        : m_spot(spot)
        , m_scene(scene)
    {
    }

    // Standing at the origin makes the positions stored in each Spot the feature's scene
    // positions.
    QPointF getScenePos() const override { return QPointF(); }
    Scene* getProviderScene() const override { return m_scene; }
    bool hasDynamicFeatures() const override { return m_spot.dynamic; }
    // Ignores the moving features and position it is given and counts the calls, so tests can see
    // when the snapper asked again.
    QList<Feature> getTargetFeatures(const QList<Feature>&, const QPointF&) override
    {
        ++targetRequests;
        return {feature()};
    }
    QList<Feature> getFeatures() override { return {feature()}; }
    // Records the offset; in hintsFollowTheSnap it equals the snapped position minus the start,
    // e.g. (104, 100) - (100, 100) = (4, 0).
    void showSnapIndicator(Scene*, const Feature&, const Feature&, const QPointF& snappedOffset) override
    {
        hints.append(snappedOffset);
    }
    // Counts each hide so tests can check that a hint was taken away exactly once.
    void hideSnapIndicator(Scene*, const Feature&, const Feature&) override { ++hidden; }

    // Clearing the scene makes getProviderScene return nullptr, which stands for a provider no
    // longer in the snapper's scene.
    void leaveScene() { m_scene = nullptr; }

    int targetRequests = 0;
    int hidden = 0;
    QList<QPointF> hints;

private:
    // Builds a fresh Feature on each call, owned by this probe; features without the label tag get
    // a default Symbol.
    Feature feature()
    {
        return Feature(this, m_spot.pos, m_spot.kind, m_spot.labelSnap ? Feature::labelSnapTag() : Symbol());
    }

    Spot m_spot;
    // A QPointer becomes null when the scene is destroyed, so after the scene-gone test resets the
    // scene the probe reports nullptr as well.
    QPointer<Scene> m_scene;
};

// A snapper working in a scene, with probe providers in it.
struct Snapping
{
    // Creates a probe in the fixture's scene and registers it as a target; the returned pointer
    // stays valid until kill or until the fixture is destroyed.
    ProbeProvider* target(const Spot& spot)
    {
        providers.push_back(std::make_unique<ProbeProvider>(spot, scene.get()));
        snapper.addTarget(providers.back().get());
        return providers.back().get();
    }
    ProbeProvider* moving(const Spot& spot)
    {
        providers.push_back(std::make_unique<ProbeProvider>(spot, scene.get()));
        snapper.addMoving(providers.back().get());
        return providers.back().get();
    }
    // Destroys the probe while the snapper still refers to it, leaving a null slot in providers,
    // so tests can see how the snapper copes.
    void kill(ProbeProvider* provider)
    {
        for (auto& owned : providers) {
            if (owned.get() == provider)
                owned.reset();
        }
    }

    // Members are destroyed in reverse order, so the snapper goes first, before the probes it
    // refers to and before the scene; the scene is built on the document declared above it.
    Document document;
    std::unique_ptr<FormScene> scene = std::make_unique<FormScene>(nullptr, &document);
    std::vector<std::unique_ptr<ProbeProvider>> providers;
    // Declared last so that the scene already exists when the snapper is built on it.
    Snapper snapper{scene.get()};
};

} // namespace

// Required for Spot and QList<Spot> to serve as QTest data columns and for QFETCH.
Q_DECLARE_METATYPE(Spot)

class TestSnapper : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();

    void snapsOntoNearestTargetInReach_data();
    void snapsOntoNearestTargetInReach();
    void labelSnapTargetIsFoundBesidePointsOfTheSameCoordinate_data();
    void labelSnapTargetIsFoundBesidePointsOfTheSameCoordinate();
    void manyMovingFeaturesSnapAsOne_data();
    void manyMovingFeaturesSnapAsOne();
    void equallyNearTargetsGoToTheNearestThenAFixedOrder_data();
    void equallyNearTargetsGoToTheNearestThenAFixedOrder();
    void sceneTargetsAreTheGlyphsAsTheyWereAtTheStart();
    void hintGoesToTheNearestOfEquallyNearGlyphs_data();
    void hintGoesToTheNearestOfEquallyNearGlyphs();
    void withoutMovingFeaturesDynamicTargetsAreStillAskedAgain();
    void hintsFollowTheSnap();
    void providerGoneBetweenSlowMovesIsDropped_data();
    void providerGoneBetweenSlowMovesIsDropped();
    void snapperWhoseSceneIsGoneAsksNobody();
};

void TestSnapper::initTestCase()
{
    initDiagramTest();
}

void TestSnapper::snapsOntoNearestTargetInReach_data()
{
    QTest::addColumn<QList<Spot>>("targets");
    QTest::addColumn<Spot>("moving");
    QTest::addColumn<QPointF>("start");
    QTest::addColumn<QList<QPointF>>("cursor");
    QTest::addColumn<QList<QPointF>>("snapped");

    // The moving feature lies at the press position (100, 100), as a dragged
    // handle's does; the first move takes it to (101, 100).
    const Spot handle = point({100, 100});
    // The start passed to start(); the moving feature's offset from it follows the cursor.
    const QPointF s(100, 100);
    // One step from the start, a slow move, which puts the moving feature at x = 101.
    const QPointF c(101, 100);

    // 109 - 101 = 8, the farthest that is still in reach; the next row, 8.01 away, stays where the
    // cursor is.
    QTest::newRow("8.0 away snaps") << QList<Spot>{verticalLine(109)} << handle << s << QList<QPointF>{c}
                                    << QList<QPointF>{{109, 100}};
    QTest::newRow("8.01 away does not") << QList<Spot>{verticalLine(109.01)} << handle << s << QList<QPointF>{c}
                                        << QList<QPointF>{c};
    QTest::newRow("8.0 below snaps") << QList<Spot>{horizontalLine(92)} << handle << s << QList<QPointF>{c}
                                     << QList<QPointF>{{101, 92}};
    // 102 is 1 away and 94 is 7 away, so the nearer one wins even though both are in reach.
    QTest::newRow("nearest above beats farther below")
        << QList<Spot>{verticalLine(94), verticalLine(102)} << handle << s << QList<QPointF>{c}
        << QList<QPointF>{{102, 100}};
    QTest::newRow("nearest below beats farther above")
        << QList<Spot>{verticalLine(108), verticalLine(100)} << handle << s << QList<QPointF>{c}
        << QList<QPointF>{{100, 100}};
    // x comes from the first point (3 away) and y from the second (5 away); each point's other
    // coordinate is about 50 off.
    QTest::newRow("x and y from different points")
        << QList<Spot>{point({104, 150}), point({150, 95})} << handle << s << QList<QPointF>{c}
        << QList<QPointF>{{104, 95}};
    QTest::newRow("a point corrects both axes") << QList<Spot>{point({105, 97})} << handle << s
                                                << QList<QPointF>{c} << QList<QPointF>{{105, 97}};
    QTest::newRow("a horizontal line corrects y only")
        << QList<Spot>{{QPointF(104, 96), Feature::HorizontalLine}} << handle << s << QList<QPointF>{c}
        << QList<QPointF>{{101, 96}};
    QTest::newRow("a vertical line corrects x only")
        << QList<Spot>{{QPointF(104, 96), Feature::VerticalLine}} << handle << s << QList<QPointF>{c}
        << QList<QPointF>{{104, 100}};
    // The moving feature is a horizontal line, so only the target's y of 97 is used and x stays at
    // the cursor's 101.
    QTest::newRow("a horizontal moving feature snaps in y only")
        << QList<Spot>{point({103, 97})} << Spot{{100, 100}, Feature::HorizontalLine} << s << QList<QPointF>{c}
        << QList<QPointF>{{101, 97}};
    QTest::newRow("a dynamic target snaps") << QList<Spot>{dynamic(verticalLine(104))} << handle << s
                                            << QList<QPointF>{c} << QList<QPointF>{{104, 100}};
    QTest::newRow("nearer dynamic target beats a static one")
        << QList<Spot>{verticalLine(105), dynamic(verticalLine(102))} << handle << s << QList<QPointF>{c}
        << QList<QPointF>{{102, 100}};
    QTest::newRow("ordinary features ignore label targets")
        << QList<Spot>{labelPoint({103, 102})} << handle << s << QList<QPointF>{c} << QList<QPointF>{c};
    // The plain point at (102, 101) is nearer but is ignored; the label target at (106, 104) is 5
    // and 4 away.
    QTest::newRow("label features snap to label targets only")
        << QList<Spot>{point({102, 101}), labelPoint({106, 104})} << labelPoint({100, 100}) << s
        << QList<QPointF>{c} << QList<QPointF>{{106, 104}};
    // The step from 101 to 105 counts as fast, so the cursor is returned unchanged even though the
    // line is 1 away.
    QTest::newRow("a fast move is returned as it is")
        << QList<Spot>{verticalLine(104)} << handle << s << QList<QPointF>{c, {105, 100}}
        << QList<QPointF>{{104, 100}, {105, 100}};
    // 101 snaps to 108 (7 away); 105 is fast; from 105 the step to 106 is slow again and 108 is 2
    // away.
    QTest::newRow("the next slow move snaps again")
        << QList<Spot>{verticalLine(108)} << handle << s << QList<QPointF>{c, {105, 100}, {106, 100}}
        << QList<QPointF>{{108, 100}, {105, 100}, {108, 100}};
    // The crosshairs' way: the reference is the origin, the cross stands there.
    QTest::newRow("first snap after a start at the origin does not")
        << QList<Spot>{verticalLine(103)} << point({0, 0}) << QPointF(0, 0)
        << QList<QPointF>{{100, 100}, {101, 100}} << QList<QPointF>{{100, 100}, {103, 100}};
}

void TestSnapper::snapsOntoNearestTargetInReach()
{
    QFETCH(QList<Spot>, targets);
    QFETCH(Spot, moving);
    QFETCH(QPointF, start);
    QFETCH(QList<QPointF>, cursor);
    QFETCH(QList<QPointF>, snapped);

    Snapping snapping;
    for (const Spot& spot : targets)
        snapping.target(spot);
    snapping.moving(moving);
    // start must come after all providers are added and before any snap, because it fixes the
    // reference for the moving feature's offset.
    snapping.snapper.start(start);

    QList<QPointF> results;
    // The calls run in order on one snapper, because whether a move is fast depends on the
    // previous cursor.
    for (const QPointF& pos : cursor)
        results.append(snapping.snapper.snap(pos));
    QCOMPARE(results, snapped);
}

void TestSnapper::labelSnapTargetIsFoundBesidePointsOfTheSameCoordinate_data()
{
    QTest::addColumn<bool>("dynamicTarget");
    QTest::addColumn<QPointF>("handle");
    QTest::addColumn<QPointF>("snapped");

    // A label target at (50, 50) on a horizontal member and a vertical one,
    // whose end points share its y and its x. The label's feature comes
    // from either side of each.
    for (bool dynamicTarget : {false, true}) {
        const char* kind = dynamicTarget ? "dynamic" : "static";
        // The handle moves to (81, 56); the label target's y of 50 is 6 away and its x is 31 away,
        // so only y is corrected.
        QTest::addRow("%s, from above", kind) << dynamicTarget << QPointF(80, 56) << QPointF(81, 50);
        QTest::addRow("%s, from below", kind) << dynamicTarget << QPointF(80, 44) << QPointF(81, 50);
        // These rows keep x at 44 or 56, so the handle is not moved, and snap corrects x from 6
        // away at the handle's own position.
        QTest::addRow("%s, from the left", kind) << dynamicTarget << QPointF(44, 80) << QPointF(50, 80);
        QTest::addRow("%s, from the right", kind) << dynamicTarget << QPointF(56, 80) << QPointF(50, 80);
    }
}

void TestSnapper::labelSnapTargetIsFoundBesidePointsOfTheSameCoordinate()
{
    QFETCH(bool, dynamicTarget);
    QFETCH(QPointF, handle);
    QFETCH(QPointF, snapped);

    Snapping snapping;
    // Plain end points sharing the label target's y (first two) or x (last two), added before it
    // so they lie on one side of it in insertion order.
    for (QPointF end : {QPointF(0, 50), QPointF(100, 50), QPointF(50, 0), QPointF(50, 100)})
        snapping.target(point(end));
    Spot label = labelPoint({50, 50});
    label.dynamic = dynamicTarget;
    snapping.target(label);
    // More end points of the same coordinates, added after the label target, so it has
    // equal-coordinate neighbours on both sides.
    for (QPointF end : {QPointF(-100, 50), QPointF(200, 50), QPointF(50, -100), QPointF(50, 200)})
        snapping.target(point(end));
    snapping.moving(labelPoint(handle));
    snapping.snapper.start(handle);

    // Only the moved axis is in reach of the label target.
    const QPointF moved = handle + (handle.x() == 80 ? QPointF(1, 0) : QPointF(0, 0));
    QCOMPARE(snapping.snapper.snap(moved), snapped);
}

void TestSnapper::manyMovingFeaturesSnapAsOne_data()
{
    QTest::addColumn<int>("followers");
    QTest::addColumn<QList<Spot>>("targets");
    QTest::addColumn<QPointF>("snapped");

    // A dragged selection: one feature near the targets, the others far off.
    for (int followers : {0, 7}) {
        // At x = 101, 102 is 1 away and 94 is 7 away; 130 and 60 are out of reach.
        QTest::addRow("%d more, nearest above", followers)
            << followers
            << QList<Spot>{dynamic(verticalLine(130)), dynamic(verticalLine(102)), dynamic(verticalLine(94)),
                           dynamic(verticalLine(60))}
            << QPointF(102, 100);
        QTest::addRow("%d more, nearest below", followers)
            << followers
            << QList<Spot>{dynamic(verticalLine(130)), dynamic(verticalLine(108)), dynamic(verticalLine(100)),
                           dynamic(verticalLine(60))}
            << QPointF(100, 100);
        // The static line at 103 corrects x from 2 away, beating the dynamic one 4 away, and the
        // dynamic horizontal line corrects y from 5 away.
        QTest::addRow("%d more, static beside dynamic", followers)
            << followers << QList<Spot>{verticalLine(103), dynamic(verticalLine(105)), dynamic(horizontalLine(95))}
            << QPointF(103, 95);
    }
}

void TestSnapper::manyMovingFeaturesSnapAsOne()
{
    QFETCH(int, followers);
    QFETCH(QList<Spot>, targets);
    QFETCH(QPointF, snapped);

    Snapping snapping;
    for (const Spot& spot : targets)
        snapping.target(spot);
    // Followers at (1000 + 100i, 1000 - 100i) stay hundreds of units from every target, so only
    // the last feature can bring a target into reach.
    for (int i = 0; i < followers; ++i)
        snapping.moving(point({1000.0 + 100 * i, 1000.0 - 100 * i}));
    // The near feature is added after the followers, so it is not the first registered moving
    // provider.
    snapping.moving(point({100, 100}));
    snapping.snapper.start({100, 100});
    QCOMPARE(snapping.snapper.snap({101, 100}), snapped);
}

void TestSnapper::equallyNearTargetsGoToTheNearestThenAFixedOrder_data()
{
    QTest::addColumn<QList<Spot>>("targets");
    QTest::addColumn<int>("winner");
    QTest::addColumn<QPointF>("snapped");

    // The moving feature comes to (101, 100); every target is 3 away in x
    // and out of reach in y.
    QTest::newRow("the one nearer to the moving point")
        << QList<Spot>{point({104, 140}), point({104, 120})} << 1 << QPointF(104, 100);
    // 120 and 80 are both 20 from y = 100; the one at 80 has the smaller y, which is higher up in
    // scene coordinates.
    QTest::newRow("as near both ways: the one higher up")
        << QList<Spot>{point({104, 120}), point({104, 80})} << 1 << QPointF(104, 100);
    // Both lines are 3 away in x; the one at 98 wins as the one to the left.
    QTest::newRow("a line on each side: the one to the left")
        << QList<Spot>{verticalLine(104), verticalLine(98)} << 1 << QPointF(98, 100);
    QTest::newRow("a point and a line: the line, nearer to the moving point")
        << QList<Spot>{point({104, 112}), verticalLine(98)} << 1 << QPointF(98, 100);
}

void TestSnapper::equallyNearTargetsGoToTheNearestThenAFixedOrder()
{
    QFETCH(QList<Spot>, targets);
    QFETCH(int, winner);
    QFETCH(QPointF, snapped);

    // Whichever way the targets come, the same one wins.
    for (bool reversed : {false, true}) {
        Snapping snapping;
        // Indexed by position in the data, so winner names the same target whichever order the
        // targets were added in.
        std::vector<ProbeProvider*> providers(std::size_t(targets.size()));
        for (qsizetype i = 0; i < targets.size(); ++i) {
            const qsizetype at = reversed ? targets.size() - 1 - i : i;
            providers[std::size_t(at)] = snapping.target(targets.at(at));
        }
        snapping.moving(point({100, 100}));
        snapping.snapper.start({100, 100});
        QCOMPARE(snapping.snapper.snap({101, 100}), snapped);
        // Exactly one hint is shown, and only by the winning target.
        QCOMPARE(providers[std::size_t(winner)]->hints.size(), 1);
        QCOMPARE(providers[std::size_t(1 - winner)]->hints.size(), 0);
    }
}

void TestSnapper::sceneTargetsAreTheGlyphsAsTheyWereAtTheStart()
{
    Drawing drawing;
    FormScene scene(nullptr, &drawing.document);
    scene.populate();
    // All 3 or less away in x from where the handle comes, out of reach in
    // y and away from the grid's lines.
    const PointPtr movedAway = drawing.point({124, 160});
    // Only 1 away from 121, so it would win if it still counted as a target after its removal.
    const PointPtr removed = drawing.point({122, 180});
    ProbeProvider handle(point({120, 120}), &scene);
    Snapper snapper(&scene);
    snapper.addMoving(&handle);
    snapper.addSceneTargets();
    snapper.start({120, 120});

    // Both edits come after start, so they must not change the targets taken then.
    drawing.step("Move", [&] { movedAway->setPos({300, 300}); });
    drawing.step("Remove", [&] { removed->removeFromDocument(); });
    // Only 0.5 away, so it would win if targets added after the start were seen.
    const PointPtr added = drawing.point({121.5, 190});

    // The point that moved is a target where it was; the removed one and
    // the one added after the start are none.
    QCOMPARE(snapper.snap({121, 120}), QPointF(124, 120));
    // Takes the shown hint away, as hintsFollowTheSnap checks.
    snapper.clear();
}

void TestSnapper::hintGoesToTheNearestOfEquallyNearGlyphs_data()
{
    QTest::addColumn<QList<double>>("heights");
    QTest::addColumn<double>("winner");

    // Points 3 away in x from where the handle comes, at (121, 120).
    QTest::newRow("the nearest in between") << QList<double>{60, 135, 180} << 135.0;
    // 140 and 100 are both 20 away; 100 is the smaller y, higher up.
    QTest::newRow("as near both ways: the one higher up") << QList<double>{140, 100, 190} << 100.0;
}

void TestSnapper::hintGoesToTheNearestOfEquallyNearGlyphs()
{
    QFETCH(QList<double>, heights);
    QFETCH(double, winner);

    Drawing drawing;
    FormScene scene(nullptr, &drawing.document);
    scene.populate();
    for (double y : heights)
        drawing.point({124, y});
    ProbeProvider handle(point({120, 120}), &scene);
    Snapper snapper(&scene);
    snapper.addMoving(&handle);
    snapper.addSceneTargets();
    snapper.start({120, 120});
    QCOMPARE(snapper.snap({121, 120}), QPointF(124, 120));

    // The hint is a line from the target to where the handle went.
    QList<double> hinted;
    // The hint line's other end lies at the handle's height of 120, which is in neither list, so
    // each hinted glyph adds exactly one height.
    for (QGraphicsItem* item : scene.items()) {
        if (auto* line = dynamic_cast<QGraphicsLineItem*>(item)) {
            for (const QPointF& end : {line->line().p1(), line->line().p2()}) {
                if (heights.contains(end.y()))
                    hinted.append(end.y());
            }
        }
    }
    QCOMPARE(hinted, QList<double>{winner});
    snapper.clear();
}

void TestSnapper::withoutMovingFeaturesDynamicTargetsAreStillAskedAgain()
{
    Snapping snapping;
    ProbeProvider* grid = snapping.target(dynamic(verticalLine(101)));
    snapping.snapper.start({100, 100});

    // Returned unchanged, but the slow move still asks the dynamic target, as does the next one,
    // making two requests.
    QCOMPARE(snapping.snapper.snap({101, 100}), QPointF(101, 100));
    QCOMPARE(snapping.snapper.snap({102, 100}), QPointF(102, 100));
    QCOMPARE(grid->targetRequests, 2);
    // A fast move asks nobody.
    QCOMPARE(snapping.snapper.snap({110, 100}), QPointF(110, 100));
    QCOMPARE(grid->targetRequests, 2);
}

void TestSnapper::hintsFollowTheSnap()
{
    Snapping snapping;
    ProbeProvider* near = snapping.target(verticalLine(104));
    ProbeProvider* far = snapping.target(verticalLine(112));
    snapping.moving(point({100, 100}));
    snapping.snapper.start({100, 100});

    // Each slow move takes the previous hint away and shows the new one,
    // with the snapped offset of the cursor.
    snapping.snapper.snap({101, 100});
    QCOMPARE(near->hints, QList<QPointF>{QPointF(4, 0)});
    // From 103 the near line is 1 away, so the old hint is hidden and a new one with offset (4, 0)
    // is shown.
    snapping.snapper.snap({103, 100});
    QCOMPARE(near->hidden, 1);
    QCOMPARE(near->hints.size(), 2);
    // At 105 the near line is 1 away, at 107 it is 3 away against 5; at 109 the far line is 3
    // away, so the hint moves to it and the near one is hidden after each of the three moves.
    for (double x : {105.0, 107.0, 109.0})
        snapping.snapper.snap({x, 100});
    QCOMPARE(near->hidden, 4);
    QCOMPARE(near->hints.size(), 4);
    QCOMPARE(far->hints, QList<QPointF>{QPointF(12, 0)});

    // A fast move takes the hint away and shows none.
    snapping.snapper.snap({115, 100});
    QCOMPARE(far->hidden, 1);
    QCOMPARE(far->hints.size(), 1);

    // A slow step again; the far line is 4 away, so it shows its hint once more with offset (12,
    // 0).
    snapping.snapper.snap({116, 100});
    QCOMPARE(far->hints.size(), 2);
    // clear hides only the far line's hint, because the near one has none shown.
    snapping.snapper.clear();
    QCOMPARE(far->hidden, 2);
    QCOMPARE(near->hidden, 4);
}

void TestSnapper::providerGoneBetweenSlowMovesIsDropped_data()
{
    QTest::addColumn<bool>("dynamicTarget");
    QTest::addColumn<bool>("destroyed");
    QTest::addColumn<bool>("moving");
    QTest::addColumn<QPointF>("snapped");

    // The nearest target at x = 103 goes; one at x = 106 is next in reach.
    QTest::newRow("static target destroyed") << false << true << false << QPointF(106, 100);
    QTest::newRow("static target left the scene") << false << false << false << QPointF(106, 100);
    QTest::newRow("dynamic target destroyed") << true << true << false << QPointF(106, 100);
    QTest::newRow("dynamic target left the scene") << true << false << false << QPointF(106, 100);
    // Without a moving feature nothing snaps.
    QTest::newRow("moving provider destroyed") << false << true << true << QPointF(102, 100);
    QTest::newRow("moving provider left the scene") << false << false << true << QPointF(102, 100);
}

void TestSnapper::providerGoneBetweenSlowMovesIsDropped()
{
    QFETCH(bool, dynamicTarget);
    QFETCH(bool, destroyed);
    QFETCH(bool, moving);
    QFETCH(QPointF, snapped);

    Snapping snapping;
    Spot nearest = verticalLine(103);
    nearest.dynamic = dynamicTarget;
    ProbeProvider* nearTarget = snapping.target(nearest);
    ProbeProvider* next = snapping.target(verticalLine(106));
    ProbeProvider* handle = snapping.moving(point({100, 100}));
    snapping.snapper.start({100, 100});
    // This snap shows a hint on the nearest target before anything goes away.
    QCOMPARE(snapping.snapper.snap({101, 100}), QPointF(103, 100));

    ProbeProvider* goner = moving ? handle : nearTarget;
    const int requests = goner->targetRequests;
    const int hidden = goner->hidden;
    // Either the probe is freed, or it stays alive but reports no scene.
    if (destroyed) {
        snapping.kill(goner);
    } else {
        goner->leaveScene();
    }

    // For a gone target, the line at 106 is 4 away from 102 and takes over.
    QCOMPARE(snapping.snapper.snap({102, 100}), snapped);
    // From 102.5 the line at 106 is 3.5 away and still wins; without a moving feature the cursor
    // passes through, hence the added 0.5.
    QCOMPARE(snapping.snapper.snap({102.5, 100}), snapped + QPointF(moving ? 0.5 : 0, 0));
    snapping.snapper.clear();
    // The next target receives a hint only when the gone provider was a target.
    QCOMPARE(next->hints.isEmpty(), moving);
    // Checked only for a probe that still exists; a killed one was freed by kill.
    if (!destroyed) {
        // Left alone from then on: neither asked for targets nor to hide its hint.
        QCOMPARE(goner->targetRequests, requests);
        QCOMPARE(goner->hidden, hidden);
    }
}

void TestSnapper::snapperWhoseSceneIsGoneAsksNobody()
{
    Snapping snapping;
    ProbeProvider* line = snapping.target(dynamic(verticalLine(103)));
    snapping.moving(point({100, 100}));
    snapping.snapper.start({100, 100});
    QCOMPARE(snapping.snapper.snap({101, 100}), QPointF(103, 100));

    // The force diagram closes with its window, and its scene with it.
    snapping.scene.reset();
    // The snapper notices that its scene was destroyed and reports no scene.
    QCOMPARE(snapping.snapper.getScene(), nullptr);
    const int requests = line->targetRequests;
    // Returned unchanged; the dynamic target is not asked again, and its shown hint is not hidden
    // either.
    QCOMPARE(snapping.snapper.snap({102, 100}), QPointF(102, 100));
    QCOMPARE(line->targetRequests, requests);
    QCOMPARE(line->hidden, 0);
}

// QTEST_MAIN provides main and runs every private slot; the moc include is required because
// TestSnapper is a Q_OBJECT class declared in this .cpp.
QTEST_MAIN(TestSnapper)
#include "tst_snapper.moc"
