// variant.hpp: the two board variants as traits types. Every rule mechanism is written once as a
// template over one of these; the 12 game's and the 15 game's public names are its two
// instantiations.
#pragma once

#include <array>
#include <cstdint>

namespace alq {

// A table with one entry per grid cell, indexed [x][z]: x the row, z the column.
template <class T, int Rows, int Columns>
using CellGrid = std::array<std::array<T, Columns>, Rows>;

// The 12 game: the 5 x 5 alquerque board, all 25 cells are points, 12 stones a side.
struct Game12 {
    static constexpr int rows = 5;
    static constexpr int columns = 5;
    static constexpr int points = 25;
    static constexpr int stones_per_side = 12;
    static constexpr int centre_x = 2;
    static constexpr int centre_z = 2;
    // Diagonal lines run through the points with x + z of this parity.
    static constexpr int diagonal_parity = 0;

    static constexpr bool is_point(int x, int z) {
        return x >= 0 && x < rows && z >= 0 && z < columns;
    }
};

// The 15 game: a 7 x 5 grid whose four corner cells are not points (31 points), 15 stones a
// side.
struct Game15 {
    static constexpr int rows = 7;
    static constexpr int columns = 5;
    static constexpr int points = 31;
    static constexpr int stones_per_side = 15;
    static constexpr int centre_x = 3;
    static constexpr int centre_z = 2;
    // Inside the square of rows 1 to 5, diagonal lines run through the points with x + z odd.
    static constexpr int diagonal_parity = 1;

    static constexpr bool is_point(int x, int z) {
        if (x < 0 || x >= rows || z < 0 || z >= columns) {
            return false;
        }
        return !((x == 0 || x == rows - 1) && (z == 0 || z == columns - 1));
    }
};

}  // namespace alq
