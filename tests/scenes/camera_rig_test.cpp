// camera_rig_test.cpp: the board scenes' two views: a tap at every point's screen position picks
// or plays there in the 3-D view and from above, at every window shape; T switches the view in
// about 0.3 s; the settings page's toggle keeps the choice for the run, and a new board scene
// starts in it at once.
#include <gtest/gtest.h>

#include <string>

#include <glm/geometric.hpp>

#include "match/match_controller.hpp"
#include "engine/camera.hpp"
#include "platform/headless/backend.hpp"
#include "engine/widgets.hpp"
#include "run_fixture.hpp"
#include "scenes/board_scenes.hpp"
#include "scenes/camera_rig.hpp"
#include "shell/GlobalControlScript.hpp"
#include "window_shapes.hpp"

namespace alq {
namespace {

// Where the main camera looks from, toward what it looks at (unit length).
glm::vec3 viewing_direction(const engine::Engine& engine) {
    const engine::Camera* camera = engine::main_camera(engine);
    return glm::normalize(camera->look_at - camera->position());
}

bool looks_straight_down(const engine::Engine& engine) {
    return glm::length(viewing_direction(engine) - glm::vec3(0.0f, -1.0f, 0.0f)) < 1e-4f;
}

struct ViewCase {
    const char* name;
    const char* scene;
    bool fifteen;
    bool top_down;
};

class TapsInBothViews : public ::testing::TestWithParam<ViewCase> {
protected:
    // Loads the scene afresh at a window shape, in the case's view.
    void load(glm::vec2 screen) {
        engine::Engine& engine = backend_.engine();
        register_board_scenes(engine);
        backend_.set_screen_size(screen);
        ASSERT_TRUE(engine.load_scene_now(GetParam().scene));
        backend_.step();
        if (GetParam().top_down) {
            engine.key_pressed(engine::Key::T);
            backend_.step_seconds(CameraRig::kSwitchSeconds + 0.1);
            ASSERT_TRUE(looks_straight_down(engine));
        }
    }

    void tap(glm::vec3 world) {
        ASSERT_TRUE(backend_.tap_world(world));
        backend_.step();
    }

    // Every point: the tap's selection point finds that point, and a white stone there (white
    // moves first) is picked. Then the white stone below the centre is picked and played into
    // the empty centre.
    template <class V>
    void check_taps() {
        auto& match = *backend_.engine().find_first_of_kind<MatchController<V>>();
        const glm::vec2 screen = backend_.engine().screen_size();
        for (const auto& edge : match.edges) {
            const glm::vec3 at = edge->position();
            const CellIndex cell = MatchController<V>::get_index_from_position(at.x, at.z);
            SCOPED_TRACE(edge->name());
            const std::optional<glm::vec2> point = backend_.screen_point_of(at);
            ASSERT_TRUE(point.has_value());
            ASSERT_TRUE(point->x >= 0.0f && point->x < screen.x && point->y >= 0.0f &&
                        point->y < screen.y);
            tap(at);
            EXPECT_EQ(match.get_min_dis_edge(), cell);
            const StoneOf<V>* there = match.stones_on_board[cell[0]][cell[1]];
            if (there != nullptr && there->is_white) {
                EXPECT_EQ(match.selected_stone, there);
            }
        }
        const int centre_row = V::rows / 2;
        const int centre_column = V::columns / 2;
        tap(world_of_cell<V>(centre_row + 1, centre_column));
        tap(world_of_cell<V>(centre_row, centre_column));
        EXPECT_TRUE(match.is_moving) << "the stone plays into the centre";
        EXPECT_EQ(match.stones_on_board[centre_row][centre_column], match.selected_stone);
    }

