// point_names.cpp: the points' names and the move list, on a grid of any size.
#include "rules/point_names.hpp"

namespace alq {

// Both axes are flipped: on a 5 x 5 grid, cell (4, 4) gives 'a' + 0 and 5 - 4, "a1".
std::string cell_name(int rows, int columns, int x, int z) {
    std::string name(1, static_cast<char>('a' + (columns - 1 - z)));
    name += std::to_string(rows - x);
    return name;
}

std::vector<std::string> move_list_lines(int rows, int columns,
                                         const std::vector<PlayedMove>& moves, bool black_first) {
    std::vector<std::string> lines;
    std::size_t next = 0;
    // `number` counts lines while `next` counts moves, so an empty list gives no lines and the
    // last line may hold a single move.
    for (int number = 1; next < moves.size(); ++number) {
        std::string line = std::to_string(number) + ".";
        for (int side = 0; side < 2 && next < moves.size(); ++side) {
            line += ' ';
            // The dots fill White's place without advancing `next`, so moves[0] is written as
            // Black's on the same line; three moves then make lines of one and two.
            if (number == 1 && side == 0 && black_first) {
                line += "...";
                continue;
            }
            const PlayedMove& move = moves[next++];
            line += cell_name(rows, columns, move.from_x, move.from_z);
            line += move.captures ? 'x' : '-';
            line += cell_name(rows, columns, move.to_x, move.to_z);
        }
        lines.push_back(std::move(line));
    }
    return lines;
}

}  // namespace alq
