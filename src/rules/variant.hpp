// variant.hpp: the two board variants as traits types. Every rule mechanism is written once as a
// template over one of these; the 12 game's and the 15 game's public names are its two
// instantiations.
#pragma once

#include <array>
#include <cstdint>

namespace alq {

// A straight line of the board: `length` points from (x, z), each the step (dx, dz) from the one
// before.
struct Line {
    int x;
    int z;
    int dx;
    int dz;
    int length;
};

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

    // Captured white stones fill player 2's tray from its first slot upward.
    static constexpr bool white_parks_from_first_slot = true;
    // The computer's search makes one random source per search, and writes its extra debug
    // lines (a logged draw per candidate, the repeated-stone line, the mode line).
    static constexpr bool random_source_per_candidate = false;
    static constexpr bool writes_search_debug_lines = true;

    static constexpr bool is_point(int x, int z) {
        return x >= 0 && x < rows && z >= 0 && z < columns;
    }

    // The five rows, the five columns, the two long diagonals and the four sides of the inner
    // diamond.
    static constexpr std::array<Line, 16> lines{{
        {0, 0, 0, 1, 5},
        {1, 0, 0, 1, 5},
        {2, 0, 0, 1, 5},
        {3, 0, 0, 1, 5},
        {4, 0, 0, 1, 5},
        {0, 0, 1, 0, 5},
        {0, 1, 1, 0, 5},
        {0, 2, 1, 0, 5},
        {0, 3, 1, 0, 5},
        {0, 4, 1, 0, 5},
        {0, 0, 1, 1, 5},
        {0, 4, 1, -1, 5},
        {0, 2, 1, -1, 3},
        {0, 2, 1, 1, 3},
        {2, 0, 1, 1, 3},
        {2, 4, 1, -1, 3},
    }};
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

    // Captured white stones fill player 2's tray from its last slot downward, like black ones.
    static constexpr bool white_parks_from_first_slot = false;
    // The computer's search makes a fresh random source for every candidate and writes none of
    // the 12 game's extra debug lines.
    static constexpr bool random_source_per_candidate = true;
    static constexpr bool writes_search_debug_lines = false;

    static constexpr bool is_point(int x, int z) {
        if (x < 0 || x >= rows || z < 0 || z >= columns) {
            return false;
        }
        return !((x == 0 || x == rows - 1) && (z == 0 || z == columns - 1));
    }

    // The rows of the square and the two short rows, the five columns (the middle three through
    // both short rows), the two long diagonals of the square, and the four sides of the inner
    // diamond, each continued by one point into the short row beyond its end.
    static constexpr std::array<Line, 18> lines{{
        {1, 0, 0, 1, 5},
        {2, 0, 0, 1, 5},
        {3, 0, 0, 1, 5},
        {4, 0, 0, 1, 5},
        {5, 0, 0, 1, 5},
        {0, 1, 0, 1, 3},
        {6, 1, 0, 1, 3},
        {1, 0, 1, 0, 5},
        {1, 4, 1, 0, 5},
        {0, 1, 1, 0, 7},
        {0, 2, 1, 0, 7},
        {0, 3, 1, 0, 7},
        {1, 0, 1, 1, 5},
        {1, 4, 1, -1, 5},
        {0, 3, 1, -1, 4},
        {0, 1, 1, 1, 4},
        {3, 0, 1, 1, 4},
        {3, 4, 1, -1, 4},
    }};
};

}  // namespace alq
