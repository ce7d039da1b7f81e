// board_scenes_test.cpp: the four board scenes: their named parts, what each object looks like,
// the game view that the controller and the pause menu share, and a camera that frames board and
// trays so that every point can be tapped at any window shape, in both views.
#include <gtest/gtest.h>

#include <string>

#include "match/match_controller.hpp"
#include "engine/camera.hpp"
#include "platform/headless/backend.hpp"
#include "engine/look.hpp"
#include "engine/physics.hpp"
#include "engine/widgets.hpp"
#include "scenes/board_scenes.hpp"
#include "shell/PauseMenu.hpp"
#include "shell/game_view.hpp"
#include "scenes/camera_rig.hpp"
#include "window_shapes.hpp"

namespace alq {
namespace {

// Runs two parameterized tests over four scenes, each loaded by name into a headless backend. The
// rule variant is a compile-time type while the scene is a runtime parameter, so each test body
// branches on the parameter and calls a helper template for Game12 or Game15. One helper walks the
// loaded object tree and compares the references held by the match controller and the pause menu.
// The other projects world positions to the screen and feeds them back through the pointer, so it
// depends on the current screen size and view, which persist in the backend between its calls.
struct SceneCase {
    const char* name;
    const char* scene;
    bool fifteen;
    bool face_to_face;
};

const SceneCase kScenes[] = {
    {"Game12", "_SCENE_", false, false},
    {"Game12FaceToFace", "_SCENE_Face_To_Face", false, true},
    {"Game15", "Bead_15", true, false},
    {"Game15FaceToFace", "Bead_15_Face_To_Face", true, true},
};

class BoardSceneTest : public ::testing::TestWithParam<SceneCase> {
protected:
    // Scenes are registered before one is loaded by name, and one frame runs before a check reads
    // the objects. A failed load is fatal here, so gtest skips the test body.
    void SetUp() override {
        register_board_scenes(backend_.engine());
        ASSERT_TRUE(backend_.engine().load_scene_now(GetParam().scene));
        backend_.step();
    }

    template <class V>
    void check_parts();
    template <class V>
    void check_every_point_is_found(glm::vec2 screen);

