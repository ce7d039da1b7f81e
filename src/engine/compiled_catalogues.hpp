// compiled_catalogues.hpp: the compiled catalogues that the build makes from po/ with msgfmt and
// links into the game, so that the desktop and the browser read the very same bytes.
#pragma once

#include <cstdint>
#include <span>
#include <string_view>

namespace engine {

// The .mo bytes of the language `code`; empty when the build has none for it.
std::span<const std::uint8_t> compiled_catalogue(std::string_view code);

}  // namespace engine
