// run_window.hpp: `alquerque` without a command word: the game in its window, on the SDL
// backend, with the options of window_options.hpp.
#pragma once

#include <chrono>
#include <cstdint>
#include <optional>
#include <ostream>
#include <span>
#include <string>
#include <string_view>

#include "app/frame_stats.hpp"
#include "engine/backend.hpp"

namespace engine::sdl {
class SdlBackend;
}

namespace alq::app {

using ProcessClock = std::chrono::steady_clock;

// The one line printed when there is no display; it names every command.
std::string no_display_message();

// Runs the window's command line (the words after the program name, no command word): help,
// version, or the game. `process_start` is when main began, for the time to the first frame.
// Returns the exit code: 0 after a run, 130 or 143 after one that SIGINT or SIGTERM stopped,
// 2 for bad options (a script that cannot be read, a screenshot path that cannot be written)
// and for no display, 1 when the window or its screenshot fails.
int run_window_command(std::span<const std::string> words, std::ostream& out, std::ostream& err,
                       ProcessClock::time_point process_start);

// Whether the environment names a display to open a window on (DISPLAY or WAYLAND_DISPLAY, or
// an SDL video driver chosen by hand).
bool display_named_in_environment();

// How a window run ended.
enum class RunEnd {
    Running,       // it has not ended
    GameQuit,      // the game asked to quit (the menu's or a pause menu's Quit)
    WindowClosed,  // the window was closed
    FrameLimit,    // --frames N frames were run
    Signal,        // SIGINT or SIGTERM stopped it
};

// The exit code of a run that ended so: 0, or 128 plus the number of the signal that stopped
// it, as a shell reports a process killed by it.
int exit_code_of(RunEnd end, int signal_number);

// Why a run ended, in a few words: "the window was closed", "the frame limit (--frames N) was
// reached", "it was stopped by SIGTERM"...
std::string describe_run_end(RunEnd end, int signal_number, std::optional<std::int64_t> frames);

// While it lives, SIGINT and SIGTERM stop the window's run at its next frame instead of killing
// the process, so that the run ends as any other: statistics, screenshot, exit code. A signal
// that the process was started ignoring (SIGINT in a background job) stays ignored.
class StopSignals {
public:
    StopSignals();
    StopSignals(const StopSignals&) = delete;
    StopSignals& operator=(const StopSignals&) = delete;
    ~StopSignals();

    // The signal that arrived, or 0.
    static int received();
};

// The SDL backend with the run's frame limit and statistics around each frame. As a Backend,
// frame() is one frame of the window, and is false once the window's run is over, the frame
// limit is reached or a stop signal came (see StopSignals); end() then says which.
class MeasuredBackend final : public engine::Backend {
public:
    MeasuredBackend(engine::sdl::SdlBackend& window, std::optional<std::int64_t> frame_limit,
                    ProcessClock::time_point process_start);

    bool start() override;
    bool frame() override;
    void stop() override;
    engine::Engine& engine() override;

    const FrameStats& stats() const { return stats_; }
    RunEnd end() const { return end_; }
    // The signal behind RunEnd::Signal.
    int end_signal() const { return end_signal_; }

private:
    // Records how the run ended; false, for frame() to return.
    bool ended(RunEnd end);

    engine::sdl::SdlBackend& window_;
    std::optional<std::int64_t> frame_limit_;
    ProcessClock::time_point process_start_;
    FrameStats stats_;
    RunEnd end_ = RunEnd::Running;
    int end_signal_ = 0;
};

// Drives the window from a script in the language of `alquerque script` (its taps go on the
// engine's pointer before each frame, as the window's own input does). Returns the exit code
// as run_script does; a run that ends before the script does is reported by its end, with that
// end's exit code.
int run_script_in_window(MeasuredBackend& backend, const std::string& file,
                         std::optional<std::int64_t> frames, std::ostream& out, std::ostream& err);

}  // namespace alq::app
