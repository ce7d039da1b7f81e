// computer_turn_test.cpp: the computer's turn in a live scene: the search on one frame and the
// move on the next, the 15 game's two log lines, and a seeded game that replays move for move.
#include <gtest/gtest.h>

#include <random>
#include <sstream>

#include "live_match.hpp"

namespace alq::testing {
namespace {

template <class M>
std::string move_text(const M& move) {
    std::ostringstream text;
    text << move.from_x << "," << move.from_z << "-" << move.to_x << "," << move.to_z;
    return text.str();
}

template <class V>
class ComputerTurnTest : public ::testing::Test {};
TYPED_TEST_SUITE(ComputerTurnTest, BothVariants, VariantName);

// White steps onto the centre. In the frame its glide ends the computer searches and picks its
// stone, leaving the board as it was; in the next frame that stone starts its glide to the
// chosen point. The 15 game names the stone, then where it heads; the 12 game writes neither.
TYPED_TEST(ComputerTurnTest, SearchesOnOneFrameAndMovesOnTheNext) {
    using V = TypeParam;
    LiveMatch<V> live({.face_to_face = false, .difficulty = 2});
    live.engine().set_random_factory(seeded_factory(5));
    auto& match = live.match();
    live.tap_cell(V::centre_x, V::centre_z + 1);
    live.tap_cell(V::centre_x, V::centre_z);
    while (match.is_moving) {
        live.step();
    }
    // The frame in which white arrived.
    ASSERT_FALSE(match.is_white_turn);
    ASSERT_NE(match.selected_stone, nullptr) << "no search in the frame the turn passed";
    ASSERT_TRUE(match.ai_move.has_value());
    const auto move = *match.ai_move;
    auto* chosen = match.selected_stone;
    EXPECT_FALSE(chosen->is_white);
    EXPECT_EQ(live.stone_at(move.from_x, move.from_z), chosen);
    EXPECT_FALSE(match.is_moving);
    const std::string after_white = live.board_text();
    const bool fifteen = std::is_same_v<V, Game15>;
    EXPECT_EQ(live.log_count("AI SELCETED " + chosen->name), fifteen ? 1 : 0);
    EXPECT_EQ(live.log_count_starting("AI MOVING STONE TO "), 0);

    live.step();
    EXPECT_TRUE(match.is_moving);
    EXPECT_TRUE(chosen->animating);
    EXPECT_EQ(live.stone_at(move.to_x, move.to_z), chosen);
    EXPECT_EQ(live.stone_at(move.from_x, move.from_z), nullptr);
    EXPECT_EQ(chosen->current_x, move.to_x);
    EXPECT_EQ(chosen->current_z, move.to_z);
    EXPECT_NE(live.board_text(), after_white);
    const auto target = MatchController<V>::get_postion_from_index(move.to_x, move.to_z);
    std::ostringstream heading;
    heading << "AI MOVING STONE TO " << target[0] << " " << target[1] << " " << target[2]
            << "  MATRIX  " << move.to_x << " " << move.to_z;
    EXPECT_EQ(live.log_count(heading.str()), fifteen ? 1 : 0) << heading.str();
    EXPECT_EQ(live.log_count_starting("AI "), fifteen ? 2 : 0);
    EXPECT_EQ(live.log_count("MOVING STONE..... "), 1) << "only the person's move says so";

    while (match.is_moving) {
        live.step();
    }
    EXPECT_TRUE(match.is_white_turn);
    EXPECT_EQ(match.selected_stone, nullptr);
    ASSERT_TRUE(match.ai_move.has_value()) << "the computer's move is kept as its last";
    EXPECT_EQ(move_text(*match.ai_move), move_text(move));
}

// A search that chooses nothing (every acceptance draw fails) picks nothing: the next frame
// searches again, and taps of that frame still wait for white's turn.
TYPED_TEST(ComputerTurnTest, NoChoiceSearchesAgainNextFrame) {
    using V = TypeParam;
    LiveMatch<V> live({.face_to_face = false});
    live.engine().set_random_factory(constant_factory(0.99));
    auto& match = live.match();
    live.tap_cell(V::centre_x, V::centre_z + 1);
    live.tap_cell(V::centre_x, V::centre_z);
    while (match.is_moving) {
        live.step();
    }
    const std::string board = live.board_text();
    for (int frame = 0; frame < 5; ++frame) {
        live.step();
        EXPECT_EQ(match.selected_stone, nullptr);
        EXPECT_FALSE(match.ai_move.has_value());
        EXPECT_EQ(match.result, MatchResult::None) << "a computer with moves is not blocked";
    }
    EXPECT_EQ(live.board_text(), board);
    live.engine().set_random_factory(constant_factory(0.0));
    live.step(2);
    EXPECT_TRUE(match.is_moving);
}

// One game against the computer: white plays moves chosen by its own seeded generator, by taps;
// the computer draws from the engine's seeded factory. Returns every move, in order.
template <class V>
std::vector<std::string> seeded_game(std::uint64_t seed, int computer_moves) {
    LiveMatch<V> live({.face_to_face = false, .difficulty = 2});
    live.engine().set_random_factory(seeded_factory(seed));
    std::mt19937 white_choice(11);
    auto& match = live.match();
    std::vector<std::string> moves;
    while (static_cast<int>(moves.size()) < 2 * computer_moves &&
           match.result == MatchResult::None) {
        const MoveList<V> options = match.board().all_moves(-1);
        if (options.empty()) {
            break;
        }
        const auto& pick = options[static_cast<int>(white_choice() % options.size())];
        moves.push_back("W " + move_text(pick));
        live.play({pick.from_x, pick.from_z}, {pick.to_x, pick.to_z});
        if (match.ai_move.has_value() && match.result == MatchResult::None) {
            moves.push_back("B " + move_text(*match.ai_move));
        }
    }
    moves.push_back("value " + std::to_string(match.value));
    return moves;
}

TYPED_TEST(ComputerTurnTest, SeededGameReplaysMoveForMove) {
    using V = TypeParam;
    const std::vector<std::string> first = seeded_game<V>(2024, 12);
    const std::vector<std::string> second = seeded_game<V>(2024, 12);
    ASSERT_GE(first.size(), 10u);
    EXPECT_EQ(first, second);
}

}  // namespace
}  // namespace alq::testing
