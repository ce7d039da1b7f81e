// board_cursor_test.cpp: the keyboard on the board: the arrow keys move the cursor along rows
// and columns as the screen shows them in both views and at every window shape, the 15 game's
// missing corners are skipped, Enter taps at the cursor as the pointer would, and a page takes
// the keys from the cursor.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include <glm/geometric.hpp>

#include "match/match_controller.hpp"
#include "platform/headless/backend.hpp"
#include "engine/widgets.hpp"
#include "scenes/board_cursor.hpp"
#include "scenes/board_scenes.hpp"
#include "scenes/camera_rig.hpp"
#include "window_shapes.hpp"

namespace alq {
namespace {

using engine::Key;

class CursorFixture {
public:
    CursorFixture(const char* scene, glm::vec2 screen, bool top_down) {
        engine::Engine& e = engine();
        register_board_scenes(e);
        backend_.set_screen_size(screen);
        e.load_scene_now(scene);
        backend_.step();
        if (top_down) {
            press(Key::T);
            backend_.step_seconds(CameraRig::kSwitchSeconds + 0.1);
        }
    }

    engine::Engine& engine() { return backend_.engine(); }
    // One frame for the key.
    void press(Key key) {
        engine().key_pressed(key);
        backend_.step();
    }
    engine::GameObject* ring() { return engine().find(kBoardCursorName); }
    template <class V>
    CellIndex cell() {
        const glm::vec3 at = ring()->position();
        return cell_of_world<V>(at.x, at.z);
    }
    glm::vec2 screen_point() { return *backend_.screen_point_of(ring()->position()); }

