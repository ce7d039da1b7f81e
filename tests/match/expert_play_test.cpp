// expert_play_test.cpp: the Expert in the game: a whole game against it on the headless backend,
// its thinking in slices that stay within a frame's share, the status line while it thinks, the
// move of a whole search, and the hint for the person to move (the button's, the H key's).
#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <optional>

#include "live_match.hpp"
#include "support/busy_machine.hpp"
#include "opponent/expert_search.hpp"
#include "scenes/board_scenes.hpp"

namespace alq {
namespace {

using testing::LiveMatch;
using testing::MatchSetup;

MatchSetup against_the_expert() {
    MatchSetup setup;
    setup.face_to_face = false;
    setup.expert = true;
    return setup;
}

// The move that one whole search of the match's position finds for the side to move.
template <class V>
CoreMove whole_search_move(const MatchController<V>& match) {
    auto search = std::make_unique<expert::ExpertSearch<V>>();
    search->start(match.board().core_position(match.is_white_turn ? -1 : 1, match.quiet_moves),
                  expert::SearchOptions{});
    search->run();
    return search->best_move();
}

// The Expert that plays the computer's side of the match, or null when a level plays it.
template <class V>
const ExpertOpponent<V>* expert_of(const MatchController<V>& match) {
    return dynamic_cast<const ExpertOpponent<V>*>(match.opponent());
}

template <class V>
CoreMove expert_move_of(const MoveOf<V>& move) {
    return make_core_move(cell_bit<V>(move.from_x, move.from_z), cell_bit<V>(move.to_x, move.to_z),
                          move.removed_stone != nullptr);
}

// White plays its first listed move every turn; the Expert plays black. Every frame's slice of
// thought stays within the limit, the Expert thinks while white's stone glides, the status line
// says the computer is thinking while it thinks on its own turn, asking for every next frame at
// once, and each of its moves is the move of one whole search of the position it faces.
template <class V>
void play_a_whole_game() {
    LiveMatch<V> live(against_the_expert());
    MatchController<V>& match = live.match();
    ASSERT_NE(expert_of(match), nullptr);
    int expert_moves = 0;
    int thinking_ahead_frames = 0;
    for (int turn = 0; turn < 400 && match.result == MatchResult::None; ++turn) {
        ASSERT_GE(live.settle(), 0);
        if (match.result != MatchResult::None) {
            break;
        }
        const MoveList<V> moves = match.board().all_moves(-1);
        ASSERT_FALSE(moves.empty());
        live.tap_cell(moves[0].from_x, moves[0].from_z);
        live.tap_cell(moves[0].to_x, moves[0].to_z);
        // From the frame of the move on, through its glide, the Expert already thinks about the
        // position it leaves, and the status line says so; once it has its answer, the computer
        // is moving.
        const auto expect_computer_status = [&] {
            if (match.result == MatchResult::None) {
                EXPECT_EQ(match.turn_status().state, match.expert_thinking()
                                                         ? TurnState::ComputerThinking
                                                         : TurnState::ComputerMoving);
            }
        };
        if (turn == 0) {
            EXPECT_TRUE(match.expert_thinking()) << "no thought in the frame of the move";
        }
        expect_computer_status();
        while (match.result == MatchResult::None && match.is_white_turn) {
            live.step();
            thinking_ahead_frames += match.expert_thinking() && match.is_white_turn ? 1 : 0;
            expect_computer_status();
        }
        if (match.result != MatchResult::None) {
            break;
        }
        const CoreMove expected = whole_search_move(match);
        while (match.result == MatchResult::None && match.selected_stone == nullptr) {
            live.step();
            expect_computer_status();
            // The picture may not change while it thinks: the next frame must come at once.
            EXPECT_TRUE(!match.expert_thinking() || live.engine().next_frame_requested());
        }
        if (match.selected_stone != nullptr && match.ai_move) {
            EXPECT_FALSE(live.engine().next_frame_requested()) << "the request outlived the search";
            EXPECT_EQ(expert_move_of<V>(*match.ai_move), expected);
            ++expert_moves;
        }
    }
    EXPECT_EQ(match.result, MatchResult::Black) << live.board_text();
    EXPECT_GE(expert_moves, 3);
    EXPECT_GT(thinking_ahead_frames, 0);
    EXPECT_GT(expert_of(match)->turn().slices(), expert_moves);
    // A slice stops well inside the limit by the clock (3.6 ms at most, natively and under the
    // sanitizers, with 24 games at once on 15 cores), but a virtual machine's host can take the
    // processor in the middle of one, and the guest's processor time counts that too: on
    // one host, up to 16 slices in 4000 went over, the longest to 7.9 ms. So one slice in a
    // hundred may go past the limit, and none past a whole frame. A slice that looked at the
    // clock too rarely would go past the limit in most slices; one that never looked would take
    // the whole move.
    const ExpertTurn<V>& turn = expert_of(match)->turn();
    EXPECT_LE(turn.overlong_slices() * 100, turn.slices())
        << turn.overlong_slices() << " of " << turn.slices() << " slices took over "
        << kExpertSliceLimit.count() << " us, the longest " << turn.longest_slice().count();
    if (turn.longest_slice() > 4 * kExpertSliceLimit) {
        // A slice many times the limit is the host taking the processor; on a machine with more
        // work than cores that says nothing about the slices, so the bound is skipped, with its
        // figures.
        const alq_test::MachineLoad load = alq_test::machine_load();
        if (load.busy()) {
            GTEST_SKIP() << "the machine is too busy (" << load.text()
                         << "): the longest slice took " << turn.longest_slice().count() << " us";
        }
    }
    EXPECT_LE(turn.longest_slice(), 4 * kExpertSliceLimit)
        << "at " << alq_test::machine_load().text();
}

TEST(ExpertPlay, AWholeGameAgainstTheExpertPlaysHeadlessWithinTheSlice12) {
    play_a_whole_game<Game12>();
}

TEST(ExpertPlay, AWholeGameAgainstTheExpertPlaysHeadlessWithinTheSlice15) {
    play_a_whole_game<Game15>();
}

TEST(ExpertPlay, WithoutTheChoiceTheComputerSearchesAsItsLevelSays) {
    LiveMatch<Game12> live(MatchSetup{false, 2});
    EXPECT_EQ(expert_of(live.match()), nullptr);
    EXPECT_NE(dynamic_cast<const LevelOpponent<Game12>*>(live.match().opponent()), nullptr);
    MatchSetup face_to_face;
    face_to_face.expert = true;
    LiveMatch<Game15> other(face_to_face);
    EXPECT_EQ(expert_of(other.match()), nullptr);
}

// A hint asked for by the button's handler and by the H key is worked out over frames, marked at
// its origin and target, and is the whole search's move; the next tap takes the marks away.
// While it thinks, the picture stands still, so each frame asks for the next at once.
TEST(ExpertPlay, TheHintMarksTheExpertsMoveUntilTheNextTap) {
    MatchSetup face_to_face;
    LiveMatch<Game12> live(face_to_face);
    MatchController<Game12>& match = live.match();
    live.settle();
    const CoreMove expected = whole_search_move(match);
    match.request_hint();
    int frames = 0;
    while (!match.hint_move && frames < 2000) {
        live.step();
        ++frames;
        // Nothing moves while it thinks, so it asks for each next frame at once, until it has
        // its move.
        EXPECT_EQ(live.engine().next_frame_requested(), !match.hint_move.has_value());
    }
    ASSERT_TRUE(match.hint_move.has_value());
    EXPECT_GT(frames, 1) << "the hint's search should take more than a slice";
    EXPECT_EQ(expert_move_of<Game12>(*match.hint_move), expected);
    const CellIndex from{match.hint_move->from_x, match.hint_move->from_z};
    const CellIndex to{match.hint_move->to_x, match.hint_move->to_z};
    EXPECT_EQ(live.marked_cells(board_marks::kSuggestedFrom), std::vector<CellIndex>{from});
    EXPECT_EQ(live.marked_cells(board_marks::kSuggestedTo), std::vector<CellIndex>{to});
    live.tap_cell(from);
    EXPECT_FALSE(match.hint_move.has_value());
    EXPECT_TRUE(live.marked_cells(board_marks::kSuggestedFrom).empty());
    // Black's turn, face to face: the H key asks for black's hint.
    live.tap_cell(to);
    live.settle();
    ASSERT_FALSE(match.is_white_turn);
    live.engine().key_pressed(engine::Key::H);
    frames = 0;
    while (!match.hint_move && frames < 2000) {
        live.step();
        ++frames;
    }
    ASSERT_TRUE(match.hint_move.has_value());
    const StoneOf<Game12>* stone =
        match.stones_on_board[match.hint_move->from_x][match.hint_move->from_z];
    ASSERT_NE(stone, nullptr);
    EXPECT_FALSE(stone->is_white);
}

// The hint searches the match's own quiet count. Two quiet moves from the long count, white
// must capture to keep its lead from being drawn away; with no quiet move played it would step
// instead. Both the button's hint, over frames, and the one worked out at once give the capture.
TEST(ExpertPlay, TheHintSearchesTheMatchsQuietCount) {
    LiveMatch<Game12> live;
    MatchController<Game12>& match = live.match();
    live.settle();
    ASSERT_TRUE(live.install("...../.W..W/.B.W./...W./B.... w"));
    const CoreMove fresh = whole_search_move(match);
    match.quiet_moves = 98;
    const CoreMove late = whole_search_move(match);
    ASSERT_NE(late, fresh) << "the position no longer shows the count's effect";
    ASSERT_TRUE(move_captures(late));
    const std::optional<MoveOf<Game12>> at_once = match.hint_now();
    ASSERT_TRUE(at_once.has_value());
    EXPECT_EQ(expert_move_of<Game12>(*at_once), late);
    match.request_hint();
    for (int frames = 0; !match.hint_move && frames < 2000; ++frames) {
        live.step();
    }
    ASSERT_TRUE(match.hint_move.has_value());
    EXPECT_EQ(expert_move_of<Game12>(*match.hint_move), late);
}

TEST(ExpertPlay, NoHintWhileTheComputerIsToMove) {
    LiveMatch<Game15> live(against_the_expert());
    MatchController<Game15>& match = live.match();
    live.settle();
    live.play({4, 2}, {3, 2});
    EXPECT_TRUE(match.is_white_turn);
    match.is_white_turn = false;
    EXPECT_FALSE(match.hint_now().has_value());
}

}  // namespace
}  // namespace alq
