// pointer.hpp: the state of the primary pointer (mouse button or touch) for one frame.
//
// A backend only feeds it (press_at, move_to, release_at, at most one press and one release a
// frame, the press first); the engine's widgets decide what a press or release hit, and the
// engine clears the per-frame flags at the end of each frame.
#pragma once

#include <glm/vec2.hpp>

namespace engine {

// The keys that the game understands. Escape is the way back: it presses the topmost shown
// button marked as its page's cancel button.
enum class Key { Escape, Tab, Left, Right, Up, Down, Enter, Space, T, H };

// Screen coordinates are in pixels, origin at the top left, y growing downward.
struct PointerState {
    // Current position; for a touch, the position of the current or last touch.
    glm::vec2 position{0.0f};
    // The primary button or touch is held down.
    bool down = false;
    // The primary button or touch went down during this frame.
    bool pressed = false;
    // The primary button or touch was released during this frame.
    bool released = false;
    // This frame's pointer belongs to a widget: the gesture under way was pressed on one (from
    // its press frame to its release frame), or this frame's release landed on one. A taken
    // release is no board tap.
    bool taken_by_widget = false;

    // True for a release that the board may handle: released and not taken by a widget.
    bool released_on_scene() const { return released && !taken_by_widget; }

    // Backend feed: the button or touch goes down at `screen`.
    void press_at(glm::vec2 screen) {
        position = screen;
        down = true;
        pressed = true;
    }
    // Backend feed: the pointer moves (held or not).
    void move_to(glm::vec2 screen) { position = screen; }
    // Backend feed: the button or touch comes up at `screen`.
    void release_at(glm::vec2 screen) {
        position = screen;
        down = false;
        released = true;
    }
    // Ends the frame: the press and release flags last one frame.
    void end_frame() {
        pressed = false;
        released = false;
        taken_by_widget = false;
    }
};

}  // namespace engine
