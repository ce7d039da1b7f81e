// marks_test.cpp: the marks on the board, checked against the controller itself: the move
// hints stand exactly where a tap is accepted, and only while a person has a stone picked; the
// last move's origin and target follow each completed move; a captured stone fades and ends
// fully opaque in its tray.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <vector>

#include "live_match.hpp"
#include "engine/look.hpp"
#include "shell/PauseMenu.hpp"

namespace alq::testing {
namespace {

using board_marks::kHintCapture;
using board_marks::kHintStep;
using board_marks::kHintTaken;
using board_marks::kLastFrom;
using board_marks::kLastTaken;
using board_marks::kLastTo;

struct HintCase {
    const char* name;
    bool fifteen;
    const char* position;  // face to face, the side to move picks
    CellIndex picked;
    int accepted;  // how many points a tap plays the picked stone to
};

const HintCase kHintCases[] = {
    {"Start12", false, "BBBBB/BBBBB/BB.WW/WWWWW/WWWWW w", {3, 3}, 1},
    // Five captures over the long diagonals and the lines, three steps; the jumps over the
    // empty neighbours are refused.
    {"CentreAmongEnemies12", false, "...../.B.B./.BWB./..B../..... w", {2, 2}, 8},
    {"JumpsOverOwnAndEmptyRefused12", false, "...../..W../..W../...../B.... w", {2, 2}, 7},
    // (1, 0) lies on no diagonal: the black stone on (2, 1) is out of its reach.
    {"EdgePointWithoutDiagonals12", false, "...../WB.../.B.../...../....B w", {1, 0}, 3},
    {"InnerDiamond12", false, "..W../.B.B./...../...../....B w", {0, 2}, 5},
    {"BlackCapturesFaceToFace12", false, "...../..W../..B../.W.W./..... b", {2, 2}, 8},
    {"ShutInStone12", false, "WBB../BB.../B.B../...../....W w", {0, 0}, 0},
    {"Start15", true, "-BBB-/BBBBB/BBBBB/BB.WW/WWWWW/WWWWW/-WWW- w", {3, 3}, 1},
    // Short-row points beside the corners, which are no points at all.
    {"ShortRowBesideACorner15", true, "-WB.-/.BB../...../...../...../...../-...- w", {0, 1}, 3},
    {"SquareCornerBesideACorner15", true, "-...-/WB.../BB.../...../...../...../-...- w", {1, 0}, 3},
    {"BottomShortRowBlack15", true, "-...-/...../...../...../...../...W./-.WB- b", {6, 3}, 3},
    // (2, 2) lies on no diagonal of the 15 game; a jump into the short row is a capture.
    {"JumpIntoTheShortRow15", true, "-...-/.BBB./..W../...../...../...../-...- w", {2, 2}, 4},
};

void PrintTo(const HintCase& c, std::ostream* out) {
    *out << c.name;
}

class MoveHints : public ::testing::TestWithParam<HintCase> {
protected:
    template <class V>
    void run();
};

// Step 1. Pick the stone and read the marks.
// Step 2. For every board point, in a fresh copy of the position, pick the stone and tap the
//         point: the tap is accepted when a glide starts, and a capture names its stone.
// Step 3. The marks and the accepted taps must be the same points.
template <class V>
void MoveHints::run() {
    const HintCase& c = GetParam();
    LiveMatch<V> live;
    auto& match = live.match();
    ASSERT_TRUE(live.install(c.position));
    live.tap_cell(c.picked);
    ASSERT_EQ(match.selected_stone, live.stone_at(c.picked[0], c.picked[1]));
    const std::vector<CellIndex> steps = live.marked_cells(kHintStep);
    const std::vector<CellIndex> captures = live.marked_cells(kHintCapture);
    const std::vector<CellIndex> taken = live.marked_cells(kHintTaken);

    std::vector<CellIndex> accepted_steps;
    std::vector<CellIndex> accepted_captures;
    std::vector<CellIndex> captured_cells;
    for (int x = 0; x < V::rows; ++x) {
        for (int z = 0; z < V::columns; ++z) {
            if (!V::is_point(x, z)) {
                continue;
            }
            ASSERT_TRUE(live.install(c.position));
            live.tap_cell(c.picked);
            live.tap_cell(x, z);
            if (!match.is_moving) {
                continue;
            }
            if (const StoneOf<V>* captured = match.last_captured) {
                accepted_captures.push_back({x, z});
                captured_cells.push_back({captured->current_x, captured->current_z});
            } else {
                accepted_steps.push_back({x, z});
            }
        }
    }
    std::sort(captured_cells.begin(), captured_cells.end());
    EXPECT_EQ(static_cast<int>(accepted_steps.size() + accepted_captures.size()), c.accepted);
    EXPECT_EQ(steps, accepted_steps);
    EXPECT_EQ(captures, accepted_captures);
    EXPECT_EQ(taken, captured_cells);
}

TEST_P(MoveHints, MarkExactlyTheAcceptedTaps) {
    if (GetParam().fifteen) {
        run<Game15>();
    } else {
        run<Game12>();
    }
}

INSTANTIATE_TEST_SUITE_P(Positions, MoveHints, ::testing::ValuesIn(kHintCases),
                         [](const auto& info) { return std::string(info.param.name); });

template <class V>
bool no_hints(const LiveMatch<V>& live) {
    return live.marked_cells(kHintStep).empty() && live.marked_cells(kHintCapture).empty() &&
           live.marked_cells(kHintTaken).empty();
}

// A match against the computer, whose best candidate is always its choice.
template <class V>
class MarksOfAMatch : public ::testing::Test {
protected:
    static constexpr int cx = V::centre_x;
    static constexpr int cz = V::centre_z;

