// opponent_log_lines.hpp: the computer opponent's debug-log lines, word for word. Each is written
// whole or followed by the text that its comment names.
#pragma once

#include <string_view>

namespace alq::opponent_log {

// Followed by the stored difficulty in decimal (4 for the top level).
inline constexpr std::string_view kDifficulty = "DIFFICULTY ";
// Followed by kTrue or kFalse: whether two people share the device (12 game only).
inline constexpr std::string_view kFaceToFace = "Face To Face ";
inline constexpr std::string_view kTrue = "True";
inline constexpr std::string_view kFalse = "False";
// The repeated-stone rule has lowered the odds of a switch (12 game only).
inline constexpr std::string_view kRepeatedStone = ")>>$$$$$$$$$$$$";

}  // namespace alq::opponent_log
