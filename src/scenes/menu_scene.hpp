// menu_scene.hpp: the main menu scene "Menu", built in code. It holds the three run-long
// objects (settings, audio manager with its output, ad manager), the menu controller and all
// its pages: the main page, the variant, the mode, the difficulty, the options (volume), the
// rules.
#pragma once

#include <string_view>

namespace engine {
class Engine;
}

namespace alq {

// Object names of the menu scene that tests and scripts use.
namespace menu_scene {
inline constexpr std::string_view kMainMenu = "MainMenu";
inline constexpr std::string_view kBoards = "Boards";
inline constexpr std::string_view kOptionsMenu = "OptionsMenu";
}  // namespace menu_scene

// Builds the menu scene into the engine.
void build_menu_scene(engine::Engine& engine);

// Registers every scene of the game: "Menu" and the four board scenes.
void register_all_scenes(engine::Engine& engine);

}  // namespace alq
