// moves_test.cpp: move lists of a stone and of a side, their order, and the reference's lists.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "rules_support.hpp"

namespace alq::testing {
namespace {

using reference::Point;

// A move as (from, to, captured point or none).
struct Listed {
    Point from;
    Point to;
    bool capture;
    friend bool operator==(const Listed&, const Listed&) = default;
};

std::ostream& operator<<(std::ostream& out, const Listed& m) {
    return out << "(" << m.from.x << "," << m.from.z << ")->(" << m.to.x << "," << m.to.z << ")"
               << (m.capture ? "x" : "");
}

template <class V>
std::vector<Listed> listed(const RulesBoard<V>& board, const MoveList<V>& moves) {
    std::vector<Listed> out;
    for (const auto& m : moves) {
        out.push_back({{m.from_x, m.from_z}, {m.to_x, m.to_z}, m.removed_stone != nullptr});
        // A capture names the stone on the midpoint, and the move names its mover.
        if (m.removed_stone != nullptr) {
            EXPECT_EQ(m.removed_stone,
                      board.stones_on_board[(m.from_x + m.to_x) / 2][(m.from_z + m.to_z) / 2]);
        }
        EXPECT_EQ(m.name, board.stones_on_board[m.from_x][m.from_z]->name);
    }
    return out;
}

// Steps into the centre from each origin, in that order.
std::vector<Listed> steps_into(Point centre, const std::vector<Point>& origins) {
    std::vector<Listed> out;
    for (Point from : origins) {
        out.push_back({from, centre, false});
    }
    return out;
}

TEST(MoveGeneration, StartPositionsListTheFourStepsIntoTheCentre) {
    Loaded<Game12> twelve(Position<Game12>::start_text());
    EXPECT_EQ(listed(twelve.board, twelve.board.all_moves(1)),
              steps_into({2, 2}, {{1, 1}, {1, 2}, {1, 3}, {2, 1}}));
    EXPECT_EQ(listed(twelve.board, twelve.board.all_moves(-1)),
              steps_into({2, 2}, {{2, 3}, {3, 1}, {3, 2}, {3, 3}}));

    Loaded<Game15> fifteen(Position<Game15>::start_text());
    EXPECT_EQ(listed(fifteen.board, fifteen.board.all_moves(1)),
              steps_into({3, 2}, {{2, 1}, {2, 2}, {2, 3}, {3, 1}}));
    EXPECT_EQ(listed(fifteen.board, fifteen.board.all_moves(-1)),
              steps_into({3, 2}, {{3, 3}, {4, 1}, {4, 2}, {4, 3}}));

    for (int team : {0, 2, -2}) {
        EXPECT_TRUE(twelve.board.all_moves(team).empty()) << team;
        EXPECT_TRUE(fifteen.board.all_moves(team).empty()) << team;
    }
}

// A stone that can both step and capture lists both, by destination alone.
TEST(MoveGeneration, StepsAndCapturesMixInDestinationOrder) {
    Loaded<Game12> twelve("...../..B../..W../...../..... w");
    EXPECT_EQ(listed(twelve.board, twelve.board.get_moves_from_position(2, 2)),
              (std::vector<Listed>{{{2, 2}, {0, 2}, true},
                                   {{2, 2}, {1, 1}, false},
                                   {{2, 2}, {1, 3}, false},
                                   {{2, 2}, {2, 1}, false},
                                   {{2, 2}, {2, 3}, false},
                                   {{2, 2}, {3, 1}, false},
                                   {{2, 2}, {3, 2}, false},
                                   {{2, 2}, {3, 3}, false}}));

    Loaded<Game15> fifteen("-...-/...../...../..W../..B../...../-...- w");
    EXPECT_EQ(listed(fifteen.board, fifteen.board.get_moves_from_position(3, 2)),
              (std::vector<Listed>{{{3, 2}, {2, 1}, false},
                                   {{3, 2}, {2, 2}, false},
                                   {{3, 2}, {2, 3}, false},
                                   {{3, 2}, {3, 1}, false},
                                   {{3, 2}, {3, 3}, false},
                                   {{3, 2}, {4, 1}, false},
                                   {{3, 2}, {4, 3}, false},
                                   {{3, 2}, {5, 2}, true}}));
}

// Nothing jumps over an empty point or an own stone, and a hemmed-in stone has no move.
TEST(MoveGeneration, NoJumpWithoutAnEnemyToTake) {
    Loaded<Game12> own("...../..W../..W../...../..... w");
    for (const Listed& m : listed(own.board, own.board.all_moves(-1))) {
        EXPECT_FALSE(m.capture) << m;
        const int dx = m.to.x - m.from.x;
        const int dz = m.to.z - m.from.z;
        EXPECT_LE(dx * dx + dz * dz, 2) << m;
    }
    EXPECT_EQ(own.board.all_moves(-1).size(), 7 + 3);

    Loaded<Game12> hemmed("BWW../WW.../W.W../...../..... b");
    EXPECT_TRUE(hemmed.board.get_moves_from_position(0, 0).empty());
    EXPECT_TRUE(hemmed.board.all_moves(1).empty());

    Loaded<Game15> corner("-WBW-/..W../..W../...../...../...../-...- b");
    EXPECT_TRUE(corner.board.get_moves_from_position(0, 2).empty());
}

// On many positions both sides' move lists equal the reference mover's, order included, and
// the capture checks of a move record agree with them.
template <class V>
void expect_lists_match_reference(unsigned seed) {
    for (const std::string& text : random_positions<V>(seed, 8, 30)) {
        SCOPED_TRACE(text);
        Loaded<V> loaded(text);
        for (char side : {'w', 'b'}) {
            reference::Board ref = reference::read(text);
            ref.side = side;
            std::vector<Listed> expected;
            for (const auto& m : reference::moves(shape_of<V>(), ref)) {
                expected.push_back({m.from, m.to, m.capture});
            }
            const auto moves = loaded.board.all_moves(side == 'b' ? 1 : -1);
            EXPECT_EQ(listed(loaded.board, moves), expected) << "side " << side;
            for (const auto& m : moves) {
                const bool capture = m.removed_stone != nullptr;
                EXPECT_EQ(RulesBoard<V>::is_killer_move_ai(m), capture);
                if (capture) {
                    EXPECT_TRUE(loaded.board.is_valid_killer_move_ai(m));
                }
            }
        }
        EXPECT_EQ(loaded.text(side_of(text)), text);
    }
}

TEST(MoveGeneration, Game12ListsMatchTheReferenceMover) {
    expect_lists_match_reference<Game12>(7);
}
TEST(MoveGeneration, Game15ListsMatchTheReferenceMover) {
    expect_lists_match_reference<Game15>(8);
}

// The search's capture check reads the midpoint and the origin only.
TEST(MoveGeneration, ValidKillerMoveAiNeedsAnEnemyOnTheMidpoint) {
    Loaded<Game12> loaded("...../.WB../.W.W./...../..... w");
    struct Case {
        Move move;
        bool valid;
    };
    const Case cases[] = {
        {Move(1, 1, 1, 3, nullptr, ""), true},   // over black
        {Move(2, 1, 0, 1, nullptr, ""), false},  // over white, its own colour
        {Move(2, 1, 2, 3, nullptr, ""), false},  // over an empty point
        {Move(1, 2, 3, 2, nullptr, ""), false},  // black over an empty point
        {Move(1, 2, 1, 0, nullptr, ""), true},   // black over white
    };
    for (const Case& c : cases) {
        EXPECT_EQ(loaded.board.is_valid_killer_move_ai(c.move), c.valid)
            << c.move.from_x << c.move.from_z << "->" << c.move.to_x << c.move.to_z;
    }
}

}  // namespace
}  // namespace alq::testing
