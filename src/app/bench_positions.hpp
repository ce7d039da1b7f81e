// bench_positions.hpp: the fixed set of midgame positions that bench searches, reached by
// seeded random play from the start, the same on every machine.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "rules/variant.hpp"

namespace alq::app {

// One position with black to move and the capture balance that the play to it left.
struct BenchPosition {
    std::string text;
    std::int32_t value = 0;
};

// How many positions of each variant the bench searches.
inline constexpr int kBenchPositionsPerVariant = 100;

// The bench positions of a variant (built once, then cached).
template <class V>
const std::vector<BenchPosition>& bench_positions();

}  // namespace alq::app
