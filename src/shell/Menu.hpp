// Menu.hpp: the main menu's controller. It shows one page at a time, stores the difficulty,
// the volume and the mode in the settings, starts a game of either variant in either mode by
// loading its scene, and quits.
#pragma once

#include <cstdint>

#include "engine/object.hpp"
#include "shell/scene_table.hpp"

namespace engine {
class Slider;
}

namespace alq {

// The handlers of the main menu's controls. The pages are filled in by the menu scene; a page
// that is not set or was destroyed is skipped.
class Menu : public engine::Behaviour {
public:
    engine::Ref<engine::GameObject> menu_layout;        // frame of the main and options pages
    engine::Ref<engine::GameObject> layout_12;          // a page of the 12 game (only hidden here)
    engine::Ref<engine::GameObject> layout_15;          // a page of the 15 game (only hidden here)
    engine::Ref<engine::GameObject> boards;             // a page (only hidden here)
    engine::Ref<engine::GameObject> options_main_page;  // a page (only hidden here)
    engine::Ref<engine::GameObject> main_menu_ui;       // the main page
    engine::Ref<engine::GameObject> options_menu;       // the options page, with the volume slider
    engine::Ref<engine::GameObject> change_difficulty_12;  // only hidden here
    engine::Ref<engine::GameObject> change_difficulty_15;  // only hidden here
    engine::Ref<engine::GameObject> rules_ui;              // rules page, first part
    engine::Ref<engine::GameObject> rules_layout;          // rules page, second part: open or not
    engine::Ref<engine::Slider> volume_slider;             // the options page's volume slider

    // Logs "AWAKE" and shows the main page.
    void awake() override;

    // Opens the rules page, or closes it back to the main page when it is open.
    void rules();
    // Shows the options page.
    void settings();
    // The next game is played face to face, or against the computer. A scene calls
    // against_computer before the start handler of a game against the computer, so that a
    // face-to-face game earlier in the run does not carry over.
    void face_to_face();
    void against_computer();
    // Store the variant and load its scene; mode and difficulty stay as they are.
    void start_game_12();
    void start_game_12_face_to_face();
    void start_game_15();
    void start_game_15_face_to_face();
    // Loads the menu again, on its main page.
    void main_page();
    void quit_game();
    // From the volume slider: stores the volume (see store_volume).
    void set_volume(float value);
    // From the difficulty slider: stores the level, the fraction dropped, and labels it on
    // "HowDifficult".
    void set_difficulty(float value);

private:
    void set_face_to_face(bool face_to_face);
    void start_game(std::int32_t variant, Mode mode);
};

}  // namespace alq
