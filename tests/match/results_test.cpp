// results_test.cpp: how a match ends, in a live scene: a side with no stone left, a side to
// move that cannot move, and the two draw counts; each with its screen, "Why" line, sound and
// log line, declared once. Also when the quiet-move count does not end the match.
#include <gtest/gtest.h>

#include <optional>
#include <utility>
#include <vector>

#include "live_match.hpp"

namespace alq::testing {
namespace {

using CellMove = std::pair<CellIndex, CellIndex>;

struct ResultCase {
    const char* name;
    bool fifteen;
    bool face_to_face;
    const char* position;
    std::vector<CellMove> person_moves;     // played by taps, in order
    std::optional<CellMove> computer_pick;  // the computer's chosen move, installed as picked
    int quiet_before;                       // completed moves without a capture so far
    MatchResult result;
    EndReason why;
    const char* screen;  // the result screen shown, or nullptr
    const char* why_text;
    std::string_view clip;
    const char* log_line;
    bool in_the_frame_of_the_move;  // declared before the moving stone's glide ends
    int quiet_after;                // checked when the match goes on
};

// The 12 game's corner (0,0) and the 15 game's (0,1) are shut in by six enemy stones once the
// last one arrives on (2,2), resp. (2,3).
const ResultCase kCases[] = {
    // A side with no stone left, in the frame of the capture.
    {"CaptureWinFaceToFace12",
     false,
     true,
     "...../...../..BW./...../W.... w",
     {{{2, 3}, {2, 1}}},
     std::nullopt,
     0,
     MatchResult::White,
     EndReason::Captured,
     "Player1Win",
     "Black has no stones left",
     kWinClip,
     kWhiteWins,
     true,
     0},
    {"CaptureWinAgainstTheComputer15",
     true,
     false,
     "-...-/...../...../..BW./...../W..../-...- w",
     {{{3, 3}, {3, 1}}},
     std::nullopt,
     0,
     MatchResult::White,
     EndReason::Captured,
     "WinMenu",
     "Black has no stones left",
     kWinClip,
     kWhiteWins,
     true,
     0},
    {"ComputerCapturesTheLastStone12",
     false,
     false,
     "BW.../...../...../...../..... b",
     {},
     std::nullopt,
     0,
     MatchResult::Black,
     EndReason::Captured,
     "LossMenu",
     "White has no stones left",
     kLossClip,
     kBlackWins,
     true,
     0},
    {"ComputerCapturesTheLastStone15",
     true,
     false,
     "-BW.-/...../...../...../...../...../-...- b",
     {},
     std::nullopt,
     0,
     MatchResult::Black,
     EndReason::Captured,
     "LossMenu",
     "White has no stones left",
     kLossClip,
     kBlackWins,
     true,
     0},
    {"BlackCapturesTheLastStoneFaceToFace15",
     true,
     true,
     "-BW.-/...../...../...../...../...../-...- b",
     {{{0, 1}, {0, 3}}},
     std::nullopt,
     0,
     MatchResult::Black,
     EndReason::Captured,
     "Player2Win",
     "White has no stones left",
     kWinClip,
     kBlackWins,
     true,
     0},

    // A side to move with stones and no move, once the glide that shut it in has arrived.
    {"PersonBlockedFaceToFace12",
     false,
     true,
     "WBB../BB.../B..../..B../..... b",
     {{{3, 2}, {2, 2}}},
     std::nullopt,
     0,
     MatchResult::Black,
     EndReason::Blocked,
     "Player2Win",
     "White has no move left",
     kWinClip,
     kBlackWins,
     false,
     0},
    {"PersonBlockedFaceToFace15",
     true,
     true,
     "-WBB-/.BB../.B.../...B./...../...../-...- b",
     {{{3, 3}, {2, 3}}},
     std::nullopt,
     0,
     MatchResult::Black,
     EndReason::Blocked,
     "Player2Win",
     "White has no move left",
     kWinClip,
     kBlackWins,
     false,
     0},
    {"PersonBlockedByTheComputer12",
     false,
     false,
     "WBB../BB.../B..../..B../..... b",
     {},
     CellMove{{3, 2}, {2, 2}},
     0,
     MatchResult::Black,
     EndReason::Blocked,
     "LossMenu",
     "White has no move left",
     kLossClip,
     kBlackWins,
     false,
     0},
    {"PersonBlockedByTheComputer15",
     true,
     false,
     "-WBB-/.BB../.B.../...B./...../...../-...- b",
     {},
     CellMove{{3, 3}, {2, 3}},
     0,
     MatchResult::Black,
     EndReason::Blocked,
     "LossMenu",
     "White has no move left",
     kLossClip,
     kBlackWins,
     false,
     0},
    {"PersonToMoveAndBlocked12",
     false,
     false,
     "WBB../BB.../B.B../...../..... w",
     {},
     std::nullopt,
     0,
     MatchResult::Black,
     EndReason::Blocked,
     "LossMenu",
     "White has no move left",
     kLossClip,
     kBlackWins,
     false,
     0},
    {"ComputerBlocked12",
     false,
     false,
     "BWW../WW.../W..../..W../..... w",
     {{{3, 2}, {2, 2}}},
     std::nullopt,
     0,
     MatchResult::White,
     EndReason::Blocked,
     "WinMenu",
     "Black has no move left",
     kWinClip,
     kWhiteWins,
     false,
     0},
    {"ComputerBlocked15",
     true,
     false,
     "-BWW-/.WW../.W.../...W./...../...../-...- w",
     {{{3, 3}, {2, 3}}},
     std::nullopt,
     0,
     MatchResult::White,
     EndReason::Blocked,
     "WinMenu",
     "Black has no move left",
     kWinClip,
     kWhiteWins,
     false,
     0},
    {"BlackBlockedFaceToFace15",
     true,
     true,
     "-BWW-/.WW../.W.../...W./...../...../-...- w",
     {{{3, 3}, {2, 3}}},
     std::nullopt,
     0,
     MatchResult::White,
     EndReason::Blocked,
     "Player1Win",
     "Black has no move left",
     kWinClip,
     kWhiteWins,
     false,
     0},
    {"BlockedComesBeforeTheDrawCount12",
     false,
     false,
     "BWW../WW.../W..../..W../..... w",
     {{{3, 2}, {2, 2}}},
     std::nullopt,
     99,
     MatchResult::White,
     EndReason::Blocked,
     "WinMenu",
     "Black has no move left",
     kWinClip,
     kWhiteWins,
     false,
     0},

    // The draw counts: 20 quiet moves with one stone (or two) a side, 100 in any position.
    {"OneAgainstOneAfter20QuietMoves12",
     false,
     true,
     "....B/...../...../...../W.... w",
     {{{4, 0}, {4, 1}}},
     std::nullopt,
     19,
     MatchResult::Draw,
     EndReason::Quiet,
     "DrawMenu",
     "No capture in 20 moves",
     kDrawClip,
     kDrawn,
     false,
     0},
    {"TwoAgainstTwoAfter20QuietMovesAgainstTheComputer15",
     true,
     false,
     "-...-/B...B/...../...../...../W...W/-...- w",
     {{{5, 0}, {5, 1}}},
     std::nullopt,
     19,
     MatchResult::Draw,
     EndReason::Quiet,
     "DrawMenu",
     "No capture in 20 moves",
     kDrawClip,
     kDrawn,
     false,
     0},
    {"ThreeAgainstThreeAfter100QuietMovesAgainstTheComputer12",
     false,
     false,
     "BBB../...../...../...../WWW.. w",
     {{{4, 0}, {3, 0}}},
     std::nullopt,
     99,
     MatchResult::Draw,
     EndReason::Quiet,
     "DrawMenu",
     "No capture in 100 moves",
     kDrawClip,
     kDrawn,
     false,
     0},
    {"AnyPositionAfter100QuietMovesFaceToFace15",
     true,
     true,
     "-BBB-/...../...../...../...../WWW../-...- w",
     {{{5, 0}, {4, 0}}},
     std::nullopt,
     99,
     MatchResult::Draw,
     EndReason::Quiet,
     "DrawMenu",
     "No capture in 100 moves",
     kDrawClip,
     kDrawn,
     false,
     0},

    // The match goes on.
    {"NineteenQuietMovesOneAgainstOne12",
     false,
     true,
     "....B/...../...../...../W.... w",
     {{{4, 0}, {4, 1}}},
     std::nullopt,
     18,
     MatchResult::None,
     EndReason::None,
     nullptr,
     "",
     "",
     nullptr,
     false,
     19},
    {"TwoAgainstOneIsNoShortDraw12",
     false,
     true,
     "....B/...../...../...../WW... w",
     {{{4, 0}, {3, 0}}},
     std::nullopt,
     19,
     MatchResult::None,
     EndReason::None,
     nullptr,
     "",
     "",
     nullptr,
     false,
     20},
    {"ACaptureRestartsTheCount12",
     false,
     true,
     "...../...../..WB./...../....B w",
     {{{2, 2}, {2, 4}}},
     std::nullopt,
     99,
     MatchResult::None,
     EndReason::None,
     nullptr,
     "",
     "",
     nullptr,
     false,
     0},
    // The computer's step after the capture is the first quiet move again.
    {"ACaptureRestartsTheCountAgainstTheComputer15",
     true,
     false,
     "-...-/...../...../..WB./...../....B/-...- w",
     {{{3, 2}, {3, 4}}},
     std::nullopt,
     99,
     MatchResult::None,
     EndReason::None,
     nullptr,
     "",
     "",
     nullptr,
     false,
     1},
};

void PrintTo(const ResultCase& c, std::ostream* out) {
    *out << c.name;
}

class MatchResults : public ::testing::TestWithParam<ResultCase> {
protected:
    template <class V>
    void run();
};

template <class V>
void MatchResults::run() {
    const ResultCase& c = GetParam();
    LiveMatch<V> live({.face_to_face = c.face_to_face});
    // The computer's candidates are always accepted: its best move is its choice.
    live.engine().set_random_factory(constant_factory(0.0));
    auto& match = live.match();
    ASSERT_TRUE(live.install(c.position));
    match.quiet_moves = c.quiet_before;
    if (c.computer_pick) {
        const auto [from, to] = *c.computer_pick;
        StoneOf<V>* stone = live.stone_at(from[0], from[1]);
        ASSERT_NE(stone, nullptr);
        match.selected_stone = stone;
        match.ai_move = MoveOf<V>(from[0], from[1], to[0], to[1], nullptr, stone->name);
    }
    live.backend.log().clear();
    live.backend.audio().clear_history();

    // Watch every frame for the one in which the result appears.
    int frames_with_result = 0;
    bool moving_when_declared = false;
    std::string white_count_when_declared;
    std::string black_count_when_declared;
    auto frame_done = [&] {
        if (match.result != MatchResult::None && frames_with_result++ == 0) {
            moving_when_declared = match.is_moving;
            white_count_when_declared = live.count_label(true);
            black_count_when_declared = live.count_label(false);
        }
    };
    for (const auto& [from, to] : c.person_moves) {
        ASSERT_EQ(match.result, MatchResult::None) << "the match ended before the moves";
        live.tap_cell(from);
        frame_done();
        live.tap_cell(to);
        frame_done();
        ASSERT_TRUE(match.is_moving || match.result != MatchResult::None)
            << "the move " << from[0] << "," << from[1] << "-" << to[0] << "," << to[1]
            << " did not start in " << live.board_text();
        while (match.is_moving && match.result == MatchResult::None) {
            live.step();
            frame_done();
        }
    }
    // At least one frame more: a side may be shut in from the start.
    for (int frame = 0; frame < 300; ++frame) {
        live.step();
        frame_done();
        if (match.result != MatchResult::None || (match.is_settled() && match.person_to_move())) {
            break;
        }
    }

    EXPECT_EQ(match.result, c.result);
    EXPECT_EQ(match.why, c.why);
    if (c.result == MatchResult::None) {
        EXPECT_TRUE(live.shown_screens().empty());
        EXPECT_EQ(match.quiet_moves, c.quiet_after);
        for (const char* line : {kWhiteWins, kBlackWins, kDrawn}) {
            EXPECT_EQ(live.log_count(line), 0) << line;
        }
        EXPECT_TRUE(match.the_board->active_self());
        return;
    }
    EXPECT_EQ(moving_when_declared, c.in_the_frame_of_the_move);
    // An ending that follows a person's move comes before the computer would search; the
    // computer searches only when it is to move in the installed position with nothing picked.
    const bool computer_chooses =
        !c.face_to_face && std::string_view(c.position).ends_with(" b") && !c.computer_pick;
    EXPECT_EQ(match.opponent()->nodes() > 0, computer_chooses);
    if (c.in_the_frame_of_the_move) {
        // The labels still show the count before the capture: they are hidden in that frame.
        EXPECT_NE(white_count_when_declared, "0");
        EXPECT_NE(black_count_when_declared, "0");
    }

    // The result, then 120 more frames: nothing repeats, nothing comes back.
    for (int pass = 0; pass < 2; ++pass) {
        SCOPED_TRACE(pass == 0 ? "in the frame of the result" : "120 frames later");
        EXPECT_EQ(live.shown_screens(), std::vector<std::string>{c.screen});
        EXPECT_EQ(live.why_line(c.screen), c.why_text);
        for (std::string_view clip : {kWinClip, kLossClip, kDrawClip}) {
            EXPECT_EQ(live.plays_of(clip), clip == c.clip ? 1 : 0) << clip;
        }
        for (const char* line : {kWhiteWins, kBlackWins, kDrawn}) {
            EXPECT_EQ(live.log_count(line), std::string_view(line) == c.log_line ? 1 : 0) << line;
        }
        // The game view is hidden and the result backdrop shown.
        for (const auto* hidden :
             {&match.the_board, &match.player_1_stones, &match.player_2_stones,
              &match.player_1_remain, &match.player_2_remain, &match.title_block,
              &match.title_block2, &match.title_tiles, &match.title_tiles2}) {
            EXPECT_FALSE((*hidden)->active_self()) << (*hidden)->name();
        }
        EXPECT_TRUE(match.outside_tiles->active_self());
        EXPECT_TRUE(match.declaration->active_self());
        live.step(120);
    }
}

TEST_P(MatchResults, Ending) {
    if (GetParam().fifteen) {
        run<Game15>();
    } else {
        run<Game12>();
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, MatchResults, ::testing::ValuesIn(kCases),
                         [](const auto& info) { return std::string(info.param.name); });

// Twenty real moves, one stone a side, face to face: no result after nineteen, a draw in the
// frame the twentieth glide arrives.
template <class V>
class QuietDraw : public ::testing::Test {};
TYPED_TEST_SUITE(QuietDraw, BothVariants, VariantName);

TYPED_TEST(QuietDraw, TwentyMovesByTapsWithOneStoneASide) {
    using V = TypeParam;
    LiveMatch<V> live;
    auto& match = live.match();
    const bool twelve = std::is_same_v<V, Game12>;
    ASSERT_TRUE(live.install(twelve ? "....B/...../...../...../W.... w"
                                    : "-...-/....B/...../...../...../W..../-...- w"));
    const int white_row = twelve ? 4 : 5;
    const int black_row = twelve ? 0 : 1;
    for (int move = 0; move < 20; ++move) {
        ASSERT_EQ(match.result, MatchResult::None) << "after " << move << " moves";
        EXPECT_EQ(match.quiet_moves, move);
        const bool white = move % 2 == 0;
        const int row = white ? white_row : black_row;
        // Each stone goes one point inward and back again.
        const int home = white ? 0 : 4;
        const int away = white ? 1 : 3;
        const bool outbound = (move / 2) % 2 == 0;
        live.tap_cell(row, outbound ? home : away);
        live.tap_cell(row, outbound ? away : home);
        ASSERT_TRUE(match.is_moving);
        while (match.is_moving && match.result == MatchResult::None) {
            live.step();
        }
    }
    EXPECT_EQ(match.result, MatchResult::Draw);
    EXPECT_EQ(match.why, EndReason::Quiet);
    EXPECT_EQ(live.shown_screens(), std::vector<std::string>{"DrawMenu"});
    EXPECT_EQ(live.why_line("DrawMenu"), "No capture in 20 moves");
    const std::string taken = std::to_string(V::stones_per_side - 1);
    EXPECT_EQ(live.stats_line("DrawMenu"),
              "20 moves, White took " + taken + ", Black took " + taken);
    EXPECT_EQ(live.plays_of(kDrawClip), 1);
    EXPECT_EQ(live.log_count(kDrawn), 1);
}

// The numbers under the result: the moves played, the capture whose glide has just begun
// included, and the stones each side took (those missing from the installed position count as
// taken). The 12 game face to face: white shuts the last black stone's way and takes it on the
// fifth move. The 15 game against the computer: its blocking move is the first.
TEST(ResultStats, MovesAndCapturesOfBothSides) {
    {
        SCOPED_TRACE("the capture in flight");
        LiveMatch<Game12> live;
        ASSERT_TRUE(live.install("B..../...../...../...../W.... w"));
        const CellIndex moves[][2] = {{{4, 0}, {3, 0}},
                                      {{0, 0}, {1, 0}},
                                      {{3, 0}, {2, 0}},
                                      {{1, 0}, {1, 1}},
                                      {{2, 0}, {0, 2}}};
        for (const auto& move : moves) {
            live.play(move[0], move[1]);
        }
        ASSERT_EQ(live.shown_screens(), std::vector<std::string>{"Player1Win"});
        EXPECT_EQ(live.stats_line("Player1Win"), "5 moves, White took 12, Black took 11");
    }
    {
        SCOPED_TRACE("the computer's blocking move");
        LiveMatch<Game15> live({.face_to_face = false});
        auto& match = live.match();
        ASSERT_TRUE(live.install("-WBB-/.BB../.B.../...B./...../...../-...- b"));
        match.selected_stone = live.stone_at(3, 3);
        match.ai_move = Move16(3, 3, 2, 3, nullptr, match.selected_stone->name);
        live.settle();
        ASSERT_EQ(live.shown_screens(), std::vector<std::string>{"LossMenu"});
        EXPECT_EQ(live.stats_line("LossMenu"), "1 move, White took 9, Black took 14");
    }
}

// Without an audio manager the result is declared and shown all the same, without a sound.
TEST(MatchResultsWithoutAudio, ScreenWithoutSound) {
    LiveMatch<Game12> live({.face_to_face = false, .with_settings = false});
    ASSERT_EQ(live.engine().find_first_of_kind<AudioManager>(), nullptr);
    ASSERT_TRUE(live.install("...../...../..BW./...../W.... w"));
    live.tap_cell(2, 3);
    live.tap_cell(2, 1);
    EXPECT_EQ(live.match().result, MatchResult::White);
    EXPECT_EQ(live.shown_screens(), std::vector<std::string>{"WinMenu"});
    EXPECT_TRUE(live.backend.audio().plays().empty());
}

// Without its stone-count label the scene's turn loop does nothing at all: no pick, no glide,
// no computer, no result.
TEST(MatchWithoutCountLabel, FrameStepDoesNothing) {
    LiveMatch<Game12> live({.face_to_face = false});
    auto& match = live.match();
    ASSERT_TRUE(live.install("...../...../..BW./...../W.... w"));
    match.player_1_remain = {};
    live.tap_cell(2, 3);
    EXPECT_EQ(match.selected_stone, nullptr);
    match.selected_stone = live.stone_at(2, 3);
    live.tap_cell(2, 1);
    EXPECT_FALSE(match.is_moving);
    EXPECT_EQ(match.result, MatchResult::None);
    EXPECT_EQ(live.stone_at(2, 2)->is_active, true);
}

}  // namespace
}  // namespace alq::testing
