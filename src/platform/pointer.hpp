// pointer.hpp: the state of the primary pointer (mouse button or touch) for one frame.
#pragma once

#include <glm/vec2.hpp>

namespace engine {

// Screen coordinates are in pixels, origin at the top left, y growing downward.
struct PointerState {
    // Current position; for a touch, the position of the current or last touch.
    glm::vec2 position{0.0f};
    // The primary button or touch is held down.
    bool down = false;
    // The primary button or touch was released during this frame.
    bool released = false;
    // The release of this frame landed on a widget, which took it: it is no board tap.
    bool taken_by_widget = false;

    // True for a release that the board may handle: released and not taken by a widget.
    bool released_on_scene() const { return released && !taken_by_widget; }
};

}  // namespace engine
