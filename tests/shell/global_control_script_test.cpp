// global_control_script_test.cpp: the run's settings record in small headless scenes.
#include <gtest/gtest.h>

#include "engine/engine.hpp"
#include "engine/widgets.hpp"
#include "shell/GlobalControlScript.hpp"
#include "test_scenes.hpp"

namespace alq {
namespace {

constexpr double kFrame = 1.0 / 60.0;

// A menu-like scene: a settings object, and a "Canvas" whose child 3, child 2 is either a
// slider, a plain object, or missing.
enum class SliderPath { Slider, NoSlider, Missing };

void build_scene(engine::Engine& engine, SliderPath path) {
    engine.create_object("Settings").add_component<GlobalControlScript>();
    if (path == SliderPath::Missing) {
        return;
    }
    engine::GameObject& canvas = engine.create_object("Canvas");
    for (int page = 0; page < 4; ++page) {
        engine::GameObject& child = canvas.add_child("Page" + std::to_string(page));
        child.set_active(page != 3);  // the path runs through hidden objects too
    }
    engine::GameObject& options = *canvas.child(3);
    options.add_child("Title");
    options.add_child("Label");
    engine::GameObject& holder = options.add_child("Volume");
    if (path == SliderPath::Slider) {
        holder.add_component<engine::Slider>();
    }
}

class SettingsTest : public ::testing::Test {
protected:
    SettingsTest() {
        engine.set_log(&log);
        engine.register_scene("Menu",
                              [](engine::Engine& e) { build_scene(e, SliderPath::Slider); });
        engine.register_scene("Plain",
                              [](engine::Engine& e) { build_scene(e, SliderPath::NoSlider); });
        engine.register_scene("Bare",
                              [](engine::Engine& e) { build_scene(e, SliderPath::Missing); });
    }
    engine::Slider* volume_slider() {
        engine::GameObject* holder = engine.find("Canvas")->child(3)->child(2);
        return holder->get_component<engine::Slider>();
    }
    engine::CapturedLog log;
    engine::Engine engine;
};

TEST_F(SettingsTest, FirstFrameHasTheStartValuesAndLogsTheStartOnce) {
    ASSERT_TRUE(engine.load_scene_now("Menu"));
    engine.step(kFrame);
    GlobalControlScript* settings = GlobalControlScript::Instance.get();
    ASSERT_NE(settings, nullptr);
    EXPECT_EQ(settings->difficulty, 1);
    EXPECT_FLOAT_EQ(settings->volume, 1.0f);
    EXPECT_EQ(settings->sfx, 0);
    EXPECT_EQ(settings->beads_12_or_15, 0);
    EXPECT_FALSE(settings->face_to_face);
    engine.step(kFrame);
    EXPECT_EQ(log.count("STARTINGGNGNGNG"), 1);
}

TEST_F(SettingsTest, LaterSettingsObjectsGiveWayAndChoicesSurviveSceneChanges) {
    ASSERT_TRUE(engine.load_scene_now("Menu"));
    engine.step(kFrame);
    GlobalControlScript* first = GlobalControlScript::Instance.get();
    first->difficulty = 3;
    first->volume = 0.25f;
    first->beads_12_or_15 = 2;
    first->face_to_face = true;

    // A second object in the same scene wakes after the first and removes itself at once.
    auto& second = engine.create_object("Settings").add_component<GlobalControlScript>();
    EXPECT_FALSE(second.is_alive());

    for (const char* scene : {"Plain", "Menu"}) {
        ASSERT_TRUE(engine.load_scene(scene));
        engine.step(kFrame);
        engine.step(kFrame);
        EXPECT_EQ(GlobalControlScript::Instance.get(), first) << scene;
        EXPECT_EQ(first->difficulty, 3);
        EXPECT_FLOAT_EQ(first->volume, 0.25f);
        EXPECT_EQ(first->beads_12_or_15, 2);
        EXPECT_TRUE(first->face_to_face);
    }
    EXPECT_EQ(test::objects_with<GlobalControlScript>(engine), 1);
    EXPECT_EQ(log.count("STARTINGGNGNGNG"), 1);
}

TEST_F(SettingsTest, SliderAtTheFixedPathFollowsTheStoredVolume) {
    ASSERT_TRUE(engine.load_scene_now("Menu"));
    engine.step(kFrame);
    GlobalControlScript* settings = GlobalControlScript::Instance.get();
    engine::Slider* slider = volume_slider();
    EXPECT_EQ(settings->volume_slider.get(), slider);
    EXPECT_FLOAT_EQ(slider->value(), 1.0f);

    // Moved away with nobody storing the new value, it shows the stored volume next frame;
    // the change notifies its listeners like a move by the player.
    std::vector<float> heard;
    slider->add_listener([&](float value) { heard.push_back(value); });
    slider->set_value(0.2f);
    settings->volume = 0.6f;
    engine.step(kFrame);
    EXPECT_FLOAT_EQ(slider->value(), 0.6f);
    EXPECT_EQ(heard, (std::vector<float>{0.2f, 0.6f}));
    engine.step(kFrame);
    EXPECT_EQ(heard.size(), 2u) << "an unchanged value notifies nobody";
    EXPECT_EQ(log.count("IT IS NULLLLLLLLLLLLl"), 0);
}

TEST_F(SettingsTest, MissingPathIsLoggedEveryFrameAndAnObjectWithoutSliderIsNot) {
    ASSERT_TRUE(engine.load_scene_now("Menu"));
    engine.step(kFrame);
    GlobalControlScript* settings = GlobalControlScript::Instance.get();
    ASSERT_TRUE(settings->volume_slider);

    // The path ends at an object without a slider: the stored slider is dropped, no log.
    ASSERT_TRUE(engine.load_scene("Plain"));
    engine.step(kFrame);
    engine.step(kFrame);
    EXPECT_FALSE(settings->volume_slider);
    EXPECT_EQ(log.count("IT IS NULLLLLLLLLLLLl"), 0);

    // No "Canvas" at all: one line per frame.
    ASSERT_TRUE(engine.load_scene("Bare"));
    engine.step(kFrame);
    const int before = log.count("IT IS NULLLLLLLLLLLLl");
    for (int frame = 0; frame < 3; ++frame) {
        engine.step(kFrame);
    }
    EXPECT_EQ(log.count("IT IS NULLLLLLLLLLLLl"), before + 3);
}

TEST_F(SettingsTest, HiddenCanvasCountsAsMissing) {
    ASSERT_TRUE(engine.load_scene_now("Menu"));
    engine.step(kFrame);
    engine.find("Canvas")->set_active(false);
    engine.step(kFrame);
    EXPECT_EQ(log.count("IT IS NULLLLLLLLLLLLl"), 1);
}

}  // namespace
}  // namespace alq
