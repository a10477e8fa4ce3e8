#pragma once

namespace Kavoline {

class KavolineDocument;

// The planar face graph of a document, from which enclosed regions are found.
// It computes nothing yet.
class Topology
{
public:
    explicit Topology(KavolineDocument* document);

    Topology(const Topology&) = delete;
    Topology& operator=(const Topology&) = delete;

    void update();

private:
    KavolineDocument* m_document;
};

} // namespace Kavoline
