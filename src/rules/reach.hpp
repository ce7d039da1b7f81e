// reach.hpp: the reach of every point, worked out once from the lines of the board: which
// points a stone reaches from there by a step, and which by a jump over which midpoint.
#pragma once

#include <array>
#include <cstdint>

#include "rules/variant.hpp"

namespace alq {

// No point of either board has more than eight neighbours and eight jump targets: one of each
// per direction.
inline constexpr int kMaxNeighbours = 8;
inline constexpr int kMaxJumpTargets = 8;
// The most places a stone can go from one point.
inline constexpr int kReachCapacity = kMaxNeighbours + kMaxJumpTargets;

// One place a stone can go from a point. `mid_x` is -1 for a step.
struct ReachTarget {
    std::int8_t to_x;
    std::int8_t to_z;
    std::int8_t mid_x;
    std::int8_t mid_z;

    constexpr bool is_jump() const { return mid_x >= 0; }
};

// The reach of one point, ordered by target in row-major order.
struct PointReach {
    std::array<ReachTarget, kReachCapacity> targets{};
    int count = 0;
};

// The reach of every cell; cells that are not points reach nothing.
template <class V>
struct ReachTable {
    CellGrid<PointReach, V::rows, V::columns> cells{};
    int neighbour_pairs = 0;  // ordered (point, neighbour) pairs
    int jump_pairs = 0;       // ordered (point, jump target) pairs
};

// Builds the reach table of a variant from its lines.
template <class V>
constexpr ReachTable<V> build_reach_table() {
    ReachTable<V> table;
    // 1. Every two consecutive points of a line are neighbours; every point two along a line is
    //    a jump target over the point between.
    auto add = [&table](int x, int z, int to_x, int to_z, int mid_x, int mid_z) {
        PointReach& reach = table.cells[x][z];
        reach.targets[reach.count++] =
            ReachTarget{static_cast<std::int8_t>(to_x), static_cast<std::int8_t>(to_z),
                        static_cast<std::int8_t>(mid_x), static_cast<std::int8_t>(mid_z)};
    };
    for (const Line& line : V::lines) {
        for (int k = 0; k + 1 < line.length; ++k) {
            const int ax = line.x + k * line.dx;
            const int az = line.z + k * line.dz;
            const int bx = ax + line.dx;
            const int bz = az + line.dz;
            add(ax, az, bx, bz, -1, -1);
            add(bx, bz, ax, az, -1, -1);
            table.neighbour_pairs += 2;
            if (k + 2 < line.length) {
                const int cx = bx + line.dx;
                const int cz = bz + line.dz;
                add(ax, az, cx, cz, bx, bz);
                add(cx, cz, ax, az, bx, bz);
                table.jump_pairs += 2;
            }
        }
    }
    // 2. Each point's targets in row-major order (insertion sort: at most kReachCapacity entries).
    for (auto& row : table.cells) {
        for (PointReach& reach : row) {
            for (int i = 1; i < reach.count; ++i) {
                ReachTarget moving = reach.targets[i];
                int j = i - 1;
                while (j >= 0 && (reach.targets[j].to_x > moving.to_x ||
                                  (reach.targets[j].to_x == moving.to_x &&
                                   reach.targets[j].to_z > moving.to_z))) {
                    reach.targets[j + 1] = reach.targets[j];
                    --j;
                }
                reach.targets[j + 1] = moving;
            }
        }
    }
    return table;
}

// The reach table of each variant, computed by the compiler.
template <class V>
inline constexpr ReachTable<V> kReach = build_reach_table<V>();

}  // namespace alq
