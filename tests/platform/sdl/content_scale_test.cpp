// content_scale_test.cpp: a display's DPI and the ALQUERQUE_UI_SCALE override as the window's
// units per point.
#include <gtest/gtest.h>

#include <cmath>

#include "platform/sdl/content_scale.hpp"

namespace engine::sdl {
namespace {

// Scale is DPI over 96, and a quarter step counts only once reached: 120 gives 1.25, but 115
// (about 1.198) stays at 1. Low, zero, negative and non-finite readings give 1, so infinity does
// not reach the cap of 8 that 5000 does.
TEST(ContentScale, DotsPerInchGiveQuarterStepsAndOrdinaryScreensOne) {
    const struct {
        float dpi;
        float scale;
    } cases[] = {{96.0f, 1.0f},  {72.0f, 1.0f},    {110.0f, 1.0f}, {115.0f, 1.0f}, {120.0f, 1.25f},
                 {144.0f, 1.5f}, {192.0f, 2.0f},   {288.0f, 3.0f}, {0.0f, 1.0f},   {-5.0f, 1.0f},
                 {NAN, 1.0f},    {INFINITY, 1.0f}, {5000.0f, 8.0f}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.dpi);
        EXPECT_FLOAT_EQ(scale_of_dpi(c.dpi), c.scale);
    }
}

TEST(ContentScale, TheOverrideTakesANumberFromHalfToEight) {
    EXPECT_EQ(scale_override("3"), 3.0f);
    EXPECT_EQ(scale_override("1.5"), 1.5f);
    EXPECT_EQ(scale_override("0.5"), 0.5f);
    // Out-of-range numbers are refused, not clamped, and the whole string must parse: "2x" and "
    // 2" give no override.
    for (const char* bad : {"", "0", "0.4", "9", "x", "2x", "nan", "inf", " 2"}) {
        SCOPED_TRACE(bad);
        EXPECT_FALSE(scale_override(bad).has_value());
    }
    // getenv returns null for an unset variable, so null must read as no override.
    EXPECT_FALSE(scale_override(nullptr).has_value());
}

}  // namespace
}  // namespace engine::sdl
