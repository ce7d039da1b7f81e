// translation.hpp: the one lookup of the texts that the player sees, in the chosen language.
// Numbers go into a looked-up text through its "{}" placeholder, which the caller replaces;
// a sentence is never built from translated pieces.
//
// Until the catalogues come, the lookup gives every text back as it is written (English).
#pragma once

#include <string>
#include <string_view>

namespace engine {

// The chosen language's text for `msgid`, "Play".
inline std::string tr(std::string_view msgid) {
    return std::string(msgid);
}

// The chosen language's text for a count of `n`: English takes the singular for 1 only.
inline std::string tr_n(std::string_view singular, std::string_view plural, long n) {
    return std::string(n == 1 ? singular : plural);
}

}  // namespace engine
