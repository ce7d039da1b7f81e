// perft.hpp: counting the leaves of the tree of legal moves, to check move generation and
// make/undo against known totals.
#pragma once

#include <cstdint>
#include <utility>
#include <vector>

#include "rules/board.hpp"

namespace alq {

// The number of move sequences `depth` plies long, sides alternating from `team` (+1 black,
// -1 white). The board is the same afterwards.
template <class V>
std::uint64_t perft(RulesBoard<V>& board, int depth, std::int32_t team);

// perft split by the root moves, in move-list order.
template <class V>
std::vector<std::pair<MoveOf<V>, std::uint64_t>> perft_divide(RulesBoard<V>& board, int depth,
                                                              std::int32_t team);

}  // namespace alq
