// expert_eval.hpp: the Expert's evaluation of a quiet position, for the side to move: material,
// mobility, and safety from captures.
#pragma once

#include <array>
#include <bit>
#include <cstdint>
#include <type_traits>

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
    // The searching side's plan once nothing is captured: terms that grow with its own quiet
    // count, from nothing after a capture of its own to whole at the draw count. Each move of
    // the other side's that is neither a capture nor a step onto a point where it could be
    // captured at once costs `squeeze`; each row of the searching side's advance gains `push`.
    int squeeze = 20;
    int push = 10;
    // Fade only a lead toward the draw, never a deficit: a side behind that faded toward the
    // draw's score shunned its own captures, since each brought the deficit back whole.
    bool fade_lead_only = true;

    // Whether the score depends on the searching side's own quiet count.
    bool counts_quiet_moves() const { return quiet_fade != 0 || squeeze != 0 || push != 0; }
};

// Whether the Expert plays its plan (the squeeze, the push and the fade of a lead only) on a
// board. On the 15 game's longer board the plan drew more games against the passive top level
// than the Expert drew without it, so there the Expert plays as it did before.
template <class V>
inline constexpr bool kPlansOn = std::is_same_v<V, Game12>;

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

// The moves of the side with stones `mover` that capture, or that step onto a point where the
// side with stones `other` could not capture the stone at once: its free moves, which a side
// shut in runs out of before it must give a stone away or is blocked.
template <class V>
int free_moves(std::uint64_t mover, std::uint64_t other) {
    constexpr const ReachMasks<V>& masks = kReachMasks<V>;
    const std::uint64_t empty = masks.points & ~(mover | other);
    const MoveMasks moves = move_masks_of<V>(mover, other);
    // Step 1. The points where a stone would stand next to a jumper of `other` with an empty
    //         point beyond it, per direction of the jump.
    std::array<std::uint64_t, kDirectionCount> jumped_into{};
    std::uint64_t attacked = 0;
    for (int e = 0; e < kDirectionCount; ++e) {
        const int shift = masks.shift[static_cast<std::size_t>(e)];
        const std::uint64_t next_to_jumper =
            bits_beyond(other & masks.jump_from[static_cast<std::size_t>(e)], -shift);
        jumped_into[static_cast<std::size_t>(e)] = next_to_jumper;
        attacked |= next_to_jumper & bits_beyond(empty, shift);
    }
    // Step 2. Each step whose target is not attacked, counting the point it leaves as empty:
    //         a stone that steps toward a jumper may be taken back over into its old point.
    int free = 0;
    for (int d = 0; d < kDirectionCount; ++d) {
        const int shift = masks.shift[static_cast<std::size_t>(d)];
        const std::uint64_t targets =
            bits_beyond(moves.step_origins[static_cast<std::size_t>(d)], -shift);
        std::uint64_t back = 0;
        for (int e = 0; e < kDirectionCount; ++e) {
            if (masks.shift[static_cast<std::size_t>(e)] == -shift) {
                back = jumped_into[static_cast<std::size_t>(e)];
            }
        }
        free += count_bits(targets & ~(attacked | back));
        free += count_bits(moves.capture_origins[static_cast<std::size_t>(d)]);
    }
    return free;
}

// The score of a position for the side to move, from facts already worked out for both sides.
// It never reaches the scores of a won or lost game. As the quiet count nears its draw, the
// score fades toward `draw`, what a draw is worth to the side to move.
template <class V>
int evaluate_with(const PositionCore<V>& state, const SideFacts& mine, const SideFacts& theirs,
                  const EvalWeights& weights, int draw = 0, bool searching_side = true) {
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
    const int limit = quiet_draw_limit(std::popcount(own), std::popcount(enemy));
    const int quiet = state.quiet < limit ? state.quiet : limit;
    const bool ahead = searching_side ? score > draw : score < draw;
    if (weights.quiet_fade != 0 && (ahead || !weights.fade_lead_only || !kPlansOn<V>)) {
        score -= (score - draw) * weights.quiet_fade * quiet / (100 * limit);
    }
    if (kPlansOn<V> && (weights.squeeze != 0 || weights.push != 0) && quiet != 0) {
        const std::uint64_t planner = searching_side ? own : enemy;
        const std::uint64_t defender = searching_side ? enemy : own;
        const bool planner_white = searching_side == state.white_to_move;
        const int plan = weights.push * advancement<V>(planner, planner_white) -
                         weights.squeeze * free_moves<V>(defender, planner);
        score += (searching_side ? plan : -plan) * quiet / limit;
    }
    return score;
}

// The same, working the facts out, with a draw worth 0.
template <class V>
int evaluate(const PositionCore<V>& state, const EvalWeights& weights, bool searching_side) {
    const SideFacts mine = side_facts<V>(state.own(), state.enemy());
    const SideFacts theirs = side_facts<V>(state.enemy(), state.own());
    return evaluate_with<V>(state, mine, theirs, weights, 0, searching_side);
}

}  // namespace alq::expert
