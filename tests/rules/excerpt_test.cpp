// excerpt_test.cpp: user text quoted in messages stays short, printable and on one line.
#include <gtest/gtest.h>

#include <string>

#include "rules/excerpt.hpp"

namespace alq {
namespace {

struct ExcerptCase {
    const char* name;
    // A std::string rather than a C string, so that a row can hold a NUL byte; such a row passes
    // its length explicitly.
    std::string text;
    // Counts characters after escaping, without quotes or cut marks: at limit 5, "ab" plus a
    // four-character escape makes 6, so the whole escape is dropped.
    std::size_t limit;
    std::string printable;
    // The cut marks follow the closing quote, which tells them apart from dots in the text itself.
    std::string quoted;
};

const ExcerptCase kExcerptCases[] = {
    {"short text unchanged", "BB.W w", 40, "BB.W w", "'BB.W w'"},
    {"empty text", "", 40, "", "''"},
    {"exactly the limit", std::string(40, 'B'), 40, std::string(40, 'B'),
     "'" + std::string(40, 'B') + "'"},
    {"one past the limit is cut", std::string(41, 'B'), 40, std::string(40, 'B') + "...",
     "'" + std::string(40, 'B') + "'..."},
    {"a position's dots stay inside the quotes", "...../.....", 8, "...../.....", "'...../..'..."},
    {"control bytes and a newline", std::string("a\x07\nb\x7F", 5), 40, "a\\x07\\x0Ab\\x7F",
     "'a\\x07\\x0Ab\\x7F'"},
    {"a NUL byte", std::string("B\0W", 3), 40, "B\\x00W", "'B\\x00W'"},
    {"bytes above ASCII", "\xC3\xA9", 40, "\\xC3\\xA9", "'\\xC3\\xA9'"},
    {"a backslash is doubled", "a\\x41", 40, "a\\\\x41", "'a\\\\x41'"},
    {"an escape is never split", "ab\x01", 5, "ab...", "'ab'..."},
};

TEST(Excerpt, QuotesAShortPrintableStart) {
    for (const ExcerptCase& c : kExcerptCases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(printable_excerpt(c.text, c.limit), c.printable);
        EXPECT_EQ(quoted_excerpt(c.text, c.limit), c.quoted);
    }
}

// Ten megabytes of anything come back as at most the limit and the cut marks.
TEST(Excerpt, HugeTextStaysShort) {
    std::string huge(10'000'000, '\n');
    // The 5 is two quotes plus three dots. Each newline escapes to four characters, so the exact
    // size also needs kExcerptLimit to be a multiple of four.
    EXPECT_EQ(quoted_excerpt(huge).size(), kExcerptLimit + 5);
    EXPECT_EQ(quoted_excerpt(huge).find('\n'), std::string::npos);
}

}  // namespace
}  // namespace alq
