// pointer_feed.hpp: the queue between the window's mouse and touch events and the engine's one
// pointer. Events arrive in bursts (a fast click brings its press and release in one poll); the
// engine takes at most one press and one release a frame, the press first, and reads each at
// the position where it happened. The feed hands over what one frame may take and keeps the
// rest, in order, for the next frames, so no click is lost.
//
//   feed.press({100, 200});
//   feed.release({100, 200});
//   feed.apply_frame(engine.pointer());   // both in one frame: a tap
#pragma once

#include <cstddef>
#include <deque>

#include <glm/vec2.hpp>

#include "engine/pointer.hpp"

namespace engine::sdl {

// Pointer events waiting for the frames that will take them.
class PointerFeed {
public:
    void press(glm::vec2 screen) { push(Kind::Press, screen); }
    void move(glm::vec2 screen) { push(Kind::Move, screen); }
    void release(glm::vec2 screen) { push(Kind::Release, screen); }

    // Applies to `pointer` the events that one frame may take, in order:
    //   1. every move up to the first press or release (only the last position counts);
    //   2. that press or release;
    //   3. after a press, a release at the very same point straight after it (the two make a
    //      tap in one frame).
    // Whatever follows waits for the next frame: a move after a press would shift the point
    // the engine tests the press at, and a second press or release would be lost.
    // Returns whether anything was applied.
    bool apply_frame(PointerState& pointer);

    bool empty() const { return pending_.empty(); }
    std::size_t size() const { return pending_.size(); }
    void clear() { pending_.clear(); }

private:
    enum class Kind { Press, Move, Release };
    struct Event {
        Kind kind;
        glm::vec2 position;
    };
    // Queues an event; a move straight after a move replaces it.
    void push(Kind kind, glm::vec2 screen);

    std::deque<Event> pending_;
};

}  // namespace engine::sdl
