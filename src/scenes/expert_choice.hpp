// expert_choice.hpp: the difficulty page's "Expert" choice beside the level slider. Chosen, the
// computer plays as the Expert for the run (the settings' `expert`), and the page's level label
// says "Expert" and the slider shows grey, out of use; moving the slider chooses that level
// instead, and it shows in its colours again.
#pragma once

#include <string>
#include <string_view>

#include "engine/object.hpp"
#include "engine/translation.hpp"
#include "engine/widgets.hpp"

namespace alq {

// The choice's object name and its label.
inline constexpr std::string_view kExpertChoice = "ExpertChoice";
// TRANSLATORS: the strongest computer player, a choice beside the level slider.
inline constexpr std::string_view kExpertLabel = engine::shown_text("Expert");
// The level slider's track and fill while the Expert is chosen: greys, as of a slider out of
// use.
inline constexpr engine::Colour kUnusedSliderTrack{0.22f, 0.22f, 0.22f, 0.6f};
inline constexpr engine::Colour kUnusedSliderFill{0.42f, 0.42f, 0.42f, 0.7f};

// Sits on the choice's button.
class ExpertChoice : public engine::Behaviour {
public:
    engine::Ref<engine::Text> level_label;  // the page's label of the chosen level
    engine::Ref<engine::Slider> level_slider;

    // Shows the stored choice as the page first appears.
    void start() override;
    // The button's handler: chooses the Expert, or, when it is chosen, the slider's level again.
    void toggle();
    // The slider's listener: a level is chosen, so the Expert is not.
    void level_chosen(float value);

private:
    void show_state();

    std::string level_text_;  // the label's text before the Expert was chosen
    // The slider's own colours, kept while it shows grey.
    engine::Colour slider_track_;
    engine::Colour slider_fill_;
    bool slider_greyed_ = false;
};

// Adds the choice button, named kExpertChoice, to `page`, beside the level slider whose label
// is `level_label`.
engine::Button& add_expert_choice(engine::GameObject& page, engine::Rect rect,
                                  engine::Text& level_label, engine::Slider& slider);

}  // namespace alq
