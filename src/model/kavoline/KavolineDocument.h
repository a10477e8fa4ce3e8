#pragma once

#include "model/Document.h"
#include "model/kavoline/RegionIndex.h"

#include <memory>

namespace Kavoline {

class Topology;

// The document of a graphic-statics drawing: a document with a planar face
// graph and its regions filed by their points.
class KavolineDocument : public Document
{
    Q_OBJECT

public:
    KavolineDocument();
    ~KavolineDocument() override;

    void initialize() override;

    Topology* getTopology() const { return m_topology.get(); }
    void updateTopology();

    const RegionIndex& getRegionIndex() const { return m_regionIndex; }

private:
    std::unique_ptr<Topology> m_topology;
    RegionIndex m_regionIndex{this};
};

} // namespace Kavoline
