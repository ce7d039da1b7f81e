// capture_test.cpp: captures in play on scene stones: take-off, tray slots, refusals, distances.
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

struct TrayCase {
    bool victims_white;
    int first_slot;
    int second_slot;
};

// Captures every stone of one colour in turn, each from the same midpoint; checks the slots
// they land on, the counters and the captured stones' state.
template <class V>
void expect_tray_fills(const TrayCase& c) {
    SCOPED_TRACE(c.victims_white ? "white captured" : "black captured");
    SceneBoard<V> scene(tray_board<V>(c.victims_white));
    RulesBoard<V>& board = scene.board;
    const int mid_x = V::rows - 2;
    StoneOf<V>* capturer = scene.at(mid_x, 0);
    ASSERT_NE(capturer, nullptr);
    board.selected_stone = capturer;
    const std::vector<glm::vec3>& tray =
        c.victims_white ? board.player_stones_2_pos : board.player_stones_1_pos;

    std::set<int> used;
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

        int slot = -1;
        for (int s = 0; s < V::stones_per_side; ++s) {
            if (victim->game_object()->position() == tray[static_cast<std::size_t>(s)]) {
                slot = s;
            }
        }
        if (captured == 0) {
            EXPECT_EQ(slot, c.first_slot);
        } else if (captured == 1) {
            EXPECT_EQ(slot, c.second_slot);
        }
        EXPECT_TRUE(used.insert(slot).second) << "slot " << slot << " used twice";
        ++captured;
        EXPECT_EQ(c.victims_white ? board.index_2 : board.index_1, captured - 1);
        EXPECT_EQ(c.victims_white ? board.index_1 : board.index_2, -1);
    }
    EXPECT_EQ(captured, V::stones_per_side);
    EXPECT_EQ(used.size(), static_cast<std::size_t>(V::stones_per_side));
    EXPECT_EQ(used.count(-1), 0u);
    // With every stone of one colour gone, the other side has won.
    EXPECT_EQ(board.game_over(), c.victims_white ? 1 : -1);
}

TEST(Captures, Game12TraysFill) {
    expect_tray_fills<Game12>({true, 0, 1});
    expect_tray_fills<Game12>({false, 11, 10});
}

TEST(Captures, Game15TraysFill) {
    expect_tray_fills<Game15>({true, 14, 13});
    expect_tray_fills<Game15>({false, 14, 13});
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
        SceneBoard<Game12> scene(c.text);
        scene.board.selected_stone = c.select_x < 0 ? nullptr : scene.at(c.select_x, c.select_z);
        const auto before = snapshot(scene.board, scene.stones);
        const playerStone* taken = scene.board.is_valid_killer_move(c.to_x, c.to_z);
        EXPECT_EQ(taken != nullptr, c.legal);
        EXPECT_EQ(snapshot(scene.board, scene.stones) == before, !c.legal);
    }
}

// Squared distance from the selected stone: 1 and 2 are steps, 4 and 8 jumps.
TEST(Captures, KillerMoveIsAJumpByDistance) {
    SceneBoard<Game12> scene("...../...../..W../...../..... w");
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
    SceneBoard<Game15> scene15("-...-/...../...../..W../...../...../-...- w");
    scene15.board.selected_stone = scene15.at(3, 2);
    EXPECT_FALSE(scene15.board.is_killer_move(4, 3));
    EXPECT_TRUE(scene15.board.is_killer_move(5, 4));
    EXPECT_TRUE(RulesBoard<Game15>::is_killer_move_ai(Move16(3, 2, 1, 2, nullptr, "")));
    EXPECT_FALSE(RulesBoard<Game15>::is_killer_move_ai(Move16(3, 2, 2, 1, nullptr, "")));
}

}  // namespace
}  // namespace alq::testing
