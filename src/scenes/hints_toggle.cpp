// hints_toggle.cpp: the move hints' toggle button.
#include "scenes/hints_toggle.hpp"

#include "scenes/ui_parts.hpp"
#include "shell/GlobalControlScript.hpp"

namespace alq {

bool move_hints_on() {
    const GlobalControlScript* settings = GlobalControlScript::Instance.get();
    return settings == nullptr || settings->show_hints;
}

void HintsToggle::start() {
    show_state();
}

void HintsToggle::toggle() {
    if (GlobalControlScript* settings = GlobalControlScript::Instance.get()) {
        settings->show_hints = !settings->show_hints;
    }
    show_state();
}

void HintsToggle::show_state() {
    if (auto* button = game_object()->get_component<engine::Button>()) {
        button->label = std::string(move_hints_on() ? kHintsOnLabel : kHintsOffLabel);
    }
}

engine::Button& add_hints_toggle(engine::GameObject& page, engine::Rect rect) {
    engine::Button& button =
        ui::add_button(page, std::string(kHintsToggle), rect, std::string(kHintsOnLabel));
    HintsToggle& toggle = button.game_object()->add_component<HintsToggle>();
    button.add_call(toggle, &HintsToggle::toggle);
    return button;
}

}  // namespace alq
