// backend.hpp: the headless ("null") backend, the backend of every test. It owns an Engine with
// a fixed screen size and time step, a scripted pointer, an audio device on the engine clock, a
// scripted advertising client and a captured debug log. Nothing is drawn.
//
//   engine::headless::HeadlessBackend backend;       // 1280 x 720, 1/60 s per frame
//   backend.engine().register_scene("Menu", build_menu);
//   backend.engine().load_scene_now("Menu");
//   backend.tap({640, 360});                          // released on the next frame
//   backend.step();
#pragma once

#include <deque>
#include <optional>

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include "platform/engine.hpp"
#include "platform/headless/ad_client.hpp"
#include "platform/headless/audio_device.hpp"
#include "platform/log.hpp"

namespace engine::headless {

struct HeadlessConfig {
    double time_step = 1.0 / 60.0;
    glm::vec2 screen_size{1280.0f, 720.0f};
};

class HeadlessBackend {
public:
    explicit HeadlessBackend(HeadlessConfig config = {});
    HeadlessBackend(const HeadlessBackend&) = delete;
    HeadlessBackend& operator=(const HeadlessBackend&) = delete;
    ~HeadlessBackend();

    Engine& engine() { return engine_; }
    CapturedLog& log() { return log_; }
    HeadlessAudioDevice& audio() { return audio_; }
    ScriptedAdClient& ads() { return ads_; }

    double time_step() const { return time_step_; }
    void set_time_step(double seconds) { time_step_ = seconds; }
    void set_screen_size(glm::vec2 size) { engine_.set_screen_size(size); }

    // One frame of the fixed time step, or of `delta_seconds`. The queued pointer events are
    // applied first, up to and including the next release.
    void step();
    void step(double delta_seconds);
    void step_frames(int frames);
    // As many fixed steps as it takes for `seconds` of engine time to pass.
    void step_seconds(double seconds);

    // Scripted pointer; each event applies at the start of the next frame. A release ends the
    // events of its frame, so two taps need two frames.
    void press(glm::vec2 screen);
    void move(glm::vec2 screen);
    void release();
    void release(glm::vec2 screen);
    // Press and release at one point, both on the next frame.
    void tap(glm::vec2 screen);
    bool has_pending_input() const { return !pending_.empty(); }

    // Where a world point appears through the main camera; nothing when there is no main
    // camera or the point is behind it.
    std::optional<glm::vec2> screen_point_of(glm::vec3 world) const;
    // Taps the screen point of a world point; false (and no tap) when it has none.
    bool tap_world(glm::vec3 world);

private:
    enum class EventKind { Press, Move, Release, ReleaseHere };
    struct PointerEvent {
        EventKind kind;
        glm::vec2 position;
    };
    void apply_input();

    // Declared before the engine, so that they outlive it (outputs stop their voices as the
    // engine frees them).
    CapturedLog log_;
    ScriptedAdClient ads_;
    HeadlessAudioDevice audio_;
    Engine engine_;
    double time_step_;
    std::deque<PointerEvent> pending_;
};

}  // namespace engine::headless
