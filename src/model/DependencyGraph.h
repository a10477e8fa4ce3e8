#pragma once

#include <QList>

#include <boost/multi_index/composite_key.hpp>
#include <boost/multi_index/hashed_index.hpp>
#include <boost/multi_index/member.hpp>
#include <boost/multi_index/tag.hpp>
#include <boost/multi_index_container.hpp>

namespace Kavoline {

class ModelObject;

// Who refers to whom among the objects of one document. A pair (target,
// dependent) says that the dependent refers to the target. Each pair carries a
// count: its magnitude is how often the pair was added and not yet removed, its
// sign whether the pair is active (both objects attached) or not. Only active
// pairs answer queries. The graph holds plain pointers and keeps nothing alive.
class DependencyGraph
{
public:
    struct Target {};
    struct Dependent {};
    struct Count {};
    struct ByPair {};

    struct Entry
    {
        ModelObject* target;
        ModelObject* dependent;
        // No index looks at the count, so it is changed in place.
        mutable int count;
    };

    DependencyGraph();
    virtual ~DependencyGraph();

    DependencyGraph(const DependencyGraph&) = delete;
    DependencyGraph& operator=(const DependencyGraph&) = delete;

    void addDependency(ModelObject* target, ModelObject* dependent);
    void removeDependency(ModelObject* target, ModelObject* dependent);

    QList<ModelObject*> getDependencies(ModelObject* object) const;
    QList<ModelObject*> getDependents(ModelObject* object) const;
    // The targets of every pair recorded with the object as dependent, active
    // or not (the object or the target need not be attached).
    QList<ModelObject*> getRecordedDependencies(ModelObject* object) const;
    // Transitive closures: every reachable object once, direct ones first.
    QList<ModelObject*> getAllDependencies(ModelObject* object) const;
    QList<ModelObject*> getAllDependents(ModelObject* object) const;
    // Every object reachable from any of them, once; the walk is shared, so
    // it costs what is reached, however much the closures overlap.
    QList<ModelObject*> getAllDependents(const QList<ModelObject*>& objects) const;

    void activate(ModelObject* object);
    void deactivate(ModelObject* object);
    void removeObject(ModelObject* object);

    // The count of the pair, 0 when there is none (for inspection).
    int countOf(ModelObject* target, ModelObject* dependent) const;

    static void increment(int& inout);
    static void decrement(int& inout);

private:
    using Map = boost::multi_index_container<
        Entry,
        boost::multi_index::indexed_by<
            boost::multi_index::hashed_unique<
                boost::multi_index::tag<ByPair>,
                boost::multi_index::composite_key<
                    Entry, boost::multi_index::member<Entry, ModelObject*, &Entry::target>,
                    boost::multi_index::member<Entry, ModelObject*, &Entry::dependent>>>,
            boost::multi_index::hashed_non_unique<boost::multi_index::tag<Target>,
                                                  boost::multi_index::member<Entry, ModelObject*, &Entry::target>>,
            boost::multi_index::hashed_non_unique<
                boost::multi_index::tag<Dependent>,
                boost::multi_index::member<Entry, ModelObject*, &Entry::dependent>>>>;

    Map m_map;
};

} // namespace Kavoline
