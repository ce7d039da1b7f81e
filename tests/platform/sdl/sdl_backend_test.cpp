// sdl_backend_test.cpp: the real backend in a window under Xvfb with Mesa's software GL. A frame
// in which nothing visible changes is idle and draws nothing; an effect that a task starts by
// itself on such a frame, with no input at all, is drawn, whichever property of a look or a
// widget it changes.
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "engine/camera.hpp"
#include "engine/engine.hpp"
#include "engine/look.hpp"
#include "platform/sdl/sdl_backend.hpp"
#include "engine/task.hpp"
#include "engine/widgets.hpp"

namespace engine::sdl {
namespace {

// Engine seconds from the scene's start to the effect: long enough for the window to settle and
// wait for events between frames.
constexpr double kEffectDelay = 1.2;
// More frames than any case needs.
constexpr int kMostFrames = 400;

// What a scene shows, for an effect to change.
struct Shown {
    Look* ring = nullptr;
    Look* lines = nullptr;
    Text* text = nullptr;
    Panel* panel = nullptr;
};

// Runs `change` from a task, kEffectDelay seconds after its scene started.
class DelayedEffect final : public Behaviour {
public:
    std::function<void(Shown&)> change;
    Shown shown;
    bool happened = false;

    void start() override { start_task(run()); }

private:
    Task run() {
        co_await WaitSeconds{kEffectDelay};
        change(shown);
        happened = true;
    }
};

// A camera over a ring and two lines, and a canvas with a panel and a text.
void build_scene(Engine& engine, std::function<void(Shown&)> change) {
    GameObject& camera_object = engine.create_object("Camera");
    camera_object.set_position({0.0f, 3.0f, -4.0f});
    camera_object.add_component<Camera>();
    GameObject& ring = engine.create_object("Ring");
    GameObject& lines = engine.create_object("Lines");
    GameObject& canvas = engine.create_object("Canvas");
    canvas.add_component<Canvas>(glm::vec2(320.0f, 240.0f));
    GameObject& label = canvas.add_child("Label");
    auto& effect = engine.create_object("Effect").add_component<DelayedEffect>();
    effect.change = std::move(change);
    effect.shown.ring = &ring.add_component<Look>(Shape::Ring, glm::vec3(1.0f, 0.05f, 0.7f),
                                                  Colour{0.9f, 0.7f, 0.2f, 1.0f}, Finish::Glossy);
    effect.shown.lines =
        &lines.add_component<Look>(Shape::Lines, glm::vec3(0.05f), Colour{0.3f, 0.2f, 0.1f, 1.0f});
    effect.shown.lines->segments = {{{-1.5f, 0.0f, 1.0f}, {1.5f, 0.0f, 1.0f}}};
    effect.shown.panel = &label.add_component<Panel>();
    effect.shown.panel->rect = {{10.0f, 10.0f}, {120.0f, 40.0f}};
    effect.shown.panel->colour = {0.2f, 0.3f, 0.2f, 1.0f};
    effect.shown.text = &label.add_component<Text>();
    effect.shown.text->rect = {{10.0f, 10.0f}, {120.0f, 40.0f}};
    effect.shown.text->text = "Label";
    effect.shown.text->font_size = 24.0f;
}

// How many bytes of two frames differ (all of the longer one's extra bytes among them).
std::size_t bytes_differing(const std::vector<std::uint8_t>& a,
                            const std::vector<std::uint8_t>& b) {
    std::size_t count = a.size() > b.size() ? a.size() - b.size() : b.size() - a.size();
    for (std::size_t k = 0; k < a.size() && k < b.size(); ++k) {
        count += a[k] != b[k] ? 1 : 0;
    }
    return count;
}

// One property that a task changes by itself.
struct EffectCase {
    const char* name;
    std::function<void(Shown&)> change;
};

class SdlBackendTest : public ::testing::Test {
protected:
    void SetUp() override {
        for (const EffectCase& effect : cases_) {
            backend_.engine().register_scene(effect.name, [change = effect.change](Engine& engine) {
                build_scene(engine, change);
            });
        }
        if (!backend_.start()) {
            GTEST_FAIL() << backend_.start_error();
        }
    }
    void TearDown() override { backend_.stop(); }

