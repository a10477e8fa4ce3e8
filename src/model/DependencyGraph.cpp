#include "model/DependencyGraph.h"

#include "model/ModelObject.h"
#include "util/Assert.h"

#include <boost/tuple/tuple.hpp>

#include <algorithm>
#include <array>
#include <iterator>
#include <unordered_set>
#include <vector>

namespace Kavoline {

namespace {

using OtherEnd = ModelObject* DependencyGraph::Entry::*;

// Calls `visit` with the other end of every active entry that has `object` at
// the end the index is keyed on.
template <typename Index, typename Visit>
void forEachActive(const Index& index, ModelObject* object, OtherEnd otherEnd, Visit visit)
{
    const auto range = index.equal_range(object);
    for (auto it = range.first; it != range.second; ++it) {
        KAVOLINE_ASSERT(it->count != 0);
        if (it->count > 0)
            visit((*it).*otherEnd);
    }
}

template <typename Index>
QList<ModelObject*> directNeighbours(const Index& index, ModelObject* object, OtherEnd otherEnd)
{
    QList<ModelObject*> result;
    if (object)
        forEachActive(index, object, otherEnd, [&](ModelObject* other) { result.append(other); });
    return result;
}

// Every object reachable from the starts, each once: the direct neighbours of
// an object are listed together, then each of them is expanded in list order,
// the starts one after the other. Objects already listed are neither listed
// nor expanded again, which also ends cycles; a start is listed only when it
// is reached. An explicit stack keeps long chains off the call stack.
template <typename Index, typename Starts>
QList<ModelObject*> closure(const Index& index, const Starts& starts, OtherEnd otherEnd)
{
    QList<ModelObject*> result;
    std::unordered_set<ModelObject*> listed;
    std::vector<ModelObject*> pending;
    std::copy_if(std::rbegin(starts), std::rend(starts), std::back_inserter(pending),
                 [](ModelObject* start) { return start != nullptr; });
    while (!pending.empty()) {
        ModelObject* current = pending.back();
        pending.pop_back();
        const qsizetype firstNew = result.size();
        forEachActive(index, current, otherEnd, [&](ModelObject* other) {
            if (listed.insert(other).second)
                result.append(other);
        });
        // Pushed in reverse so that the first of them is expanded first, and
        // completely, before the next one.
        for (qsizetype i = result.size(); i-- > firstNew;)
            pending.push_back(result.at(i));
    }
    return result;
}

// Visits the entries whose target is `object`, then those whose dependent is.
template <typename Map, typename Visit> void forEachEntryOf(const Map& map, ModelObject* object, Visit visit)
{
    const auto byTarget = map.template get<DependencyGraph::Target>().equal_range(object);
    for (auto it = byTarget.first; it != byTarget.second; ++it)
        visit(*it);
    const auto byDependent = map.template get<DependencyGraph::Dependent>().equal_range(object);
    for (auto it = byDependent.first; it != byDependent.second; ++it)
        visit(*it);
}

bool bothAttached(const DependencyGraph::Entry& entry)
{
    return entry.target->isAttached() && entry.dependent->isAttached();
}

} // namespace

DependencyGraph::DependencyGraph() = default;

DependencyGraph::~DependencyGraph() = default;

void DependencyGraph::increment(int& inout)
{
    KAVOLINE_ASSERT(inout != 0);
    inout += inout > 0 ? 1 : -1;
}

void DependencyGraph::decrement(int& inout)
{
    KAVOLINE_ASSERT(inout != 0);
    inout -= inout > 0 ? 1 : -1;
}

void DependencyGraph::addDependency(ModelObject* target, ModelObject* dependent)
{
    if (!target || !dependent)
        return;
    const auto pos = m_map.find(boost::make_tuple(target, dependent));
    if (pos != m_map.end()) {
        // A further reference keeps the pair's state.
        KAVOLINE_ASSERT(pos->count != 0);
        increment(pos->count);
        return;
    }
    const int count = target->isAttached() && dependent->isAttached() ? 1 : -1;
    m_map.insert(Entry{target, dependent, count});
}

void DependencyGraph::removeDependency(ModelObject* target, ModelObject* dependent)
{
    if (!target || !dependent)
        return;
    const auto pos = m_map.find(boost::make_tuple(target, dependent));
    KAVOLINE_ASSERT(pos != m_map.end());
    KAVOLINE_ASSERT(pos->count != 0);
    decrement(pos->count);
    if (pos->count == 0)
        m_map.erase(pos);
}

QList<ModelObject*> DependencyGraph::getDependencies(ModelObject* object) const
{
    return directNeighbours(m_map.get<Dependent>(), object, &Entry::target);
}

QList<ModelObject*> DependencyGraph::getDependents(ModelObject* object) const
{
    return directNeighbours(m_map.get<Target>(), object, &Entry::dependent);
}

QList<ModelObject*> DependencyGraph::getRecordedDependencies(ModelObject* object) const
{
    QList<ModelObject*> result;
    const auto range = m_map.get<Dependent>().equal_range(object);
    for (auto it = range.first; it != range.second; ++it)
        result.append(it->target);
    return result;
}

QList<ModelObject*> DependencyGraph::getAllDependencies(ModelObject* object) const
{
    return closure(m_map.get<Dependent>(), std::array{object}, &Entry::target);
}

QList<ModelObject*> DependencyGraph::getAllDependents(ModelObject* object) const
{
    return closure(m_map.get<Target>(), std::array{object}, &Entry::dependent);
}

QList<ModelObject*> DependencyGraph::getAllDependents(const QList<ModelObject*>& objects) const
{
    return closure(m_map.get<Target>(), objects, &Entry::dependent);
}

void DependencyGraph::activate(ModelObject* object)
{
    if (!object)
        return;
    forEachEntryOf(m_map, object, [](const Entry& entry) {
        int& count = entry.count;
        KAVOLINE_ASSERT(count != 0);
        // The pair stays inactive until its other end is attached as well.
        if (count < 0 && bothAttached(entry))
            count = -count;
    });
}

void DependencyGraph::deactivate(ModelObject* object)
{
    if (!object)
        return;
    // An entry with the object at both ends is met twice; the second visit
    // finds it inactive already.
    forEachEntryOf(m_map, object, [](const Entry& entry) {
        int& count = entry.count;
        KAVOLINE_ASSERT(count != 0);
        if (count > 0)
            count = -count;
    });
}

void DependencyGraph::removeObject(ModelObject* object)
{
    if (!object)
        return;
    auto& byTarget = m_map.get<Target>();
    const auto targetRange = byTarget.equal_range(object);
    byTarget.erase(targetRange.first, targetRange.second);
    auto& byDependent = m_map.get<Dependent>();
    const auto dependentRange = byDependent.equal_range(object);
    byDependent.erase(dependentRange.first, dependentRange.second);
}

int DependencyGraph::countOf(ModelObject* target, ModelObject* dependent) const
{
    const auto pos = m_map.find(boost::make_tuple(target, dependent));
    return pos != m_map.end() ? pos->count : 0;
}

} // namespace Kavoline
