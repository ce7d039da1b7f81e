// reach_masks.hpp: the reach of every point as bit masks over the cells (bit x * columns + z,
// so ascending bits run in row-major order), with the few bit operations that the move
// generator on masks is built from.
#pragma once

#include <array>
#include <bit>
#include <cstdint>
#include <type_traits>
#include <utility>

#include "rules/reach.hpp"

namespace alq {

// The steps of a point as a mask, and its jumps as (target bit, midpoint bit) pairs.
struct PointMasks {
    std::uint64_t steps = 0;
    std::uint64_t jump_targets = 0;  // all jump targets, for a quick "no capture here"
    std::uint64_t jump_mids = 0;     // all jumped points
    std::array<std::uint8_t, kMaxJumpTargets> jump_target{};
    std::array<std::uint8_t, kMaxJumpTargets> jump_mid{};
    int jumps = 0;
};

// The eight directions of the board, as (dx, dz).
struct Direction {
    int dx;
    int dz;
};
inline constexpr int kDirectionCount = 8;
inline constexpr std::array<Direction, kDirectionCount> kDirections{
    {{-1, -1}, {-1, 0}, {-1, 1}, {0, -1}, {0, 1}, {1, -1}, {1, 0}, {1, 1}}};

// The masks of every cell of a variant, the mask of all its points, and per direction the
// points that have a step or a jump that way and the bit shift of one step that way.
template <class V>
struct ReachMasks {
    std::array<PointMasks, V::rows * V::columns> cells{};
    std::uint64_t points = 0;
    std::array<std::uint64_t, kDirectionCount> step_from{};
    std::array<std::uint64_t, kDirectionCount> jump_from{};
    std::array<int, kDirectionCount> shift{};
};

// The bit of cell (x, z), and back from a bit to its row and column.
template <class V>
constexpr int cell_bit(int x, int z) {
    return x * V::columns + z;
}
template <class V>
constexpr int bit_row(int bit) {
    return bit / V::columns;
}
template <class V>
constexpr int bit_column(int bit) {
    return bit % V::columns;
}

// The bit of the point that a jump between bits `from` and `to` passes over: halfway, since
// both the rows and the columns of a jump's ends differ by an even number.
constexpr int mid_bit(int from, int to) {
    return (from + to) / 2;
}

// The mask whose bit p is bit p + shift of `bits`: "the cell `shift` bits further on".
constexpr std::uint64_t bits_beyond(std::uint64_t bits, int shift) {
    return shift >= 0 ? bits >> shift : bits << -shift;
}

// The number of set bits: one instruction where the target has it, a few shifts otherwise.
inline int count_bits(std::uint64_t bits) {
#if defined(__POPCNT__) || defined(__aarch64__)
    return std::popcount(bits);
#else
    bits = bits - ((bits >> 1) & 0x5555555555555555ull);
    bits = (bits & 0x3333333333333333ull) + ((bits >> 2) & 0x3333333333333333ull);
    bits = (bits + (bits >> 4)) & 0x0F0F0F0F0F0F0F0Full;
    return static_cast<int>((bits * 0x0101010101010101ull) >> 56);
#endif
}

// Calls body(d) for each direction d, given as a std::integral_constant: the loop is unrolled,
// so each direction's masks and shifts are constants. Always inlined, so that the masks the
// body works on stay in registers.
template <class Body, int... D>
[[gnu::always_inline]] inline void for_each_direction_of(Body& body,
                                                         std::integer_sequence<int, D...>) {
    (body(std::integral_constant<int, D>{}), ...);
}
template <class Body>
[[gnu::always_inline]] inline void for_each_direction(Body&& body) {
    for_each_direction_of(body, std::make_integer_sequence<int, kDirectionCount>{});
}

// Builds the masks from the reach table.
template <class V>
constexpr ReachMasks<V> build_reach_masks() {
    ReachMasks<V> masks;
    for (int d = 0; d < kDirectionCount; ++d) {
        masks.shift[d] = kDirections[d].dx * V::columns + kDirections[d].dz;
    }
    for (int x = 0; x < V::rows; ++x) {
        for (int z = 0; z < V::columns; ++z) {
            if (V::is_point(x, z)) {
                masks.points |= std::uint64_t{1} << cell_bit<V>(x, z);
            }
            const PointReach& reach = kReach<V>.cells[x][z];
            PointMasks& cell = masks.cells[cell_bit<V>(x, z)];
            for (int t = 0; t < reach.count; ++t) {
                const ReachTarget& target = reach.targets[t];
                const int to = cell_bit<V>(target.to_x, target.to_z);
                for (int d = 0; d < kDirectionCount; ++d) {
                    const int factor = target.is_jump() ? 2 : 1;
                    if (target.to_x - x == factor * kDirections[d].dx &&
                        target.to_z - z == factor * kDirections[d].dz) {
                        (target.is_jump() ? masks.jump_from[d] : masks.step_from[d]) |=
                            std::uint64_t{1} << cell_bit<V>(x, z);
                    }
                }
                if (target.is_jump()) {
                    const int mid = cell_bit<V>(target.mid_x, target.mid_z);
                    cell.jump_targets |= std::uint64_t{1} << to;
                    cell.jump_mids |= std::uint64_t{1} << mid;
                    cell.jump_target[cell.jumps] = static_cast<std::uint8_t>(to);
                    cell.jump_mid[cell.jumps] = static_cast<std::uint8_t>(mid);
                    ++cell.jumps;
                } else {
                    cell.steps |= std::uint64_t{1} << to;
                }
            }
        }
    }
    return masks;
}

template <class V>
inline constexpr ReachMasks<V> kReachMasks = build_reach_masks<V>();

}  // namespace alq