    SdlBackend backend_{{.window_size = {320, 240}, .keep_last_frame = true, .ui_scale = 1.0f}};
    const std::vector<EffectCase> cases_ = {
        {"a ring pulses its size",
         [](Shown& s) {
             s.ring->size = {1.6f, 0.05f, 1.2f};
         }},
        {"a look moves by its offset",
         [](Shown& s) {
             s.ring->offset = {0.6f, 0.0f, 0.0f};
         }},
        {"a look changes its shape", [](Shown& s) { s.ring->shape = Shape::Box; }},
        {"lines gain a segment",
         [](Shown& s) {
             s.lines->segments.push_back({{0.0f, 0.0f, -1.0f}, {0.0f, 0.0f, 1.5f}});
         }},
        {"a text changes its colour",
         [](Shown& s) {
             s.text->colour = {1.0f, 0.2f, 0.2f, 1.0f};
         }},
        {"a panel changes its colour",
         [](Shown& s) {
             s.panel->colour = {0.8f, 0.8f, 0.9f, 1.0f};
         }},
    };
};

TEST_F(SdlBackendTest, AnEffectThatATaskStartsOnAnIdleFrameIsDrawn) {
    for (const EffectCase& effect : cases_) {
        SCOPED_TRACE(effect.name);
        ASSERT_TRUE(backend_.engine().load_scene_now(effect.name));
        const auto* delayed = backend_.engine().find("Effect")->get_component<DelayedEffect>();
        ASSERT_NE(delayed, nullptr);
        int idle_in_a_row = 0;
        int idle_before = 0;
        std::vector<std::uint8_t> before;
        for (int frame = 0; frame < kMostFrames && !delayed->happened; ++frame) {
            before = backend_.last_frame_pixels();
            idle_before = idle_in_a_row;
            ASSERT_TRUE(backend_.frame());
            const FrameReport& report = backend_.last_frame();
            if (report.idle) {
                EXPECT_FALSE(report.drawn) << "frame " << frame;
            }
            idle_in_a_row = report.idle ? idle_in_a_row + 1 : 0;
        }
        ASSERT_TRUE(delayed->happened);
        // The frame that ran the task: the ones before it were idle and drew nothing.
        EXPECT_GT(idle_before, 5);
        EXPECT_FALSE(backend_.last_frame().idle);
        EXPECT_TRUE(backend_.last_frame().drawn);
        EXPECT_GT(bytes_differing(backend_.last_frame_pixels(), before), 0u)
            << "the window shows no change";
    }
}

TEST_F(SdlBackendTest, FramesWithoutAnyChangeAreIdleAndDrawNothing) {
    // Without a scene, as while the menu shows, the renderer readies itself for a board first.
    for (int frame = 0; frame < 60; ++frame) {
        ASSERT_TRUE(backend_.frame());
    }
    ASSERT_TRUE(backend_.engine().load_scene_now(cases_[0].name));
    // The scene loads and its first frames draw (the backdrop drawn rough, then sharp a band at
    // a time) or take the window's first events.
    int settling = 0;
    for (; settling < 20; ++settling) {
        ASSERT_TRUE(backend_.frame());
        if (backend_.last_frame().idle) {
            break;
        }
    }
    EXPECT_LT(settling, 20) << "the still scene never stopped drawing";
    // From then on nothing changes until the effect, a second later.
    for (int frame = 0; frame < 10; ++frame) {
        ASSERT_TRUE(backend_.frame());
        EXPECT_TRUE(backend_.last_frame().idle) << "frame " << frame;
        EXPECT_FALSE(backend_.last_frame().drawn) << "frame " << frame;
    }
}

}  // namespace
}  // namespace engine::sdl
