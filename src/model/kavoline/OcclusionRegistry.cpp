#include "model/kavoline/OcclusionRegistry.h"

#include <QMultiHash>

namespace Kavoline {

namespace {

// Elements may be destroyed by the destructors of other statics, so the table
// is never torn down.
QMultiHash<const ModelObject*, Occlusion*>& occlusionsBySubject()
{
    static auto* g_occlusionsBySubject = new QMultiHash<const ModelObject*, Occlusion*>;
    return *g_occlusionsBySubject;
}

} // namespace

void OcclusionRegistry::add(const ModelObject* subject, Occlusion* occlusion)
{
    occlusionsBySubject().insert(subject, occlusion);
}

void OcclusionRegistry::remove(const ModelObject* subject, Occlusion* occlusion)
{
    occlusionsBySubject().remove(subject, occlusion);
}

bool OcclusionRegistry::contains(const ModelObject* subject, Occlusion* occlusion)
{
    return occlusionsBySubject().contains(subject, occlusion);
}

QList<Occlusion*> OcclusionRegistry::getOcclusions(const ModelObject* subject)
{
    return occlusionsBySubject().values(subject);
}

void OcclusionRegistry::removeSubject(const ModelObject* subject)
{
    occlusionsBySubject().remove(subject);
}

} // namespace Kavoline
