// backend.hpp: the headless ("null") backend, the backend of every test. It owns an Engine with
// a fixed screen size and time step, a scripted pointer, an audio device on the engine clock, a
// scripted advertising client and a captured debug log. Nothing is drawn.
//
//   engine::headless::HeadlessBackend backend;       // 1280 x 720, 1/60 s per frame
//   backend.engine().register_scene("Menu", build_menu);
//   backend.engine().load_scene_now("Menu");
//   backend.tap({640, 360});                          // pressed and released on the next frame
//   backend.step();
//
//   backend.press({600, 390});                        // a drag: a press frame,
//   backend.move({700, 390});                         // a move frame,
//   backend.release();                                // a release frame
//   backend.step_frames(3);
#pragma once

#include <deque>
#include <optional>
#include <string>
#include <vector>

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include "engine/backend.hpp"
#include "engine/engine.hpp"
#include "platform/headless/ad_client.hpp"
#include "platform/headless/audio_device.hpp"
#include "engine/log.hpp"

namespace engine::headless {

struct HeadlessConfig {
    double time_step = 1.0 / 60.0;
    glm::vec2 screen_size{1280.0f, 720.0f};
};

// The headless backend. As an engine::Backend, start() always succeeds, frame() is one fixed
// step and reports whether the game has not asked to quit, and stop() does nothing.
class HeadlessBackend final : public Backend {
public:
    explicit HeadlessBackend(HeadlessConfig config = {});
    HeadlessBackend(const HeadlessBackend&) = delete;
    HeadlessBackend& operator=(const HeadlessBackend&) = delete;
    ~HeadlessBackend() override;

    bool start() override { return true; }
    // One fixed step (queued pointer input first); false once the game asked to quit.
    bool frame() override;
    void stop() override {}
    Engine& engine() override { return engine_; }
    CapturedLog& log() { return log_; }
    HeadlessAudioDevice& audio() { return audio_; }
    ScriptedAdClient& ads() { return ads_; }
    // The game's clips from the sound files of the data folder; each plays for its length.
    ClipCatalogue& clips() { return clips_; }

    double time_step() const { return time_step_; }
    void set_time_step(double seconds) { time_step_ = seconds; }
    void set_screen_size(glm::vec2 size) { engine_.set_screen_size(size); }

    // One frame of the fixed time step, or of `delta_seconds`. The next queued pointer event, if
    // any, is applied first.
    void step();
    void step(double delta_seconds);
    void step_frames(int frames);
    // As many fixed steps as it takes for `seconds` of engine time to pass.
    void step_seconds(double seconds);

    // Scripted pointer. Events queue up and each is one frame's input, applied at the start of
    // that frame in the order they were queued: a press (the button goes down at a point), a
    // move (held or not), a release (where the pointer is, or at a point), or a tap (press and
    // release at one point in one frame). So two taps take two frames, and press, move,
    // release take three.
    void press(glm::vec2 screen);
    void move(glm::vec2 screen);
    void release();
    void release(glm::vec2 screen);
    void tap(glm::vec2 screen);
    bool has_pending_input() const { return !pending_.empty(); }

    // Where a world point appears through the main camera; nothing when there is no main
    // camera or the point is behind it.
    std::optional<glm::vec2> screen_point_of(glm::vec3 world) const;
    // Taps the screen point of a world point; false (and no tap) when it has none.
    bool tap_world(glm::vec3 world);

    // Every announcement the engine has said, oldest first, as a screen reader would have
    // heard it (the last kAnnouncementsHeard of them).
    static constexpr std::size_t kAnnouncementsHeard = 4096;
    const std::vector<std::string>& announcements() const { return heard_; }
    void clear_announcements() { heard_.clear(); }

private:
    enum class EventKind { Press, Move, Release, ReleaseHere, Tap };
    struct PointerEvent {
        EventKind kind;
        glm::vec2 position;
    };
    // Feeds the next queued event to the engine's pointer.
    void apply_input();

    // Declared before the engine, so that they outlive it (outputs stop their voices as the
    // engine frees them).
    CapturedLog log_;
    ScriptedAdClient ads_;
    HeadlessAudioDevice audio_;
    ClipCatalogue clips_{default_sounds_folder(), log_};
    Engine engine_;
    double time_step_;
    std::deque<PointerEvent> pending_;
    std::vector<std::string> heard_;
};

}  // namespace engine::headless