    engine::headless::HeadlessBackend backend_;
};

TEST_P(TapsInBothViews, EveryPointTakesItsTapAtEveryWindowShape) {
    for (const glm::vec2 screen : testing::kWindowShapes) {
        SCOPED_TRACE(testing::shape_name(screen));
        load(screen);
        if (GetParam().fifteen) {
            check_taps<Game15>();
        } else {
            check_taps<Game12>();
        }
    }
}

INSTANTIATE_TEST_SUITE_P(
    Views, TapsInBothViews,
    ::testing::Values(ViewCase{"Game12In3D", "_SCENE_Face_To_Face", false, false},
                      ViewCase{"Game12FromAbove", "_SCENE_Face_To_Face", false, true},
                      ViewCase{"Game15In3D", "Bead_15", true, false},
                      ViewCase{"Game15FromAbove", "Bead_15", true, true}),
    [](const ::testing::TestParamInfo<ViewCase>& info) { return std::string(info.param.name); });

// T starts a move to the view from above that lasts about 0.3 s, through directions between
// the two views; T again goes back to the 3-D view the same way.
TEST(ViewSwitch, TakesAboutAThirdOfASecondEachWay) {
    engine::headless::HeadlessBackend backend;
    engine::Engine& engine = backend.engine();
    register_board_scenes(engine);
    ASSERT_TRUE(engine.load_scene_now("_SCENE_"));
    backend.step();
    auto& rig = *engine.find_first_of_kind<CameraRig>();
    const glm::vec3 slanting = viewing_direction(engine);
    ASSERT_FALSE(looks_straight_down(engine));
    for (const bool to_top_down : {true, false}) {
        SCOPED_TRACE(to_top_down ? "to the view from above" : "back to 3-D");
        const glm::vec3 from = viewing_direction(engine);
        engine.key_pressed(engine::Key::T);
        backend.step();
        const double started = engine.time();
        EXPECT_TRUE(rig.switching());
        EXPECT_EQ(rig.top_down(), to_top_down);
        float previous_height = from.y;
        while (rig.switching() && engine.time() - started < 2.0) {
            backend.step();
            const float height = viewing_direction(engine).y;
            // Steeper on the way up, shallower on the way back, a little each frame.
            EXPECT_TRUE(to_top_down ? height <= previous_height + 1e-6f
                                    : height >= previous_height - 1e-6f);
            previous_height = height;
        }
        EXPECT_NEAR(engine.time() - started, CameraRig::kSwitchSeconds, 1.5 / 60.0);
        EXPECT_EQ(looks_straight_down(engine), to_top_down);
    }
    EXPECT_LT(glm::length(viewing_direction(engine) - slanting), 1e-4f);
}

class ViewSettingTest : public testing::RunFixture {
protected:
    // From the game to the settings page by keys: the pause page's third button is Settings
    // (the run's settings object holds that name, so a click by name finds the wrong one).
    void open_settings() {
        for (const engine::Key key : {engine::Key::Escape, engine::Key::Tab, engine::Key::Tab,
                                      engine::Key::Tab, engine::Key::Enter}) {
            engine().key_pressed(key);
            backend_.step();
        }
        ASSERT_NE(engine().find("SettingsPage"), nullptr);
    }
};

// The settings page's toggle names the view shown and switches it; the choice outlives the
// scene: a restart and a new game start straight from above, without a move.
TEST_F(ViewSettingTest, TheToggleKeepsTheViewForTheRun) {
    click("Play");
    click("Game12");
    click("FaceToFace");
    ASSERT_EQ(engine().current_scene(), "_SCENE_Face_To_Face");
    EXPECT_FALSE(GlobalControlScript::Instance->top_down_view);
    open_settings();
    auto* toggle = engine().find("ViewToggle")->get_component<engine::Button>();
    EXPECT_EQ(toggle->label, CameraRig::kLabel3D);
    click("ViewToggle");
    EXPECT_EQ(toggle->label, CameraRig::kLabelTopDown);
    EXPECT_TRUE(GlobalControlScript::Instance->top_down_view);
    EXPECT_TRUE(engine().find_first_of_kind<CameraRig>()->switching());
    ASSERT_NE(engine().find("VolumeSlider"), nullptr);
    EXPECT_EQ(engine().find("Canvas")->child(3)->child(2), engine().find("VolumeSlider"));

    click("Close");
    click("PauseButton");
    click("Restart");
    ASSERT_EQ(engine().current_scene(), "_SCENE_Face_To_Face");
    EXPECT_TRUE(looks_straight_down(engine()));
    EXPECT_FALSE(engine().find_first_of_kind<CameraRig>()->switching());
    click("PauseButton");
    click("Menu");
    click("Play");
    click("Game15");
    click("FaceToFace");
    ASSERT_EQ(engine().current_scene(), "Bead_15_Face_To_Face");
    EXPECT_TRUE(looks_straight_down(engine()));
    open_settings();
    EXPECT_EQ(engine().find("ViewToggle")->get_component<engine::Button>()->label,
              CameraRig::kLabelTopDown);
}

}  // namespace
}  // namespace alq
