// backend.cpp: the headless backend's frame: scripted input, then the engine's frame step.
#include "platform/headless/backend.hpp"

#include <cmath>

#include "engine/camera.hpp"

namespace engine::headless {

// Drives the engine one frame at a time from a queue of scripted pointer events. The pointer
// methods only append to that queue; a step takes at most one event from its front, applies it to
// the engine's pointer, advances the engine and then collects the announcements it made. The
// engine is given the addresses of the log, audio device, ad client and clips held here, while the
// audio clock reads the engine's time, so these objects must stay in place together.
HeadlessBackend::HeadlessBackend(HeadlessConfig config)
    : audio_([this] { return engine_.time(); }), time_step_(config.time_step) {
    engine_.set_screen_size(config.screen_size);
    engine_.set_log(&log_);
    engine_.set_audio_device(&audio_);
    engine_.set_ad_client(&ads_);
    engine_.set_clips(&clips_);
}

HeadlessBackend::~HeadlessBackend() = default;

bool HeadlessBackend::frame() {
    step();
    return !engine_.quit_requested();
}

void HeadlessBackend::step() {
    step(time_step_);
}

void HeadlessBackend::step(double delta_seconds) {
    apply_input();
    engine_.step(delta_seconds);
    for (std::string& text : engine_.take_announcements()) {
        // Dropping the oldest entry before appending keeps the history at no more than
        // kAnnouncementsHeard texts.
        if (heard_.size() >= kAnnouncementsHeard) {
            heard_.erase(heard_.begin());
        }
        heard_.push_back(std::move(text));
    }
}

void HeadlessBackend::step_frames(int frames) {
    for (int frame = 0; frame < frames; ++frame) {
        step();
    }
}

void HeadlessBackend::step_seconds(double seconds) {
    // The negated comparisons also turn away NaN, which would otherwise reach the cast to int.
    if (!(seconds > 0.0) || !(time_step_ > 0.0)) {
        return;
    }
    // Rounds up to whole frames: 0.06 s at 1/60 s is 3.6, so 4 frames. Taking off 1e-9 keeps a
    // quotient that rounding error left just above a whole number from costing an extra frame.
    step_frames(static_cast<int>(std::ceil(seconds / time_step_ - 1e-9)));
}

void HeadlessBackend::press(glm::vec2 screen) {
    pending_.push_back({EventKind::Press, screen});
}
void HeadlessBackend::move(glm::vec2 screen) {
    pending_.push_back({EventKind::Move, screen});
}
void HeadlessBackend::release() {
    // The zero position is a filler: apply_input releases at wherever the pointer is by then,
    // after the moves queued earlier.
    pending_.push_back({EventKind::Release, glm::vec2(0.0f)});
}
void HeadlessBackend::release(glm::vec2 screen) {
    pending_.push_back({EventKind::ReleaseHere, screen});
}
void HeadlessBackend::tap(glm::vec2 screen) {
    pending_.push_back({EventKind::Tap, screen});
}

void HeadlessBackend::apply_input() {
    if (pending_.empty()) {
        return;
    }
    // Copied, because pop_front destroys the queued element.
    const PointerEvent event = pending_.front();
    pending_.pop_front();
    PointerState& pointer = engine_.pointer();
    switch (event.kind) {
        case EventKind::Press:
            pointer.press_at(event.position);
            break;
        case EventKind::Move:
            pointer.move_to(event.position);
            break;
        case EventKind::Release:
            pointer.release_at(pointer.position);
            break;
        case EventKind::ReleaseHere:
            pointer.release_at(event.position);
            break;
        case EventKind::Tap:
            pointer.press_at(event.position);
            pointer.release_at(event.position);
            break;
    }
}

std::optional<glm::vec2> HeadlessBackend::screen_point_of(glm::vec3 world) const {
    const Camera* camera = main_camera(engine_);
    if (camera == nullptr || !camera->is_in_front(world)) {
        return std::nullopt;
    }
    return camera->world_to_screen_point(engine_, world);
}

bool HeadlessBackend::tap_world(glm::vec3 world) {
    const std::optional<glm::vec2> point = screen_point_of(world);
    if (!point) {
        return false;
    }
    // The point is fixed now but the tap waits its turn in the queue, so a camera that moves in
    // the meantime makes it land elsewhere in the world.
    tap(*point);
    return true;
}

}  // namespace engine::headless
