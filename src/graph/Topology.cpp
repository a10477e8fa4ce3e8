#include "graph/Topology.h"

namespace Kavoline {

Topology::Topology(KavolineDocument* document)
    : m_document(document)
{
}

void Topology::update() {}

} // namespace Kavoline
