// hints_toggle.cpp: the settings' on/off toggle buttons.
#include "scenes/hints_toggle.hpp"

#include "scenes/ui_parts.hpp"

namespace alq {

namespace {

// Adds a toggle button for `setting`, named `name`, as the last child of `page`.
engine::Button& add_setting_toggle(engine::GameObject& page, std::string_view name,
                                   engine::Rect rect, const OnOffSetting& setting) {
    engine::Button& button =
        ui::add_button(page, std::string(name), rect, std::string(setting.on_label));
    SettingToggle& toggle = button.game_object()->add_component<SettingToggle>();
    // A new SettingToggle holds kHintsSetting, so without this assignment the coordinates button
    // would flip and show the move hints instead.
    toggle.setting = setting;
    button.add_call(toggle, &SettingToggle::toggle);
    return button;
}

}  // namespace

bool setting_on(const OnOffSetting& setting) {
    const GlobalControlScript* settings = GlobalControlScript::Instance.get();
    // The member pointer picks which bool of the settings object is read, so one function serves
    // both settings. Without that object the hints read true and the coordinates false.
    return settings == nullptr ? setting.without_settings : settings->*setting.field;
}

void SettingToggle::start() {
    show_state();
}

void SettingToggle::toggle() {
    if (GlobalControlScript* settings = GlobalControlScript::Instance.get()) {
        // Flips the field in the shared settings object, not a copy kept here, so setting_on()
        // gives the new value to each later caller.
        settings->*setting.field = !(settings->*setting.field);
    }
    show_state();
}

void SettingToggle::show_state() {
    if (auto* button = game_object()->get_component<engine::Button>()) {
        // The label is worked out from the stored setting each time, so with no settings object a
        // click leaves it at the without_settings state.
        button->label = std::string(setting_on(setting) ? setting.on_label : setting.off_label);
    }
}

engine::Button& add_hints_toggle(engine::GameObject& page, engine::Rect rect) {
    return add_setting_toggle(page, kHintsToggle, rect, kHintsSetting);
}

engine::Button& add_coordinates_toggle(engine::GameObject& page, engine::Rect rect) {
    return add_setting_toggle(page, kCoordinatesToggle, rect, kCoordinatesSetting);
}

}  // namespace alq
