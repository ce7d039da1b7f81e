// board_scenes.hpp: the four board scenes, built in code: "_SCENE_" and "_SCENE_Face_To_Face"
// (the 12 game), "Bead_15" and "Bead_15_Face_To_Face" (the 15 game). Each holds the board with
// its points, lines and surface, both stone groups in their trays, the main camera, the match
// controller on the board, the counters, decorations and result screens, and the pages of the
// pause menu.
#pragma once

#include <string_view>

namespace engine {
class Engine;
}

namespace alq {

// The object names that tests and the script runner look up in a board scene.
namespace board_scene {
inline constexpr std::string_view kCanvas = "Canvas";
inline constexpr std::string_view kWinMenu = "WinMenu";
inline constexpr std::string_view kLossMenu = "LossMenu";
inline constexpr std::string_view kDrawMenu = "DrawMenu";
inline constexpr std::string_view kPlayer1Win = "Player1Win";
inline constexpr std::string_view kPlayer2Win = "Player2Win";
inline constexpr std::string_view kPickMarker = "PickMarker";
// The game view's button that asks the Expert for a hint.
inline constexpr std::string_view kHintButton = "HintButton";
}  // namespace board_scene

// Registers the four board scenes with the engine.
void register_board_scenes(engine::Engine& engine);

// Builds one board scene into the engine: the 12 game or the 15 game, against the computer or
// face to face (the latter decides only which pause menu the scene carries).
void build_board_scene_12(engine::Engine& engine, bool face_to_face_scene);
void build_board_scene_15(engine::Engine& engine, bool face_to_face_scene);

}  // namespace alq
