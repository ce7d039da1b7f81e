// make_undo_test.cpp: the search's make and undo: restoring, nesting, balance, no scene effects.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "rules_support.hpp"

namespace alq::testing {
namespace {

// The rows of a board's text, without the side to move.
template <class V>
std::string rows_of(const RulesBoard<V>& board) {
    const std::string text = Position<V>::format(board, -1);
    return text.substr(0, text.find(' '));
}

std::string rows_of(const reference::Board& board) {
    const std::string text = reference::write(board);
    return text.substr(0, text.find(' '));
}

// The balance change a move must make: +(10 + w) for taking white, -(10 + w) for black, with
// w the weight of the taken stone's point.
template <class V>
std::int32_t expected_change(const RulesBoard<V>& board, const MoveOf<V>& move) {
    if (move.removed_stone == nullptr) {
        return 0;
    }
    const std::int32_t w =
        (*board.extra_values)[(move.from_x + move.to_x) / 2][(move.from_z + move.to_z) / 2];
    return move.removed_stone->is_white ? 10 + w : -(10 + w);
}

template <class V>
void expect_corners_empty(const RulesBoard<V>& board) {
    for (int x : {0, V::rows - 1}) {
        for (int z : {0, V::columns - 1}) {
            if (!V::is_point(x, z)) {
                EXPECT_EQ(board.stones_on_board[x][z], nullptr);
            }
        }
    }
}

template <class V>
class MakeUndo : public ::testing::Test {};
using Variants = ::testing::Types<Game12, Game15>;
TYPED_TEST_SUITE(MakeUndo, Variants);

// Every listed move of both sides makes the reference mover's position and the right balance
// change, and its undo restores the board exactly.
TYPED_TEST(MakeUndo, EveryMoveIsMadeAndUndoneExactly) {
    using V = TypeParam;
    for (const std::string& text : random_positions<V>(21, 8, 20)) {
        SCOPED_TRACE(text);
        Loaded<V> loaded(text);
        RulesBoard<V>& board = loaded.board;
        board.value = 5;  // any starting balance
        const auto stones = stones_on(board);
        for (std::int32_t team : {1, -1}) {
            reference::Board ref = reference::read(text);
            ref.side = team == 1 ? 'b' : 'w';
            const auto ref_moves = reference::moves(shape_of<V>(), ref);
            const auto moves = board.all_moves(team);
            ASSERT_EQ(moves.size(), static_cast<int>(ref_moves.size()));
            const auto before = snapshot(board, stones);
            for (int i = 0; i < moves.size(); ++i) {
                const auto& move = moves[i];
                StoneOf<V>* mover = board.stones_on_board[move.from_x][move.from_z];
                board.make_move(move);
                EXPECT_EQ(rows_of(board),
                          rows_of(reference::play(ref, ref_moves[static_cast<std::size_t>(i)])));
                EXPECT_EQ(board.stones_on_board[move.to_x][move.to_z], mover);
                EXPECT_EQ(mover->current_x, move.to_x);
                EXPECT_EQ(mover->current_z, move.to_z);
                EXPECT_EQ(board.value, 5 + expected_change(board, move));
                expect_corners_empty(board);
                board.undo_move(move);
                EXPECT_TRUE(snapshot(board, stones) == before)
                    << move.from_x << move.from_z << "->" << move.to_x << move.to_z;
            }
        }
    }
}

// make m1, make m2, undo m2, undo m1 restores each stage, for every reply m2 to every m1.
TYPED_TEST(MakeUndo, NestedPairsRestore) {
    using V = TypeParam;
    int recaptures = 0;  // replies that take the stone m1 moved
    for (const std::string& text : random_positions<V>(33, 4, 10)) {
        SCOPED_TRACE(text);
        Loaded<V> loaded(text);
        RulesBoard<V>& board = loaded.board;
        const auto stones = stones_on(board);
        const std::int32_t team = side_of(text);
        const auto before = snapshot(board, stones);
        for (const auto& m1 : board.all_moves(team)) {
            StoneOf<V>* mover = board.stones_on_board[m1.from_x][m1.from_z];
            board.make_move(m1);
            const auto after_m1 = snapshot(board, stones);
            for (const auto& m2 : board.all_moves(-team)) {
                recaptures += m2.removed_stone == mover ? 1 : 0;
                board.make_move(m2);
                board.undo_move(m2);
                EXPECT_TRUE(snapshot(board, stones) == after_m1);
            }
            board.undo_move(m1);
            EXPECT_TRUE(snapshot(board, stones) == before);
        }
    }
    EXPECT_GT(recaptures, 0);
}

// A reply that takes the stone just moved: the taken stone goes back to its new point on the
// reply's undo, and to its old one on the first move's undo.
template <class V>
void expect_recapture_restores(const char* text, int fx, int fz, int tx, int tz) {
    SCOPED_TRACE(text);
    Loaded<V> loaded(text);
    RulesBoard<V>& board = loaded.board;
    const auto stones = stones_on(board);
    const auto before = snapshot(board, stones);
    StoneOf<V>* mover = board.stones_on_board[fx][fz];
    const MoveOf<V> m1(fx, fz, tx, tz, nullptr, mover->name);
    board.make_move(m1);
    const auto after_m1 = snapshot(board, stones);
    const MoveOf<V>* m2 = nullptr;
    const auto replies = board.all_moves(1);
    for (const auto& reply : replies) {
        if (reply.removed_stone == mover) {
            m2 = &reply;
        }
    }
    ASSERT_NE(m2, nullptr);
    board.make_move(*m2);
    EXPECT_EQ(board.stones_on_board[tx][tz], nullptr);
    EXPECT_EQ(board.value, 10 + loaded.weights[tx][tz]);
    board.undo_move(*m2);
    EXPECT_TRUE(snapshot(board, stones) == after_m1);
    EXPECT_EQ(board.stones_on_board[tx][tz], mover);
    board.undo_move(m1);
    EXPECT_TRUE(snapshot(board, stones) == before);
    EXPECT_EQ(board.stones_on_board[fx][fz], mover);
}

TEST(MakeUndoRecapture, ReplyTakesTheStoneJustMoved) {
    expect_recapture_restores<Game12>("...../..B../...../..W../..... w", 3, 2, 2, 2);
    expect_recapture_restores<Game15>("-...-/...../..B../...../..W../...../-...- w", 4, 2, 3, 2);
    expect_recapture_restores<Game15>("-...-/...../...../...../...../.W.../-B..- w", 5, 1, 5, 2);
}

// Capturing white on weight w raises the balance by 10 + w, black lowers it by 10 + w, and the
// mover's own point plays no part; a step changes nothing.
TEST(MakeUndoBalance, CaptureAdjustment) {
    struct Case {
        const char* text;
        int fx, fz, tx, tz;
        std::int32_t change;  // with weights 1 + 3x + 7z
    };
    const Case cases[] = {
        {"...../..B../..W../...../..... w", 2, 2, 0, 2, -(10 + 1 + 3 + 14)},  // black on (1,2)
        {"...../..B../..W../...../..... b", 1, 2, 3, 2, 10 + 1 + 6 + 14},     // white on (2,2)
        {"W..../.B.../...../...../..... w", 0, 0, 2, 2, -(10 + 1 + 3 + 7)},   // black on (1,1)
        {"...../..B../..W../...../..... w", 2, 2, 3, 3, 0},                   // a step
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        Loaded<Game12> loaded(c.text);
        RulesBoard<Game12>& board = loaded.board;
        board.value = -7;
        const Move* found = nullptr;
        const auto moves = board.get_moves_from_position(c.fx, c.fz);
        for (const Move& m : moves) {
            if (m.to_x == c.tx && m.to_z == c.tz) {
                found = &m;
            }
        }
        ASSERT_NE(found, nullptr);
        board.make_move(*found);
        EXPECT_EQ(board.value, -7 + c.change);
        board.undo_move(*found);
        EXPECT_EQ(board.value, -7);
    }
    // The adjustment itself: sign of the stone's value times (10 + weight of its point).
    Loaded<Game15> fifteen("-W.B-/...../...../...../...../...../-...- w");
    EXPECT_EQ(fifteen.board.capture_adjustment(*fifteen.board.stones_on_board[0][1]), -(10 + 8));
    EXPECT_EQ(fifteen.board.capture_adjustment(*fifteen.board.stones_on_board[0][3]), 10 + 22);
}

// The search's make and undo of a capture take the stone off the grid only: it stays active and
// the counters do not move.
TYPED_TEST(MakeUndo, LeaveActiveFlagsAndCountersAlone) {
    using V = TypeParam;
    const bool twelve = std::is_same_v<V, Game12>;
    StoneBoard<V> scene(twelve ? "...../..B../..W../..W../..... w"
                               : "-...-/...../..B../..W../..W../...../-...- w");
    RulesBoard<V>& board = scene.board;
    const auto before = snapshot(board, scene.stones);
    const int x = twelve ? 2 : 3;
    const auto moves = board.get_moves_from_position(x, 2);
    ASSERT_FALSE(moves.empty());
    ASSERT_NE(moves[0].removed_stone, nullptr);
    StoneOf<V>* taken = moves[0].removed_stone;
    board.make_move(moves[0]);
    EXPECT_TRUE(taken->is_active);
    EXPECT_EQ(taken->current_x, x - 1) << "the taken stone still names its point";
    EXPECT_EQ(board.index_1, -1);
    EXPECT_EQ(board.index_2, -1);
    for (std::size_t i = 0; i < scene.stones.size(); ++i) {
        EXPECT_TRUE(scene.stones[i]->is_active);
    }
    board.undo_move(moves[0]);
    EXPECT_TRUE(snapshot(board, scene.stones) == before);
}

}  // namespace
}  // namespace alq::testing
