// match_log_lines.hpp: the debug-log texts that the match controller writes, each in one place.
#pragma once

#include <string_view>

namespace alq::match_log {

// A person picked a stone; followed by its cell "x z".
inline constexpr std::string_view kStoneSelected = "STONE SELECTEDD  HURRAY ";
// The computer's turn in the 15 game. Followed by the selected stone's name:
inline constexpr std::string_view kAiSelected = "AI SELCETED ";
// Followed by the glide's target X, Y and Z, then kMatrix and the target cell's x and z:
inline constexpr std::string_view kAiMovingStoneTo = "AI MOVING STONE TO ";
inline constexpr std::string_view kMatrix = "  MATRIX  ";
// A person's move starts its glide.
inline constexpr std::string_view kMovingStone = "MOVING STONE..... ";
// Player 1 (white) won.
inline constexpr std::string_view kPlayerOneWins = "PLAYER1 WINNSSSS !!!!!!!!!!!!";
// Player 2 (black; the computer against the computer) won.
inline constexpr std::string_view kPlayerTwoWins = "AI WINSSSSSSS !!!!!!!!!!!!!!";
// The match was drawn.
inline constexpr std::string_view kDraw = "DRAW";
// The endgame tables built a slice a frame are whole; followed by the variant, their reach,
// bytes, slices, longest slice and the time from the first slice.
inline constexpr std::string_view kTablesReady = "Endgame tables ready: ";
// A board scene lacks an object that the setup needs; followed by its name.
inline constexpr std::string_view kSetupMissing = "Board setup: missing ";

}  // namespace alq::match_log
