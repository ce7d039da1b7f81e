// hints_toggle.hpp: the button that switches the move hints on and off for the run, on the main
// menu's options page and on each board scene's settings page; its label says the state.
#pragma once

#include <string>
#include <string_view>

#include "platform/object.hpp"
#include "platform/translation.hpp"
#include "platform/widgets.hpp"

namespace alq {

// The toggle's object name and its two labels.
inline constexpr std::string_view kHintsToggle = "HintsToggle";
// TRANSLATORS: a toggle: while on, the points a picked stone can reach are marked.
inline constexpr std::string_view kHintsOnLabel = engine::shown_text("Move hints: on");
inline constexpr std::string_view kHintsOffLabel = engine::shown_text("Move hints: off");

// True when the run's settings ask for move hints; with no settings object, hints are on.
bool move_hints_on();

// Sits on the toggle's button: a click flips the run's setting, and the label follows it.
class HintsToggle : public engine::Behaviour {
public:
    // Shows the stored state as the page first appears.
    void start() override;
    // The button's handler: flips the setting (nothing to flip without a settings object).
    void toggle();

private:
    void show_state();
};

// Adds the toggle button, named kHintsToggle, as the last child of `page`.
engine::Button& add_hints_toggle(engine::GameObject& page, engine::Rect rect);

}  // namespace alq
