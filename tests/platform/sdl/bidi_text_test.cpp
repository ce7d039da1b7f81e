// bidi_text_test.cpp: right-to-left lines as they are drawn: in visual order, with Arabic letters
// in their joined forms, the left-to-right runs (numbers, Latin words) kept in their own order.
#include <gtest/gtest.h>

#include <string>

#include "platform/sdl/bidi_text.hpp"

namespace engine::sdl {
namespace {

struct LineCase {
    const char* name;
    const char* logical;
    const char* visual;
};

TEST(RightToLeftLine, OrdersAndJoins) {
    const LineCase cases[] = {
        // alef, lam, ain, beh: alef stands alone, lam starts the joined run, beh ends it; drawn
        // from the right.
        {"a joined word", "العب", "\uFE90\uFECC\uFEDF\uFE8D"},
        // lam then alef become their one ligature, and the fill that FriBidi leaves is dropped.
        {"lam-alef", "لا", "\uFEFB"},
        // A number keeps its digits' order at the line's visual left; dal, waw and reh join
        // only to the letter before them, so each stands alone here.
        {"a number", "دور 12", "12 \uFEAD\uFEED\uFEA9"},
        {"Latin alone", "Alquerque 12", "Alquerque 12"},
        // A closing bracket in a right-to-left run is mirrored.
        {"brackets", "(ب)", "(\uFE8F)"},
        {"empty", "", ""},
    };
    for (const LineCase& c : cases) {
        EXPECT_EQ(right_to_left_line(c.logical), c.visual) << c.name;
    }
}

// Joining keeps the reading order, so that a text is measured and broken into lines as drawn.
TEST(RightToLeftLine, JoinsInReadingOrder) {
    EXPECT_EQ(joined_letters("العب"), "\uFE8D\uFEDF\uFECC\uFE90");
    EXPECT_EQ(joined_letters("Play"), "Play");
    // Joined letters draw the same when ordered again.
    EXPECT_EQ(right_to_left_line(joined_letters("العب")), right_to_left_line("العب"));
}

// Bytes that are not UTF-8 come back as some text, never a crash or a read past the end (the
// sanitizer build watches).
TEST(RightToLeftLine, SurvivesBrokenText) {
    for (const std::string& broken :
         {std::string("\xD8"), std::string("\xFF\xFE\xD9\x84"), std::string(1, '\0'),
          std::string("ب\xE2\x80"), std::string(70000, 'x')}) {
        (void)right_to_left_line(broken);
        (void)joined_letters(broken);
    }
}

}  // namespace
}  // namespace engine::sdl
