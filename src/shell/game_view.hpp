// game_view.hpp: the objects of a board scene's game view that the match controller and the
// pause menus both show and hide. The scene fills them in once and gives both the same
// references.
#pragma once

#include "engine/object.hpp"

namespace alq {

// The game view's objects that the controller and both pause menus show and hide.
struct GameView {
    engine::Ref<engine::GameObject> win_menu;         // result page: the player won
    engine::Ref<engine::GameObject> loss_menu;        // result page: the computer won
    engine::Ref<engine::GameObject> draw_menu;        // result page of a drawn game
    engine::Ref<engine::GameObject> player_1_stones;  // all stones of the first side
    engine::Ref<engine::GameObject> player_2_stones;  // all stones of the second side
    engine::Ref<engine::GameObject> the_board;
    engine::Ref<engine::GameObject> player_1_remain;  // counter of the first side's stones
    engine::Ref<engine::GameObject> player_2_remain;  // counter of the second side's stones
    engine::Ref<engine::GameObject> title_block2;     // title decorations of the game view
    engine::Ref<engine::GameObject> title_tiles;
    engine::Ref<engine::GameObject> title_block;
    engine::Ref<engine::GameObject> declaration;    // result banner at the end of a game
    engine::Ref<engine::GameObject> outside_tiles;  // result backdrop at the end of a game
};

// The face-to-face game's further objects, which the controller and the face-to-face pause menu
// show and hide.
struct FaceToFaceView {
    engine::Ref<engine::GameObject> title_tiles2;  // a fourth title decoration
    engine::Ref<engine::GameObject> player_1_win;  // result page: the first player won
    engine::Ref<engine::GameObject> player_2_win;  // result page: the second player won
};

}  // namespace alq
