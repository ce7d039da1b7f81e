// rules_text.hpp: the rules of both variants in plain words, as the rules pages show them: the
// moves first, then how a match is won, lost or drawn.
#pragma once

#include <array>
#include <string_view>

namespace alq {

inline constexpr std::array<std::string_view, 5> kRulesOfMoving{
    "White moves first; then the sides take turns. Tap one of your stones, then the point it "
    "goes to.",
    "A step moves a stone along a line to the next point, which must be empty.",
    "A jump moves it along a line over an enemy stone next to it, onto the empty point just "
    "beyond. The jumped stone is captured.",
    "Capturing is never forced, and a move captures one stone at most: after a jump the turn "
    "passes.",
    "The 12 game: the 5 x 5 board, 12 stones a side. The 15 game: the 31-point board, 15 a "
    "side. Only the centre is empty at the start.",
};

inline constexpr std::array<std::string_view, 3> kRulesOfWinning{
    "You win when the other side has no stone left on the board, or cannot move on its turn.",
    "A match is drawn after 20 moves in a row without a capture while each side has two "
    "stones (or one),",
    "and after 100 moves in a row without a capture in any position.",
};

}  // namespace alq
