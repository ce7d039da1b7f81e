// pointer_feed.cpp: handing the window's pointer events to the engine, a frame's worth at a time.
#include "platform/sdl/pointer_feed.hpp"

namespace engine::sdl {

void PointerFeed::push(Kind kind, glm::vec2 screen) {
    if (kind == Kind::Move && !pending_.empty() && pending_.back().kind == Kind::Move) {
        pending_.back().position = screen;
        return;
    }
    pending_.push_back({kind, screen});
}

bool PointerFeed::apply_frame(PointerState& pointer) {
    bool applied = false;
    // Step 1. Moves up to the first press or release.
    while (!pending_.empty() && pending_.front().kind == Kind::Move) {
        pointer.move_to(pending_.front().position);
        pending_.pop_front();
        applied = true;
    }
    if (pending_.empty()) {
        return applied;
    }
    // Step 2. The frame's one press or release.
    const Event first = pending_.front();
    pending_.pop_front();
    if (first.kind == Kind::Release) {
        pointer.release_at(first.position);
        return true;
    }
    pointer.press_at(first.position);
    // Step 3. A release at the press's own point joins it as a tap.
    if (!pending_.empty() && pending_.front().kind == Kind::Release &&
        pending_.front().position == first.position) {
        pointer.release_at(first.position);
        pending_.pop_front();
    }
    return true;
}

}  // namespace engine::sdl
