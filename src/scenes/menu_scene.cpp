// menu_scene.cpp: the main menu scene and its pages. A first-time player goes from the main
// page to the board, then the mode, then (against the computer) the difficulty, then starts.
#include "scenes/menu_scene.hpp"

#include <string>

#include "engine/audio.hpp"
#include "engine/engine.hpp"
#include "engine/translation.hpp"
#include "scenes/board_scenes.hpp"
#include "scenes/expert_choice.hpp"
#include "scenes/hints_toggle.hpp"
#include "scenes/language_choice.hpp"
#include "scenes/rules_pages.hpp"
#include "scenes/ui_parts.hpp"
#include "shell/AdManager.hpp"
#include "shell/AudioManager.hpp"
#include "shell/GlobalControlScript.hpp"
#include "shell/Menu.hpp"
#include "shell/scene_table.hpp"

namespace alq {

namespace {

using engine::GameObject;

// A button at `rect`, and at `short_rect` in a short window.
engine::Button& add_button(GameObject& page, std::string name, engine::Rect rect,
                           engine::Rect short_rect, std::string label) {
    engine::Button& button = ui::add_button(page, std::move(name), rect, std::move(label));
    button.short_rect = short_rect;
    return button;
}

// A button that leaves one page for another, at `short_rect` in a short window; a "Back" is the
// page's cancel button, which Escape presses.
engine::Button& add_page_change(GameObject& page, std::string name, engine::Rect rect,
                                engine::Rect short_rect, std::string label, GameObject& to) {
    engine::Button& button = add_button(page, std::move(name), rect, short_rect, std::move(label));
    button.add_set_active(page, false);
    button.add_set_active(to, true);
    button.cancel = button.game_object()->name() == "Back";
    return button;
}

}  // namespace

// Step 1. The three run-long objects and the menu controller.
// Step 2. The canvas and its pages, child 3 being the options page with the volume slider at
//         its child 2; per variant a mode page (against the computer goes on to the
//         difficulty, face to face starts at once) and a difficulty page, whose start first
//         clears a face-to-face choice made earlier in the run.
// Step 3. The main page's controls, and the controller's references.
// In a short window the pages' columns of buttons stand in two columns, or their other parts
// beside them, in the canvas's short band (ui::short_cell).
void build_menu_scene(engine::Engine& engine) {
    // Step 1.
    engine.create_object("RunSettings").add_component<GlobalControlScript>();
    GameObject& music = engine.create_object("AudioManager");
    music.add_component<engine::AudioOutput>();
    AudioManager& audio = music.add_component<AudioManager>();
    engine::ClipCatalogue& clips = engine.clips();
    for (std::string_view name : engine::kMusicClips) {
        audio.sounds.push_back(clips.get(name));
    }
    audio.win = clips.get(engine::kWinClip);
    audio.loss = clips.get(engine::kLossClip);
    audio.draw = clips.get(engine::kDrawClip);
    engine.create_object("AdManager").add_component<AdManager>();
    Menu& menu = engine.create_object("MenuController").add_component<Menu>();

    // Step 2.
    GameObject& canvas = engine.create_object("Canvas");
    ui::add_canvas(canvas);
    GameObject& layout = canvas.add_child("MenuLayout");
    ui::add_backdrop(layout, ui::kBackdropColour, false);
    ui::add_text(layout, "Title", {{100.0f, 40.0f}, {1000.0f, 110.0f}}, "Alquerque 3D", 96.0f)
        .short_rect = engine::Rect{{100.0f, 0.0f}, {1000.0f, 100.0f}};
    GameObject& main_page =
        ui::add_page(canvas, std::string(menu_scene::kMainMenu), engine::shown_text("Main menu"));
    GameObject& boards = ui::add_page(canvas, std::string(menu_scene::kBoards),
                                      engine::shown_text("Choose a board"));
    GameObject& options =
        ui::add_page(canvas, std::string(menu_scene::kOptionsMenu), engine::shown_text("Options"));
    ui::add_text(options, "VolumeLabel", {{250.0f, 380.0f}, {700.0f, 60.0f}},
                 engine::shown_text("Volume"), 48.0f)
        .short_rect = ui::kShortVolumeLabel;
    engine::Slider& volume = ui::add_slider(
        options, "VolumeSlider", {{350.0f, 460.0f}, {500.0f, 72.0f}}, 0.0f, 1.0f, false, 1.0f);
    volume.short_rect = ui::kShortVolumeSlider;
    volume.add_call(menu, &Menu::set_volume);
    add_page_change(options, "Back", ui::settings_row(3), ui::short_cell(1, 3),
                    engine::shown_text("Back"), main_page);

    struct Variant {
        std::string number;
        const char* title;
        const char* choice;
        void (Menu::*start)();
        void (Menu::*start_face_to_face)();
    };
    const Variant variants[] = {
        // TRANSLATORS: the 12 game and the 15 game are the two boards: 12 or 15 stones a side.
        {"12", engine::shown_text("The 12 game"),
         // TRANSLATORS: a button that chooses the 12 game, played on the board of 5 x 5 points.
         engine::shown_text("The 12 game  (5 x 5 board)"), &Menu::start_game_12,
         &Menu::start_game_12_face_to_face},
        {"15", engine::shown_text("The 15 game"),
         // TRANSLATORS: a button that chooses the 15 game, played on the board of 31 points.
         engine::shown_text("The 15 game  (31-point board)"), &Menu::start_game_15,
         &Menu::start_game_15_face_to_face},
    };
    GameObject* mode_pages[2] = {};
    GameObject* difficulty_pages[2] = {};
    for (int v = 0; v < 2; ++v) {
        const Variant& variant = variants[v];
        GameObject& mode = ui::add_page(canvas, "Layout" + variant.number, variant.title);
        ui::add_text(mode, "Question", {{150.0f, 290.0f}, {900.0f, 60.0f}},
                     engine::shown_text("Who plays Black?"), 44.0f)
            .short_rect = engine::Rect{{20.0f, 215.0f}, {1160.0f, 60.0f}};
        mode_pages[v] = &mode;
    }
    for (int v = 0; v < 2; ++v) {
        const Variant& variant = variants[v];
        GameObject& difficulty = ui::add_page(canvas, "ChangeDifficulty" + variant.number,
                                              engine::shown_text("How strong is the computer?"));
        engine::Text& level_label = ui::add_text(
            difficulty, "HowDifficult", {{250.0f, 330.0f}, {700.0f, 70.0f}},
            // TRANSLATORS: how strong the computer plays; the three levels of a slider.
            engine::shown_text("Easy"), 56.0f);
        level_label.short_rect = engine::Rect{{250.0f, 235.0f}, {700.0f, 70.0f}};
        // The slider's three levels, and the Expert beside them; in a short window Start and
        // Back stand side by side under them.
        engine::Slider& level =
            ui::add_slider(difficulty, "DifficultySlider", {{350.0f, 430.0f}, {340.0f, 72.0f}},
                           1.0f, 3.0f, true, 1.0f);
        level.short_rect = engine::Rect{{350.0f, 330.0f}, {340.0f, 72.0f}};
        level.add_call(menu, &Menu::set_difficulty);
        engine::Button& start =
            add_button(difficulty, "Start", ui::button_row(1, 420.0f),
                       // TRANSLATORS: starts the game against the computer at the chosen strength.
                       ui::short_cell(0, 0, 460.0f), engine::shown_text("Start"));
        start.add_call(menu, &Menu::against_computer);
        start.add_call(menu, variant.start);
        add_page_change(difficulty, "Back", ui::button_row(2, 420.0f), ui::short_cell(1, 0, 460.0f),
                        engine::shown_text("Back"), *mode_pages[v]);
        // Beside the slider, last in the page's key order.
        add_expert_choice(difficulty, {{705.0f, 422.0f}, {145.0f, 88.0f}}, level_label, level)
            .short_rect = engine::Rect{{705.0f, 322.0f}, {145.0f, 88.0f}};
        difficulty_pages[v] = &difficulty;

        GameObject& mode = *mode_pages[v];
        add_page_change(
            mode, "AgainstComputer", ui::button_row(0), ui::button_row(0, 290.0f),
            // TRANSLATORS: an answer to "Who plays Black?": you play against the computer.
            engine::shown_text("The computer"), difficulty);
        engine::Button& face_to_face =
            add_button(mode, "FaceToFace", ui::button_row(1), ui::button_row(1, 290.0f),
                       // TRANSLATORS: an answer to "Who plays Black?": two people share one screen.
                       engine::shown_text("A friend, on this device"));
        face_to_face.add_call(menu, &Menu::face_to_face);
        face_to_face.add_call(menu, variant.start_face_to_face);
        add_page_change(mode, "Back", ui::button_row(2), ui::button_row(2, 290.0f),
                        engine::shown_text("Back"), boards);
        add_page_change(boards, "Game" + variant.number, ui::button_row(v),
                        ui::button_row(v, 250.0f), variant.choice, mode);
    }
    add_page_change(boards, "Back", ui::button_row(2), ui::button_row(2, 250.0f),
                    engine::shown_text("Back"), main_page);

    RulesPages rules = add_rules_pages(canvas);
    rules.close.add_call(menu, &Menu::rules);
    rules.close.cancel = true;
    GameObject& about = ui::add_page(canvas, "OptionsMainPage", engine::shown_text("About"));
    ui::add_text(about, "Credits", {{150.0f, 330.0f}, {900.0f, 160.0f}},
                 // TRANSLATORS: the About page's credits; keep the game's name "Alquerque 3D".
                 engine::shown_text("Alquerque 3D: music, sounds and board made for this game."),
                 34.0f)
        .short_rect = engine::Rect{{150.0f, 240.0f}, {900.0f, 160.0f}};
    add_page_change(about, "Back", ui::button_row(3), ui::button_row(0, 440.0f),
                    engine::shown_text("Back"), options);
    // About and the language share a row: each half of it.
    const engine::Rect about_row = ui::settings_row(2);
    const engine::Rect half{about_row.position,
                            {0.5f * about_row.size.x - 10.0f, about_row.size.y}};
    add_page_change(options, "About", half, ui::short_cell(1, 2), engine::shown_text("About"),
                    about);
    add_language_choice(options,
                        {{half.position.x + half.size.x + 20.0f, half.position.y}, half.size})
        .short_rect = engine::Rect{{60.0f, 500.0f}, {520.0f, ui::kButtonHeight}};
    add_hints_toggle(options, ui::settings_row(0)).short_rect = ui::short_cell(1, 0);
    add_coordinates_toggle(options, ui::settings_row(1)).short_rect = ui::short_cell(1, 1);

    // Step 3.
    add_page_change(main_page, "Play", ui::button_row(0), ui::short_cell(0, 0, 320.0f),
                    engine::shown_text("Play"), boards);
    add_button(main_page, "Options", ui::button_row(1), ui::short_cell(1, 0, 320.0f),
               engine::shown_text("Options"))
        .add_call(menu, &Menu::settings);
    // Where the platform cannot end the run, leaving is the platform's own job: no Quit, and
    // in a short window How to play stands alone in the middle of its row.
    const engine::Rect rules_cell = ui::short_cell(0, 1, 320.0f);
    const engine::Rect quit_cell = ui::short_cell(1, 1, 320.0f);
    const engine::Rect lone_rules_cell{
        {(rules_cell.position.x + quit_cell.position.x) / 2.0f, rules_cell.position.y},
        rules_cell.size};
    add_button(main_page, "Rules", ui::button_row(2),
               engine.can_quit() ? rules_cell : lone_rules_cell, engine::shown_text("How to play"))
        .add_call(menu, &Menu::rules);
    if (engine.can_quit()) {
        add_button(main_page, "Quit", ui::button_row(3), quit_cell, engine::shown_text("Quit"))
            .add_call(menu, &Menu::quit_game);
    }

    menu.menu_layout = engine::Ref<GameObject>(&layout);
    menu.layout_12 = engine::Ref<GameObject>(mode_pages[0]);
    menu.layout_15 = engine::Ref<GameObject>(mode_pages[1]);
    menu.boards = engine::Ref<GameObject>(&boards);
    menu.options_main_page = engine::Ref<GameObject>(&about);
    menu.main_menu_ui = engine::Ref<GameObject>(&main_page);
    menu.options_menu = engine::Ref<GameObject>(&options);
    menu.change_difficulty_12 = engine::Ref<GameObject>(difficulty_pages[0]);
    menu.change_difficulty_15 = engine::Ref<GameObject>(difficulty_pages[1]);
    menu.rules_ui = engine::Ref<GameObject>(&rules.first_part);
    menu.rules_layout = engine::Ref<GameObject>(&rules.second_part);
    menu.volume_slider = engine::Ref<engine::Slider>(&volume);
}

void register_all_scenes(engine::Engine& engine) {
    engine.register_scene(std::string(kMenuScene), build_menu_scene, engine::SceneKind::Menu);
    register_board_scenes(engine);
}

}  // namespace alq