    engine::headless::HeadlessBackend backend_;
};

struct ArrowCase {
    const char* name;
    const char* scene;
    bool fifteen;
    bool top_down;
};

class CursorArrows : public ::testing::TestWithParam<ArrowCase> {
protected:
    // From the centre, each arrow moves the cursor one row (up, down) or one column (left,
    // right) in the key's direction on the screen, and the opposite key brings it back.
    template <class V>
    void check_arrows(glm::vec2 screen) {
        CursorFixture board(GetParam().scene, screen, GetParam().top_down);
        ASSERT_EQ(board.ring(), nullptr) << "hidden until the first key";
        board.press(Key::Up);
        ASSERT_NE(board.ring(), nullptr);
        const CellIndex centre{V::rows / 2, V::columns / 2};
        ASSERT_EQ(board.cell<V>(), centre) << "the first key only shows it";
        struct Arrow {
            Key key;
            Key back;
            glm::vec2 direction;
            bool changes_row;
        };
        for (const Arrow& arrow :
             {Arrow{Key::Up, Key::Down, {0, -1}, true}, Arrow{Key::Down, Key::Up, {0, 1}, true},
              Arrow{Key::Left, Key::Right, {-1, 0}, false},
              Arrow{Key::Right, Key::Left, {1, 0}, false}}) {
            const glm::vec2 before = board.screen_point();
            board.press(arrow.key);
            const CellIndex moved = board.cell<V>();
            const glm::vec2 along = board.screen_point() - before;
            EXPECT_GT(glm::dot(along, arrow.direction), 0.8f * glm::length(along));
            EXPECT_EQ(std::abs(moved[0] - centre[0]), arrow.changes_row ? 1 : 0);
            EXPECT_EQ(std::abs(moved[1] - centre[1]), arrow.changes_row ? 0 : 1);
            board.press(arrow.back);
            EXPECT_EQ(board.cell<V>(), centre);
        }
    }
};

TEST_P(CursorArrows, MoveAlongRowsAndColumnsAsTheScreenShowsThem) {
    for (const glm::vec2 screen : testing::kWindowShapes) {
        SCOPED_TRACE(testing::shape_name(screen));
        if (GetParam().fifteen) {
            check_arrows<Game15>(screen);
        } else {
            check_arrows<Game12>(screen);
        }
    }
}

INSTANTIATE_TEST_SUITE_P(
    Views, CursorArrows,
    ::testing::Values(ArrowCase{"Game12In3D", "_SCENE_", false, false},
                      ArrowCase{"Game12FromAbove", "_SCENE_", false, true},
                      ArrowCase{"Game15In3D", "Bead_15_Face_To_Face", true, false},
                      ArrowCase{"Game15FromAbove", "Bead_15_Face_To_Face", true, true}),
    [](const ::testing::TestParamInfo<ArrowCase>& info) { return std::string(info.param.name); });

// In the 15 game, a step onto a short row from a corner column lands on that row's nearest
// point, a step along a short row stops at its end, and the board's edge holds the cursor.
TEST(CursorCorners, TheFifteenGamesMissingCornersAreSkipped) {
    CursorFixture board("Bead_15", {1280, 720}, false);
    board.press(Key::Up);
    board.press(Key::Up);
    board.press(Key::Up);
    ASSERT_EQ(board.cell<Game15>(), (CellIndex{1, 2}));
    board.press(Key::Right);
    board.press(Key::Right);
    const CellIndex side = board.cell<Game15>();
    ASSERT_EQ(side[0], 1);
    ASSERT_TRUE(side[1] == 0 || side[1] == 4) << side[1];
    const std::int32_t inner = side[1] == 0 ? 1 : 3;
    board.press(Key::Right);
    EXPECT_EQ(board.cell<Game15>(), side) << "the row ends there";
    board.press(Key::Up);
    EXPECT_EQ(board.cell<Game15>(), (CellIndex{0, inner})) << "the corner is no point";
    board.press(Key::Right);
    EXPECT_EQ(board.cell<Game15>(), (CellIndex{0, inner})) << "the short row ends there";
    board.press(Key::Up);
    EXPECT_EQ(board.cell<Game15>(), (CellIndex{0, inner})) << "the board ends there";
}

// Enter taps at the cursor on the pointer's path: the tap lands on the next frame and picks the
// stone there; the next Enter plays it onto the point under the cursor.
TEST(CursorTaps, EnterPicksAndPlaysAsATapWould) {
    CursorFixture board("_SCENE_Face_To_Face", {1280, 720}, false);
    auto& match = *board.engine().find_first_of_kind<BoardManager>();
    board.press(Key::Down);
    board.press(Key::Down);
    ASSERT_EQ(board.cell<Game12>(), (CellIndex{3, 2}));
    board.press(Key::Enter);
    EXPECT_TRUE(board.engine().tap_pending());
    EXPECT_EQ(match.selected_stone, nullptr);
    board.backend_.step();
    ASSERT_NE(match.selected_stone, nullptr);
    EXPECT_EQ(match.selected_stone, match.stones_on_board[3][2]);
    board.press(Key::Up);
    board.press(Key::Space);
    board.backend_.step();
    EXPECT_TRUE(match.is_moving);
    EXPECT_EQ(match.stones_on_board[2][2], match.selected_stone);
}

// Paused, the keys move the button focus and leave the cursor alone; the Enter that resumes the
// game is the focus's, not a tap; back in the game the arrows are the cursor's again.
TEST(CursorTaps, APageTakesTheKeysFromTheCursor) {
    CursorFixture board("_SCENE_", {1280, 720}, false);
    board.press(Key::Down);
    board.press(Key::Escape);
    ASSERT_NE(board.engine().find("PausePage"), nullptr);
    board.press(Key::Tab);
    ASSERT_NE(board.engine().focused_button(), nullptr);
    EXPECT_EQ(board.engine().focused_button()->game_object()->name(), "Resume");
    board.press(Key::Down);
    board.press(Key::Up);
    board.press(Key::Enter);
    EXPECT_EQ(board.engine().find("PausePage"), nullptr);
    EXPECT_FALSE(board.engine().tap_pending());
    EXPECT_EQ(board.cell<Game12>(), (CellIndex{2, 2})) << "the cursor did not move";
    EXPECT_EQ(board.engine().focused_button(), nullptr) << "the page's button is hidden";
    board.press(Key::Down);
    EXPECT_EQ(board.cell<Game12>(), (CellIndex{3, 2}));
}

}  // namespace
}  // namespace alq
