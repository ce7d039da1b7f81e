// bidi_text.cpp: ordering and shaping a right-to-left line with FriBidi.
#include "platform/sdl/bidi_text.hpp"

#include <fribidi.h>

#include <algorithm>
#include <optional>
#include <utility>
#include <vector>

namespace engine::sdl {

namespace {

// A text as code points with its bidi types and embedding levels in a paragraph that reads from
// the right, its Arabic letters joined and shaped: what both forms below start from.
struct ShapedText {
    std::vector<FriBidiChar> text;
    std::vector<FriBidiCharType> types;
    std::vector<FriBidiLevel> levels;
    FriBidiParType direction = FRIBIDI_PAR_RTL;
};

constexpr FriBidiFlags kFlags = FRIBIDI_FLAGS_DEFAULT | FRIBIDI_FLAGS_ARABIC;

// 1. The UTF-8 text as code points.
// 2. Each character's bidi type and bracket type, and the embedding levels of a paragraph that
//    reads from the right.
// 3. Arabic joining, then shaping into presentation forms (and mirrored brackets).
std::optional<ShapedText> shape(std::string_view utf8) {
    // Step 1.
    if (utf8.empty() || utf8.size() > (1u << 16)) {
        return std::nullopt;
    }
    ShapedText shaped;
    shaped.text.resize(utf8.size() + 1);
    const FriBidiStrIndex length =
        fribidi_charset_to_unicode(FRIBIDI_CHAR_SET_UTF8, utf8.data(),
                                   static_cast<FriBidiStrIndex>(utf8.size()), shaped.text.data());
    if (length <= 0) {
        return std::nullopt;
    }
    const auto count = static_cast<std::size_t>(length);
    shaped.text.resize(count);
    // Step 2.
    shaped.types.resize(count);
    shaped.levels.resize(count);
    std::vector<FriBidiBracketType> brackets(count);
    fribidi_get_bidi_types(shaped.text.data(), length, shaped.types.data());
    fribidi_get_bracket_types(shaped.text.data(), length, shaped.types.data(), brackets.data());
    if (fribidi_get_par_embedding_levels_ex(shaped.types.data(), brackets.data(), length,
                                            &shaped.direction, shaped.levels.data()) == 0) {
        return std::nullopt;
    }
    // Step 3.
    std::vector<FriBidiArabicProp> joining(count);
    fribidi_get_joining_types(shaped.text.data(), length, joining.data());
    fribidi_join_arabic(shaped.types.data(), length, shaped.levels.data(), joining.data());
    fribidi_shape(kFlags, shaped.levels.data(), length, joining.data(), shaped.text.data());
    return shaped;
}

// The text in UTF-8, without the fill characters that a ligature leaves where its second letter
// stood (the fonts would draw them as a box).
std::string to_utf8(std::vector<FriBidiChar> text) {
    std::erase(text, FriBidiChar{FRIBIDI_CHAR_FILL});
    std::string utf8(4 * text.size() + 1, '\0');
    const FriBidiStrIndex bytes = fribidi_unicode_to_charset(
        FRIBIDI_CHAR_SET_UTF8, text.data(), static_cast<FriBidiStrIndex>(text.size()), utf8.data());
    utf8.resize(static_cast<std::size_t>(std::max<FriBidiStrIndex>(bytes, 0)));
    return utf8;
}

}  // namespace

std::string joined_letters(std::string_view text) {
    const std::optional<ShapedText> shaped = shape(text);
    return shaped ? to_utf8(std::move(shaped->text)) : std::string(text);
}

// The shaped line, reordered into drawing order.
std::string right_to_left_line(std::string_view line) {
    std::optional<ShapedText> shaped = shape(line);
    if (!shaped || fribidi_reorder_line(kFlags, shaped->types.data(),
                                        static_cast<FriBidiStrIndex>(shaped->text.size()), 0,
                                        shaped->direction, shaped->levels.data(),
                                        shaped->text.data(), nullptr) == 0) {
        return std::string(line);
    }
    return to_utf8(std::move(shaped->text));
}

}  // namespace engine::sdl
