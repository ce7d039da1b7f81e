// position_core.hpp: a position as a value: each side's stones as a bit mask over the cells (bit
// x * columns + z, so ascending bits run in row-major order), the side to move and the moves
// without a capture so far. Its move generator, `play` and `outcome` are the rules that the
// board, both searches and the match all work by.
#pragma once

#include <array>
#include <cstdint>

#include "rules/reach_masks.hpp"
#include "rules/variant.hpp"

namespace alq {

// Consecutive moves without a capture that draw a match: the short count while both sides have
// two stones each (or one each), the long one in any position.
inline constexpr int kBareDrawQuietMoves = 20;
inline constexpr int kAnyDrawQuietMoves = 100;

// The quiet moves after which a position with these stone counts is drawn: the short count at
// two against two or one against one, the long count otherwise.
constexpr int quiet_draw_limit(int own_stones, int enemy_stones) {
    const bool bare = own_stones == enemy_stones && (own_stones == 1 || own_stones == 2);
    return bare ? kBareDrawQuietMoves : kAnyDrawQuietMoves;
}

// A move on masks: the origin's bit, the target's bit and whether it captures (the stone on the
// midpoint). Zero is no move.
using CoreMove = std::uint16_t;
inline constexpr CoreMove kNoCoreMove = 0;

constexpr CoreMove make_core_move(int from, int to, bool capture) {
    return static_cast<CoreMove>((from & 63) | ((to & 63) << 6) | (capture ? 1 << 12 : 0) |
                                 (1 << 13));
}
constexpr int move_from(CoreMove move) {
    return move & 63;
}
constexpr int move_to(CoreMove move) {
    return (move >> 6) & 63;
}
constexpr bool move_captures(CoreMove move) {
    return (move & (1 << 12)) != 0;
}

// Why a game is over.
enum class EndReason { None, Captured, Blocked, Quiet };

// The end of a game, or none: the reason, and the winner as a team number (-1 white, +1 black,
// 0 a draw or no end).
struct Outcome {
    EndReason reason = EndReason::None;
    std::int32_t winner = 0;

    bool over() const { return reason != EndReason::None; }
    bool operator==(const Outcome&) const = default;
};

// The moves of one side, direction by direction: the origins with a step that way and the
// origins with a capture that way.
struct MoveMasks {
    std::array<std::uint64_t, kDirectionCount> step_origins{};
    std::array<std::uint64_t, kDirectionCount> capture_origins{};
    std::uint64_t any_step = 0;     // every origin with a step
    std::uint64_t any_capture = 0;  // every origin with a capture

    bool any() const { return (any_step | any_capture) != 0; }
    // The number of moves.
    int count() const {
        int moves = 0;
        for (int d = 0; d < kDirectionCount; ++d) {
            moves += count_bits(step_origins[d]) + count_bits(capture_origins[d]);
        }
        return moves;
    }
};

// The move masks of the side with stones `own` against `enemy`.
template <class V>
MoveMasks move_masks_of(std::uint64_t own, std::uint64_t enemy) {
    constexpr const ReachMasks<V>& masks = kReachMasks<V>;
    const std::uint64_t empty = masks.points & ~(own | enemy);
    MoveMasks moves;
    for_each_direction([&](auto d) {
        constexpr int shift = masks.shift[d];
        moves.step_origins[d] = own & masks.step_from[d] & bits_beyond(empty, shift);
        moves.capture_origins[d] =
            own & masks.jump_from[d] & bits_beyond(enemy, shift) & bits_beyond(empty, 2 * shift);
        moves.any_step |= moves.step_origins[d];
        moves.any_capture |= moves.capture_origins[d];
    });
    return moves;
}

// The enemy stones that the side of `moves` can capture now.
template <class V>
std::uint64_t capturable_stones(const MoveMasks& moves) {
    std::uint64_t victims = 0;
    for_each_direction([&](auto d) {
        victims |= bits_beyond(moves.capture_origins[d], -kReachMasks<V>.shift[d]);
    });
    return victims;
}

// The jump targets of a point that capture: an empty target beyond an enemy stone.
inline std::uint64_t capture_targets(const PointMasks& cell, std::uint64_t empty,
                                     std::uint64_t enemy) {
    std::uint64_t captures = 0;
    if ((cell.jump_targets & empty) == 0 || (cell.jump_mids & enemy) == 0) {
        return captures;
    }
    for (int j = 0; j < cell.jumps; ++j) {
        if (((empty >> cell.jump_target[j]) & (enemy >> cell.jump_mid[j]) & 1) != 0) {
            captures |= std::uint64_t{1} << cell.jump_target[j];
        }
    }
    return captures;
}

// The move generator: calls visit(from, to, is_capture) for each move of the stones on the
// origins `origins` (a subset of `own`), by origin and then by target in ascending bits, which
// is row-major order, until it returns false. Returns false when stopped early. The levels'
// search keeps the first of equal candidates, so its choices follow this order.
template <class V, class Visit>
bool for_each_move_of(std::uint64_t origins, std::uint64_t own, std::uint64_t enemy,
                      Visit&& visit) {
    constexpr const ReachMasks<V>& masks = kReachMasks<V>;
    const std::uint64_t empty = masks.points & ~(own | enemy);
    for (; origins != 0; origins &= origins - 1) {
        const int from = std::countr_zero(origins);
        const PointMasks& cell = masks.cells[static_cast<std::size_t>(from)];
        const std::uint64_t captures = capture_targets(cell, empty, enemy);
        for (std::uint64_t targets = (cell.steps & empty) | captures; targets != 0;
             targets &= targets - 1) {
            const int to = std::countr_zero(targets);
            if (!visit(from, to, ((captures >> to) & 1) != 0)) {
                return false;
            }
        }
    }
    return true;
}

// The same moves taken from their masks in another order: the captures direction by direction
// (each direction's origins ascending), then, unless `captures_only`, the steps the same way.
// Calls visit(move) for each.
template <class V, class Visit>
void for_each_move_by_direction(const MoveMasks& moves, bool captures_only, Visit&& visit) {
    constexpr const ReachMasks<V>& masks = kReachMasks<V>;
    for (int d = 0; d < kDirectionCount; ++d) {
        const int shift = masks.shift[static_cast<std::size_t>(d)];
        for (std::uint64_t left = moves.capture_origins[static_cast<std::size_t>(d)]; left != 0;
             left &= left - 1) {
            const int from = std::countr_zero(left);
            visit(make_core_move(from, from + 2 * shift, true));
        }
    }
    if (captures_only) {
        return;
    }
    for (int d = 0; d < kDirectionCount; ++d) {
        const int shift = masks.shift[static_cast<std::size_t>(d)];
        for (std::uint64_t left = moves.step_origins[static_cast<std::size_t>(d)]; left != 0;
             left &= left - 1) {
            const int from = std::countr_zero(left);
            visit(make_core_move(from, from + shift, false));
        }
    }
}

// A position: both sides' stones, the side to move and the quiet moves played so far.
template <class V>
struct PositionCore {
    static_assert(V::rows * V::columns <= 64, "a position's cells must fit one 64-bit mask");

