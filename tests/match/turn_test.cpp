// turn_test.cpp: a person's turn, played by taps through the camera: picking, the road of a
// capture from tap to parked stone, the glide and its length, refused and ignored taps.
#include <gtest/gtest.h>

#include <cmath>

#include "live_match.hpp"

namespace alq::testing {
namespace {

// Steps frames until the gliding stone has arrived; returns how many frames that took.
template <class V>
int frames_to_arrive(LiveMatch<V>& live, int limit = 500) {
    int frames = 0;
    while (live.match().is_moving && frames < limit) {
        live.step();
        ++frames;
    }
    return frames;
}

// The positions of the tests below, per variant; each is built around the centre point.
template <class V>
struct TurnBoards;
template <>
struct TurnBoards<Game12> {
    // White on the centre with black beside it, white above it and empty points below.
    static constexpr const char* centre = "...../..W../..WB./...../..... w";
    // Black above two white stones standing one point apart in the centre's column.
    static constexpr const char* column = "..B../..W../...../..W../W.... b";
    // White on the centre can jump black on its right, and from there black below.
    static constexpr const char* double_capture = "...../...../..WB./....B/W.... w";
    // A white stone in a corner of the square, free to step to the right.
    static constexpr CellIndex spare_white{4, 0};
};
template <>
struct TurnBoards<Game15> {
    static constexpr const char* centre = "-...-/...../..W../..WB./...../...../-...- w";
    static constexpr const char* column = "-...-/..B../..W../...../..W../W..../-...- b";
    static constexpr const char* double_capture = "-...-/...../...../..WB./....B/W..../-...- w";
    static constexpr CellIndex spare_white{5, 0};
};

template <class V>
class PersonTurnTest : public ::testing::Test {
protected:
    using Boards = TurnBoards<V>;
    static constexpr int cx = V::centre_x;
    static constexpr int cz = V::centre_z;
    static constexpr CellIndex spare_step{Boards::spare_white[0], Boards::spare_white[1] + 1};
    LiveMatch<V> live;  // face to face: taps play both sides
};
TYPED_TEST_SUITE(PersonTurnTest, BothVariants, VariantName);

// From the start: white steps diagonally onto the centre; black jumps it diagonally and the
// white stone goes to player 2's tray; white jumps back and the black stone goes to player 1's.
TYPED_TEST(PersonTurnTest, RoadOfACaptureFromTheStart) {
    using V = TypeParam;
    constexpr int cx = TestFixture::cx;
    constexpr int cz = TestFixture::cz;
    auto& live = this->live;
    auto& match = live.match();
    const bool twelve = std::is_same_v<V, Game12>;

    // The tap picks the stone, and says so in the log.
    auto* white_mover = live.stone_at(cx + 1, cz + 1);
    live.tap_cell(cx + 1, cz + 1);
    EXPECT_EQ(match.selected_stone, white_mover);
    EXPECT_EQ(live.log_count("STONE SELECTEDD  HURRAY " + std::to_string(cx + 1) + " " +
                             std::to_string(cz + 1)),
              1);
    live.tap_cell(cx, cz);
    EXPECT_EQ(live.log_count("MOVING STONE..... "), 1);
    EXPECT_TRUE(match.is_moving);
    EXPECT_TRUE(white_mover->animating);
    EXPECT_EQ(live.stone_at(cx, cz), white_mover) << "the grid changes when the glide starts";
    EXPECT_EQ(white_mover->current_x, cx);
    EXPECT_TRUE(match.is_white_turn) << "the turn passes only when the glide ends";
    frames_to_arrive(live);
    EXPECT_FALSE(match.is_white_turn);
    EXPECT_EQ(match.selected_stone, nullptr);
    EXPECT_FALSE(white_mover->animating);

    // Black's diagonal jump lands beyond the white stone, which leaves the grid for the first
    // slot of its tray (12 game) or the last (15 game). `value` rises by 10 + 6 (the centre).
    auto* black_mover = live.stone_at(cx - 1, cz - 1);
    live.tap_cell(cx - 1, cz - 1);
    live.tap_cell(cx + 1, cz + 1);
    EXPECT_FALSE(white_mover->is_active);
    EXPECT_EQ(live.stone_at(cx, cz), nullptr);
    EXPECT_EQ(white_mover->current_x, cx) << "a captured stone names the point it left";
    EXPECT_EQ(white_mover->current_z, cz);
    EXPECT_EQ(match.index_2, 0);
    EXPECT_EQ(match.index_1, -1);
    const int white_slot = twelve ? 0 : V::stones_per_side - 1;
    EXPECT_EQ(object_of(*white_mover)->position(), match.player_stones_2_pos[white_slot]);
    EXPECT_EQ(match.value, 16);
    EXPECT_EQ(frames_to_arrive(live), 56) << "a diagonal jump glides for 56 frames";
    EXPECT_EQ(live.stone_at(cx + 1, cz + 1), black_mover);
    EXPECT_TRUE(match.is_white_turn);

    // White's diagonal jump takes the black stone, from weight 3: `value` falls by 13; black
    // stones always fill player 1's tray from its last slot.
    live.tap_cell(cx + 2, cz + 2);
    live.tap_cell(cx, cz);
    EXPECT_FALSE(black_mover->is_active);
    EXPECT_EQ(match.index_1, 0);
    EXPECT_EQ(object_of(*black_mover)->position(),
              match.player_stones_1_pos[V::stones_per_side - 1]);
    EXPECT_EQ(match.value, 3);
    // The counters are refreshed during the glide.
    live.step();
    EXPECT_TRUE(match.is_moving);
    EXPECT_EQ(live.count_label(true), std::to_string(V::stones_per_side - 1));
    EXPECT_EQ(live.count_label(false), std::to_string(V::stones_per_side - 1));
    frames_to_arrive(live);
    EXPECT_FALSE(match.is_white_turn);
    EXPECT_EQ(live.log_count("MOVING STONE..... "), 3);
}

// At the top level the flat table is in force: every capture moves `value` by 11, wherever it
// is made.
TYPED_TEST(PersonTurnTest, TopLevelCapturesWeighAlike) {
    constexpr int cx = TestFixture::cx;
    constexpr int cz = TestFixture::cz;
    LiveMatch<TypeParam> live({.difficulty = 3});
    auto& match = live.match();
    ASSERT_TRUE(live.install(TestFixture::Boards::double_capture));
    live.play({cx, cz}, {cx, cz + 2});
    EXPECT_EQ(match.value, -11) << "white took a black stone from the centre's neighbour";
    ASSERT_TRUE(live.install(TestFixture::Boards::column));
    live.play({cx - 2, cz}, {cx, cz});
    EXPECT_EQ(match.value, 11) << "black took a white stone from beside the centre";
}

// Later captures of a colour take the next slot of the same tray.
TYPED_TEST(PersonTurnTest, LaterCapturesFillTheTrayInOrder) {
    using V = TypeParam;
    constexpr int cx = TestFixture::cx;
    constexpr int cz = TestFixture::cz;
    auto& live = this->live;
    auto& match = live.match();
    // Black captures twice down the column, with white stepping aside in between.
    ASSERT_TRUE(live.install(TestFixture::Boards::column));
    const int top = cx - 2;
    auto* first = live.stone_at(top + 1, cz);
    auto* second = live.stone_at(top + 3, cz);
    // The installed position has parked the white stones it left out.
    const int parked = match.index_2 + 1;
    ASSERT_EQ(parked, V::stones_per_side - 3);
    live.play({top, cz}, {top + 2, cz});
    live.play(TestFixture::Boards::spare_white, TestFixture::spare_step);
    live.play({top + 2, cz}, {top + 4, cz});
    ASSERT_FALSE(first->is_active);
    ASSERT_FALSE(second->is_active);
    EXPECT_EQ(match.index_2, parked + 1);
    const auto& slots = match.player_stones_2_pos;
    EXPECT_EQ(object_of(*first)->position(), slots[parking_slot<V>(true, parked)]);
    EXPECT_EQ(object_of(*second)->position(), slots[parking_slot<V>(true, parked + 1)]);
}

// How long a glide takes: one smoothing step a frame until the stone is within 0.00001 of its
// target; at 60 frames a second a step takes 51, a diagonal jump 56. (A diagonal glide's last
// offset lies within a percent of that bound, so on some points single-precision rounding lets
// it arrive a frame sooner; the cases use points where it does not.)
TEST(GlideLength, FramesPerKindOfMove) {
    struct Case {
        const char* name;
        double time_step;
        const char* position;
        CellIndex from;
        CellIndex to;
        int frames;
    };
    const Case cases[] = {
        {"StepAt60", 1.0 / 60.0, "...../...../..W../...../B.... w", {2, 2}, {2, 3}, 51},
        {"StraightJumpAt60", 1.0 / 60.0, "...../...../..WB./...../B.... w", {2, 2}, {2, 4}, 54},
        {"DiagonalJumpAt60", 1.0 / 60.0, "...../.B.../..W../...../B.... w", {2, 2}, {0, 0}, 56},
        {"StepAt30", 1.0 / 30.0, "...../...../..W../...../B.... w", {2, 2}, {2, 3}, 18},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        LiveMatch<Game12> live({.time_step = c.time_step});
        ASSERT_TRUE(live.install(c.position));
        live.tap_cell(c.from);
        live.tap_cell(c.to);
        ASSERT_TRUE(live.match().is_moving);
        auto* stone = live.match().selected_stone;
        EXPECT_EQ(frames_to_arrive(live), c.frames);
        // It arrives where the target is, without a snap, and the turn has passed.
        const glm::vec3 rest = object_of(*stone)->position();
        const glm::vec3 target = world_of_cell<Game12>(c.to[0], c.to[1]);
        EXPECT_LT(std::abs(rest.x - target.x) + std::abs(rest.z - target.z), 2e-5f);
        EXPECT_FALSE(live.match().is_white_turn);
    }
}

// With a stone picked, a tap that is not a legal move leaves everything as it was and the
// stone picked. The picked white stone stands on the centre, with black beside it, white
// above it and empty points below.
TYPED_TEST(PersonTurnTest, RefusedTapsChangeNothing) {
    using V = TypeParam;
    constexpr int cx = TestFixture::cx;
    constexpr int cz = TestFixture::cz;
    const char* position = TestFixture::Boards::centre;
    enum class Tap { Cell, Nothing };
    struct Case {
        const char* name;
        Tap tap;
        CellIndex cell;
    };
    const Case cases[] = {
        {"UnreachablePoint", Tap::Cell, {cx - 2, cz + 1}},
        {"PointHeldByAnEnemyStone", Tap::Cell, {cx, cz + 1}},
        {"JumpOverAnEmptyPoint", Tap::Cell, {cx + 2, cz}},
        {"JumpOverAnOwnStone", Tap::Cell, {cx - 2, cz}},
        {"ThePickedStoneItself", Tap::Cell, {cx, cz}},
        {"NothingNearTheHit", Tap::Nothing, {cx + 1, cz + 1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        LiveMatch<V> live;
        auto& match = live.match();
        ASSERT_TRUE(live.install(position));
        live.tap_cell(cx, cz);
        auto* picked = live.stone_at(cx, cz);
        ASSERT_EQ(match.selected_stone, picked);
        const std::string board = live.board_text();
        const auto where = object_of(*picked)->position();
        const std::size_t log_lines = live.backend.log().lines().size();
        const std::int32_t parked_black = match.index_1;
        const std::int32_t parked_white = match.index_2;

        if (c.tap == Tap::Cell) {
            live.tap_cell(c.cell);
        } else {
            live.tap_between_points(c.cell[0], c.cell[1]);
            EXPECT_EQ(match.get_min_dis_edge(), (CellIndex{-1000, -1000}));
        }
        live.step(3);
        EXPECT_EQ(live.board_text(), board);
        EXPECT_EQ(match.selected_stone, picked);
        EXPECT_FALSE(match.is_moving);
        EXPECT_FALSE(picked->animating);
        EXPECT_EQ(object_of(*picked)->position(), where);
        EXPECT_EQ(match.value, 0);
        EXPECT_EQ(match.index_1, parked_black);
        EXPECT_EQ(match.index_2, parked_white);
        EXPECT_TRUE(match.is_white_turn);
        EXPECT_EQ(live.backend.log().lines().size(), log_lines) << "a refused tap logs nothing";
        EXPECT_EQ(match.result, MatchResult::None);
    }
}

// With nothing picked, a tap on an enemy stone, an empty point or nothing picks nothing; a tap
// on another own stone while one is picked picks that one instead.
TYPED_TEST(PersonTurnTest, PickingOnlyTakesOwnStones) {
    constexpr int cx = TestFixture::cx;
    constexpr int cz = TestFixture::cz;
    auto& live = this->live;
    auto& match = live.match();
    ASSERT_TRUE(live.install(TestFixture::Boards::centre));
    live.tap_cell(cx, cz + 1);
    EXPECT_EQ(match.selected_stone, nullptr) << "an enemy stone";
    live.tap_cell(cx + 1, cz);
    EXPECT_EQ(match.selected_stone, nullptr) << "an empty point";
    live.tap_between_points(cx + 1, cz + 1);
    EXPECT_EQ(match.selected_stone, nullptr) << "nothing";
    EXPECT_EQ(live.log_count_starting("STONE SELECTEDD"), 0);

    live.tap_cell(cx, cz);
    live.tap_cell(cx - 1, cz);
    EXPECT_EQ(match.selected_stone, live.stone_at(cx - 1, cz));
    // The newly picked stone moves.
    live.tap_cell(cx - 2, cz);
    EXPECT_TRUE(match.is_moving);
    EXPECT_EQ(live.stone_at(cx - 2, cz)->is_white, true);
}

// A person may step with one stone while another could capture, and a stone that has just
// captured does not go on: the turn passes after the glide.
TYPED_TEST(PersonTurnTest, CapturingIsOptionalAndOnePerMove) {
    using V = TypeParam;
    constexpr int cx = TestFixture::cx;
    constexpr int cz = TestFixture::cz;
    auto& live = this->live;
    auto& match = live.match();
    ASSERT_TRUE(live.install(TestFixture::Boards::double_capture));
    live.play(TestFixture::Boards::spare_white, TestFixture::spare_step);
    EXPECT_FALSE(match.is_white_turn) << "a step while a capture was open";
    EXPECT_EQ(match.value, 0);

    ASSERT_TRUE(live.install(TestFixture::Boards::double_capture));
    live.play({cx, cz}, {cx, cz + 2});
    EXPECT_FALSE(match.is_white_turn) << "the turn passes after one capture";
    EXPECT_EQ(match.index_1, V::stones_per_side - 2) << "one more black stone parked";
    EXPECT_NE(live.stone_at(cx + 1, cz + 2), nullptr);
}

// While a stone glides, taps are ignored: neither the gliding side nor the other side picks.
TYPED_TEST(PersonTurnTest, TapsDuringAGlideAreIgnored) {
    constexpr int cx = TestFixture::cx;
    constexpr int cz = TestFixture::cz;
    auto& live = this->live;
    auto& match = live.match();
    live.tap_cell(cx, cz + 1);
    live.tap_cell(cx, cz);
    auto* glider = match.selected_stone;
    ASSERT_TRUE(match.is_moving);
    // Taps on the first 45 of its 51 frames: alternately a white stone, a black stone and the
    // point the glider left.
    for (int frame = 0; frame < 45; ++frame) {
        const CellIndex cells[] = {{cx + 1, cz}, {cx - 1, cz}, {cx, cz + 1}};
        live.tap_cell(cells[frame % 3]);
        ASSERT_TRUE(match.is_moving);
        EXPECT_EQ(match.selected_stone, glider);
    }
    frames_to_arrive(live);
    EXPECT_EQ(live.log_count_starting("STONE SELECTEDD"), 1);
    EXPECT_EQ(match.selected_stone, nullptr);
    EXPECT_FALSE(match.is_white_turn);
}

// Against the computer, taps on the computer's turn are ignored on every frame of it: the
// search, the move and the glide.
TYPED_TEST(PersonTurnTest, TapsDuringTheComputersTurnAreIgnored) {
    using V = TypeParam;
    constexpr int cx = TestFixture::cx;
    constexpr int cz = TestFixture::cz;
    LiveMatch<V> live({.face_to_face = false});
    auto& match = live.match();
    live.tap_cell(cx, cz + 1);
    live.tap_cell(cx, cz);
    // A tap on a white stone every frame, from white's glide (whose last frame is the one in
    // which the computer searches) until the computer's stone has glided 40 frames.
    int frames = 0;
    int computer_glide = 0;
    bool computer_moved = false;
    while (computer_glide < 40 && frames < 400) {
        live.tap_cell(V::rows - 1, 2);
        ++frames;
        if (!match.is_white_turn && match.is_moving) {
            computer_moved = true;
            ++computer_glide;
        }
    }
    frames_to_arrive(live);
    EXPECT_TRUE(computer_moved);
    EXPECT_TRUE(match.is_white_turn);
    EXPECT_EQ(match.selected_stone, nullptr) << "a tap of the computer's turn picked a stone";
    EXPECT_EQ(live.log_count_starting("STONE SELECTEDD"), 1);
}

}  // namespace
}  // namespace alq::testing