    // gtest builds a new fixture for each test, so a changed screen size, view or pointer does not
    // carry over to the next case.
    engine::headless::HeadlessBackend backend_;
};

// Accepts null and answers false, so the result of a find can be passed straight in and a missing
// object fails the expectation instead of being dereferenced.
bool has_look(const engine::GameObject* object) {
    return object != nullptr && object->get_component<engine::Look>() != nullptr;
}

template <class V>
void BoardSceneTest::check_parts() {
    engine::Engine& engine = backend_.engine();
    const engine::GameObject* board = engine.find(MatchSceneNames<V>::board);
    ASSERT_NE(board, nullptr);
    EXPECT_TRUE(has_look(board));
    EXPECT_NE(board->template get_component<MatchController<V>>(), nullptr)
        << "the controller sits on it";

    // The first child groups the points in row-major order, at their layout places.
    const engine::GameObject* points = board->child(0);
    // Fatal, because the loop below indexes children by a running count that must stay in range.
    ASSERT_EQ(points->child_count(), V::points);
    int k = 0;
    for (int x = 0; x < V::rows; ++x) {
        for (int z = 0; z < V::columns; ++z) {
            // Skipped cells leave k alone, so k is the number of points already passed. Where
            // corner (0, 0) is no point, child 0 is expected at (0, 1).
            if (!V::is_point(x, z)) {
                continue;
            }
            const engine::GameObject* point = points->child(k++);
            const glm::vec3 expected = world_of_cell<V>(x, z);
            EXPECT_EQ(point->position(), expected) << point->name();
            // The height is also held to a literal, so a change in world_of_cell that moves the
            // points along with it still fails here.
            EXPECT_FLOAT_EQ(point->position().y, 0.6f);
            EXPECT_TRUE(has_look(point)) << point->name();
            EXPECT_NE(point->get_component<engine::Collider>(), nullptr) << point->name();
        }
    }
    // The lines follow the variant's line list; the surface takes the pointer.
    const engine::GameObject* lines = engine.find("Lines");
    ASSERT_TRUE(has_look(lines));
    // Counts are compared, one segment to each entry of V::lines.
    EXPECT_EQ(lines->get_component<engine::Look>()->segments.size(), V::lines.size());
    const engine::GameObject* surface = engine.find("Surface");
    ASSERT_NE(surface, nullptr);
    EXPECT_TRUE(has_look(surface));
    EXPECT_NE(surface->get_component<engine::Collider>(), nullptr);
    EXPECT_TRUE(has_look(engine.find("Player1Tray")));
    EXPECT_TRUE(has_look(engine.find("Player2Tray")));
    EXPECT_NE(engine.find(board_scene::kPickMarker), nullptr);

    // Both stone groups: a stone with a look and a collider on every child.
    for (std::string_view group_name :
         {MatchSceneNames<V>::player_1_stones, MatchSceneNames<V>::player_2_stones}) {
        const engine::GameObject* group = engine.find(group_name);
        ASSERT_NE(group, nullptr) << group_name;
        ASSERT_EQ(group->child_count(), V::stones_per_side);
        for (int s = 0; s < group->child_count(); ++s) {
            const engine::GameObject* stone = group->child(s);
            EXPECT_NE(stone->template get_component<StoneOf<V>>(), nullptr) << stone->name();
            EXPECT_TRUE(has_look(stone)) << stone->name();
            EXPECT_NE(stone->get_component<engine::Collider>(), nullptr) << stone->name();
        }
    }

    // The volume slider stands at "Canvas", child 3, child 2; every reference is filled in.
    const engine::GameObject* canvas = engine.find(board_scene::kCanvas);
    // Each level is asserted before the next is dereferenced. The child indices are part of the
    // layout: a sibling inserted ahead of either one shifts the slider away from this path.
    ASSERT_NE(canvas, nullptr);
    ASSERT_NE(canvas->child(3), nullptr);
    ASSERT_NE(canvas->child(3)->child(2), nullptr);
    EXPECT_NE(canvas->child(3)->child(2)->get_component<engine::Slider>(), nullptr);
    const MatchController<V>& match = *board->template get_component<MatchController<V>>();
    for (const auto* reference :
         {&match.win_menu, &match.loss_menu, &match.draw_menu, &match.player_1_win,
          &match.player_2_win, &match.player_1_stones, &match.player_2_stones, &match.the_board,
          &match.declaration, &match.outside_tiles, &match.player_1_remain, &match.player_2_remain,
          &match.title_block, &match.title_block2, &match.title_tiles, &match.title_tiles2}) {
        EXPECT_TRUE(static_cast<bool>(*reference));
    }

    // The pause menu of the scene's mode holds the same game view as the controller.
    const engine::GameObject* pause_object = engine.find("PauseMenu");
    ASSERT_NE(pause_object, nullptr);
    const auto* pause = pause_object->get_component<PauseMenuBase>();
    ASSERT_NE(pause, nullptr);
    // The cast gives null for a pause menu of another type, so the comparison below checks both
    // directions: present in face-to-face scenes, absent in the others.
    const auto* face_to_face = dynamic_cast<const PauseFaceToFace*>(pause);
    EXPECT_EQ(face_to_face != nullptr, GetParam().face_to_face);
    using ViewRef = engine::Ref<engine::GameObject> GameView::*;
    // Pointers to members let one loop read the same field from two unrelated objects, since both
    // the pause menu and the controller derive from GameView. Comparing get() tests that they
    // refer to the same object, not to equal copies.
    for (const ViewRef field :
         {&GameView::win_menu, &GameView::loss_menu, &GameView::draw_menu,
          &GameView::player_1_stones, &GameView::player_2_stones, &GameView::the_board,
          &GameView::player_1_remain, &GameView::player_2_remain, &GameView::title_block2,
          &GameView::title_tiles, &GameView::title_block, &GameView::declaration,
          &GameView::outside_tiles}) {
        EXPECT_EQ((pause->*field).get(), (match.*field).get());
    }
    // The controller has these three fields in both modes, but among pause menus they are read
    // through PauseFaceToFace, so the check runs only when the cast succeeded.
    if (face_to_face != nullptr) {
        using FaceToFaceRef = engine::Ref<engine::GameObject> FaceToFaceView::*;
        for (const FaceToFaceRef field :
             {&FaceToFaceView::title_tiles2, &FaceToFaceView::player_1_win,
              &FaceToFaceView::player_2_win}) {
            EXPECT_EQ((face_to_face->*field).get(), (match.*field).get());
        }
    }
}

TEST_P(BoardSceneTest, HoldsEveryNamedPartWithItsLook) {
    if (GetParam().fifteen) {
        check_parts<Game15>();
    } else {
        check_parts<Game12>();
    }
}

// With the pointer at a point's screen position, the ray finds that point, and every stone in
// the trays lies on the screen.
template <class V>
void BoardSceneTest::check_every_point_is_found(glm::vec2 screen) {
    // The frame after the resize comes before any projection; without it the points could be
    // measured with the framing of the previous size.
    backend_.set_screen_size(screen);
    backend_.step();
    engine::Engine& engine = backend_.engine();
    auto* match =
        engine.find(MatchSceneNames<V>::board)->template get_component<MatchController<V>>();
    for (const auto& edge : match->edges) {
        const glm::vec3 at = edge->position();
        const std::optional<glm::vec2> point = backend_.screen_point_of(at);
        ASSERT_TRUE(point.has_value());
        // The range is half-open, as pixels are: on a 1280 wide screen x = 1279.5 passes and x =
        // 1280 fails.
        EXPECT_GE(point->x, 0.0f);
        EXPECT_LT(point->x, screen.x);
        EXPECT_GE(point->y, 0.0f);
        EXPECT_LT(point->y, screen.y);
        // A round trip from world to screen and back: the pointer must be set before
        // update_selection, which must run before the nearest point is read. The expected index
        // comes from the world x and z alone, so it does not depend on the camera.
        engine.pointer().position = *point;
        match->update_selection();
        EXPECT_EQ(match->get_min_dis_edge(),
                  MatchController<V>::get_index_from_position(at.x, at.z))
            << edge->name();
    }
    for (const auto* slots : {&match->player_stones_1_pos, &match->player_stones_2_pos}) {
        for (const glm::vec3& slot : *slots) {
            const std::optional<glm::vec2> point = backend_.screen_point_of(slot);
            ASSERT_TRUE(point.has_value());
            EXPECT_TRUE(point->x >= 0.0f && point->x < screen.x && point->y >= 0.0f &&
                        point->y < screen.y)
                << "a tray slot off screen";
        }
    }
}

// In the 3-D view, then (after T) in the view from above.
TEST_P(BoardSceneTest, CameraFramesBoardAndTraysAtEveryWindowShape) {
    // The order matters: the scene is loaded once per test, so T is pressed once, after every
    // window shape has been tried in the first view.
    for (const bool top_down : {false, true}) {
        SCOPED_TRACE(top_down ? "from above" : "3-D");
        if (top_down) {
            backend_.engine().key_pressed(engine::Key::T);
            // The extra 0.1 s lets the switch finish before positions are measured.
            backend_.step_seconds(CameraRig::kSwitchSeconds + 0.1);
        }
        for (const glm::vec2 screen : testing::kWindowShapes) {
            SCOPED_TRACE(testing::shape_name(screen));
            if (GetParam().fifteen) {
                check_every_point_is_found<Game15>(screen);
            } else {
                check_every_point_is_found<Game12>(screen);
            }
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Scenes, BoardSceneTest, ::testing::ValuesIn(kScenes),
                         [](const ::testing::TestParamInfo<SceneCase>& info) {
                             // The name becomes the test's suffix, as in
                             // HoldsEveryNamedPartWithItsLook/Game15, so each must be unique and a
                             // valid gtest name.
                             return std::string(info.param.name);
                         });

}  // namespace
}  // namespace alq
