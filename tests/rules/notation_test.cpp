// notation_test.cpp: position text of both variants: round trips, installed stones, refused inputs.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "rules_support.hpp"

namespace alq::testing {
namespace {

// Checks reading and writing of position text against each other and against the reference reader.
// Each text is parsed, installed on an empty board and formatted back, which must give the same
// string. A text that fails to parse ends the helper at the ASSERT, so later texts in the list go
// unchecked.
template <class V>
void expect_round_trips(const std::vector<std::string>& texts) {
    for (const std::string& text : texts) {
        SCOPED_TRACE(text);
        std::string error;
        auto position = Position<V>::parse(text, error);
        ASSERT_TRUE(position.has_value()) << error;
        EXPECT_EQ(position->side_to_move(), side_of(text));
        RulesBoard<V> board;
        position->install(board);
        EXPECT_EQ(Position<V>::format(board, position->side_to_move()), text);
        const reference::Board cells = reference::read(text);
        // Comparing each cell with the independent reader catches an error that parsing and
        // formatting both make and that would cancel out in the round trip. Corner cells marked
        // '-' are compared too.
        for (int x = 0; x < V::rows; ++x) {
            for (int z = 0; z < V::columns; ++z) {
                EXPECT_EQ(position->cell(x, z), cells.at({x, z}));
            }
        }
    }
}

TEST(Notation, RoundTrips) {
    expect_round_trips<Game12>({Position<Game12>::start_text(), "BBBBB/BBBBB/BB.WW/WWWWW/WWWWW b",
                                "BB.BB/B.B.B/.BWB./W.W.W/WW.WW b",
                                "...../...../...../...../..... w"});
    expect_round_trips<Game15>({Position<Game15>::start_text(),
                                "-WBW-/.B.B./...../...../...../.W.W./-BWB- w",
                                "-...-/...../...../...../...../...../-...- b"});
    // A round trip only shows that the start text agrees with itself, so the literals pin its
    // actual content.
    EXPECT_EQ(Position<Game12>::start_text(), "BBBBB/BBBBB/BB.WW/WWWWW/WWWWW w");
    EXPECT_EQ(Position<Game15>::start_text(), "-BBB-/BBBBB/BBBBB/BB.WW/WWWWW/WWWWW/-WWW- w");
}

// install puts fresh stones in play, named per colour in row-major order, and clears the rest.
TEST(Notation, InstallMakesStonesInPlay) {
    std::string error;
    auto position = Position<Game12>::parse("WB.../...../...../...../...BW b", error);
    ASSERT_TRUE(position.has_value()) << error;
    RulesBoard<Game12> first;
    // This board already holds the 24 stones of the start position, so installing over it shows
    // whether old stones are removed.
    Loaded<Game12> filled(Position<Game12>::start_text());
    position->install(first);
    position->install(filled.board);
    const auto stones = stones_on(first);
    // The size must be asserted before the loop, which indexes the four names by stone.
    ASSERT_EQ(stones.size(), 4u);
    // Each colour has its own counter: (0,0) is W0, (0,1) is B0, then (4,3) is B1 and (4,4) is W1.
    const char* names[] = {"W0", "B0", "B1", "W1"};
    for (std::size_t i = 0; i < stones.size(); ++i) {
        EXPECT_EQ(stones[i]->name, names[i]);
        EXPECT_TRUE(stones[i]->is_active);
        EXPECT_EQ(stones[i]->value, stones[i]->is_white ? -10 : 10);
        EXPECT_EQ(stones[i]->is_white, names[i][0] == 'W');
    }
    EXPECT_EQ(stones[3]->current_x, 4);
    EXPECT_EQ(stones[3]->current_z, 4);
    EXPECT_EQ(Position<Game12>::format(filled.board, 1), "WB.../...../...../...../...BW b");
    // Two installs of one position must not share stone objects, or a change made through one
    // board would show on the other.
    EXPECT_NE(filled.board.stones_on_board[0][0], first.stones_on_board[0][0]);
}

// A refusal needs both signs: no position returned and a non-empty error message.
template <class V>
void expect_refused(const std::vector<std::string>& texts) {
    for (const std::string& text : texts) {
        // The quotes keep an empty text or a trailing space visible in the trace.
        SCOPED_TRACE("\"" + text + "\"");
        std::string error;
        EXPECT_FALSE(Position<V>::parse(text, error).has_value());
        EXPECT_FALSE(error.empty());
    }
}

TEST(Notation, BadInputsAreRefused) {
    // Letter case matters: 'W' is a stone and 'w' a side, and neither is accepted in the other's
    // place. The count limit is twelve stones per colour.
    expect_refused<Game12>({
        "",
        "BBBBB/BBBBB/BB.WW/WWWWW w",              // four rows
        "BBBBB/BBBBB/BB.WW/WWWWW/WWWWW/..... w",  // six rows
        "BBBBB/BBBBB/BB.WW/WWWWW/WWWWW/ w",       // a trailing slash
        "BBBB/BBBBB/BB.WW/WWWWW/WWWWW w",         // a short row
        "BBBBB/BBBBB/BB.WW/WWWWWW/WWWWW w",       // a long row
        "BBBBB/BBBBB/BBxWW/WWWWW/WWWWW w",        // unknown letter
        "BBBBB/BBBBB/BBwWW/WWWWW/WWWWW w",        // side letter in a row
        "BBBBB/BBBBB/BB-WW/WWWWW/WWWWW w",        // '-' on a point
        "BBBBB/BBBBB/BB.WW/WWWWW/WWWWW x",        // bad side
        "BBBBB/BBBBB/BB.WW/WWWWW/WWWWW W",
        "BBBBB/BBBBB/BB.WW/WWWWW/WWWWW",  // no side
        "BBBBB/BBBBB/BB.WW/WWWWW/WWWWW ",
        "BBBBB/BBBBB/BB.WW/WWWWW/WWWWW w extra",  // trailing text
        "BBBBB/BBBBB/BB.WW/WWWWW/WWWWW wb",
        "BBBBB/BBBBB/BBBWW/WWWWW/WWWWW w",  // thirteen black
        "WWWWW/BBBBB/BB.WW/WWWWW/WWWWW w",  // seventeen white
    });
    // Here '-' belongs on the four corners and nowhere else, and '.' only on points. The limit is
    // fifteen stones per colour.
    expect_refused<Game15>({
        "",
        Position<Game12>::start_text(),                 // the other board
        "BBBB-/BBBBB/BBBBB/BB.WW/WWWWW/WWWWW/-WWW- w",  // a stone on a corner
        "-BBB-/BBBBB/BBBBB/BB.WW/WWWWW/WWWWW/-WWWW w",
        ".BBB-/BBBBB/BBBBB/BB.WW/WWWWW/WWWWW/-WWW- w",  // '.' on a corner
        "-BBB-/-BBBB/BBBBB/BB.WW/WWWWW/WWWWW/-WWW- w",  // '-' on a point
        "-BBB-/BBBBB/BBBBB/BBBWW/WWWWW/WWWWW/-WWW- w",  // sixteen black
        "-BBB-/BBBBB/BBBBB/BB.WW/WWWWW/WWWWW/-WWW- b x",
        "-BBB-/BBBBB/BBBBB/BB.WW/WWWWW/WWWWW/-WWW-",
    });
}

}  // namespace
}  // namespace alq::testing
