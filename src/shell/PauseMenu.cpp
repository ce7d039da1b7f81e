// PauseMenu.cpp: the pause menus' page table and handlers.
#include "shell/PauseMenu.hpp"

#include <string>

#include "engine/audio.hpp"
#include "engine/engine.hpp"
#include "engine/widgets.hpp"
#include "shell/AdManager.hpp"
#include "shell/AudioManager.hpp"
#include "shell/GlobalControlScript.hpp"
#include "shell/shell_log_lines.hpp"
#include "shell/menu_steps.hpp"

namespace alq {

namespace {

// The columns of the page table: what each handler leaves shown.
enum PauseColumn : std::size_t {
    kStopRendering,
    kPause,
    kResume,
    kRulesOpening,
    kRulesClosing,
    kSettingsOpening,
    kSettingsClosing,
    kPauseColumns
};

constexpr Visibility S = Visibility::Show;
constexpr Visibility H = Visibility::Hide;
constexpr Visibility K = Visibility::Keep;

// Columns: stop_rendering, pause, resume, rules opening, rules closing, settings opening,
// settings closing. Pause is stop_rendering followed by its own changes.
constexpr PageRow<PauseMenuBase, kPauseColumns> kPages[] = {
    {&PauseMenuBase::pause_menu_ui, {K, S, H, H, H, H, H}},
    {&PauseMenuBase::resume_tiles, {K, S, H, H, H, S, H}},
    {&PauseMenuBase::win_menu, {H, H, K, H, H, H, H}},
    {&PauseMenuBase::loss_menu, {H, H, K, H, H, H, H}},
    {&PauseMenuBase::draw_menu, {H, H, K, H, H, H, H}},
    {&PauseMenuBase::player_1_stones, {S, H, S, H, S, H, S}},
    {&PauseMenuBase::player_2_stones, {S, H, S, H, S, H, S}},
    {&PauseMenuBase::the_board, {S, H, S, H, S, H, S}},
    {&PauseMenuBase::player_1_remain, {S, S, K, H, S, K, K}},
    {&PauseMenuBase::player_2_remain, {S, S, K, H, S, K, K}},
    {&PauseMenuBase::title_block2, {S, S, K, H, S, K, K}},
    {&PauseMenuBase::title_tiles, {S, S, K, H, S, K, K}},
    {&PauseMenuBase::title_block, {S, S, K, H, S, K, K}},
    {&PauseMenuBase::declaration, {H, H, K, H, H, H, H}},
    {&PauseMenuBase::outside_tiles, {H, H, K, H, H, H, H}},
    {&PauseMenuBase::rules_ui, {H, H, H, S, H, H, H}},
    {&PauseMenuBase::rules_layout, {H, H, H, S, H, H, H}},
    {&PauseMenuBase::setting_ui, {K, H, H, H, H, S, H}},
};

// The face-to-face menu's own pages: a title decoration like the others, and the two result
// pages, which every handler hides.
constexpr PageRow<PauseFaceToFace, kPauseColumns> kFaceToFacePages[] = {
    {&PauseFaceToFace::title_tiles2, {S, S, K, H, S, K, K}},
    {&PauseFaceToFace::player_1_win, {H, H, H, H, H, H, H}},
    {&PauseFaceToFace::player_2_win, {H, H, H, H, H, H, H}},
};

// True when nothing lives on the object any more: no live component and no child.
bool is_empty(const engine::GameObject& object) {
    for (const auto& component : object.components()) {
        if (component->is_alive()) {
            return false;
        }
    }
    return object.child_count() == 0;
}

}  // namespace

void PauseMenuBase::apply_pages_of(std::size_t column) {
    apply_pages(*this, kPages, column);
}

void PauseFaceToFace::apply_pages_of(std::size_t column) {
    PauseMenuBase::apply_pages_of(column);
    apply_pages(*this, kFaceToFacePages, column);
}

void PauseMenuBase::start() {
    engine::Slider* slider = volume_slider.get();
    const GlobalControlScript* settings = GlobalControlScript::Instance.get();
    if (slider != nullptr && settings != nullptr) {
        slider->set_value(settings->volume);
    }
}

void PauseMenuBase::stop_rendering() {
    apply_pages_of(kStopRendering);
}

void PauseMenuBase::pause() {
    engine().debug_log(log_line::kPause);
    apply_pages_of(kPause);
    game_paused = true;
}

void PauseMenuBase::resume() {
    engine().debug_log(log_line::kResume);
    game_paused = false;
    apply_pages_of(kResume);
}

void PauseMenuBase::update_pause() {
    if (game_paused) {
        pause();
    } else {
        resume();
    }
}

void PauseMenuBase::rules() {
    apply_pages_of(is_shown(rules_layout) ? kRulesClosing : kRulesOpening);
}

void PauseMenuBase::settings() {
    apply_pages_of(is_shown(setting_ui) ? kSettingsClosing : kSettingsOpening);
}

void PauseMenuBase::set_volume(float value) {
    store_volume(engine(), volume_slider, value);
}

// 1. The music stops and 2. an advert is offered, when their managers are live.
// 3. The playlist starts again from its first clip, replacing the running task.
// 4. The variant is logged as a bare number, and 5. the game view restored.
// 6. The variant's scene in this menu's mode is loaded; another variant loads nothing.
void PauseMenuBase::restart() {
    AudioManager* audio = live_audio_manager(engine());
    if (audio != nullptr) {
        audio->stop_music();
    }
    if (AdManager* ads = live_ad_manager(engine())) {
        ads->show_ads();
    }
    if (audio != nullptr) {
        audio->start_music();
    }
    const GlobalControlScript* settings = GlobalControlScript::Instance.get();
    const std::int32_t variant = settings != nullptr ? settings->beads_12_or_15 : 0;
    if (settings != nullptr) {
        engine().debug_log(std::to_string(variant));
    }
    stop_rendering();
    if (variant != kTwelveGame && variant != kFifteenGame) {
        return;
    }
    if (restart_mode_ == Mode::FaceToFace) {
        start_face_to_face(variant);
    } else {
        start_against_computer(variant);
    }
}

void PauseMenuBase::start_game_12() {
    start_against_computer(kTwelveGame);
}
void PauseMenuBase::start_game_15() {
    start_against_computer(kFifteenGame);
}
void PauseMenuBase::start_game_12_face_to_face() {
    start_face_to_face(kTwelveGame);
}
void PauseMenuBase::start_game_15_face_to_face() {
    start_face_to_face(kFifteenGame);
}

void PauseMenuBase::start_against_computer(std::int32_t variant) {
    stop_rendering();
    load_game_scene(engine(), variant, Mode::AgainstComputer);
}

void PauseMenuBase::start_face_to_face(std::int32_t variant) {
    store_variant(variant);
    load_game_scene(engine(), variant, Mode::FaceToFace);
}

// 1. The live audio manager goes, then the first live audio output (its own, where it sits
//    beside it); so does the manager's scene object once nothing is left on it. The menu's
//    fresh audio manager takes over and starts the playlist from its first clip.
// 2. An advert is offered, when the ad manager is live.
// 3. The main menu is loaded.
void PauseMenuBase::menu() {
    if (AudioManager* audio = live_audio_manager(engine())) {
        engine::GameObject& holder = *audio->game_object();
        engine().destroy(*audio);
        if (auto* output = engine().find_first_of_kind<engine::AudioOutput>()) {
            engine().destroy(*output);
        }
        if (is_empty(holder)) {
            engine().destroy(holder);
        }
    }
    if (AdManager* ads = live_ad_manager(engine())) {
        ads->show_ads();
    }
    engine().load_scene(kMenuScene);
}

void PauseMenuBase::quit() {
    engine().quit();
}

}  // namespace alq
