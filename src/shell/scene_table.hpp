// scene_table.hpp: the scene table: the main menu's scene, and the board scene of each variant
// and mode. The main menu and the pause menus load scenes only through it.
#pragma once

#include <cstdint>
#include <string_view>

namespace alq {

// The board variants as the settings store them in beads_12_or_15.
inline constexpr std::int32_t kTwelveGame = 1;   // the 5 x 5 board
inline constexpr std::int32_t kFifteenGame = 2;  // the 31-point board

// Whether the computer plays the second side or two people share the device.
enum class Mode { AgainstComputer, FaceToFace };

inline constexpr std::string_view kMenuScene = "Menu";

// One board scene: its variant, its mode and its name.
struct GameScene {
    std::int32_t variant;
    Mode mode;
    std::string_view name;
};

inline constexpr GameScene kGameScenes[] = {
    {kTwelveGame, Mode::AgainstComputer, "_SCENE_"},
    {kTwelveGame, Mode::FaceToFace, "_SCENE_Face_To_Face"},
    {kFifteenGame, Mode::AgainstComputer, "Bead_15"},
    {kFifteenGame, Mode::FaceToFace, "Bead_15_Face_To_Face"},
};

// The scene of a variant in a mode; empty for a variant that has none.
constexpr std::string_view game_scene(std::int32_t variant, Mode mode) {
    for (const GameScene& scene : kGameScenes) {
        if (scene.variant == variant && scene.mode == mode) {
            return scene.name;
        }
    }
    return {};
}

}  // namespace alq
