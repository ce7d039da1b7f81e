// point_names.hpp: the names of the board's points that people say aloud and write in a move
// list. Columns are the letters a to e from the left of the player of White, rows the numbers 1
// up to 5 (the 15 game: 7) counted from White's side: White's own back row is row 1.
//
// On the grid, row x = 0 is Black's back row and column z = 0 stands on White's right, so cell
// (x, z) is in column 'a' + (columns - 1 - z) and row rows - x.
#pragma once

#include <string>
#include <vector>

#include "rules/variant.hpp"

namespace alq {

// The column letter of grid column z, 'a' to 'e', as written beside the board.
template <class V>
constexpr char column_letter(int z) {
    return static_cast<char>('a' + (V::columns - 1 - z));
}

// The row number of grid row x, 1 up to the number of rows, as written beside the board.
template <class V>
constexpr int row_number(int x) {
    return V::rows - x;
}

// The name of cell (x, z) on a grid of `rows` x `columns`, "c3", whether or not it is a point.
std::string cell_name(int rows, int columns, int x, int z);

// The name of point (x, z), "c3"; an empty text for a cell that is not a point of the board
// (off the grid, or one of the 15 game's four missing corners).
template <class V>
std::string point_name(int x, int z) {
    return V::is_point(x, z) ? cell_name(V::rows, V::columns, x, z) : std::string();
}

// A move as the move list writes it: "c2-c3" for a step, "d4xd2" for a jump that captures.
template <class V>
std::string move_name(int from_x, int from_z, int to_x, int to_z, bool captures) {
    std::string name = point_name<V>(from_x, from_z);
    name += captures ? 'x' : '-';
    name += point_name<V>(to_x, to_z);
    return name;
}

// A move as a move list keeps it: its origin, its target, and whether it captured.
struct PlayedMove {
    int from_x = -1;
    int from_z = -1;
    int to_x = -1;
    int to_z = -1;
    bool captures = false;
};

// The move list's lines on a grid of `rows` x `columns` (see move_list_lines).
std::vector<std::string> move_list_lines(int rows, int columns,
                                         const std::vector<PlayedMove>& moves, bool black_first);

// The move list's lines, two moves to a line and numbered from 1: "1. c2-c3 c4xc2". A line
// holds White's move and then Black's; when Black made the first move (a position with Black
// to move), the first line starts with "..." in White's place: "1. ... b4-b3".
template <class V>
std::vector<std::string> move_list_lines(const std::vector<PlayedMove>& moves, bool black_first) {
    return move_list_lines(V::rows, V::columns, moves, black_first);
}

}  // namespace alq
