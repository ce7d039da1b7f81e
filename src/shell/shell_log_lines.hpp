// shell_log_lines.hpp: every debug-log text that the shell writes, in one place. Lines that carry a
// value are the value's text followed by one of the suffixes below.
#pragma once

#include <string_view>

namespace alq::log_line {

// The settings record.
inline constexpr std::string_view kSettingsStarting = "STARTINGGNGNGNG";
inline constexpr std::string_view kNoVolumeSliderPath = "IT IS NULLLLLLLLLLLLl";

// The main menu.
inline constexpr std::string_view kMenuAwake = "AWAKE";
inline constexpr std::string_view kFaceToFace = "Face To Face ";  // followed by kTrue or kFalse
inline constexpr std::string_view kTrue = "True";
inline constexpr std::string_view kFalse = "False";
inline constexpr std::string_view kQuitGame = "Quit Game";
inline constexpr std::string_view kDifficulty = " DIFFICULTY";             // after the level
inline constexpr std::string_view kSavedDifficulty = " SAVED DIFFICULTY";  // after the level

// The main menu and the pause menus.
inline constexpr std::string_view kLoadingNewScene = "Loading New Scene";
inline constexpr std::string_view kSavedVolume = " SAVED VOLUME";  // after the volume

// The pause menus.
inline constexpr std::string_view kPause = "PAUSEE!!!!!!!";
inline constexpr std::string_view kResume = "RESUME!!!!";

}  // namespace alq::log_line
