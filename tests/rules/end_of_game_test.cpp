// end_of_game_test.cpp: game_over and check_draw of both variants by the stones left on the board.
#include <gtest/gtest.h>

#include <vector>

#include "rules_support.hpp"

namespace alq::testing {
namespace {

struct EndRow {
    const char* text;
    std::int32_t game_over;
    bool draw;
};

template <class V>
void expect_rows(const std::vector<EndRow>& rows) {
    for (const EndRow& row : rows) {
        SCOPED_TRACE(row.text);
        Loaded<V> loaded(row.text);
        EXPECT_EQ(loaded.board.game_over(), row.game_over);
        EXPECT_EQ(loaded.board.check_draw(), row.draw);
    }
}

TEST(EndOfGame, Game12) {
    expect_rows<Game12>({
        {"BBBBB/BBBBB/BB.WW/WWWWW/WWWWW w", 0, false},
        {"...../...../..W../...../..... w", -1, false},  // no black: white has won
        {"...../...../...../...../..... w", -1, false},  // nothing at all
        {"..B../...../...../...../..... b", 1, false},   // no white: black has won
        {"B...B/...../...../...../W...W w", 0, true},    // two against two
        {"...../..B../...../..W../..... w", 0, true},    // one against one
        {"B...B/...../...../...../W.... w", 0, false},   // two against one
        {"B..../...../...../...../W...W w", 0, false},   // one against two
        {"BBB../...../...../...../WWW.. w", 0, false},   // three against three
    });
}

// Stones beside the four corner cells count like any others; the corners add nothing.
TEST(EndOfGame, Game15) {
    expect_rows<Game15>({
        {"-BBB-/BBBBB/BBBBB/BB.WW/WWWWW/WWWWW/-WWW- w", 0, false},
        {"-B.B-/...../...../...../...../...../-W.W- w", 0, true},
        {"-.B.-/...../...../...../...../...../-.W.- b", 0, true},
        {"-B.B-/...../...../...../...../...../-W..- w", 0, false},
        {"-BBB-/...../...../...../...../...../-WWW- w", 0, false},
        {"-B.B-/...../...../...../...../...../-...- w", 1, false},
        {"-...-/...../...../...../...../...../-W.W- w", -1, false},
        {"-...-/...../...../...../...../...../-...- w", -1, false},
    });
}

}  // namespace
}  // namespace alq::testing
