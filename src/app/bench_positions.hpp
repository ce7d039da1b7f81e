// bench_positions.hpp: the fixed set of midgame positions that bench searches, reached by
// seeded random play from the start, the same on every machine.
#pragma once

#include <algorithm>
#include <chrono>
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

// What a bench adds up over its positions: the signature's nodes, every node searched, the
// search time and the longest single search.
struct BenchTotals {
    std::size_t positions = 0;
    std::uint64_t nodes = 0;
    std::uint64_t searched = 0;
    std::chrono::nanoseconds time{0};
    std::chrono::nanoseconds worst{0};

    // One search: the nodes it adds to the signature, and all those it searched.
    void add(std::uint64_t signature_nodes, std::uint64_t searched_nodes,
             std::chrono::nanoseconds elapsed) {
        positions += 1;
        nodes += signature_nodes;
        searched += searched_nodes;
        time += elapsed;
        worst = std::max(worst, elapsed);
    }
};

}  // namespace alq::app