    MarksOfAMatch() { live.engine().set_random_factory(constant_factory(0.0)); }

    LiveMatch<V> live{{.face_to_face = false}};
};
TYPED_TEST_SUITE(MarksOfAMatch, BothVariants, VariantName);

// No hints while nothing is picked, while the stone glides, while the computer has picked, or
// with hints switched off; a picked stone of a person has them.
TYPED_TEST(MarksOfAMatch, HintsOnlyForAPersonsPick) {
    constexpr int cx = TestFixture::cx;
    constexpr int cz = TestFixture::cz;
    auto& live = this->live;
    auto& match = live.match();
    EXPECT_TRUE(no_hints(live)) << "nothing picked";
    live.tap_cell(cx, cz + 1);
    EXPECT_EQ(live.marked_cells(kHintStep), (std::vector<CellIndex>{{cx, cz}}));
    live.tap_cell(cx, cz);
    ASSERT_TRUE(match.is_moving);
    EXPECT_TRUE(no_hints(live)) << "while the stone glides";

    // The computer picks in the frame in which white's glide arrives, and moves on the next.
    while (match.is_moving) {
        live.step();
    }
    ASSERT_FALSE(match.is_white_turn);
    ASSERT_NE(match.selected_stone, nullptr);
    ASSERT_FALSE(match.is_moving);
    EXPECT_TRUE(no_hints(live)) << "the computer's pick";
    live.settle();

    GlobalControlScript::Instance->show_hints = false;
    live.tap_cell(cx + 1, cz);
    ASSERT_NE(match.selected_stone, nullptr);
    EXPECT_TRUE(no_hints(live)) << "hints switched off";
    GlobalControlScript::Instance->show_hints = true;
    live.step();
    EXPECT_FALSE(no_hints(live)) << "switched on again";
}

// The cells of the black stones, by stone.
template <class V>
std::map<const StoneOf<V>*, CellIndex> black_cells(const LiveMatch<V>& live) {
    std::map<const StoneOf<V>*, CellIndex> cells;
    for (const StoneOf<V>* stone : live.stones(false)) {
        cells[stone] = {stone->current_x, stone->current_z};
    }
    return cells;
}

// The last move's marks: none before the first move; after a person's move and after the
// computer's they stand on that move's origin and target, and stay there through the next
// glide until it arrives.
TYPED_TEST(MarksOfAMatch, LastMoveFollowsEachCompletedMove) {
    using V = TypeParam;
    constexpr int cx = TestFixture::cx;
    constexpr int cz = TestFixture::cz;
    auto& live = this->live;
    auto& match = live.match();
    auto marks_at = [&](CellIndex from, CellIndex to) {
        EXPECT_EQ(live.marked_cells(kLastFrom), std::vector<CellIndex>{from});
        EXPECT_EQ(live.marked_cells(kLastTo), std::vector<CellIndex>{to});
    };
    EXPECT_TRUE(live.marked_cells(kLastFrom).empty());
    EXPECT_TRUE(live.marked_cells(kLastTo).empty());

    // White's step: no marks while it glides, then its own.
    const auto blacks_before = black_cells(live);
    live.tap_cell(cx, cz + 1);
    live.tap_cell(cx, cz);
    EXPECT_TRUE(live.marked_cells(kLastTo).empty()) << "the move is not complete yet";
    while (match.is_moving) {
        live.step();
    }
    {
        SCOPED_TRACE("after the person's move");
        marks_at({cx, cz + 1}, {cx, cz});
    }

    // The computer's move: the person's marks stay through its glide.
    bool glided = false;
    while (!match.is_white_turn) {
        live.step();
        if (match.is_moving) {
            glided = true;
            SCOPED_TRACE("during the computer's glide");
            marks_at({cx, cz + 1}, {cx, cz});
        }
    }
    ASSERT_TRUE(glided);
    const auto blacks_after = black_cells(live);
    CellIndex from{-1, -1};
    CellIndex to{-1, -1};
    for (const auto& [stone, cell] : blacks_after) {
        if (stone->is_active && cell != blacks_before.at(stone)) {
            from = blacks_before.at(stone);
            to = cell;
        }
    }
    {
        SCOPED_TRACE("after the computer's move");
        marks_at(from, to);
    }

    // The person's next move replaces them when it arrives.
    const MoveList<V> options = match.board().all_moves(-1);
    ASSERT_FALSE(options.empty());
    live.tap_cell(options[0].from_x, options[0].from_z);
    live.tap_cell(options[0].to_x, options[0].to_z);
    ASSERT_TRUE(match.is_moving);
    marks_at(from, to);
    while (match.is_moving) {
        live.step();
    }
    SCOPED_TRACE("after the person's second move");
    marks_at({options[0].from_x, options[0].from_z}, {options[0].to_x, options[0].to_z});
}

// The positions of the fade test: black to move can only capture the white stone beside it
// or step; white keeps a stone far away, so the match goes on.
template <class V>
struct FadeBoards;
template <>
struct FadeBoards<Game12> {
    static constexpr const char* position = "BW.../...../...../...../....W b";
    static constexpr CellIndex black{0, 0};
    static constexpr CellIndex white{0, 1};
    static constexpr CellIndex landing{0, 2};
};
template <>
struct FadeBoards<Game15> {
    static constexpr const char* position = "-BW.-/...../...../...../...../...../-..W- b";
    static constexpr CellIndex black{0, 1};
    static constexpr CellIndex white{0, 2};
    static constexpr CellIndex landing{0, 3};
};

// The alpha of a stone's look.
template <class V>
float alpha_of(const StoneOf<V>& stone) {
    return object_of(stone)->template get_component<engine::Look>()->colour.a;
}

// The computer's capture: the captured stone, parked in its tray, dips to about 0.35 and is
// fully opaque again within 0.4 s; the move's marks follow when the glide arrives, the point of
// the capture among them until the next move arrives. A pause in
// the middle of a fade does not leave the stone faded.
TYPED_TEST(MarksOfAMatch, CapturedStoneFadesInItsTray) {
    using V = TypeParam;
    using Boards = FadeBoards<V>;
    for (const bool pause_midway : {false, true}) {
        SCOPED_TRACE(pause_midway ? "paused midway" : "watched through");
        LiveMatch<V> live({.face_to_face = false});
        live.engine().set_random_factory(constant_factory(0.0));
        auto& match = live.match();
        ASSERT_TRUE(live.install(Boards::position));
        StoneOf<V>* victim = live.stone_at(Boards::white[0], Boards::white[1]);
        ASSERT_NE(victim, nullptr);
        const int slot = parking_slot<V>(true, match.index_2 + 1);

        int frames = 0;
        while (victim->is_active && frames++ < 10) {
            EXPECT_EQ(alpha_of(*victim), 1.0f) << "no fade before the capture";
            live.step();
        }
        ASSERT_FALSE(victim->is_active) << "the computer did not capture";
        const double captured_at = live.engine().time();
        EXPECT_EQ(object_of(*victim)->position(), match.player_stones_2_pos.at(slot));

        float lowest = 1.0f;
        while (live.engine().time() - captured_at < board_marks::kFadeSeconds - 1e-9) {
            live.step();
            lowest = std::min(lowest, alpha_of(*victim));
            if (pause_midway && live.engine().time() - captured_at > 0.15) {
                auto* pause = live.engine().template find_first_of_kind<PauseMenuBase>();
                ASSERT_NE(pause, nullptr);
                pause->pause();
                live.step(30);
                pause->resume();
                break;
            }
        }
        live.step();
        EXPECT_LT(lowest, pause_midway ? 0.7f : 0.4f);
        EXPECT_GE(lowest, board_marks::kFadeLowestAlpha);
        EXPECT_EQ(alpha_of(*victim), 1.0f) << "the fade ends fully opaque";
        EXPECT_EQ(object_of(*victim)->position(), match.player_stones_2_pos.at(slot));

        while (match.is_moving) {
            live.step();
        }
        EXPECT_EQ(live.marked_cells(kLastFrom), std::vector<CellIndex>{Boards::black});
        EXPECT_EQ(live.marked_cells(kLastTo), std::vector<CellIndex>{Boards::landing});
        EXPECT_EQ(live.marked_cells(kLastTaken), std::vector<CellIndex>{Boards::white})
            << "the point the captured stone was taken from";
        EXPECT_EQ(alpha_of(*victim), 1.0f);

        // White's step that follows is no capture: the mark goes when it arrives.
        const MoveList<V> steps = match.board().all_moves(-1);
        ASSERT_FALSE(steps.empty());
        live.tap_cell(steps[0].from_x, steps[0].from_z);
        live.tap_cell(steps[0].to_x, steps[0].to_z);
        ASSERT_TRUE(match.is_moving);
        EXPECT_EQ(live.marked_cells(kLastTaken), std::vector<CellIndex>{Boards::white});
        while (match.is_moving) {
            live.step();
        }
        EXPECT_TRUE(live.marked_cells(kLastTaken).empty());
    }
}

}  // namespace
}  // namespace alq::testing
