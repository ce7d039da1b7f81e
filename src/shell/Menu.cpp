// Menu.cpp: the main menu's pages and handlers.
#include "shell/Menu.hpp"

#include <string>

#include "engine/engine.hpp"
#include "engine/translation.hpp"
#include "engine/widgets.hpp"
#include "shell/GlobalControlScript.hpp"
#include "shell/shell_log_lines.hpp"
#include "shell/menu_steps.hpp"

namespace alq {

namespace {

// The columns of the page table.
enum MenuColumn : std::size_t { kWake, kSettings, kRulesOpening, kRulesClosing, kMenuColumns };

using MenuRow = PageRow<Menu, kMenuColumns>;
constexpr Visibility S = Visibility::Show;
constexpr Visibility H = Visibility::Hide;

// Which page each handler shows: the main page at wake and after closing the rules, the options
// page, or the rules page alone.
constexpr MenuRow kMenuPages[] = {
    // columns: wake, settings, rules opening, rules closing
    {&Menu::menu_layout, {S, S, H, S}},
    {&Menu::layout_12, {H, H, H, H}},
    {&Menu::layout_15, {H, H, H, H}},
    {&Menu::boards, {H, H, H, H}},
    {&Menu::options_main_page, {H, H, H, H}},
    {&Menu::main_menu_ui, {S, H, H, S}},
    {&Menu::options_menu, {H, S, H, H}},
    {&Menu::change_difficulty_12, {H, H, H, H}},
    {&Menu::change_difficulty_15, {H, H, H, H}},
    {&Menu::rules_layout, {H, H, S, H}},
    {&Menu::rules_ui, {H, H, S, H}},
};

// The label of a difficulty level; nullptr for a level without one.
const char* difficulty_label(std::int32_t level) {
    switch (level) {
        case 0:
        case 1:
            // TRANSLATORS: the computer's three strengths, named on the difficulty page.
            return engine::shown_text("Easy");
        case 2:
            // TRANSLATORS: the middle of the computer's three strengths.
            return engine::shown_text("Medium");
        case 3:
            // TRANSLATORS: the strongest of the computer's three levels (the Expert is beyond).
            return engine::shown_text("Hard");
        default:
            return nullptr;
    }
}

}  // namespace

void Menu::awake() {
    engine().debug_log(log_line::kMenuAwake);
    apply_pages(*this, kMenuPages, kWake);
}

void Menu::rules() {
    apply_pages(*this, kMenuPages, is_shown(rules_layout) ? kRulesClosing : kRulesOpening);
}

void Menu::settings() {
    apply_pages(*this, kMenuPages, kSettings);
}

void Menu::face_to_face() {
    set_face_to_face(true);
}
void Menu::against_computer() {
    set_face_to_face(false);
}

void Menu::set_face_to_face(bool face_to_face) {
    GlobalControlScript* settings = GlobalControlScript::Instance.get();
    if (settings == nullptr) {
        return;
    }
    settings->face_to_face = face_to_face;
    engine().debug_log(std::string(log_line::kFaceToFace) +
                       std::string(settings->face_to_face ? log_line::kTrue : log_line::kFalse));
}

void Menu::start_game_12() {
    start_game(kTwelveGame, Mode::AgainstComputer);
}
void Menu::start_game_12_face_to_face() {
    start_game(kTwelveGame, Mode::FaceToFace);
}
void Menu::start_game_15() {
    start_game(kFifteenGame, Mode::AgainstComputer);
}
void Menu::start_game_15_face_to_face() {
    start_game(kFifteenGame, Mode::FaceToFace);
}

void Menu::start_game(std::int32_t variant, Mode mode) {
    store_variant(variant);
    load_game_scene(engine(), variant, mode);
}

void Menu::main_page() {
    engine().load_scene(kMenuScene);
}

void Menu::quit_game() {
    engine().debug_log(log_line::kQuitGame);
    engine().quit();
}

void Menu::set_volume(float value) {
    store_volume(engine(), volume_slider, value);
}

// 1. The level is the value with its fraction dropped, and is logged.
// 2. "HowDifficult" shows its label, when it is shown, has a text label and the level has one.
// 3. The level is stored (0 as 0, though it reads "Easy") and logged again.
void Menu::set_difficulty(float value) {
    const std::int32_t level = truncate_to_int32(value);
    engine().debug_log(std::to_string(level) + std::string(log_line::kDifficulty));
    engine::GameObject* how_difficult = engine().find("HowDifficult");
    engine::Text* label =
        how_difficult != nullptr ? how_difficult->get_component<engine::Text>() : nullptr;
    if (label != nullptr && difficulty_label(level) != nullptr) {
        label->text = difficulty_label(level);
    }
    GlobalControlScript* settings = GlobalControlScript::Instance.get();
    if (settings == nullptr) {
        return;
    }
    settings->difficulty = level;
    engine().debug_log(std::to_string(settings->difficulty) +
                       std::string(log_line::kSavedDifficulty));
}

}  // namespace alq
