#include "model/kavoline/KavolineDocument.h"

#include "graph/Topology.h"

namespace Kavoline {

KavolineDocument::KavolineDocument() = default;

KavolineDocument::~KavolineDocument() = default;

void KavolineDocument::initialize()
{
    m_topology = std::make_unique<Topology>(this);
}

void KavolineDocument::updateTopology()
{
    if (m_topology)
        m_topology->update();
}

} // namespace Kavoline
