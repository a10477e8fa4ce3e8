/*
 * Keeps one process-wide multi-map from subject element to occlusion entries, behind static
 * functions that insert, remove, test and list pairs or drop a subject's whole set.
 */
#include "model/kavoline/OcclusionRegistry.h"

#include <QMultiHash>

namespace Kavoline {

namespace {

// Elements may be destroyed by the destructors of other statics, so the table
// is never torn down.
QMultiHash<const ModelObject*, OcclusionRegistry::Entry*>& occlusionsBySubject()
{
    static auto* g_occlusionsBySubject = new QMultiHash<const ModelObject*, OcclusionRegistry::Entry*>;
    return *g_occlusionsBySubject;
}

} // namespace

void OcclusionRegistry::add(const ModelObject* subject, Entry* occlusion)
{
    occlusionsBySubject().insert(subject, occlusion);
}

void OcclusionRegistry::remove(const ModelObject* subject, Entry* occlusion)
{
    // Removing a key with its value drops every copy of that pair, and insertion does not check
    // for duplicates, so a pair added twice is stored twice and then removed by a single call.
    occlusionsBySubject().remove(subject, occlusion);
}

bool OcclusionRegistry::contains(const ModelObject* subject, Entry* occlusion)
{
    return occlusionsBySubject().contains(subject, occlusion);
}

QList<OcclusionRegistry::Entry*> OcclusionRegistry::getOcclusions(const ModelObject* subject)
{
    return occlusionsBySubject().values(subject);
}

void OcclusionRegistry::removeSubject(const ModelObject* subject)
{
    occlusionsBySubject().remove(subject);
}

} // namespace Kavoline
