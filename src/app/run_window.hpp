// run_window.hpp: `alquerque` without a command word: the game in its window, on the SDL
// backend, with the options of window_options.hpp.
#pragma once

#include <chrono>
#include <optional>
#include <ostream>
#include <span>
#include <string>
#include <string_view>

#include "app/frame_stats.hpp"
#include "platform/backend.hpp"

namespace engine::sdl {
class SdlBackend;
}

namespace alq::app {

using ProcessClock = std::chrono::steady_clock;

// The one line printed when there is no display.
inline constexpr std::string_view kNoDisplayMessage =
    "alquerque: no display to open a window on; run it under xvfb-run, or use a command: "
    "perft, analyse, bench, script";

// Runs the window's command line (the words after the program name, no command word): help,
// version, or the game. `process_start` is when main began, for the time to the first frame.
// Returns the exit code: 0 after a run, 2 for bad options and for no display, 1 when the
// window or its screenshot fails.
int run_window_command(std::span<const std::string> words, std::ostream& out, std::ostream& err,
                       ProcessClock::time_point process_start);

// Whether the environment names a display to open a window on (DISPLAY or WAYLAND_DISPLAY, or
// an SDL video driver chosen by hand).
bool display_named_in_environment();

// The SDL backend with the run's frame limit and statistics around each frame. As a Backend,
// frame() is one frame of the window, and is false once the window's run is over or the frame
// limit is reached.
class MeasuredBackend final : public engine::Backend {
  public:
    MeasuredBackend(engine::sdl::SdlBackend& window, std::optional<std::int64_t> frame_limit,
                    ProcessClock::time_point process_start);

    bool start() override;
    bool frame() override;
    void stop() override;
    engine::Engine& engine() override;

    const FrameStats& stats() const { return stats_; }

  private:
    engine::sdl::SdlBackend& window_;
    std::optional<std::int64_t> frame_limit_;
    ProcessClock::time_point process_start_;
    FrameStats stats_;
};

// Drives the window from a script in the language of `alquerque script` (its taps go on the
// engine's pointer before each frame, as the window's own input does). Returns the exit code
// as run_script does.
int run_script_in_window(engine::Backend& backend, const std::string& file, std::ostream& out,
                         std::ostream& err);

}  // namespace alq::app
