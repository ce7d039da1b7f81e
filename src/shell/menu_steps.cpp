// menu_steps.cpp: the steps that the main menu and the pause menus share.
#include "shell/menu_steps.hpp"

#include <cmath>
#include <limits>

#include "engine/decimal_text.hpp"
#include "engine/engine.hpp"
#include "engine/widgets.hpp"
#include "shell/GlobalControlScript.hpp"
#include "shell/shell_log_lines.hpp"

namespace alq {

bool is_shown(const engine::Ref<engine::GameObject>& page) {
    const engine::GameObject* object = page.get();
    return object != nullptr && object->active_self();
}

std::int32_t truncate_to_int32(float value) {
    constexpr float kBeyondMax = 2147483648.0f;  // 2^31, the first float past the range
    // NaN fails both range comparisons below, so without this test it would reach the cast, which
    // is undefined for it.
    if (std::isnan(value)) {
        return 0;
    }
    // The largest int32, 2147483647, has no exact float, so the bound is 2^31 itself; the next
    // float below, 2147483520, still casts safely.
    if (value >= kBeyondMax) {
        return std::numeric_limits<std::int32_t>::max();
    }
    if (value <= -kBeyondMax) {
        return std::numeric_limits<std::int32_t>::min();
    }
    // Rounds toward zero: 2.9 gives 2 and -2.9 gives -2.
    return static_cast<std::int32_t>(value);
}

void store_volume(engine::Engine& engine, const engine::Ref<engine::Slider>& own_slider,
                  float value) {
    const GlobalControlScript* before = GlobalControlScript::Instance.get();
    engine::Slider* slider = own_slider.get();
    // A missing slider skips only this step; the value is still stored below.
    if (before != nullptr && slider != nullptr) {
        slider->set_value(before->volume);
    }
    // Looked up again: the slider's listeners ran in between.
    GlobalControlScript* settings = GlobalControlScript::Instance.get();
    if (settings == nullptr) {
        return;
    }
    // Must come after set_value: with 0.3 stored and 0.8 passed, a nested call writes 0.3 first
    // and 0.8 stands.
    settings->volume = value;
    engine.debug_log(engine::decimal_text(settings->volume) + std::string(log_line::kSavedVolume));
}

void store_variant(std::int32_t variant) {
    if (GlobalControlScript* settings = GlobalControlScript::Instance.get()) {
        settings->beads_12_or_15 = variant;
    }
}

void load_game_scene(engine::Engine& engine, std::int32_t variant, Mode mode) {
    engine.debug_log(log_line::kLoadingNewScene);
    const std::string_view scene = game_scene(variant, mode);
    // Variant 2 face to face gives "Bead_15_Face_To_Face"; variant 0 matches no row, so only the
    // log line remains.
    if (!scene.empty()) {
        engine.load_scene(scene);
    }
}

}  // namespace alq
