// main_web.cpp: the game's entry in the browser. The page passes the window's options (a
// script, the statistics) as the program's arguments, or a command word (bench) as on the
// command line; the window is the page's canvas and the data sits in the page's file system at
// /data. When the run ends, the page hears of it through Module.onGameEnd(code). The page tells
// the game its safe insets through alq_set_safe_insets.
#include <emscripten.h>

#include <cstdlib>
#include <iostream>
#include <string>
#include <vector>

#include "app/cli.hpp"
#include "app/run_window.hpp"
#include "platform/sdl/sdl_backend.hpp"

// The page's safe insets in CSS pixels (the game's points), from its CSS
// env(safe-area-inset-*): the strips that a notch, rounded corners or a home indicator cover.
// The page calls it before the game starts and whenever the viewport changes.
extern "C" EMSCRIPTEN_KEEPALIVE void alq_set_safe_insets(double top, double right, double bottom,
                                                         double left) {
    engine::sdl::report_safe_insets({static_cast<float>(top), static_cast<float>(right),
                                     static_cast<float>(bottom), static_cast<float>(left)});
}

int main(int argc, char** argv) {
    const alq::app::ProcessClock::time_point process_start = alq::app::ProcessClock::now();
    // The browser is the display.
    setenv("SDL_VIDEODRIVER", "emscripten", 0);
    setenv("ALQUERQUE_DATA", "/data", 0);
    // The browser's languages, in its order of preference, where the game looks for the
    // system's: the first one that the game speaks is chosen at the start.
    setenv("LC_MESSAGES",
           emscripten_run_script_string(
               "(navigator.languages && navigator.languages.length ? navigator.languages"
               " : [navigator.language || '']).join(':')"),
           0);
    std::vector<std::string> words(argv + 1, argv + argc);
    const int code = words.empty() || words.front().starts_with('-')
                         ? alq::app::run_window_command(words, std::cout, std::cerr, process_start)
                         : alq::app::run_command_line(words, std::cout, std::cerr);
    std::cout.flush();
    std::cerr.flush();
    const std::string tell_page =
        "if (Module.onGameEnd) Module.onGameEnd(" + std::to_string(code) + ");";
    emscripten_run_script(tell_page.c_str());
    return code;
}
