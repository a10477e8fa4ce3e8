#pragma once

#include "model/Document.h"
#include "model/kavoline/RegionIndex.h"

#include <memory>

namespace Kavoline {

class FaceFinder;

// The document of a graphic-statics drawing: a document with a planar face
// graph and its regions filed by their points.
class KavolineDocument : public Document
{
    Q_OBJECT

public:
    KavolineDocument();
    ~KavolineDocument() override;

    void initialize() override;

    // What finds the faces of the drawing; null while none is installed.
    FaceFinder* getTopology() const { return m_topology.get(); }
    void updateTopology();

    const RegionIndex& getRegionIndex() const { return m_regionIndex; }

private:
    std::unique_ptr<FaceFinder> m_topology;
    RegionIndex m_regionIndex{this};
};

} // namespace Kavoline
