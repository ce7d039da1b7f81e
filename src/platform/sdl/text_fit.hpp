// text_fit.hpp: setting text in a rect with ImGui's font metrics: breaking it into lines, and
// the size at which a text fits its rect (shrunk as far as a least size). The widget painter
// draws with these, and tests measure with them.
#pragma once

#include <imgui.h>

#include <string>
#include <string_view>
#include <vector>

namespace engine::sdl {

// Lines of text are this many font heights apart.
inline constexpr float kLineSpacing = 1.12f;
// Text that must shrink to fit stops at this size, in points, and wraps or runs over instead.
inline constexpr float kLeastTextPoints = 16.0f;

// A rect in framebuffer pixels.
struct PixelRect {
    ImVec2 min;
    ImVec2 max;

    float width() const { return max.x - min.x; }
    float height() const { return max.y - min.y; }
    bool contains(ImVec2 p) const {
        return p.x >= min.x && p.y >= min.y && p.x < max.x && p.y < max.y;
    }
};

// One line of a text block: a range of the text.
struct Line {
    const char* begin;
    const char* end;
};

// Breaks `text` into lines no wider than `wrap_width` (explicit newlines break too). A word
// longer than the width stands alone on its line.
std::vector<Line> wrap_lines(const ImFont& font, float size, std::string_view text,
                             float wrap_width);

// The width of the widest line and the height of the block of `text` set at `size` in lines
// no wider than `wrap_width`.
ImVec2 block_size(const ImFont& font, float size, std::string_view text, float wrap_width);

// The size at which `text` fits `area` (wrapped to its width, every line and the whole block
// inside it, no word broken across lines): `pixels` when it fits there, else smaller, but never
// below `least`.
float fitted_size(const ImFont& font, float pixels, float least, const PixelRect& area,
                  std::string_view text);

// A stored text as it is measured and drawn: in the chosen language and, in a language that
// reads from the right, with its letters joined (each line is then drawn in visual order).
std::string shown_words(std::string_view stored);

// A text's area within its rect, for text `pixels` high: a little in from the sides, so that
// the letters keep clear of the edge of the panel or button that they sit on.
PixelRect text_area(const PixelRect& area, float pixels);

// The part of a button's face that its label may fill, for `scale` pixels per reference unit.
PixelRect button_label_area(const PixelRect& area, float scale);

}  // namespace engine::sdl
