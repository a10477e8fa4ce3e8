#pragma once

#include "diagram/SnapIndex.h"
#include "diagram/glyph/Feature.h"
#include "util/Symbol.h"

#include <QHash>
#include <QList>
#include <QPointF>
#include <QPointer>
#include <QSet>

#include <array>
#include <memory>
#include <utility>
#include <vector>

namespace Kavoline {

class Scene;

// The best snap found on one axis: adding `distance` to the cursor position
// puts the moving feature onto the target.
struct SnapCandidate
{
    Feature moving;
    Feature target;
    bool active = false;
    double distance = 0.0;
    // Expires with the target's provider, which is then no longer asked to hide its hint.
    std::weak_ptr<const void> targetLiveness;
};

// Pulls what the user drags onto nearby features: kept by a tool or handle
// for one drag. `start` collects the features of the moving providers and the
// targets of the target providers; each `snap` moves the cursor, axis by
// axis, so that a moving feature lands on the nearest compatible target
// within reach, and lets that target's provider show a hint.
//
// Providers are watched, not owned: one that is destroyed or leaves the
// snapper's scene during the drag is asked nothing more, and its features
// and candidates are dropped. Snapping happens on slow moves only; a fast
// move is returned as it is.
class Snapper : private SnapIndex::Watcher
{
public:
    explicit Snapper(Scene* scene = nullptr);
    ~Snapper() override;

    Snapper(const Snapper&) = delete;
    Snapper& operator=(const Snapper&) = delete;

    // Resets, then works in that scene: hints are drawn there and only its providers take part.
    void setScene(Scene* scene);
    Scene* getScene() const;

    // Adding a provider twice has no effect.
    void addMoving(FeatureProvider* provider);
    void addTarget(FeatureProvider* provider);
    // A provider that moves with the drag without being dragged (it hangs
    // on what is): it offers nothing to snap with, and, since it does not
    // stay where it is, nothing to snap to.
    void addCarried(FeatureProvider* provider);
    // Snaps to every glyph of the scene that does not move, as the scene
    // has them at `start`: the fixed targets come from the scene's index.
    void addSceneTargets();

    // Collects the features, with `pos` as the reference the offsets are
    // measured from. Appends to what is collected: reset first.
    void start(const QPointF& pos);
    // Sets up a drag in one call: clears what an earlier one left, then
    // snaps the moving providers onto the scene's glyphs that neither move
    // nor are carried along, measured from `anchor`. Null providers are left out.
    void begin(Scene* scene, const QPointF& anchor, const QList<FeatureProvider*>& moving,
               const QList<FeatureProvider*>& carried = {});
    // The cursor position, corrected onto the nearest targets on a slow move.
    QPointF snap(const QPointF& pos);

    // Removes the hints, then resets. For the end of a drag.
    void clear();
    // Forgets providers, features and candidates; hints stay.
    void reset();

private:
    struct Provider
    {
        FeatureProvider* provider;
        std::weak_ptr<const void> liveness;
        // Found destroyed or out of the scene once: never asked again.
        bool gone = false;
    };
    struct ProviderSet
    {
        std::vector<int> slots;
        QHash<FeatureProvider*, int> slotOf;
    };
    struct Target
    {
        Feature feature;
        int slot;
    };
    // A target by its coordinate on one axis; the index is into
    // m_staticTargets or m_dynamicTargets.
    struct Keyed
    {
        double key;
        int index;
    };

    // The targets of one axis, apart by tag. There are only a few tags, so
    // they are found by a look along the list.
    template <typename Container> using ByTag = std::vector<std::pair<Symbol, Container>>;
    template <typename Container> static Container& bucket(ByTag<Container>& buckets, Symbol tag);

    void add(ProviderSet& set, FeatureProvider* provider);
    bool isUsable(int slot);
    bool movesWithDrag(FeatureProvider* provider) const
    {
        return m_movingProviders.slotOf.contains(provider) || m_carried.contains(provider);
    }
    void addSceneDynamicTargets();
    void targetsChanging(FeatureProvider* provider, const std::vector<const SnapIndex::Entry*>& entries,
                         bool removed) override;
    void stopWatching();
    // How far a target may lie on an axis and still be chosen: within
    // reach, and no farther than the best found so far.
    double reachOn(int axis) const;
    void considerIndexed(int axis, const Feature& moving, const SnapIndex::Keys& keys, double coordinate);
    bool reaches(const SnapCandidate& candidate) const;
    bool hasLostScene() const;
    void insertTarget(const Feature& feature, int slot, bool dynamic);
    bool isWithinReach(int axis, double key) const;
    void dropGoneMovingFeatures();
    void refreshDynamicTargets();
    void findCandidates();
    void considerStatic(int axis, const Feature& moving, const std::vector<Keyed>& keys, double coordinate);
    void considerDynamic(int axis, const Feature& moving, const std::vector<Keyed>& keys, bool sorted,
                         double coordinate);
    void considerCandidate(int axis, const Feature& moving, const Feature& target, int slot);
    bool isBetter(int axis, const Feature& moving, const Feature& target, double distance) const;
    void hideIndicators();
    void showIndicators();

    QPointF m_anchor;
    QPointF m_offset;
    QPointF m_previous;
    // Every provider added since the last reset, by slot. A slot is never
    // reused before the next reset, so a new provider at the address of a
    // destroyed one cannot inherit its features.
    std::vector<Provider> m_providers;
    ProviderSet m_movingProviders;
    ProviderSet m_targetProviders;
    // Compared by address only, never followed: a provider made during the
    // drag at the address of one that went is no target of this drag anyway.
    QSet<FeatureProvider*> m_carried;
    QList<Feature> m_movingFeatures;
    // The targets of providers whose features never change during a drag,
    // and their keys per axis (0 x, 1 y), sorted once at start by their
    // coordinate on it (equal ones in the order they came): flat arrays are
    // built, searched and let go of in far less time than a tree of one node
    // per target.
    std::vector<Target> m_staticTargets;
    std::array<ByTag<std::vector<Keyed>>, 2> m_staticKeys;
    // Targets that are asked for again on every slow move are kept apart,
    // so that replacing them costs what they are, not what all targets are.
    std::vector<int> m_dynamicSlots;
    std::vector<Target> m_dynamicTargets;
    std::array<ByTag<std::vector<Keyed>>, 2> m_dynamicKeys;
    // Per axis: whether the dynamic targets are looked through one by one
    // (and kept only within reach of a moving feature) rather than sorted,
    // and where the moving features are on it.
    std::array<bool, 2> m_scanning = {true, true};
    std::array<std::vector<double>, 2> m_movedCoordinates;
    std::array<SnapCandidate, 2> m_candidates;
    QPointer<Scene> m_scene;
    bool m_hasScene = false;
    QPointF m_snappedOffset;
    // With the scene's targets: the index watched from `start` on, and the
    // count of its entries then; providers whose targets changed since keep
    // those of the start among the static targets.
    bool m_sceneTargets = false;
    SnapIndex* m_index = nullptr;
    quint64 m_indexCount = 0;
    QSet<FeatureProvider*> m_frozen;
};

} // namespace Kavoline
