// notation.hpp: positions as text, as the command line and the tests write them.
//
// The rows x = 0, 1, ... separated by '/', each row giving the columns z = 0..4: 'W' a white
// stone, 'B' a black stone, '.' an empty point, '-' a cell that is not a point (only the 15
// game's four corners, and always there). Then a space and the side to move, 'w' or 'b'.
//   12 game start: BBBBB/BBBBB/BB.WW/WWWWW/WWWWW w
//   15 game start: -BBB-/BBBBB/BBBBB/BB.WW/WWWWW/WWWWW/-WWW- w
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "rules/board.hpp"

namespace alq {

// A parsed position. It owns free-standing stones for it and puts them on a board; the
// Position must outlive every board it was installed on.
template <class V>
class Position {
public:
    // Reads a position; on bad input returns nullopt and a one-line reason in `error`.
    static std::optional<Position> parse(std::string_view text, std::string& error);
    // The start position of the variant.
    static std::string start_text();
    // The start position of the variant, read from start_text().
    static Position start();
    // The text of a board's position with the given side to move (+1 black, -1 white).
    static std::string format(const RulesBoard<V>& board, std::int32_t side_to_move);

    Position(Position&&) noexcept = default;
    Position& operator=(Position&&) noexcept = default;

    // +1 when black is to move, -1 for white.
    std::int32_t side_to_move() const { return side_to_move_; }
    // The cell's letter: 'W', 'B', '.' or '-'.
    char cell(int x, int z) const { return cells_[x][z]; }

    // Fills the board's grid with this position's stones (in play, value +10 black / -10
    // white, named "W0", "W1", ... and "B0", ... in row-major order). Each call makes fresh
    // stones, so two boards never share one.
    void install(RulesBoard<V>& board);

private:
    Position() = default;

    CellGrid<char, V::rows, V::columns> cells_{};
    std::int32_t side_to_move_ = -1;
    std::vector<std::shared_ptr<StoneOf<V>>> stones_;
};

extern template class Position<Game12>;
extern template class Position<Game15>;

}  // namespace alq
