// hints_toggle.hpp: the buttons that switch a setting of the run on and off, on the main menu's
// options page and on each board scene's settings page: the move hints and the coordinates
// beside the board. Each label says the state.
#pragma once

#include <string>
#include <string_view>

#include "engine/object.hpp"
#include "engine/translation.hpp"
#include "engine/widgets.hpp"
#include "shell/GlobalControlScript.hpp"

namespace alq {

// The toggles' object names and their labels.
inline constexpr std::string_view kHintsToggle = "HintsToggle";
// TRANSLATORS: a toggle: while on, the points a picked stone can reach are marked.
inline constexpr std::string_view kHintsOnLabel = engine::shown_text("Move hints: on");
inline constexpr std::string_view kHintsOffLabel = engine::shown_text("Move hints: off");
inline constexpr std::string_view kCoordinatesToggle = "CoordinatesToggle";
// TRANSLATORS: a toggle: while on, the names of the board's columns and rows stand beside it.
inline constexpr std::string_view kCoordinatesOnLabel = engine::shown_text("Coordinates: on");
inline constexpr std::string_view kCoordinatesOffLabel = engine::shown_text("Coordinates: off");

// An on/off setting of the run: its field in the settings record, its state when there is no
// settings object, and the toggle's two labels.
struct OnOffSetting {
    bool GlobalControlScript::*field;
    bool without_settings;
    std::string_view on_label;
    std::string_view off_label;
};
inline constexpr OnOffSetting kHintsSetting{&GlobalControlScript::show_hints, true, kHintsOnLabel,
                                            kHintsOffLabel};
inline constexpr OnOffSetting kCoordinatesSetting{&GlobalControlScript::show_coordinates, false,
                                                  kCoordinatesOnLabel, kCoordinatesOffLabel};

// True when the run's settings have the setting on.
bool setting_on(const OnOffSetting& setting);
// True when the run's settings ask for move hints; with no settings object, hints are on.
inline bool move_hints_on() {
    return setting_on(kHintsSetting);
}
// True when the run's settings ask for the coordinates; with no settings object, they are off.
inline bool coordinates_on() {
    return setting_on(kCoordinatesSetting);
}

// Sits on a toggle's button: a click flips the run's setting, and the label follows it.
class SettingToggle : public engine::Behaviour {
public:
    OnOffSetting setting = kHintsSetting;

    // Shows the stored state as the page first appears.
    void start() override;
    // The button's handler: flips the setting (nothing to flip without a settings object).
    void toggle();

private:
    void show_state();
};

// Adds the move hints' toggle button, named kHintsToggle, as the last child of `page`.
engine::Button& add_hints_toggle(engine::GameObject& page, engine::Rect rect);
// Adds the coordinates' toggle button, named kCoordinatesToggle, as the last child of `page`.
engine::Button& add_coordinates_toggle(engine::GameObject& page, engine::Rect rect);

}  // namespace alq
