// text_fit.cpp: line breaking and fitting text to a rect.
#include "platform/sdl/text_fit.hpp"

#include <algorithm>
#include <cfloat>

#include "engine/catalogue.hpp"
#include "platform/sdl/bidi_text.hpp"
#include "engine/translation.hpp"

namespace engine::sdl {

// Breaks text into lines by an ImGui font's metrics and searches for a size at which the block
// fits its rect. block_size() and breaks_a_word() each wrap the text afresh at the size they are
// given, and fitted_size() asks both about the sizes it tries. The lines are pointers into the
// caller's text, which must outlive them and stay unchanged.
std::vector<Line> wrap_lines(const ImFont& font, float size, std::string_view text,
                             float wrap_width) {
    std::vector<Line> lines;
    const char* cursor = text.data();
    const char* const text_end = text.data() + text.size();
    // CalcWordWrapPositionA takes a factor on the font's own size, whereas CalcTextSizeA takes the
    // size itself.
    const float scale = size / font.FontSize;
    // The end itself is let in, so an empty text gives one empty line and "a\n" gives "a" and an
    // empty line.
    while (cursor <= text_end) {
        const char* paragraph_end = std::find(cursor, text_end, '\n');
        const char* start = cursor;
        do {
            const char* stop = paragraph_end;
            if (font.CalcTextSizeA(size, FLT_MAX, 0.0f, start, paragraph_end).x > wrap_width) {
                stop = font.CalcWordWrapPositionA(scale, start, paragraph_end, wrap_width);
                if (stop <= start) {
                    // With no break found, one whole character is taken so that the loop moves on.
                    // UTF-8 continuation bytes (10xxxxxx) are skipped so that no character is
                    // split.
                    stop = start + 1;
                    while (stop < paragraph_end &&
                           (static_cast<unsigned char>(*stop) & 0xC0) == 0x80) {
                        ++stop;
                    }
                }
            }
            // Spaces around a break belong to neither line: they are trimmed here and skipped
            // before the next start.
            const char* trimmed = stop;
            while (trimmed > start && trimmed[-1] == ' ') {
                --trimmed;
            }
            lines.push_back({start, trimmed});
            start = stop;
            while (start < paragraph_end && *start == ' ') {
                ++start;
            }
        } while (start < paragraph_end);
        cursor = paragraph_end + 1;
    }
    return lines;
}

ImVec2 block_size(const ImFont& font, float size, std::string_view text, float wrap_width) {
    const std::vector<Line> lines = wrap_lines(font, size, text, wrap_width);
    float widest = 0.0f;
    for (const Line& line : lines) {
        widest = std::max(widest, font.CalcTextSizeA(size, FLT_MAX, 0.0f, line.begin, line.end).x);
    }
    // The extra spacing goes between lines, not after the last: three lines at size 20 make 67.2 -
    // 2.4 = 64.8, and one line makes 20.
    const float height =
        size * kLineSpacing * static_cast<float>(lines.size()) - size * (kLineSpacing - 1.0f);
    return {widest, height};
}

namespace {

// True when a line of the wrapped text ends inside a word (a word too long for the width).
bool breaks_a_word(const ImFont& font, float size, std::string_view text, float wrap_width) {
    const char* const text_end = text.data() + text.size();
    for (const Line& line : wrap_lines(font, size, text, wrap_width)) {
        // The end is tested first, as the view need not have a readable character there.
        if (line.end < text_end && *line.end != ' ' && *line.end != '\n') {
            return true;
        }
    }
    return false;
}

}  // namespace

// A size fits when the block fits the area and no word is broken across lines.
float fitted_size(const ImFont& font, float pixels, float least, const PixelRect& area,
                  std::string_view text) {
    float size = pixels;
    while (size > least) {
        const ImVec2 block = block_size(font, size, text, area.width());
        if (block.x <= area.width() && block.y <= area.height() &&
            !breaks_a_word(font, size, text, area.width())) {
            return size;
        }
        // From 20 with a least of 16 this tries 20, 18.8, 17.67 and 16.61, then returns 16 without
        // measuring it.
        size = std::max(least, size * 0.94f);
    }
    return size;
}

std::string shown_words(std::string_view stored) {
    // Joining depends on neighbouring letters, so it works on the translated words.
    std::string words = engine::translate_shown(stored);
    return engine::right_to_left() ? joined_letters(words) : words;
}

PixelRect text_area(const PixelRect& area, float pixels) {
    // At 40 pixels the inset is 10, but a rect 80 wide caps it at 8.
    const float side = std::min(0.25f * pixels, 0.1f * area.width());
    return {{area.min.x + side, area.min.y}, {area.max.x - side, area.max.y}};
}

PixelRect button_label_area(const PixelRect& area, float scale) {
    const float side = std::min(20.0f * scale, 0.1f * area.width());
    const float rim = std::min(8.0f * scale, 0.1f * area.height());
    return {{area.min.x + side, area.min.y + rim}, {area.max.x - side, area.max.y - rim}};
}

}  // namespace engine::sdl
