// PauseMenu.hpp: the in-game menus of the board scenes: pause and resume, the rules and
// settings pages, the volume, playing the same game again, returning to the main menu and
// quitting. PauseMenu serves the games against the computer, PauseFaceToFace the face-to-face
// games, whose result pages name the winning player; both are one mechanism.
#pragma once

#include <cstddef>
#include <cstdint>

#include "engine/object.hpp"
#include "shell/game_view.hpp"
#include "shell/scene_table.hpp"

namespace engine {
class Slider;
}

namespace alq {

// The mechanism of both pause menus. Pausing works only through what it shows and hides:
// while the board and the stones are hidden the player cannot touch them. The pages are filled
// in by the board scene (the game view's shared with the match controller); a page that is not
// set or was destroyed is skipped.
class PauseMenuBase : public engine::Behaviour, public GameView {
public:
    bool game_paused = false;                       // true between pause and resume
    engine::Ref<engine::GameObject> pause_menu_ui;  // the pause page
    engine::Ref<engine::GameObject> resume_tiles;   // backdrop of the pause and settings pages
    engine::Ref<engine::GameObject> rules_ui;       // rules page, first part
    engine::Ref<engine::GameObject> rules_layout;   // rules page, second part: open or not
    engine::Ref<engine::GameObject> setting_ui;     // the settings page: open or not
    engine::Ref<engine::Slider> volume_slider;      // the settings page's volume slider

    // Brings the volume slider to the stored volume as the board scene starts.
    void start() override;

    // Logs "PAUSEE!!!!!!!", restores the game view and shows the pause page over a hidden board.
    void pause();
    // Logs "RESUME!!!!" and shows the board and stones again.
    void resume();
    // Runs pause when the game is paused, otherwise resume. (The engine's per-frame step is
    // called update, so this handler has its own name.)
    void update_pause();
    // Open their page, or close it back to the game view when it is open.
    void rules();
    void settings();
    // From the volume slider: stores the volume (see store_volume).
    void set_volume(float value);
    // Stops the music, offers an advert, starts the playlist again, logs the variant and
    // reloads the scene of the current variant (in this menu's mode); another variant loads
    // nothing.
    void restart();
    // Restore the game view and load the game against the computer; the variant stays as
    // stored.
    void start_game_12();
    void start_game_15();
    // Store the variant and load the face-to-face game.
    void start_game_12_face_to_face();
    void start_game_15_face_to_face();
    // Removes the music player and its output, offers an advert and loads the main menu.
    void menu();
    void quit();

protected:
    // `restart_mode`: which scene of the variant restart loads.
    explicit PauseMenuBase(Mode restart_mode) : restart_mode_(restart_mode) {}
    // Applies one column of the page table (see PauseMenu.cpp); the face-to-face menu adds
    // its own pages.
    virtual void apply_pages_of(std::size_t column);

private:
    // Restores the game view and hides the results and the rules.
    void stop_rendering();
    void start_against_computer(std::int32_t variant);
    void start_face_to_face(std::int32_t variant);

    Mode restart_mode_;
};

// The pause menu of the games against the computer ("_SCENE_", "Bead_15").
class PauseMenu final : public PauseMenuBase {
public:
    PauseMenu() : PauseMenuBase(Mode::AgainstComputer) {}
};

// The pause menu of the face-to-face games ("_SCENE_Face_To_Face", "Bead_15_Face_To_Face"):
// restart reloads the face-to-face scene, and three more pages follow the game view.
class PauseFaceToFace final : public PauseMenuBase, public FaceToFaceView {
public:
    PauseFaceToFace() : PauseMenuBase(Mode::FaceToFace) {}

protected:
    void apply_pages_of(std::size_t column) override;
};

}  // namespace alq
