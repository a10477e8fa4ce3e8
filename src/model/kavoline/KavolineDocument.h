#pragma once

#include "model/Document.h"

#include <memory>

namespace Kavoline {

class Topology;

// The document of a graphic-statics drawing: a document with a planar face graph.
class KavolineDocument : public Document
{
    Q_OBJECT

public:
    KavolineDocument();
    ~KavolineDocument() override;

    void initialize() override;

    Topology* getTopology() const { return m_topology.get(); }
    void updateTopology();

private:
    std::unique_ptr<Topology> m_topology;
};

} // namespace Kavoline
