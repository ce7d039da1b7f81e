// run_window.cpp: the game's window run: options, the display check, the frame loop, the
// screenshot and the statistics.
#include "app/run_window.hpp"

#include <cstdlib>
#include <fstream>

#include "app/cli.hpp"
#include "app/script.hpp"
#include "app/window_options.hpp"
#include "platform/engine.hpp"
#include "platform/sdl/sdl_backend.hpp"
#include "rules/excerpt.hpp"
#include "scenes/menu_scene.hpp"
#include "shell/scene_table.hpp"

namespace alq::app {

namespace {

// Bad input: one line on stderr, exit code 2.
int bad_input(std::ostream& err, const std::string& message) {
    err << "alquerque: " << message << '\n';
    return kExitBadInput;
}

double milliseconds_since(ProcessClock::time_point start) {
    return std::chrono::duration<double, std::milli>(ProcessClock::now() - start).count();
}

bool set_in_environment(const char* name) {
    const char* value = std::getenv(name);
    return value != nullptr && value[0] != '\0';
}

}  // namespace

bool display_named_in_environment() {
    return set_in_environment("DISPLAY") || set_in_environment("WAYLAND_DISPLAY") ||
           set_in_environment("SDL_VIDEODRIVER");
}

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

bool MeasuredBackend::frame() {
    if (frame_limit_ && stats_.frames() >= *frame_limit_) {
        return false;
    }
    const double cpu_before = process_cpu_seconds();
    const bool go_on = window_.frame();
    const engine::sdl::FrameReport& report = window_.last_frame();
    if (stats_.frames() == 0) {
        stats_.set_first_frame_ms(milliseconds_since(process_start_));
    }
    stats_.add({report.busy_seconds * 1000.0, report.idle, process_cpu_seconds() - cpu_before,
                report.wall_seconds});
    return go_on && !(frame_limit_ && stats_.frames() >= *frame_limit_);
}

int run_script_in_window(engine::Backend& backend, const std::string& file, std::ostream& out,
                         std::ostream& err) {
    std::ifstream in(file);
    if (!in) {
        return bad_input(err,
                         "cannot read the script file " + quoted_excerpt(file, kPathExcerptLimit));
    }
    return run_script(in, file, out, err, &backend);
}

// Step 1. Options, help and version; a script file must be readable.
// Step 2. A display, a window and its context.
// Step 3. The menu, then frames until the game quits, the window closes or the frame limit.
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
    if (options.script && !std::ifstream(*options.script)) {
        return bad_input(err, "cannot read the script file " +
                                  quoted_excerpt(*options.script, kPathExcerptLimit));
    }

    // Step 2.
    if (!display_named_in_environment()) {
        err << kNoDisplayMessage << '\n';
        return kExitBadInput;
    }
    engine::sdl::SdlBackend window({.window_size = options.size,
                                    .fullscreen = options.fullscreen,
                                    .demo_ads = options.demo_ads,
                                    .log_to_stderr = options.log,
                                    .keep_last_frame = options.screenshot.has_value(),
                                    .ui_scale = std::nullopt});
    register_all_scenes(window.engine());
    MeasuredBackend backend(window, options.frames, process_start);
    if (!backend.start()) {
        if (window.start_failure() == engine::sdl::StartFailure::NoDisplay) {
            err << kNoDisplayMessage << '\n';
            return kExitBadInput;
        }
        err << "alquerque: cannot open the window: " << window.start_error() << '\n';
        return kExitNoWindow;
    }

    // Step 3.
    int code = kExitOk;
    if (options.script) {
        code = run_script_in_window(backend, *options.script, out, err);
    } else {
        window.engine().load_scene_now(kMenuScene);
        while (backend.frame()) {
        }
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
        backend.stats().print(out, peak_rss_megabytes());
    }
    return code;
}

}  // namespace alq::app
