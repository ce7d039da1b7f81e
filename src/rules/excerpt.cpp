// excerpt.cpp: short printable excerpts of user text for messages.
#include "rules/excerpt.hpp"

namespace alq {

namespace {

// The printable start of `text` within `limit` characters, and whether any of it was left out.
struct Excerpt {
    std::string body;
    bool cut = false;
};

Excerpt make_excerpt(std::string_view text, std::size_t limit) {
    static constexpr char kHexDigits[] = "0123456789ABCDEF";
    Excerpt excerpt;
    for (const char letter : text) {
        const auto byte = static_cast<unsigned char>(letter);
        std::string piece;
        if (letter == '\\') {
            piece = "\\\\";
        } else if (byte >= 0x20 && byte < 0x7F) {
            piece = std::string(1, letter);
        } else {
            piece = {'\\', 'x', kHexDigits[byte >> 4], kHexDigits[byte & 0x0F]};
        }
        if (excerpt.body.size() + piece.size() > limit) {
            excerpt.cut = true;
            break;
        }
        excerpt.body += piece;
    }
    return excerpt;
}

}  // namespace

std::string printable_excerpt(std::string_view text, std::size_t limit) {
    Excerpt excerpt = make_excerpt(text, limit);
    return excerpt.cut ? excerpt.body + "..." : excerpt.body;
}

std::string quoted_excerpt(std::string_view text, std::size_t limit) {
    const Excerpt excerpt = make_excerpt(text, limit);
    return "'" + excerpt.body + (excerpt.cut ? "'..." : "'");
}

}  // namespace alq
