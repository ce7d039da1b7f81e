// expert_eval.hpp: the Expert's evaluation of a quiet position, for the side to move: material,
// mobility, and safety from captures.
#pragma once

#include <bit>
#include <cstdint>

#include "opponent/expert_position.hpp"

namespace alq::expert {

// The weights of the evaluation's terms, in hundredths of a stone. The defaults were chosen by
// matches against Hard (`alquerque match`, docs/search.md).
struct EvalWeights {
    int stone = 100;   // each stone on the board
    int mobility = 4;  // each move more than the enemy has
    int threat = 24;   // each enemy stone that the side to move can capture now
    int hanging = 12;  // each own stone that the enemy could capture, were it to move
    int centre = 3;    // each stone on a point with eight lines through it
    int advance = 6;   // each row a stone stands beyond its own side's back row
    // The score shrinks toward a draw's as the quiet moves near the draw count: 0 keeps it
    // whole, 100 takes it to the draw's at the count. The search fades by a count that only
    // its own side's captures start again, so a stone given away never restores a score.
    int quiet_fade = 100;
};

// The mask of one row's cells.
template <class V>
constexpr std::uint64_t row_mask(int x) {
    return ((std::uint64_t{1} << V::columns) - 1) << cell_bit<V>(x, 0);
}

// How far a side's stones stand from its back row, summed: white's back row is the last row,
// black's the first.
template <class V>
int advancement(std::uint64_t stones, bool white) {
    int total = 0;
    for (int x = 1; x < V::rows; ++x) {
        total += x * std::popcount(stones & row_mask<V>(white ? V::rows - 1 - x : x));
    }
    return total;
}

// Points joined to eight neighbours: the strong points of the board.
template <class V>
constexpr std::uint64_t hub_points() {
    std::uint64_t hubs = 0;
    for (int x = 0; x < V::rows; ++x) {
        for (int z = 0; z < V::columns; ++z) {
            int neighbours = 0;
            const PointReach& reach = kReach<V>.cells[x][z];
            for (int t = 0; t < reach.count; ++t) {
                neighbours += reach.targets[t].is_jump() ? 0 : 1;
            }
            if (neighbours == kMaxNeighbours) {
                hubs |= std::uint64_t{1} << cell_bit<V>(x, z);
            }
        }
    }
    return hubs;
}

// The score of a position for the side to move, from facts already worked out for both sides.
// It never reaches the scores of a won or lost game. As the quiet count nears its draw, the
// score fades toward `draw`, what a draw is worth to the side to move.
template <class V>
int evaluate_with(const PositionCore<V>& state, const SideFacts& mine, const SideFacts& theirs,
                  const EvalWeights& weights, int draw = 0) {
    constexpr std::uint64_t hubs = hub_points<V>();
    const std::uint64_t own = state.own();
    const std::uint64_t enemy = state.enemy();
    int score = weights.stone * (std::popcount(own) - std::popcount(enemy));
    score += weights.mobility * (mine.moves - theirs.moves);
    score += weights.threat * std::popcount(mine.victims);
    score -= weights.hanging * std::popcount(theirs.victims);
    score += weights.centre * (std::popcount(own & hubs) - std::popcount(enemy & hubs));
    if (weights.advance != 0) {
        score += weights.advance * (advancement<V>(own, state.white_to_move) -
                                    advancement<V>(enemy, !state.white_to_move));
    }
    if (weights.quiet_fade != 0) {
        const int limit = quiet_draw_limit(std::popcount(own), std::popcount(enemy));
        const int quiet = state.quiet < limit ? state.quiet : limit;
        score -= (score - draw) * weights.quiet_fade * quiet / (100 * limit);
    }
    return score;
}

// The same, working the facts out.
template <class V>
int evaluate(const PositionCore<V>& state, const EvalWeights& weights) {
    const SideFacts mine = side_facts<V>(state.own(), state.enemy());
    const SideFacts theirs = side_facts<V>(state.enemy(), state.own());
    return evaluate_with<V>(state, mine, theirs, weights);
}

}  // namespace alq::expert