    std::uint64_t white = 0;
    std::uint64_t black = 0;
    bool white_to_move = true;
    int quiet = 0;  // consecutive moves without a capture

    // The position on a grid of stones (indexed [x][z], null for an empty cell, each stone
    // with an `is_white`), with the side to move (+1 black, -1 white) and the quiet count.
    template <class Grid>
    static PositionCore read(const Grid& grid, std::int32_t side_to_move, int quiet_moves) {
        PositionCore position;
        for (int x = 0; x < V::rows; ++x) {
            for (int z = 0; z < V::columns; ++z) {
                if (const auto* stone =
                        grid[static_cast<std::size_t>(x)][static_cast<std::size_t>(z)]) {
                    position.stones_of(stone->is_white) |= std::uint64_t{1} << cell_bit<V>(x, z);
                }
            }
        }
        position.white_to_move = side_to_move != 1;
        position.quiet = quiet_moves;
        return position;
    }

    std::uint64_t own() const { return white_to_move ? white : black; }
    std::uint64_t enemy() const { return white_to_move ? black : white; }
    std::uint64_t empty() const { return kReachMasks<V>.points & ~(white | black); }
    std::uint64_t& stones_of(bool white_stones) { return white_stones ? white : black; }
    std::uint64_t stones_of(bool white_stones) const { return white_stones ? white : black; }
    // The side to move as a team number: -1 white, +1 black.
    std::int32_t side() const { return white_to_move ? -1 : 1; }

    // Visits the side to move's moves in generator order (see for_each_move_of).
    template <class Visit>
    bool for_each_move(Visit&& visit) const {
        return for_each_move_of<V>(own(), own(), enemy(), visit);
    }
    // The same for the moves of the stone on bit `from` alone (none when the side to move has
    // no stone there).
    template <class Visit>
    bool for_each_move_from(int from, Visit&& visit) const {
        return for_each_move_of<V>(own() & (std::uint64_t{1} << from), own(), enemy(), visit);
    }
    MoveMasks move_masks() const { return move_masks_of<V>(own(), enemy()); }

    // The position after a legal move of the side to move: the mover goes from its origin to its
    // target, a capture takes the stone on the midpoint and starts the quiet count again, and
    // the other side is to move.
    PositionCore play(CoreMove move) const {
        PositionCore next = *this;
        const std::uint64_t path =
            (std::uint64_t{1} << move_from(move)) | (std::uint64_t{1} << move_to(move));
        next.stones_of(white_to_move) ^= path;
        if (move_captures(move)) {
            next.stones_of(!white_to_move) &=
                ~(std::uint64_t{1} << mid_bit(move_from(move), move_to(move)));
            next.quiet = 0;
        } else {
            next.quiet = quiet + 1;
        }
        next.white_to_move = !white_to_move;
        return next;
    }

    // The side left with stones when the other has none: -1 white (also for an empty board),
    // +1 black, 0 while both have stones.
    std::int32_t winner_by_stones() const {
        if (black == 0) {
            return -1;
        }
        return white == 0 ? 1 : 0;
    }
    // The stones left are two against two, or one against one: the short quiet count draws.
    bool bare() const {
        return quiet_draw_limit(count_bits(white), count_bits(black)) == kBareDrawQuietMoves;
    }

    // The end rule, in this order:
    // Step 1. A side without stones has lost (white wins an empty board).
    // Step 2. A side to move without a move has lost.
    // Step 3. The quiet count at its limit for the stones left draws.
    Outcome outcome() const { return outcome_when(move_masks().any()); }
    // The same for a caller that already knows whether the side to move has a move.
    Outcome outcome_when(bool side_to_move_can_move) const {
        // Step 1.
        if (const std::int32_t winner = winner_by_stones(); winner != 0) {
            return {EndReason::Captured, winner};
        }
        // Step 2.
        if (!side_to_move_can_move) {
            return {EndReason::Blocked, -side()};
        }
        // Step 3.
        if (quiet >= quiet_draw_limit(count_bits(own()), count_bits(enemy()))) {
            return {EndReason::Quiet, 0};
        }
        return {};
    }

    bool operator==(const PositionCore&) const = default;
};

}  // namespace alq
