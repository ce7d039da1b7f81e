// backend_test.cpp: the headless backend as an engine::Backend, and its scripted pointer, one
// event a frame.
#include <gtest/gtest.h>

#include <vector>

#include "engine/backend.hpp"
#include "engine/engine.hpp"
#include "platform/headless/backend.hpp"

namespace engine::testing {
namespace {

using headless::HeadlessBackend;

// Asks the engine to quit on its third update.
class QuitOnThirdFrame : public Behaviour {
public:
    int updates = 0;
    void update() override {
        // Counts first and then compares, so quit() is called during the third update and not
        // again if more updates follow.
        if (++updates == 3) {
            engine().quit();
        }
    }
};

TEST(HeadlessAsBackend, RunsFramesUntilTheGameQuits) {
    HeadlessBackend headless;
    // The same object under its interface: the frames are driven through Backend, while the
    // concrete type is kept for time_step().
    Backend& backend = headless;
    backend.engine().register_scene(
        "S", [](Engine& e) { e.create_object("Quitter").add_component<QuitOnThirdFrame>(); });
    ASSERT_TRUE(backend.start());
    // The scene is built within this call, so the lookup on the next line can dereference its
    // result before any frame has run.
    ASSERT_TRUE(backend.engine().load_scene_now("S"));
    const QuitOnThirdFrame& quitter = *backend.engine().find_first_of_kind<QuitOnThirdFrame>();
    int frames = 0;
    // The cap of 100 ends the loop if the quit is never reported, so a failure shows as a wrong
    // count and not as a hang.
    while (backend.frame() && frames < 100) {
        ++frames;
    }
    backend.stop();
    EXPECT_EQ(frames, 2);  // the third frame reported the quit
    EXPECT_EQ(quitter.updates, 3);
    EXPECT_EQ(backend.engine().frame_count(), 3);
    EXPECT_DOUBLE_EQ(backend.engine().time(), 3 * headless.time_step());
}

// What the engine's pointer showed during one frame, read in an update.
struct PointerFrame {
    glm::vec2 position;
    bool down, pressed, released;
    // Comparing the two vectors of frames with EXPECT_EQ needs this operator.
    bool operator==(const PointerFrame&) const = default;
};

class PointerLog : public Behaviour {
public:
    std::vector<PointerFrame> frames;
    void update() override {
        const PointerState& p = engine().pointer();
        // Copies the values, because the engine's pointer state changes from frame to frame.
        frames.push_back({p.position, p.down, p.pressed, p.released});
    }
};

TEST(HeadlessPointer, EachScriptedEventIsOneFrame) {
    HeadlessBackend backend;
    backend.engine().register_scene(
        "S", [](Engine& e) { e.create_object("Log").add_component<PointerLog>(); });
    backend.engine().load_scene_now("S");
    const PointerLog& log = *backend.engine().find_first_of_kind<PointerLog>();
    // These calls only queue events; the log stays empty until step_frames runs them.
    backend.press({10.0f, 20.0f});
    backend.move({30.0f, 20.0f});
    backend.release();
    backend.tap({50.0f, 60.0f});
    backend.release({70.0f, 80.0f});
    // Five events and one frame more: the sixth shows the pointer at rest, with its last position
    // kept and all three flags false.
    backend.step_frames(6);
    EXPECT_FALSE(backend.has_pending_input());
    // A release without a position stays at the last one, 30, 20. A tap is pressed and released
    // within one frame and never shows as down, and a release with no press before it is still
    // reported.
    EXPECT_EQ(log.frames, (std::vector<PointerFrame>{
                              {{10.0f, 20.0f}, true, true, false},
                              {{30.0f, 20.0f}, true, false, false},
                              {{30.0f, 20.0f}, false, false, true},
                              {{50.0f, 60.0f}, false, true, true},
                              {{70.0f, 80.0f}, false, false, true},
                              {{70.0f, 80.0f}, false, false, false},
                          }));
}

}  // namespace
}  // namespace engine::testing
