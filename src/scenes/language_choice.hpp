// language_choice.hpp: the options page's language button. Its label names the chosen language
// in its own words; a click chooses the next of the game's languages, for the run.
#pragma once

#include <string_view>

#include "engine/object.hpp"
#include "engine/widgets.hpp"

namespace alq {

inline constexpr std::string_view kLanguageChoice = "LanguageChoice";

// Sits on the language button: a click moves to the next language, and the label follows.
class LanguageChoice : public engine::Behaviour {
public:
    void start() override;
    // The button's handler.
    void next_language();

private:
    void show_language();
};

// Adds the language button, named kLanguageChoice, as the last child of `page`.
engine::Button& add_language_choice(engine::GameObject& page, engine::Rect rect);

}  // namespace alq
