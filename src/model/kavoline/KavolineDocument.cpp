/*
 * The face finder is made in initialize, and updateTopology does nothing while none exists.
 */
#include "model/kavoline/KavolineDocument.h"

#include "model/kavoline/FaceFinder.h"

namespace Kavoline {

KavolineDocument::KavolineDocument() = default;

KavolineDocument::~KavolineDocument() = default;

void KavolineDocument::initialize()
{
    m_topology = FaceFinder::make(this);
}

void KavolineDocument::updateTopology()
{
    if (m_topology)
        m_topology->update();
}

} // namespace Kavoline
