// geometry.hpp: where the board points of each variant stand in the 3-D scene, and back.
//
// The board lies in the horizontal plane. Adjacent points on a row or a column are one world
// unit apart; columns grow toward +X, rows toward -Z, and the centre point stands at X = 0.5,
// Z = -2.5 in both variants. A stone that has moved rests at height 0.6.
#pragma once

#include <array>
#include <cstdint>

#include <glm/vec3.hpp>

#include "rules/variant.hpp"

namespace alq {

// The world layout of one variant: the world X of column 0 and the world Z of row 0.
template <class V>
struct BoardLayout;

template <>
struct BoardLayout<Game12> {
    static constexpr float column0_x = -1.5f;
    static constexpr float row0_z = -0.5f;
};

template <>
struct BoardLayout<Game15> {
    static constexpr float column0_x = -1.5f;
    static constexpr float row0_z = 0.5f;
};

// The height at which a stone rests on its point after it has moved.
inline constexpr float kStoneRestHeight = 0.6f;

// A board cell as a pair [x, z]: x the row, z the column.
using CellIndex = std::array<std::int32_t, 2>;

// The world position a stone heads for on cell (x, z): [z - 1.5, 0.6, row0_z - x].
template <class V>
glm::vec3 world_of_cell(std::int32_t x, std::int32_t z) {
    return {static_cast<float>(z) + BoardLayout<V>::column0_x, kStoneRestHeight,
            BoardLayout<V>::row0_z - static_cast<float>(x)};
}

// The cell of a world X and Z: a point at its layout position maps to its own cell, and any
// point to the cell whose layout position is the lower end of both ranges. trunc is the
// conversion to int32 toward zero.
template <class V>
CellIndex cell_of_world(float world_x, float world_z) {
    // The last row stands at row0_z - (rows - 1); half a unit further on is where trunc turns.
    constexpr float row_offset = static_cast<float>(V::rows - 1) - BoardLayout<V>::row0_z;
    const auto x =
        static_cast<std::int32_t>(V::rows - 1) - static_cast<std::int32_t>(world_z + row_offset);
    const auto z = static_cast<std::int32_t>(world_x - BoardLayout<V>::column0_x);
    return {x, z};
}

}  // namespace alq
