#include "tools/Snapper.h"

#include "diagram/Scene.h"
#include "util/Geometry.h"

#include <algorithm>
#include <cmath>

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

void Snapper::start(const QPointF& pos)
{
    m_anchor = m_previous = pos;
    m_offset = QPointF();
    for (int slot : m_movingProviders.slots) {
        if (isUsable(slot))
            m_movingFeatures.append(m_providers[slot].provider->getFeatures());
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
        }
    }
}

void Snapper::considerStatic(int axis, const Feature& moving, const std::vector<Keyed>& keys, double coordinate)
{
    // The nearest target at or above the coordinate and the nearest below
    // it, passing over the features of providers that are gone.
    const auto usable = [&](const Keyed& keyed) { return isUsable(m_staticTargets[keyed.index].slot); };
    const auto first = std::lower_bound(keys.begin(), keys.end(), coordinate,
                                        [](const Keyed& keyed, double value) { return keyed.key < value; });
    auto above = first;
    while (above != keys.end() && !usable(*above))
        ++above;
    auto below = keys.end();
    for (auto next = first; next != keys.begin() && below == keys.end();) {
        --next;
        if (usable(*next))
            below = next;
    }
    if (above != keys.end())
        considerCandidate(axis, moving, m_staticTargets[above->index]);
    if (below != keys.end())
        considerCandidate(axis, moving, m_staticTargets[below->index]);
}

void Snapper::considerDynamic(int axis, const Feature& moving, const std::vector<Keyed>& keys, bool sorted,
                              double coordinate)
{
    // The same two as for the static targets: the first of equal keys at
    // or above, the last of equal keys below.
    const Keyed* above = nullptr;
    const Keyed* below = nullptr;
    if (sorted) {
        const auto first = std::lower_bound(keys.begin(), keys.end(), coordinate,
                                            [](const Keyed& keyed, double value) { return keyed.key < value; });
        if (first != keys.end())
            above = &*first;
        if (first != keys.begin())
            below = &*std::prev(first);
    } else {
        for (const Keyed& keyed : keys) {
            if (keyed.key >= coordinate) {
                if (!above || keyed.key < above->key)
                    above = &keyed;
            } else if (!below || keyed.key >= below->key) {
                below = &keyed;
            }
        }
    }
    if (above)
        considerCandidate(axis, moving, m_dynamicTargets[above->index]);
    if (below)
        considerCandidate(axis, moving, m_dynamicTargets[below->index]);
}

void Snapper::considerCandidate(int axis, const Feature& moving, const Target& target)
{
    const double distance = getCoordinate(axis, target.feature.getScenePos() - (moving.getScenePos() + m_offset));
    if (std::abs(distance) > kReach)
        return;
    SnapCandidate& candidate = m_candidates[axis];
    // Of targets at the same distance, the one found first stays.
    if (candidate.active && std::abs(distance) >= std::abs(candidate.distance))
        return;
    candidate.moving = moving;
    candidate.target = target.feature;
    candidate.active = true;
    candidate.distance = distance;
    candidate.targetLiveness = m_providers[target.slot].liveness;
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
    m_providers.clear();
    m_movingProviders = {};
    m_targetProviders = {};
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
