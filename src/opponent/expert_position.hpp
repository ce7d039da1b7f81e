// expert_position.hpp: what the Expert reads of a position beyond the rules: each side's number
// of moves and the enemy stones it could capture now, and its move list in the order its
// search starts from. The position itself, its moves, play and end rule are the rules' own
// (rules/position_core.hpp).
#pragma once

#include <cstdint>

#include "rules/position_core.hpp"

namespace alq::expert {

// What the rules and the evaluation need to know of a position, worked out in one pass: each
// side's number of moves and the enemy stones it could capture now.
struct SideFacts {
    int moves = 0;
    std::uint64_t victims = 0;
};

template <class V>
SideFacts facts_of(const MoveMasks& moves) {
    return {moves.count(), capturable_stones<V>(moves)};
}

template <class V>
SideFacts side_facts(std::uint64_t own, std::uint64_t enemy) {
    return facts_of<V>(move_masks_of<V>(own, enemy));
}

// The moves of the side whose masks these are, pushed onto `moves`: captures first, direction
// by direction, then steps. The search's ordering keeps the first listed of equal moves, so its
// figures rest on this order.
template <class V, class List>
void list_expert_moves(const MoveMasks& masks, bool captures_only, List& moves) {
    for_each_move_by_direction<V>(masks, captures_only,
                                  [&moves](CoreMove move) { moves.push(move); });
}

}  // namespace alq::expert
