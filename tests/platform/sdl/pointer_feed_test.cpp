// pointer_feed_test.cpp: the window's pointer events reach the engine a frame's worth at a
// time: no press or release is lost, and each is seen at the point where it happened.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/pointer.hpp"
#include "platform/sdl/pointer_feed.hpp"

namespace engine::sdl {
namespace {

// One event from the window.
struct Event {
    char kind;  // 'p' press, 'm' move, 'r' release
    glm::vec2 at;
};

// What the engine's pointer says at the end of one frame's input.
struct Seen {
    bool pressed;
    bool released;
    bool down;
    glm::vec2 position;
};

bool operator==(const Seen& a, const Seen& b) {
    return a.pressed == b.pressed && a.released == b.released && a.down == b.down &&
           a.position == b.position;
}

std::ostream& operator<<(std::ostream& out, const Seen& s) {
    return out << "{pressed " << s.pressed << ", released " << s.released << ", down " << s.down
               << ", at " << s.position.x << "," << s.position.y << "}";
}

// Queues `events`, then runs frames until the feed is empty, as the backend does: each frame
// applies its share, and the engine clears the frame's flags at its end.
std::vector<Seen> frames_for(const std::vector<Event>& events) {
    PointerFeed feed;
    for (const Event& event : events) {
        if (event.kind == 'p') {
            feed.press(event.at);
        } else if (event.kind == 'm') {
            feed.move(event.at);
        } else {
            feed.release(event.at);
        }
    }
    PointerState pointer;
    std::vector<Seen> seen;
    while (!feed.empty() && seen.size() < 100) {
        feed.apply_frame(pointer);
        seen.push_back({pointer.pressed, pointer.released, pointer.down, pointer.position});
        pointer.end_frame();
    }
    return seen;
}

TEST(PointerFeed, EachPressAndReleaseReachesTheEngineWhereItHappened) {
    const glm::vec2 a{100.0f, 200.0f};
    const glm::vec2 b{300.0f, 220.0f};
    const glm::vec2 c{500.0f, 240.0f};
    struct Case {
        const char* name;
        std::vector<Event> events;
        std::vector<Seen> frames;
    };
    const std::vector<Case> cases = {
        {"moves collapse into the last position",
         {{'m', a}, {'m', b}, {'m', c}},
         {{false, false, false, c}}},
        {"a fast click in one poll is a tap in one frame",
         {{'p', a}, {'r', a}},
         {{true, true, false, a}}},
        {"two fast clicks take two frames",
         {{'p', a}, {'r', a}, {'p', b}, {'r', b}},
         {{true, true, false, a}, {true, true, false, b}}},
        {"moves before a press only set where it starts",
         {{'m', b}, {'m', c}, {'p', a}},
         {{true, false, true, a}}},
        {"a move after a press waits, so the press is tested where it went down",
         {{'p', a}, {'m', b}, {'r', b}},
         {{true, false, true, a}, {false, true, false, b}}},
        {"a release elsewhere than its press waits for the next frame",
         {{'p', a}, {'r', b}},
         {{true, false, true, a}, {false, true, false, b}}},
        {"a release then a press take two frames, the release first",
         {{'r', a}, {'p', b}},
         {{false, true, false, a}, {true, false, true, b}}},
        {"a drag: the press, then the moves and the release",
         {{'p', a}, {'m', b}, {'m', c}, {'r', c}},
         {{true, false, true, a}, {false, true, false, c}}},
    };
    for (const Case& c : cases) {
        const std::vector<Seen> seen = frames_for(c.events);
        ASSERT_EQ(seen.size(), c.frames.size()) << c.name;
        for (std::size_t i = 0; i < seen.size(); ++i) {
            EXPECT_EQ(seen[i], c.frames[i]) << c.name << ", frame " << i;
        }
    }
}

}  // namespace
}  // namespace engine::sdl
