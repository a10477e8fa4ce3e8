#include "diagram/Snapper.h"

#include "diagram/Scene.h"
#include "util/Geometry.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <tuple>

namespace Kavoline {

namespace {

// Within this distance on an axis a moving feature snaps onto a target.
constexpr double kReach = 8.0;

// A move shorter than this (squared, about 2.449 units) since the previous
// one is slow: only then does the cursor snap.
constexpr double kSlowMoveSquared = 6.0;

// Up to this many moving features on an axis look through the dynamic
// targets one by one; more sort them first.
constexpr std::size_t kScanLimit = 4;

// Visits the entries of a sorted range from `at` (the first at or above
// `coordinate`) upwards and then downwards, while they lie within `reach()`
// of the coordinate, which may shrink as the visits find nearer targets.
template <typename It, typename KeyOf, typename Reach, typename Visit>
void walkNear(It begin, It end, It at, double coordinate, KeyOf keyOf, Reach reach, Visit visit)
{
    for (It it = at; it != end && keyOf(*it) - coordinate <= reach(); ++it)
        visit(*it);
    for (It it = at; it != begin;) {
        --it;
        if (coordinate - keyOf(*it) > reach())
            break;
        visit(*it);
    }
}

} // namespace

Snapper::Snapper(Scene* scene)
{
    setScene(scene);
}

Snapper::~Snapper()
{
    clear();
}

void Snapper::setScene(Scene* scene)
{
    reset();
    m_scene = scene;
    m_hasScene = scene != nullptr;
}

Scene* Snapper::getScene() const
{
    return m_scene;
}

void Snapper::addMoving(FeatureProvider* provider)
{
    add(m_movingProviders, provider);
}

void Snapper::addTarget(FeatureProvider* provider)
{
    add(m_targetProviders, provider);
}

void Snapper::addCarried(FeatureProvider* provider)
{
    m_carried.insert(provider);
}

void Snapper::addSceneTargets()
{
    m_sceneTargets = true;
}

void Snapper::add(ProviderSet& set, FeatureProvider* provider)
{
    const auto known = set.slotOf.constFind(provider);
    if (known != set.slotOf.cend() && !m_providers[*known].liveness.expired())
        return;
    const int slot = static_cast<int>(m_providers.size());
    m_providers.push_back({provider, provider->getLivenessToken()});
    set.slotOf.insert(provider, slot);
    set.slots.push_back(slot);
}

bool Snapper::hasLostScene() const
{
    return m_hasScene && !m_scene;
}

bool Snapper::isUsable(int slot)
{
    Provider& entry = m_providers[slot];
    if (entry.gone)
        return false;
    // The liveness first: a destroyed provider must not be asked for its scene.
    if (entry.liveness.expired() || hasLostScene() || entry.provider->getProviderScene() != m_scene.data())
        entry.gone = true;
    return !entry.gone;
}

bool Snapper::reaches(const SnapCandidate& candidate) const
{
    return candidate.active && m_scene && !candidate.targetLiveness.expired()
           && candidate.target.getProvider()->getProviderScene() == m_scene.data();
}

template <typename Container> Container& Snapper::bucket(ByTag<Container>& buckets, Symbol tag)
{
    for (auto& entry : buckets) {
        if (entry.first == tag)
            return entry.second;
    }
    buckets.emplace_back(tag, Container());
    return buckets.back().second;
}

void Snapper::begin(Scene* scene, const QPointF& anchor, const QList<FeatureProvider*>& moving,
                    const QList<FeatureProvider*>& carried)
{
    clear();
    setScene(scene);
    addSceneTargets();
    for (FeatureProvider* provider : moving) {
        if (provider)
            addMoving(provider);
    }
    for (FeatureProvider* provider : carried) {
        if (provider)
            addCarried(provider);
    }
    start(anchor);
}

void Snapper::start(const QPointF& pos)
{
    m_anchor = m_previous = pos;
    m_offset = QPointF();
    for (int slot : m_movingProviders.slots) {
        if (isUsable(slot))
            m_movingFeatures.append(m_providers[slot].provider->getFeatures());
    }
    if (m_sceneTargets && m_scene && !m_index) {
        m_index = &m_scene->getSnapIndex();
        m_indexCount = m_index->getCount();
        m_index->addWatcher(this);
        addSceneDynamicTargets();
    }
    for (int slot : m_targetProviders.slots) {
        if (!isUsable(slot))
            continue;
        FeatureProvider* provider = m_providers[slot].provider;
        // Dynamic targets are asked for on every slow move, which comes
        // before any look-up; those that can offer nothing to what moves are
        // left out, so a move costs what can snap, not what is drawn.
        if (provider->hasDynamicFeatures()) {
            if (provider->hasDynamicTargetsFor(m_movingFeatures))
                m_dynamicSlots.push_back(slot);
            continue;
        }
        for (const Feature& feature : provider->getTargetFeatures(m_movingFeatures, QPointF()))
            insertTarget(feature, slot, false);
    }
    for (auto& buckets : m_staticKeys) {
        for (auto& entry : buckets) {
            std::sort(entry.second.begin(), entry.second.end(), [](const Keyed& a, const Keyed& b) {
                return a.key < b.key || (a.key == b.key && a.index < b.index);
            });
        }
    }
}

void Snapper::addSceneDynamicTargets()
{
    // Only those that can offer something to what moves: the grid to
    // points; each member to its own label only.
    for (Symbol tag : m_index->getDynamicTags()) {
        const bool wanted = std::any_of(m_movingFeatures.cbegin(), m_movingFeatures.cend(), [tag](const Feature& moving) {
            return Feature::isCompatible(moving.getTag(), tag);
        });
        if (!wanted)
            continue;
        for (FeatureProvider* provider : m_index->getDynamicProviders(tag)) {
            if (!movesWithDrag(provider))
                add(m_targetProviders, provider);
        }
    }
}

void Snapper::targetsChanging(FeatureProvider* provider, const std::vector<const SnapIndex::Entry*>& entries,
                              bool removed)
{
    // A provider that leaves is dropped, as one that is destroyed; one that
    // moves with the drag is no target at all; any other that moves keeps,
    // for this drag, the targets it had at the start.
    if (removed || movesWithDrag(provider) || m_frozen.contains(provider))
        return;
    std::vector<const Feature*> kept;
    for (const SnapIndex::Entry* entry : entries) {
        if (entry->number < m_indexCount)
            kept.push_back(&entry->feature);
    }
    if (kept.empty())
        return;
    m_frozen.insert(provider);
    add(m_targetProviders, provider);
    const int slot = m_targetProviders.slotOf.value(provider);
    for (const Feature* feature : kept) {
        const int index = static_cast<int>(m_staticTargets.size());
        bool inserted = false;
        for (int axis : {0, 1}) {
            const double key = getCoordinate(axis, feature->getScenePos());
            if (!feature->isOnAxis(axis) || !std::isfinite(key))
                continue;
            auto& keys = bucket(m_staticKeys[axis], feature->getTag());
            const auto at = std::upper_bound(keys.begin(), keys.end(), key,
                                             [](double value, const Keyed& keyed) { return value < keyed.key; });
            keys.insert(at, Keyed{key, index});
            inserted = true;
        }
        if (inserted)
            m_staticTargets.push_back(Target{*feature, slot});
    }
}

void Snapper::stopWatching()
{
    // An index whose scene has gone went with it.
    if (m_index && m_scene)
        m_index->removeWatcher(this);
    m_index = nullptr;
}

// A dynamic target is kept only within reach of what moves, since it is
// asked for again on the next slow move anyway.
void Snapper::insertTarget(const Feature& feature, int slot, bool dynamic)
{
    std::vector<Target>& targets = dynamic ? m_dynamicTargets : m_staticTargets;
    const int index = static_cast<int>(targets.size());
    bool kept = false;
    for (int axis : {0, 1}) {
        const double key = getCoordinate(axis, feature.getScenePos());
        // Nothing far off is within reach, and a key that is not a number would break the order.
        if (!feature.isOnAxis(axis) || !std::isfinite(key) || (dynamic && !isWithinReach(axis, key)))
            continue;
        bucket(dynamic ? m_dynamicKeys[axis] : m_staticKeys[axis], feature.getTag()).push_back(Keyed{key, index});
        kept = true;
    }
    if (kept)
        targets.push_back(Target{feature, slot});
}

bool Snapper::isWithinReach(int axis, double key) const
{
    if (!m_scanning[axis])
        return true;
    return std::any_of(m_movedCoordinates[axis].cbegin(), m_movedCoordinates[axis].cend(),
                       [key](double moved) { return std::abs(key - moved) <= kReach; });
}

QPointF Snapper::snap(const QPointF& pos)
{
    hideIndicators();
    m_offset = pos - m_anchor;
    QPointF correction;
    if (squaredDistance(m_previous, pos) < kSlowMoveSquared) {
        dropGoneMovingFeatures();
        refreshDynamicTargets();
        if (!m_movingFeatures.isEmpty()) {
            findCandidates();
            if (m_candidates[0].active)
                correction.setX(m_candidates[0].distance);
            if (m_candidates[1].active)
                correction.setY(m_candidates[1].distance);
        }
        m_snappedOffset = pos + correction - m_anchor;
        showIndicators();
    }
    m_previous = pos;
    return pos + correction;
}

void Snapper::dropGoneMovingFeatures()
{
    for (int slot : m_movingProviders.slots) {
        if (m_providers[slot].gone || isUsable(slot))
            continue;
        // Only compared, never followed: the provider may be destroyed.
        const FeatureProvider* gone = m_providers[slot].provider;
        m_movingFeatures.removeIf([gone](const Feature& feature) { return feature.getProvider() == gone; });
    }
}

void Snapper::refreshDynamicTargets()
{
    m_dynamicTargets.clear();
    for (int axis : {0, 1}) {
        for (auto& entry : m_dynamicKeys[axis])
            entry.second.clear();
        // Few moving features look through the dynamic targets one by one,
        // and then only a target within reach of one of them can be
        // chosen: the others are not kept. More moving features sort them.
        m_movedCoordinates[axis].clear();
        for (const Feature& moving : std::as_const(m_movingFeatures)) {
            if (moving.isOnAxis(axis))
                m_movedCoordinates[axis].push_back(getCoordinate(axis, moving.getScenePos() + m_offset));
        }
        m_scanning[axis] = m_movedCoordinates[axis].size() <= kScanLimit;
    }
    const auto gone = std::remove_if(m_dynamicSlots.begin(), m_dynamicSlots.end(),
                                     [this](int slot) { return !isUsable(slot); });
    m_dynamicSlots.erase(gone, m_dynamicSlots.end());
    for (int slot : m_dynamicSlots) {
        for (const Feature& feature : m_providers[slot].provider->getTargetFeatures(m_movingFeatures, m_offset))
            insertTarget(feature, slot, true);
    }
    for (int axis : {0, 1}) {
        if (m_scanning[axis])
            continue;
        // Stable, so that targets of equal coordinate keep the order they came in.
        for (auto& entry : m_dynamicKeys[axis]) {
            std::stable_sort(entry.second.begin(), entry.second.end(),
                             [](const Keyed& a, const Keyed& b) { return a.key < b.key; });
        }
    }
}

void Snapper::findCandidates()
{
    m_candidates[0].active = false;
    m_candidates[1].active = false;

    for (const Feature& moving : std::as_const(m_movingFeatures)) {
        const QPointF moved = moving.getScenePos() + m_offset;
        for (int axis : {0, 1}) {
            if (!moving.isOnAxis(axis))
                continue;
            const double coordinate = getCoordinate(axis, moved);
            // Each tag has its own map, so a target is never hidden behind
            // one of another tag at the same coordinate.
            for (const auto& entry : m_staticKeys[axis]) {
                if (Feature::isCompatible(moving.getTag(), entry.first))
                    considerStatic(axis, moving, entry.second, coordinate);
            }
            for (const auto& entry : m_dynamicKeys[axis]) {
                if (Feature::isCompatible(moving.getTag(), entry.first))
                    considerDynamic(axis, moving, entry.second, !m_scanning[axis], coordinate);
            }
            if (!m_index || !m_scene)
                continue;
            for (Symbol tag : m_index->getTags(axis)) {
                if (Feature::isCompatible(moving.getTag(), tag))
                    considerIndexed(axis, moving, *m_index->getKeys(axis, tag), coordinate);
            }
        }
    }
}

double Snapper::reachOn(int axis) const
{
    const SnapCandidate& candidate = m_candidates[axis];
    return candidate.active ? std::min(kReach, std::abs(candidate.distance)) : kReach;
}

void Snapper::considerStatic(int axis, const Feature& moving, const std::vector<Keyed>& keys, double coordinate)
{
    const auto first = std::lower_bound(keys.begin(), keys.end(), coordinate,
                                        [](const Keyed& keyed, double value) { return keyed.key < value; });
    walkNear(keys.begin(), keys.end(), first, coordinate, [](const Keyed& keyed) { return keyed.key; },
             [&] { return reachOn(axis); },
             [&](const Keyed& keyed) {
                 const Target& target = m_staticTargets[keyed.index];
                 // Passing over the features of providers that are gone.
                 if (isUsable(target.slot))
                     considerCandidate(axis, moving, target.feature, target.slot);
             });
}

void Snapper::considerDynamic(int axis, const Feature& moving, const std::vector<Keyed>& keys, bool sorted,
                              double coordinate)
{
    const auto consider = [&](const Keyed& keyed) {
        const Target& target = m_dynamicTargets[keyed.index];
        considerCandidate(axis, moving, target.feature, target.slot);
    };
    if (!sorted) {
        for (const Keyed& keyed : keys)
            consider(keyed);
        return;
    }
    const auto first = std::lower_bound(keys.begin(), keys.end(), coordinate,
                                        [](const Keyed& keyed, double value) { return keyed.key < value; });
    walkNear(keys.begin(), keys.end(), first, coordinate, [](const Keyed& keyed) { return keyed.key; },
             [&] { return reachOn(axis); }, consider);
}

void Snapper::considerIndexed(int axis, const Feature& moving, const SnapIndex::Keys& keys, double coordinate)
{
    constexpr double infinity = std::numeric_limits<double>::infinity();
    const double movedOther = getCoordinate(1 - axis, moving.getScenePos() + m_offset);
    const double other = std::isfinite(movedOther) ? movedOther : 0.0;
    // What came after the start, and what moves, is no target; what changed
    // since is among the static targets as it was.
    const auto consider = [&](const SnapIndex::Key& key) {
        const Feature& target = key.entry->feature;
        if (key.entry->number >= m_indexCount || movesWithDrag(target.getProvider()))
            return false;
        considerCandidate(axis, moving, target, -1);
        return true;
    };
    // Targets of one coordinate on the axis are equally near on it: of them
    // every line, and the points nearest to the moving feature on the other
    // axis on either side, are all that can win. Points of the other axis
    // are held in its order, so a long row of them costs a look-up, not a walk.
    const auto considerRun = [&](SnapIndex::Keys::const_iterator begin, SnapIndex::Keys::const_iterator end,
                                 double key) {
        auto points = begin;
        for (; points != end && points->other == -infinity; ++points)
            consider(*points);
        // A moving line is as near to all of them: the first in order wins.
        if (!moving.isOnAxis(1 - axis)) {
            for (; points != end; ++points) {
                if (consider(*points))
                    break;
            }
            return;
        }
        const auto middle = keys.lower_bound(SnapIndex::Key{key, other, nullptr});
        for (auto up = middle; up != end; ++up) {
            if (consider(*up))
                break;
        }
        for (auto down = middle; down != points;) {
            if (consider(*--down))
                break;
        }
    };
    const auto first = keys.lower_bound(SnapIndex::Key{coordinate, -infinity, nullptr});
    for (auto run = first; run != keys.end() && run->key - coordinate <= reachOn(axis);) {
        const double key = run->key;
        const auto next = keys.lower_bound(SnapIndex::Key{key, infinity, nullptr});
        considerRun(run, next, key);
        run = next;
    }
    for (auto run = first; run != keys.begin();) {
        const double key = std::prev(run)->key;
        if (coordinate - key > reachOn(axis))
            break;
        const auto begin = keys.lower_bound(SnapIndex::Key{key, -infinity, nullptr});
        considerRun(begin, run, key);
        run = begin;
    }
}

void Snapper::considerCandidate(int axis, const Feature& moving, const Feature& target, int slot)
{
    const double distance = getCoordinate(axis, target.getScenePos() - (moving.getScenePos() + m_offset));
    if (std::abs(distance) > kReach || !isBetter(axis, moving, target, distance))
        return;
    SnapCandidate& candidate = m_candidates[axis];
    candidate.moving = moving;
    candidate.target = target;
    candidate.active = true;
    candidate.distance = distance;
    candidate.targetLiveness = slot >= 0 ? m_providers[slot].liveness : target.getProvider()->getLivenessToken();
}

bool Snapper::isBetter(int axis, const Feature& moving, const Feature& target, double distance) const
{
    const SnapCandidate& candidate = m_candidates[axis];
    if (!candidate.active)
        return true;
    if (std::abs(distance) != std::abs(candidate.distance))
        return std::abs(distance) < std::abs(candidate.distance);
    // Of targets as near on the axis, the one nearest to the moving feature
    // (a line is as near as it is on the axis), then a fixed order by place,
    // so that the hint goes to the same target in every run.
    const auto squaredReach = [this, axis](const Feature& from, const Feature& to) {
        const int other = 1 - axis;
        const double along = getCoordinate(other, to.getScenePos() - (from.getScenePos() + m_offset));
        return to.isOnAxis(other) && from.isOnAxis(other) ? along * along : 0.0;
    };
    const double reach = squaredReach(moving, target);
    const double best = squaredReach(candidate.moving, candidate.target);
    if (reach != best)
        return reach < best;
    const auto place = [](const Feature& feature) {
        return std::make_tuple(feature.getScenePos().y(), feature.getScenePos().x(), feature.getKind());
    };
    if (place(target) != place(candidate.target))
        return place(target) < place(candidate.target);
    return std::make_pair(moving.getScenePos().y(), moving.getScenePos().x())
           < std::make_pair(candidate.moving.getScenePos().y(), candidate.moving.getScenePos().x());
}

void Snapper::hideIndicators()
{
    for (SnapCandidate& candidate : m_candidates) {
        // A provider that is gone or left the scene has taken its hint with it.
        if (reaches(candidate))
            candidate.target.getProvider()->hideSnapIndicator(m_scene, candidate.target, candidate.moving);
        candidate.active = false;
    }
}

void Snapper::showIndicators()
{
    for (const SnapCandidate& candidate : m_candidates) {
        if (reaches(candidate))
            candidate.target.getProvider()->showSnapIndicator(m_scene, candidate.target, candidate.moving,
                                                              m_snappedOffset);
    }
}

void Snapper::clear()
{
    hideIndicators();
    reset();
}

void Snapper::reset()
{
    stopWatching();
    m_sceneTargets = false;
    m_frozen.clear();
    m_providers.clear();
    m_movingProviders = {};
    m_targetProviders = {};
    m_carried.clear();
    m_movingFeatures.clear();
    m_staticTargets.clear();
    for (auto& buckets : m_staticKeys)
        buckets.clear();
    m_dynamicSlots.clear();
    m_dynamicTargets.clear();
    for (auto& buckets : m_dynamicKeys)
        buckets.clear();
    for (SnapCandidate& candidate : m_candidates)
        candidate.active = false;
}

} // namespace Kavoline
