// language_choice.cpp: the options page's language button.
#include "scenes/language_choice.hpp"

#include <algorithm>
#include <string>

#include "engine/catalogue.hpp"
#include "engine/engine.hpp"
#include "scenes/ui_parts.hpp"

namespace alq {

void LanguageChoice::start() {
    show_language();
}

// The pseudo-language of the tests is not among the choices: from it the next is English.
void LanguageChoice::next_language() {
    const auto all = engine::languages();
    const auto chosen = std::find_if(all.begin(), all.end(), [](const engine::Language& l) {
        return l.code == engine::current_language();
    });
    // The test for end() must come first, because stepping past end() is undefined. The last entry
    // wraps to the first: with three languages, index 2 goes to index 0.
    const auto next = chosen == all.end() || chosen + 1 == all.end() ? all.begin() : chosen + 1;
    // A failed load is only logged. The label is then set from current_language(), not from the
    // language asked for, so it names the one in force.
    if (!engine::set_language(next->code)) {
        engine().debug_log("language " + std::string(next->code) + " could not be read");
    }
    show_language();
}

void LanguageChoice::show_language() {
    auto* button = game_object()->get_component<engine::Button>();
    if (button == nullptr) {
        return;
    }
    // This text stays when no listed code matches the current language, as with the tests'
    // pseudo-language; a match below replaces it.
    button->label = "English";
    for (const engine::Language& language : engine::languages()) {
        if (language.code == engine::current_language()) {
            button->label = std::string(language.own_name);
        }
    }
}

engine::Button& add_language_choice(engine::GameObject& page, engine::Rect rect) {
    engine::Button& button = ui::add_button(page, std::string(kLanguageChoice), rect, "English");
    LanguageChoice& choice = button.game_object()->add_component<LanguageChoice>();
    // The handler finds its button through game_object(), so the component has to sit on the
    // button's own object.
    button.add_call(choice, &LanguageChoice::next_language);
    return button;
}

}  // namespace alq
