// The quantity parser over texts of growing length. A text it refuses must
// cost time linear in its length, as one it accepts does: a long run of
// digits after a unit is the case a grammar with more than one way to split
// the run turns quadratic.
#include "model/kavoline/Units.h"

#include <benchmark/benchmark.h>

#include <string>

using namespace Kavoline;

namespace {

void BM_RefuseDigitsAfterAUnit(benchmark::State& state)
{
    const std::string text = "1 ft " + std::string(static_cast<size_t>(state.range(0)), '7');
    for (auto _ : state)
        benchmark::DoNotOptimize(Units::parseQuantity(Units::Feet, text));
    state.SetComplexityN(state.range(0));
}

void BM_AcceptLongNumber(benchmark::State& state)
{
    const std::string text = "0." + std::string(static_cast<size_t>(state.range(0)), '7') + " ft 3 in";
    for (auto _ : state)
        benchmark::DoNotOptimize(Units::parseQuantity(Units::Feet, text));
    state.SetComplexityN(state.range(0));
}

} // namespace

BENCHMARK(BM_RefuseDigitsAfterAUnit)->RangeMultiplier(10)->Range(1000, 100000)->Complexity(benchmark::oN);
BENCHMARK(BM_AcceptLongNumber)->RangeMultiplier(10)->Range(1000, 100000)->Complexity(benchmark::oN);
