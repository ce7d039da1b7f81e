// expert_choice.cpp: the difficulty page's Expert choice.
#include "scenes/expert_choice.hpp"

#include "scenes/ui_parts.hpp"
#include "shell/GlobalControlScript.hpp"

namespace alq {

namespace {

constexpr engine::Colour kChosenColour{0.72f, 0.52f, 0.12f, 0.95f};
constexpr engine::Colour kNotChosenColour{0.25f, 0.25f, 0.3f, 0.9f};

bool expert_chosen() {
    const GlobalControlScript* settings = GlobalControlScript::Instance.get();
    return settings != nullptr && settings->expert;
}

}  // namespace

void ExpertChoice::start() {
    show_state();
}

void ExpertChoice::toggle() {
    if (GlobalControlScript* settings = GlobalControlScript::Instance.get()) {
        settings->expert = !settings->expert;
    }
    show_state();
}

void ExpertChoice::level_chosen(float) {
    if (GlobalControlScript* settings = GlobalControlScript::Instance.get()) {
        settings->expert = false;
    }
    show_state();
}

// Chosen: a lit button, a grey slider and "Expert" on the label, whose level text is kept for
// later. Not chosen: the plain button, the slider in its own colours, and the label back at its
// level when it still says "Expert".
void ExpertChoice::show_state() {
    const bool chosen = expert_chosen();
    if (auto* button = game_object()->get_component<engine::Button>()) {
        button->colour = chosen ? kChosenColour : kNotChosenColour;
    }
    if (engine::Slider* slider = level_slider.get();
        slider != nullptr && chosen != slider_greyed_) {
        if (chosen) {
            slider_track_ = slider->track_colour;
            slider_fill_ = slider->fill_colour;
            slider->track_colour = kUnusedSliderTrack;
            slider->fill_colour = kUnusedSliderFill;
        } else {
            slider->track_colour = slider_track_;
            slider->fill_colour = slider_fill_;
        }
        slider_greyed_ = chosen;
    }
    engine::Text* label = level_label.get();
    if (label == nullptr) {
        return;
    }
    if (chosen && label->text != kExpertLabel) {
        level_text_ = label->text;
        label->text = std::string(kExpertLabel);
    } else if (!chosen && label->text == kExpertLabel && !level_text_.empty()) {
        label->text = level_text_;
    }
}

engine::Button& add_expert_choice(engine::GameObject& page, engine::Rect rect,
                                  engine::Text& level_label, engine::Slider& slider) {
    engine::Button& button =
        ui::add_button(page, std::string(kExpertChoice), rect, std::string(kExpertLabel));
    ExpertChoice& choice = button.game_object()->add_component<ExpertChoice>();
    choice.level_label = engine::Ref<engine::Text>(&level_label);
    choice.level_slider = engine::Ref<engine::Slider>(&slider);
    button.add_call(choice, &ExpertChoice::toggle);
    slider.add_call(choice, &ExpertChoice::level_chosen);
    return button;
}

}  // namespace alq
