// menu_steps.hpp: what the main menu and the pause menus share: page tables (which page each
// handler shows or hides), storing the volume and the variant, and loading a game's scene.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>

#include "engine/object.hpp"
#include "shell/scene_table.hpp"

namespace engine {
class Engine;
class Slider;
}  // namespace engine

namespace alq {

// What one handler does to one page.
enum class Visibility : std::uint8_t { Keep, Show, Hide };

// One page of a menu and what each handler (one column each) does to it.
template <class Owner, std::size_t Columns>
struct PageRow {
    engine::Ref<engine::GameObject> Owner::*page;
    std::array<Visibility, Columns> columns;
};

// Applies one column of a page table (any range of PageRow of Owner); a page that is not set
// or was destroyed is skipped.
template <class Owner, class Rows>
void apply_pages(Owner& owner, const Rows& rows, std::size_t column) {
    for (const auto& row : rows) {
        const Visibility visibility = row.columns[column];
        engine::GameObject* page = (owner.*row.page).get();
        if (page != nullptr && visibility != Visibility::Keep) {
            page->set_active(visibility == Visibility::Show);
        }
    }
}

// Whether a page is shown by its own flag (a missing page counts as hidden).
bool is_shown(const engine::Ref<engine::GameObject>& page);

// A slider's value as a whole number, dropping the fraction; NaN gives 0 and values beyond
// the 32-bit range give its ends.
std::int32_t truncate_to_int32(float value);

// The volume handler of every menu page:
// 1. the page's own slider (if any) is set to the volume stored so far; when that slider is
//    the one that called, this notifies it and a nested call stores the old value;
// 2. value is stored in the settings, after any nested store;
// 3. the stored volume is logged followed by " SAVED VOLUME".
// Without settings nothing happens.
void store_volume(engine::Engine& engine, const engine::Ref<engine::Slider>& own_slider,
                  float value);

// Stores the board variant of the game being started in the settings, if there are any.
void store_variant(std::int32_t variant);

// Logs "Loading New Scene" and asks for the scene of the variant and mode; a variant without
// a scene loads nothing.
void load_game_scene(engine::Engine& engine, std::int32_t variant, Mode mode);

}  // namespace alq
