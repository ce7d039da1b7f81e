// x11_errors_test.cpp: the process's X error handler under Xvfb: a storm of X errors is counted
// whole, and the log holds exactly as many of them as it says it holds before it stops.
#include <gtest/gtest.h>

// After the game's own headers: Xlib defines macros (None, Bool, Status) that clash.
#include "engine/log.hpp"
#include "platform/sdl/x11_window.hpp"

#include <X11/Xlib.h>

#include <cstddef>
#include <string>

namespace engine::sdl {
namespace {

constexpr std::string_view kErrorLine = "window: X error, ignored: ";
constexpr std::string_view kNoMoreLine = "window: further X errors are not logged";
// How many errors the log holds, as its last error line says.
constexpr std::size_t kLoggedErrors = 20;

// Unmaps a window that does not exist, and waits for the server's answer: one BadWindow error.
void one_bad_request(Display* display) {
    XUnmapWindow(display, static_cast<Window>(0x7ffffff0));
    XSync(display, False);
}

TEST(X11Errors, TheLogHoldsAsManyErrorsAsItSaysThenOnlyCounts) {
    Display* display = XOpenDisplay(nullptr);
    ASSERT_NE(display, nullptr) << "no X display (run under xvfb-run)";
    CapturedLog log;
    install_x11_error_handlers(&log, nullptr);
    const std::uint64_t before = x11_errors_seen();
    ASSERT_EQ(before, 0u) << "an X error came before the test's own";
    constexpr int kErrors = 30;
    for (int i = 0; i < kErrors; ++i) {
        one_bad_request(display);
    }
    EXPECT_EQ(x11_errors_seen(), before + kErrors);
    std::size_t error_lines = 0;
    std::size_t no_more_at = 0;
    for (const std::string& line : log.lines()) {
        if (line.starts_with(kErrorLine)) {
            ++error_lines;
            EXPECT_NE(line.find("(request "), std::string::npos) << line;
        } else if (line == kNoMoreLine) {
            no_more_at = error_lines;
        }
    }
    EXPECT_EQ(error_lines, kLoggedErrors);
    EXPECT_EQ(no_more_at, kLoggedErrors) << "the last logged error is not the one said";
    EXPECT_EQ(log.lines().size(), kLoggedErrors + 1);
    // Released, the handler still counts and logs nothing.
    const std::size_t lines_before = log.lines().size();
    release_x11_error_handlers();
    one_bad_request(display);
    EXPECT_EQ(x11_errors_seen(), before + kErrors + 1);
    EXPECT_EQ(log.lines().size(), lines_before);
    XCloseDisplay(display);
}

}  // namespace
}  // namespace engine::sdl
