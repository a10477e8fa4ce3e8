#pragma once

#include "diagram/glyph/Feature.h"
#include "util/Symbol.h"

#include <QHash>
#include <QSet>

#include <array>
#include <memory>
#include <set>
#include <unordered_map>
#include <utility>
#include <vector>

namespace Kavoline {

// The snap targets of a scene's glyphs, kept up to date as the glyphs are
// made, changed and removed, so that a drag that starts asks the index
// instead of every glyph. Fixed targets are held per axis and tag in order
// of their coordinate on the axis; providers whose targets depend on what
// moves are only listed, by the tag of what they offer.
//
// Every fixed target carries the number of its entry, counted up as
// entries come: a drag that started at count n snaps only to entries below
// n, as they were then. Before the targets of a provider change, those who
// watch are told, so that they can keep what they started with.
class SnapIndex
{
public:
    struct Entry
    {
        Feature feature;
        quint64 number;
    };
    struct Key
    {
        double key;
        // The coordinate on the other axis; minus infinity for a line along
        // it, which is as near to everything as it is on this axis.
        double other;
        const Entry* entry;

        bool operator<(const Key& rhs) const
        {
            if (key != rhs.key)
                return key < rhs.key;
            if (other != rhs.other)
                return other < rhs.other;
            return (entry ? entry->number : 0) < (rhs.entry ? rhs.entry->number : 0);
        }
    };
    using Keys = std::set<Key>;

    class Watcher
    {
    public:
        virtual ~Watcher();
        // The provider's fixed targets are about to be replaced or removed.
        virtual void targetsChanging(FeatureProvider* provider, const std::vector<const Entry*>& entries,
                                     bool removed) = 0;
    };

    SnapIndex();
    ~SnapIndex();

    SnapIndex(const SnapIndex&) = delete;
    SnapIndex& operator=(const SnapIndex&) = delete;

    // Reads the provider's targets again; nothing happens when they stay where they were.
    void update(FeatureProvider* provider);
    void remove(FeatureProvider* provider);

    // Entries numbered below this exist now.
    quint64 getCount() const { return m_count; }
    // The keys of one axis (0 x, 1 y) for a tag; null for a tag without any.
    const Keys* getKeys(int axis, Symbol tag) const;
    // The tags that have keys on an axis.
    std::vector<Symbol> getTags(int axis) const;
    // The providers whose targets depend on what moves, offering targets of that tag.
    QList<FeatureProvider*> getDynamicProviders(Symbol tag) const;
    QList<Symbol> getDynamicTags() const { return m_dynamic.keys(); }

    void addWatcher(Watcher* watcher) { m_watchers.insert(watcher); }
    void removeWatcher(Watcher* watcher) { m_watchers.remove(watcher); }

private:
    struct Record
    {
        std::vector<std::unique_ptr<Entry>> entries;
        std::vector<std::pair<Keys*, Keys::iterator>> keys;
    };

    Keys& keysOf(int axis, Symbol tag);
    void drop(FeatureProvider* provider, Record& record, bool removed);
    void removeDynamic(FeatureProvider* provider);

    quint64 m_count = 0;
    std::array<std::vector<std::pair<Symbol, std::unique_ptr<Keys>>>, 2> m_keys;
    std::unordered_map<FeatureProvider*, Record> m_records;
    QHash<Symbol, QSet<FeatureProvider*>> m_dynamic;
    QHash<FeatureProvider*, Symbol> m_dynamicTagOf;
    QSet<Watcher*> m_watchers;
};

} // namespace Kavoline
