// run_window.cpp: the game's window run: options, the display check, the frame loop, the
// screenshot and the statistics.
#include "app/run_window.hpp"

#include <csignal>
#include <cstdlib>
#include <fstream>
#include <string_view>

#include "app/cli.hpp"
#include "app/line_reader.hpp"
#include "app/script.hpp"
#include "app/window_options.hpp"
#include "engine/catalogue.hpp"
#include "engine/engine.hpp"
#include "platform/sdl/process_figures.hpp"
#include "platform/sdl/sdl_backend.hpp"
#include "rules/excerpt.hpp"
#include "scenes/menu_scene.hpp"
#include "shell/scene_table.hpp"
#include "tables/shared_tables.hpp"

namespace alq::app {

namespace {

// The backend's peak memory figure, under its stats name.
PeakMemory process_peak_memory() {
    const engine::sdl::PeakMemory memory = engine::sdl::peak_memory();
    return {memory.name, memory.megabytes};
}

// The double-based duration keeps the fraction of a millisecond, so 16.7 ms is not cut to 16.
double milliseconds_since(ProcessClock::time_point start) {
    return std::chrono::duration<double, std::milli>(ProcessClock::now() - start).count();
}

// A variable that is set but empty counts as not set, so DISPLAY="" alone names no display.
bool set_in_environment(const char* name) {
    const char* value = std::getenv(name);
    return value != nullptr && value[0] != '\0';
}

// Set (to anything but nothing or 0), every frame is drawn whole and swapped, as on a GPU, even
// where the window could show only what changed: the tests run both ways.
constexpr const char* kWholeFramesVariable = "ALQUERQUE_WHOLE_FRAMES";
bool whole_frames_asked() {
    const char* value = std::getenv(kWholeFramesVariable);
    return value != nullptr && value[0] != '\0' && std::string_view(value) != "0";
}

// The stop signal that arrived, set by the handler.
volatile std::sig_atomic_t stop_signal = 0;

extern "C" void note_stop_signal(int signal_number) {
    stop_signal = signal_number;
}

constexpr int kStopSignals[] = {SIGINT, SIGTERM};
// The handlers in place before StopSignals, restored after it.
struct sigaction previous_handlers[std::size(kStopSignals)];
bool handler_installed[std::size(kStopSignals)] = {};

}  // namespace

int exit_code_of(RunEnd end, int signal_number) {
    return end == RunEnd::Signal ? 128 + signal_number : kExitOk;
}

std::string describe_run_end(RunEnd end, int signal_number, std::optional<std::int64_t> frames) {
    switch (end) {
        case RunEnd::GameQuit:
            return "the game quit";
        case RunEnd::WindowClosed:
            return "the window was closed";
        case RunEnd::FrameLimit:
            return "the frame limit (--frames " + (frames ? std::to_string(*frames) : "") +
                   ") was reached";
        case RunEnd::Signal:
            return signal_number == SIGINT ? "it was interrupted by SIGINT"
                   : signal_number == SIGTERM
                       ? "it was stopped by SIGTERM"
                       : "it was stopped by signal " + std::to_string(signal_number);
        case RunEnd::Running:
            break;
    }
    return "it is still running";
}

// SDL leaves a signal alone when a handler is already in place, so these stay the game's.
StopSignals::StopSignals() {
    stop_signal = 0;
    for (std::size_t i = 0; i < std::size(kStopSignals); ++i) {
        struct sigaction current {};
        if (sigaction(kStopSignals[i], nullptr, &current) != 0 || current.sa_handler == SIG_IGN) {
            continue;
        }
        struct sigaction handler {};
        handler.sa_handler = note_stop_signal;
        handler.sa_flags = SA_RESTART;
        sigemptyset(&handler.sa_mask);
        handler_installed[i] = sigaction(kStopSignals[i], &handler, &previous_handlers[i]) == 0;
    }
}

StopSignals::~StopSignals() {
    for (std::size_t i = 0; i < std::size(kStopSignals); ++i) {
        if (handler_installed[i]) {
            sigaction(kStopSignals[i], &previous_handlers[i], nullptr);
            handler_installed[i] = false;
        }
    }
}

int StopSignals::received() {
    return stop_signal;
}

std::string no_display_message() {
    return "alquerque: no display to open a window on; run it under xvfb-run, or use a command: " +
           command_words();
}

bool display_named_in_environment() {
    return set_in_environment("DISPLAY") || set_in_environment("WAYLAND_DISPLAY") ||
           set_in_environment("SDL_VIDEODRIVER");
}

// Holds `window` by reference, so the window must outlive this object. An empty `frame_limit`
// means no limit.
MeasuredBackend::MeasuredBackend(engine::sdl::SdlBackend& window,
                                 std::optional<std::int64_t> frame_limit,
                                 ProcessClock::time_point process_start)
    : window_(window), frame_limit_(frame_limit), process_start_(process_start) {}

bool MeasuredBackend::start() {
    return window_.start();
}
void MeasuredBackend::stop() {
    window_.stop();
}
engine::Engine& MeasuredBackend::engine() {
    return window_.engine();
}

bool MeasuredBackend::ended(RunEnd end) {
    end_ = end;
    end_signal_ = end == RunEnd::Signal ? StopSignals::received() : 0;
    return false;
}

// A signal or the frame limit ends the run before a frame starts, or after the frame that
// reached it; the window's own end is the game's quit or its closing.
bool MeasuredBackend::frame() {
    if (end_ != RunEnd::Running) {
        return false;
    }
    if (StopSignals::received() != 0) {
        return ended(RunEnd::Signal);
    }
    if (frame_limit_ && stats_.frames() >= *frame_limit_) {
        return ended(RunEnd::FrameLimit);
    }
    const double cpu_before = process_cpu_seconds();
    const bool go_on = window_.frame();
    const engine::sdl::FrameReport& report = window_.last_frame();
    if (stats_.frames() == 0) {
        stats_.set_first_frame_ms(milliseconds_since(process_start_));
    }
    stats_.add({report.busy_seconds * 1000.0, report.idle, process_cpu_seconds() - cpu_before,
                report.wall_seconds, report.partial});
    if (!go_on) {
        return ended(window_.engine().quit_requested() ? RunEnd::GameQuit : RunEnd::WindowClosed);
    }
    if (StopSignals::received() != 0) {
        return ended(RunEnd::Signal);
    }
    if (frame_limit_ && stats_.frames() >= *frame_limit_) {
        return ended(RunEnd::FrameLimit);
    }
    return true;
}

int run_script_in_window(MeasuredBackend& backend, const std::string& file,
                         std::optional<std::int64_t> frames, std::ostream& out, std::ostream& err) {
    std::ifstream in;
    if (std::optional<std::string> refused = open_text_file(file, "script file", in)) {
        return bad_input(err, *refused);
    }
    return run_script(in, file, out, err, &backend, [&backend, frames]() {
        return ScriptFailure{describe_run_end(backend.end(), backend.end_signal(), frames),
                             exit_code_of(backend.end(), backend.end_signal())};
    });
}

// Step 1. Options, help and version; a script file must be readable, and a screenshot's path
//         writable.
// Step 2. A display, a window and its context.
// Step 3. The menu, then frames until the game quits, the window closes, the frame limit or a
//         stop signal; the exit code is that end's.
// Step 4. The screenshot (of the last frame drawn again whole) and the statistics.
int run_window_command(std::span<const std::string> words, std::ostream& out, std::ostream& err,
                       ProcessClock::time_point process_start) {
    // Step 1.
    std::string error;
    const std::optional<WindowCommand> command = parse_window_options(words, error);
    if (!command) {
        return bad_input(err, error);
    }
    if (command->request == WindowRequest::Help) {
        out << window_usage();
        return kExitOk;
    }
    if (command->request == WindowRequest::Version) {
        out << "alquerque " << kVersion << '\n';
        return kExitOk;
    }
    const WindowOptions& options = command->options;
    if (options.script) {
        std::ifstream script;
        if (std::optional<std::string> refused =
                open_text_file(*options.script, "script file", script)) {
            return bad_input(err, *refused);
        }
    }
    if (options.screenshot) {
        if (std::optional<std::string> refused = check_screenshot_path(*options.screenshot)) {
            return bad_input(err, *refused);
        }
    }

    // The language: the one asked for, else the system's.
    engine::set_language(options.language ? *options.language
                                          : engine::language_from_environment());

    // Step 2.
    if (!display_named_in_environment()) {
        err << no_display_message() << '\n';
        return kExitBadInput;
    }
    // The backend calls it from inside the display's library, and the process ends after it.
    MeasuredBackend* measured = nullptr;
    const auto display_lost = [&out, &err, &options, &measured] {
        err << "alquerque: lost the connection to the display" << std::endl;
        if (options.stats && measured != nullptr) {
            measured->stats().print(out, process_peak_memory(),
                                    engine::sdl::process_cpu_measured());
        }
        out.flush();
    };
    engine::sdl::SdlBackend window({.window_size = options.size.value_or(kDefaultWindow),
                                    .fit_to_display = !options.size.has_value(),
                                    .fullscreen = options.fullscreen,
                                    .demo_ads = options.demo_ads,
                                    .log_to_stderr = options.log,
                                    .keep_last_frame = options.screenshot.has_value(),
                                    .whole_frames = whole_frames_asked(),
                                    .on_display_lost = display_lost,
                                    .ui_scale = std::nullopt,
                                    .scripted = options.script.has_value()});
    register_all_scenes(window.engine());
    const StopSignals stop_signals;
    MeasuredBackend backend(window, options.frames, process_start);
    measured = &backend;
    if (!backend.start()) {
        if (window.start_failure() == engine::sdl::StartFailure::NoDisplay) {
            err << no_display_message() << '\n';
            return kExitBadInput;
        }
        err << "alquerque: cannot open the window: " << window.start_error() << '\n';
        return kExitNoWindow;
    }

    // Step 3.
    int code = kExitOk;
    if (options.script) {
        code = run_script_in_window(backend, *options.script, options.frames, out, err);
    } else {
        tables::allow_tables_in_game(true);
        window.engine().load_scene_now(kMenuScene);
        while (backend.frame()) {
        }
        code = exit_code_of(backend.end(), backend.end_signal());
    }
    if (options.screenshot) {
        window.draw_whole_frame();
    }
    backend.stop();

    // Step 4.
    if (options.screenshot && !window.write_last_frame_png(*options.screenshot, error)) {
        err << "alquerque: no screenshot " << quoted_excerpt(*options.screenshot, kPathExcerptLimit)
            << ": " << error << '\n';
        code = code == kExitOk ? kExitNoWindow : code;
    }
    if (options.stats) {
        backend.stats().print(out, process_peak_memory(), engine::sdl::process_cpu_measured());
    }
    return code;
}

}  // namespace alq::app
