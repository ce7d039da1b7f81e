// translation.hpp: the one text lookup. Every text the player sees is looked up here in the
// chosen language's catalogue; a text that the catalogue lacks is shown as written (English).
// Numbers go into the looked-up text through a `{}` placeholder that the caller replaces.
#pragma once

#include <string>
#include <string_view>

namespace engine {

// `msgid` in the chosen language.
std::string tr(std::string_view msgid);

// The form of `singular` / `plural` for the count `n`, by the catalogue's plural rule.
std::string tr_n(std::string_view singular, std::string_view plural, long n);

// Marks a text for the catalogues that is stored in English, where scripts and tests read it,
// and looked up only where it is drawn (see translate_shown).
constexpr const char* shown_text(const char* msgid) {
    return msgid;
}

// A stored text as it is drawn: looked up paragraph by paragraph (paragraphs are separated by an
// empty line), so that a page made of several catalogue entries reads in one language.
std::string translate_shown(std::string_view text);

// `text` with its first "{}" replaced by `value`.
std::string with_value(std::string_view text, std::string_view value);

}  // namespace engine
