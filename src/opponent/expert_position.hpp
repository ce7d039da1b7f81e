// expert_position.hpp: the Expert's view of a position: the two sides' stones as bit masks over
// the cells (bit x * columns + z), the side to move and the moves without a capture so far, with
// the rules of a match worked on those masks: moves, the end of a game, and the draw counts.
#pragma once

#include <array>
#include <bit>
#include <cstdint>

#include "opponent/reach_masks.hpp"
#include "rules/board.hpp"

namespace alq::expert {

// Consecutive moves without a capture that draw a match: the short count while both sides have
// two stones each (or one each), the long one in any position. The match controller declares
// the same draws.
inline constexpr int kBareDrawQuietMoves = 20;
inline constexpr int kAnyDrawQuietMoves = 100;

// A move as the Expert keeps it: the origin's bit, the target's bit and whether it captures
// (the stone on the midpoint). Zero is no move.
using ExpertMove = std::uint16_t;
inline constexpr ExpertMove kNoExpertMove = 0;

constexpr ExpertMove make_expert_move(int from, int to, bool capture) {
    return static_cast<ExpertMove>((from & 63) | ((to & 63) << 6) | (capture ? 1 << 12 : 0) |
                                   (1 << 13));
}
constexpr int move_from(ExpertMove move) {
    return move & 63;
}
constexpr int move_to(ExpertMove move) {
    return (move >> 6) & 63;
}
constexpr bool move_captures(ExpertMove move) {
    return (move & (1 << 12)) != 0;
}

// The mask whose bit p is bit p + shift of `bits`: "the cell `shift` bits further on".
constexpr std::uint64_t bits_beyond(std::uint64_t bits, int shift) {
    return shift >= 0 ? bits >> shift : bits << -shift;
}

// A position: both sides' stones, the side to move and the quiet moves played so far.
struct ExpertState {
    std::uint64_t white = 0;
    std::uint64_t black = 0;
    bool white_to_move = true;
    int quiet = 0;

    std::uint64_t own() const { return white_to_move ? white : black; }
    std::uint64_t enemy() const { return white_to_move ? black : white; }

    bool operator==(const ExpertState&) const = default;
};

// What the rules and the evaluation need to know of a position, worked out in one pass: each
// side's number of moves and the enemy stones it could capture now.
struct SideFacts {
    int moves = 0;
    std::uint64_t victims = 0;
};

template <class V>
SideFacts side_facts(std::uint64_t own, std::uint64_t enemy) {
    constexpr const ReachMasks<V>& masks = kReachMasks<V>;
    const std::uint64_t empty = masks.points & ~(own | enemy);
    SideFacts facts;
    for (int d = 0; d < kDirectionCount; ++d) {
        const int shift = masks.shift[d];
        const std::uint64_t steps = own & masks.step_from[d] & bits_beyond(empty, shift);
        const std::uint64_t jumps =
            own & masks.jump_from[d] & bits_beyond(enemy, shift) & bits_beyond(empty, 2 * shift);
        facts.moves += std::popcount(steps) + std::popcount(jumps);
        facts.victims |= bits_beyond(jumps, -shift);
    }
    return facts;
}

// The quiet moves after which the position is drawn: the short count at two against two or one
// against one, the long count otherwise.
inline int draw_count(int own_stones, int enemy_stones) {
    const bool bare = own_stones == enemy_stones && (own_stones == 1 || own_stones == 2);
    return bare ? kBareDrawQuietMoves : kAnyDrawQuietMoves;
}

// The moves of the side to move: captures first, direction by direction, then steps.
template <class V, class List>
void list_expert_moves(const ExpertState& state, bool captures_only, List& moves) {
    constexpr const ReachMasks<V>& masks = kReachMasks<V>;
    const std::uint64_t own = state.own();
    const std::uint64_t enemy = state.enemy();
    const std::uint64_t empty = masks.points & ~(own | enemy);
    for (int d = 0; d < kDirectionCount; ++d) {
        const int shift = masks.shift[d];
        for (std::uint64_t jumps = own & masks.jump_from[d] & bits_beyond(enemy, shift) &
                                   bits_beyond(empty, 2 * shift);
             jumps != 0; jumps &= jumps - 1) {
            const int from = std::countr_zero(jumps);
            moves.push(make_expert_move(from, from + 2 * shift, true));
        }
    }
    if (captures_only) {
        return;
    }
    for (int d = 0; d < kDirectionCount; ++d) {
        const int shift = masks.shift[d];
        for (std::uint64_t steps = own & masks.step_from[d] & bits_beyond(empty, shift); steps != 0;
             steps &= steps - 1) {
            const int from = std::countr_zero(steps);
            moves.push(make_expert_move(from, from + shift, false));
        }
    }
}

// The position after a move of the side to move.
inline ExpertState play_expert_move(const ExpertState& state, ExpertMove move) {
    ExpertState next = state;
    const std::uint64_t path =
        (std::uint64_t{1} << move_from(move)) | (std::uint64_t{1} << move_to(move));
    std::uint64_t& own = state.white_to_move ? next.white : next.black;
    std::uint64_t& enemy = state.white_to_move ? next.black : next.white;
    own ^= path;
    if (move_captures(move)) {
        enemy &= ~(std::uint64_t{1} << mid_bit(move_from(move), move_to(move)));
        next.quiet = 0;
    } else {
        next.quiet = state.quiet + 1;
    }
    next.white_to_move = !state.white_to_move;
    return next;
}

// The position on a rules board, with the side to move (+1 black, -1 white) and the quiet moves
// played so far.
template <class V>
ExpertState state_of_board(const RulesBoard<V>& board, std::int32_t side_to_move, int quiet) {
    ExpertState state;
    for (int x = 0; x < V::rows; ++x) {
        for (int z = 0; z < V::columns; ++z) {
            if (const StoneOf<V>* stone = board.stones_on_board[x][z]) {
                (stone->is_white ? state.white : state.black) |= std::uint64_t{1}
                                                                 << cell_bit<V>(x, z);
            }
        }
    }
    state.white_to_move = side_to_move != 1;
    state.quiet = quiet;
    return state;
}

// The rules board's record of an Expert move on that board: its stone's name and the stone it
// captures.
template <class V>
MoveOf<V> board_move_of(const RulesBoard<V>& board, ExpertMove move) {
    const int from = move_from(move);
    const int to = move_to(move);
    StoneOf<V>* mover = board.stones_on_board[bit_row<V>(from)][bit_column<V>(from)];
    StoneOf<V>* captured = nullptr;
    if (move_captures(move)) {
        const int mid = mid_bit(from, to);
        captured = board.stones_on_board[bit_row<V>(mid)][bit_column<V>(mid)];
    }
    return MoveOf<V>(bit_row<V>(from), bit_column<V>(from), bit_row<V>(to), bit_column<V>(to),
                     captured, mover != nullptr ? std::string_view(mover->name) : "");
}

}  // namespace alq::expert
