// capture_test.cpp: captures in play: take-off, the counts of captured stones, refusals,
// distances.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "rules_support.hpp"

namespace alq::testing {
namespace {

// A board of `victims` stones of one colour filling the points row-major from (0,0), and one
// capturer of the other colour at (rows-2, 0), which jumps over (rows-2, 1) onto (rows-2, 2).
template <class V>
std::string tray_board(bool victims_white) {
    std::string text;
    int placed = 0;
    for (int x = 0; x < V::rows; ++x) {
        text += x > 0 ? "/" : "";
        for (int z = 0; z < V::columns; ++z) {
            if (!V::is_point(x, z)) {
                text += '-';
            } else if (x == V::rows - 2 && z == 0) {
                text += victims_white ? 'B' : 'W';
            } else if (x < V::rows - 2 && placed < V::stones_per_side) {
                text += victims_white ? 'W' : 'B';
                ++placed;
            } else {
                text += '.';
            }
        }
    }
    return text + " w";
}

// Captures every stone of one colour in turn, each from the same midpoint; checks the counters
// and the captured stones' state.
template <class V>
void expect_every_stone_counted(bool victims_white) {
    SCOPED_TRACE(victims_white ? "white captured" : "black captured");
    StoneBoard<V> scene(tray_board<V>(victims_white));
    RulesBoard<V>& board = scene.board;
    const int mid_x = V::rows - 2;
    StoneOf<V>* capturer = scene.at(mid_x, 0);
    ASSERT_NE(capturer, nullptr);
    board.selected_stone = capturer;

    std::set<const StoneOf<V>*> taken;
    int captured = 0;
    for (StoneOf<V>* victim : scene.stones) {
        if (victim == capturer) {
            continue;
        }
        board.stones_on_board[victim->current_x][victim->current_z] = nullptr;
        victim->set_position(mid_x, 1);
        board.stones_on_board[mid_x][1] = victim;

        ASSERT_EQ(board.is_valid_killer_move(mid_x, 2), victim);
        EXPECT_FALSE(victim->is_active);
        EXPECT_EQ(board.stones_on_board[mid_x][1], nullptr);
        EXPECT_EQ(victim->current_x, mid_x);
        EXPECT_EQ(victim->current_z, 1);
        // The capturer is left where it was: the caller moves it.
        EXPECT_EQ(board.stones_on_board[mid_x][0], capturer);
        EXPECT_EQ(board.stones_on_board[mid_x][2], nullptr);

        EXPECT_TRUE(taken.insert(victim).second) << victim->name << " taken twice";
        ++captured;
        EXPECT_EQ(victims_white ? board.index_2 : board.index_1, captured - 1);
        EXPECT_EQ(victims_white ? board.index_1 : board.index_2, -1);
    }
    EXPECT_EQ(captured, V::stones_per_side);
    // With every stone of one colour gone, the other side has won.
    EXPECT_EQ(board.game_over(), victims_white ? 1 : -1);
}

TEST(Captures, Game12CountsEveryCapturedStone) {
    expect_every_stone_counted<Game12>(true);
    expect_every_stone_counted<Game12>(false);
}

TEST(Captures, Game15CountsEveryCapturedStone) {
    expect_every_stone_counted<Game15>(true);
    expect_every_stone_counted<Game15>(false);
}

// A jump the rules refuse returns null and changes nothing; the legal one beside them does.
TEST(Captures, RefusedJumpsChangeNothing) {
    struct Case {
        const char* what;
        const char* text;
        int select_x, select_z;  // -1: nothing selected
        int to_x, to_z;
        bool legal;
    };
    const Case cases[] = {
        {"own colour", "...../..B../..W../..W../..... w", 2, 2, 4, 2, false},
        {"empty midpoint", "...../..B../..W../..W../..... w", 2, 2, 2, 4, false},
        {"occupied target", "..B../..B../..W../..W../..... w", 2, 2, 0, 2, false},
        {"no selection", "...../..B../..W../..W../..... w", -1, -1, 0, 2, false},
        {"black over own", "...../..B../..B../...../..W.. b", 1, 2, 3, 2, false},
        {"legal", "...../..B../..W../..W../..... w", 2, 2, 0, 2, true},
        {"legal black", "...../..B../..W../...../..... b", 1, 2, 3, 2, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        StoneBoard<Game12> scene(c.text);
        scene.board.selected_stone = c.select_x < 0 ? nullptr : scene.at(c.select_x, c.select_z);
        const auto before = snapshot(scene.board, scene.stones);
        const playerStone* taken = scene.board.is_valid_killer_move(c.to_x, c.to_z);
        EXPECT_EQ(taken != nullptr, c.legal);
        EXPECT_EQ(snapshot(scene.board, scene.stones) == before, !c.legal);
    }
}

// Squared distance from the selected stone: 1 and 2 are steps, 4 and 8 jumps.
TEST(Captures, KillerMoveIsAJumpByDistance) {
    StoneBoard<Game12> scene("...../...../..W../...../..... w");
    scene.board.selected_stone = scene.at(2, 2);
    struct Case {
        int x, z;
        bool jump;
    };
    const Case cases[] = {
        {2, 3, false}, {1, 2, false}, {3, 3, false}, {1, 1, false},
        {2, 4, true},  {0, 2, true},  {4, 4, true},  {0, 0, true},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(scene.board.is_killer_move(c.x, c.z), c.jump) << c.x << "," << c.z;
        EXPECT_EQ(RulesBoard<Game12>::is_killer_move_ai(Move(2, 2, c.x, c.z, nullptr, "")), c.jump)
            << c.x << "," << c.z;
    }
    StoneBoard<Game15> scene15("-...-/...../...../..W../...../...../-...- w");
    scene15.board.selected_stone = scene15.at(3, 2);
    EXPECT_FALSE(scene15.board.is_killer_move(4, 3));
    EXPECT_TRUE(scene15.board.is_killer_move(5, 4));
    EXPECT_TRUE(RulesBoard<Game15>::is_killer_move_ai(Move16(3, 2, 1, 2, nullptr, "")));
    EXPECT_FALSE(RulesBoard<Game15>::is_killer_move_ai(Move16(3, 2, 2, 1, nullptr, "")));
}

}  // namespace
}  // namespace alq::testing
