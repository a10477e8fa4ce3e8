/*
 * Keeps each provider's fixed targets in per-axis, per-tag ordered sets, and lists providers with
 * moving-dependent targets by tag. When a provider's targets differ, update drops its old Record
 * and numbers the new entries from a running count. Each Record owns its entries and remembers the
 * set iterators of their keys, so a drop erases exactly those keys.
 */
#include "diagram/SnapIndex.h"

#include <cmath>
#include <limits>

namespace Kavoline {

SnapIndex::Watcher::~Watcher() = default;

SnapIndex::SnapIndex() = default;

SnapIndex::~SnapIndex() = default;

// Searches the axis's few tags in order and creates a tag's set on first use; the set lives behind
// a unique_ptr, so Keys pointers stored in records stay valid as the vector grows.
SnapIndex::Keys& SnapIndex::keysOf(int axis, Symbol tag)
{
    for (auto& entry : m_keys[axis]) {
        if (entry.first == tag)
            return *entry.second;
    }
    m_keys[axis].emplace_back(tag, std::make_unique<Keys>());
    return *m_keys[axis].back().second;
}

const SnapIndex::Keys* SnapIndex::getKeys(int axis, Symbol tag) const
{
    for (const auto& entry : m_keys[axis]) {
        if (entry.first == tag)
            return entry.second.get();
    }
    return nullptr;
}

std::vector<Symbol> SnapIndex::getTags(int axis) const
{
    std::vector<Symbol> tags;
    for (const auto& entry : m_keys[axis])
        tags.push_back(entry.first);
    return tags;
}

QList<FeatureProvider*> SnapIndex::getDynamicProviders(Symbol tag) const
{
    return m_dynamic.value(tag).values();
}

void SnapIndex::update(FeatureProvider* provider)
{
    if (provider->hasDynamicFeatures()) {
        const Symbol tag = provider->getDynamicTargetTag();
        const auto known = m_dynamicTagOf.constFind(provider);
        // Same tag as recorded: the provider already sits in the right bucket.
        if (known != m_dynamicTagOf.cend() && *known == tag)
            return;
        // Without this a tag change would leave the provider listed under its old tag as well.
        removeDynamic(provider);
        m_dynamic[tag].insert(provider);
        m_dynamicTagOf.insert(provider, tag);
        return;
    }
    // Fixed targets do not depend on what moves.
    const QList<Feature> features = provider->getTargetFeatures({}, QPointF());
    const auto found = m_records.find(provider);
    if (found == m_records.end() && features.isEmpty())
        return;
    if (found != m_records.end()) {
        const Record& record = found->second;
        // Count, then position, kind, tag and index in order must match; any difference rebuilds
        // all of the provider's entries.
        if (record.entries.size() == std::size_t(features.size())) {
            bool same = true;
            for (qsizetype i = 0; same && i < features.size(); ++i) {
                const Feature& old = record.entries[std::size_t(i)]->feature;
                const Feature& now = features.at(i);
                same = old.getScenePos() == now.getScenePos() && old.getKind() == now.getKind()
                       && old.getTag() == now.getTag() && old.getIndex() == now.getIndex();
            }
            if (same)
                return;
        }
        drop(provider, found->second, false);
    }
    Record& record = m_records[provider];
    for (const Feature& feature : features) {
        // Numbers grow for every entry, so a drag that started at count n never snaps to entries
        // added since.
        auto entry = std::make_unique<Entry>(Entry{feature, m_count++});
        for (int axis : {0, 1}) {
            const double key = getCoordinate(axis, feature.getScenePos());
            // A key that is not a number would break the order.
            if (!feature.isOnAxis(axis) || !std::isfinite(key))
                continue;
            // A line is as near to everything as it is on the axis: lines
            // come first among targets of one coordinate.
            const double other = getCoordinate(1 - axis, feature.getScenePos());
            // A point at (10, 5) on axis 0 gets key 10 and order 5, while a vertical line at x =
            // 10 gets order minus infinity and sorts before it.
            const double order = !feature.isOnAxis(1 - axis) ? -std::numeric_limits<double>::infinity()
                                 : std::isfinite(other)     ? other
                                                            : 0.0;
            Keys& keys = keysOf(axis, feature.getTag());
            const auto inserted = keys.insert(Key{key, order, entry.get()});
            // std::set iterators survive other insertions and erasures, so drop can erase this key
            // directly.
            record.keys.emplace_back(&keys, inserted.first);
        }
        record.entries.push_back(std::move(entry));
    }
    // Reached when an indexed provider now offers nothing: its emptied record is removed.
    if (record.entries.empty())
        m_records.erase(provider);
}

void SnapIndex::remove(FeatureProvider* provider)
{
    removeDynamic(provider);
    const auto found = m_records.find(provider);
    if (found == m_records.end())
        return;
    drop(provider, found->second, true);
    m_records.erase(found);
}

void SnapIndex::drop(FeatureProvider* provider, Record& record, bool removed)
{
    // Watchers see the old entries before they are destroyed; iterating a copy lets a watcher
    // remove itself during the call.
    if (!m_watchers.isEmpty()) {
        std::vector<const Entry*> entries;
        for (const auto& entry : record.entries)
            entries.push_back(entry.get());
        const QSet<Watcher*> watchers = m_watchers;
        for (Watcher* watcher : watchers)
            watcher->targetsChanging(provider, entries, removed);
    }
    // Keys point into the entries, so they are erased before the entries are freed.
    for (auto& [keys, at] : record.keys)
        keys->erase(at);
    record.keys.clear();
    record.entries.clear();
}

void SnapIndex::removeDynamic(FeatureProvider* provider)
{
    // A provider that was never dynamic is left as it is.
    const auto known = m_dynamicTagOf.find(provider);
    if (known == m_dynamicTagOf.end())
        return;
    const auto bucket = m_dynamic.find(*known);
    if (bucket != m_dynamic.end()) {
        bucket->remove(provider);
        if (bucket->isEmpty())
            m_dynamic.erase(bucket);
    }
    m_dynamicTagOf.erase(known);
}

} // namespace Kavoline
