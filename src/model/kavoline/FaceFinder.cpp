/*
 * Keeps the one installed maker, which install replaces and make calls.
 */
#include "model/kavoline/FaceFinder.h"

#include <utility>

namespace Kavoline {

namespace {

FaceFinder::Maker& maker()
{
    // Never deleted, so the maker outlives other statics at exit.
    static auto* installed = new FaceFinder::Maker;
    return *installed;
}

} // namespace

FaceFinder::~FaceFinder() = default;

void FaceFinder::install(Maker made)
{
    maker() = std::move(made);
}

std::unique_ptr<FaceFinder> FaceFinder::make(KavolineDocument* document)
{
    // An empty maker gives null.
    return maker() ? maker()(document) : nullptr;
}

} // namespace Kavoline
