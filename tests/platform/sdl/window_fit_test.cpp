// window_fit_test.cpp: a default window's size on displays large and small.
#include <gtest/gtest.h>

#include "platform/sdl/window_fit.hpp"

namespace engine::sdl {
namespace {

TEST(WindowFit, ADefaultWindowShowsWholeWithRoomForItsDecorations) {
    const struct {
        const char* name;
        glm::ivec2 wanted;
        // A side of zero or less means the area is unknown, and the wanted size is then expected
        // back unchanged.
        glm::ivec2 usable;
        // The wanted shape is kept and fractions are dropped: on the 1280x720 screen, 64 rows go
        // to the decorations, which leaves 656, and 656 * 1280 / 720 = 1166.2 gives a width of
        // 1166.
        glm::ivec2 fitted;
    } cases[] = {
        {"a large display keeps the size", {1280, 720}, {1920, 1080}, {1280, 720}},
        {"just room for the decorations", {1280, 720}, {1312, 784}, {1280, 720}},
        {"a 1280x720 screen: the height runs out", {1280, 720}, {1280, 720}, {1166, 656}},
        {"a panel takes a strip", {1280, 720}, {1366, 740}, {1201, 676}},
        {"a 4:3 screen: the width runs out", {1280, 720}, {1024, 768}, {992, 558}},
        {"a portrait phone-sized screen", {1280, 720}, {720, 1280}, {688, 387}},
        {"too small for the decorations: the whole area", {1280, 720}, {30, 60}, {30, 16}},
        {"a sliver still gets a window", {1280, 720}, {2000, 1}, {1, 1}},
        {"an unknown area keeps the size", {1280, 720}, {0, 0}, {1280, 720}},
        {"a negative area keeps the size", {1280, 720}, {-5, 900}, {1280, 720}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const glm::ivec2 fitted = fit_window_to_area(c.wanted, c.usable);
        // Checked one axis at a time, so a failure prints the side that is off.
        EXPECT_EQ(fitted.x, c.fitted.x);
        EXPECT_EQ(fitted.y, c.fitted.y);
        // What is fitted fits the area, decorations and all where there is room for them.
        if (c.usable.x > kDecorationRoom.x && c.usable.y > kDecorationRoom.y) {
            // Rows such as 30x60 and 2000x1 don't get here: their windows use the area without
            // setting room aside, so adding it would overshoot.
            EXPECT_LE(fitted.x + kDecorationRoom.x, c.usable.x);
            EXPECT_LE(fitted.y + kDecorationRoom.y, c.usable.y);
        }
    }
}

}  // namespace
}  // namespace engine::sdl
