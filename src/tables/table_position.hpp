// table_position.hpp: the few rules that the endgame tables need, in one place: a position as
// the side to move's stones and the other side's (bit masks over the cells), its moves, the
// position after a move, and the steps that could have led to it.
#pragma once

#include <array>
#include <bit>
#include <cstdint>

#include "opponent/expert_position.hpp"

namespace alq::tables {

// A position as the tables see it: the stones of the side to move and those of the other
// side. The rules treat both colours alike, so the colour does not matter.
struct TablePosition {
    std::uint64_t mover = 0;
    std::uint64_t other = 0;
};

// A move of the side to move.
using TableMove = CoreMove;

// The moves of one position, in fixed storage.
struct TableMoveList {
    std::array<TableMove, 64> moves{};
    int count = 0;
    void push(TableMove move) { moves[static_cast<std::size_t>(count++)] = move; }
};

// The cells that are points of a variant.
template <class V>
constexpr std::uint64_t table_points() {
    return kReachMasks<V>.points;
}

// Every move of the side to move: captures first, then steps.
template <class V>
void table_moves(const TablePosition& position, TableMoveList& list) {
    list.count = 0;
    expert::list_expert_moves<V>(move_masks_of<V>(position.mover, position.other), false, list);
}

// True when the side to move has a move.
template <class V>
bool table_has_move(const TablePosition& position) {
    return expert::side_facts<V>(position.mover, position.other).moves != 0;
}

constexpr bool table_move_captures(TableMove move) {
    return move_captures(move);
}

// The position after a move, seen from the new side to move.
inline TablePosition play_table_move(const TablePosition& position, TableMove move) {
    const std::uint64_t path =
        (std::uint64_t{1} << move_from(move)) | (std::uint64_t{1} << move_to(move));
    std::uint64_t other = position.other;
    if (move_captures(move)) {
        other &= ~(std::uint64_t{1} << mid_bit(move_from(move), move_to(move)));
    }
    return TablePosition{other, position.mover ^ path};
}

// Calls `visit` with every position from which the other side's step (a move without a
// capture) leads to `position`, each seen from its own side to move.
template <class V, class Visit>
void for_each_step_before(const TablePosition& position, Visit&& visit) {
    constexpr const ReachMasks<V>& masks = kReachMasks<V>;
    const std::uint64_t empty = masks.points & ~(position.mover | position.other);
    for (int d = 0; d < kDirectionCount; ++d) {
        const int shift = masks.shift[d];
        for (std::uint64_t origins = masks.step_from[d] & empty; origins != 0;
             origins &= origins - 1) {
            const int from = std::countr_zero(origins);
            const std::uint64_t target = std::uint64_t{1} << (from + shift);
            if ((position.other & target) != 0) {
                visit(TablePosition{position.other ^ target ^ (std::uint64_t{1} << from),
                                    position.mover});
            }
        }
    }
}

// The cells of the points of a variant in ascending order, and the number of them.
template <class V>
struct PointCells {
    std::array<int, 64> cell{};
    int count = 0;
};
template <class V>
constexpr PointCells<V> point_cells() {
    PointCells<V> points;
    for (int bit = 0; bit < 64; ++bit) {
        if (((table_points<V>() >> bit) & 1) != 0) {
            points.cell[static_cast<std::size_t>(points.count++)] = bit;
        }
    }
    return points;
}

// The cells of `chosen`, a set of indices into `cells`.
inline std::uint64_t cells_of(std::uint64_t chosen, const int* cells) {
    std::uint64_t mask = 0;
    for (; chosen != 0; chosen &= chosen - 1) {
        mask |= std::uint64_t{1} << cells[std::countr_zero(chosen)];
    }
    return mask;
}

// The next set with as many members as `set`, in ascending order of the sets as numbers.
constexpr std::uint64_t next_same_size(std::uint64_t set) {
    const std::uint64_t lowest = set & (~set + 1);
    const std::uint64_t ripple = set + lowest;
    return ripple | (((set ^ ripple) >> 2) / lowest);
}

// Calls `visit` with every position of `mover_stones` against `other_stones`.
template <class V, class Visit>
void for_each_table_position(int mover_stones, int other_stones, Visit&& visit) {
    constexpr PointCells<V> points = point_cells<V>();
    const std::uint64_t end = std::uint64_t{1} << points.count;
    for (std::uint64_t mover = (std::uint64_t{1} << mover_stones) - 1; mover < end;
         mover = next_same_size(mover)) {
        const std::uint64_t mover_cells = cells_of(mover, points.cell.data());
        std::array<int, 64> free{};
        int free_count = 0;
        for (int p = 0; p < points.count; ++p) {
            if (((mover >> p) & 1) == 0) {
                free[static_cast<std::size_t>(free_count++)] =
                    points.cell[static_cast<std::size_t>(p)];
            }
        }
        const std::uint64_t other_end = std::uint64_t{1} << free_count;
        for (std::uint64_t other = (std::uint64_t{1} << other_stones) - 1; other < other_end;
             other = next_same_size(other)) {
            visit(TablePosition{mover_cells, cells_of(other, free.data())});
        }
    }
}

// The quiet moves after which a match with these stone counts is drawn.
inline int table_draw_count(int mover_stones, int other_stones) {
    return quiet_draw_limit(mover_stones, other_stones);
}

}  // namespace alq::tables
