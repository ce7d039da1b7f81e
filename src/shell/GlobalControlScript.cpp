// GlobalControlScript.cpp: the settings record's wake, start and per-frame steps.
#include "shell/GlobalControlScript.hpp"

#include "engine/engine.hpp"
#include "engine/widgets.hpp"
#include "shell/shell_log_lines.hpp"
#include "shell/run_long.hpp"

namespace alq {

engine::Ref<GlobalControlScript> GlobalControlScript::Instance;

// The first settings object to wake becomes the run's and survives scene changes; any later
// one removes itself before it takes part.
void GlobalControlScript::awake() {
    if (!claim_the_run(*this, Instance)) {
        return;
    }
    volume = 1.0f;
}

// Every run starts from the same values; nothing is kept between runs.
void GlobalControlScript::start() {
    engine().debug_log(log_line::kSettingsStarting);
    difficulty = 1;
    volume = 1.0f;
    sfx = 0;
    beads_12_or_15 = 0;
    face_to_face = false;
}

// Keeps the volume slider of the loaded scene ("Canvas", child 3, child 2) at the stored
// volume. A missing path keeps the slider found earlier.
void GlobalControlScript::update() {
    engine::GameObject* canvas = engine().find("Canvas");
    engine::GameObject* page = canvas != nullptr ? canvas->child(3) : nullptr;
    engine::GameObject* holder = page != nullptr ? page->child(2) : nullptr;
    if (holder != nullptr) {
        volume_slider = engine::Ref<engine::Slider>(holder->get_component<engine::Slider>());
    } else {
        engine().debug_log(log_line::kNoVolumeSliderPath);
    }
    GlobalControlScript* settings = Instance.get();
    engine::Slider* slider = volume_slider.get();
    if (slider != nullptr && settings != nullptr) {
        slider->set_value(settings->volume);
    }
}

}  // namespace alq
