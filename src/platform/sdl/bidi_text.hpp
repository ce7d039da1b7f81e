// bidi_text.hpp: a line of text in the order and the letter forms it is drawn in, for languages
// that read from the right: FriBidi orders it (a paragraph that starts on the right, with any
// left-to-right words kept in their own order) and joins its Arabic letters into the
// presentation forms that the fonts draw.
#pragma once

#include <string>
#include <string_view>

namespace engine::sdl {

// `text` with its Arabic letters joined into the forms they are drawn in, still in reading
// order: the text that is measured and broken into lines, each then drawn in visual order.
std::string joined_letters(std::string_view text);

// The visual form of one line of UTF-8 text laid out from the right; the line itself when
// FriBidi cannot read it.
std::string right_to_left_line(std::string_view line);

}  // namespace engine::sdl
