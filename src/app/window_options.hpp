// window_options.hpp: the options of `alquerque` without a command word, which opens the
// game's window:
//
//   alquerque [--fullscreen] [--size WxH] [--log] [--demo-ads] [--frames N]
//             [--screenshot FILE] [--script FILE] [--stats] [--language CODE]
//   alquerque --help | --version
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include <glm/vec2.hpp>

namespace alq::app {

inline constexpr std::string_view kVersion = "0.1.0";

// Bounds of --size, in window units.
inline constexpr glm::ivec2 kSmallestWindow{320, 240};
inline constexpr glm::ivec2 kLargestWindow{7680, 4320};
// The window's size without --size, made smaller on a display that cannot show it whole.
inline constexpr glm::ivec2 kDefaultWindow{1280, 720};
// The most frames --frames accepts.
inline constexpr std::int64_t kMostFrames = 1'000'000'000;

// How one run of the window goes.
struct WindowOptions {
    bool fullscreen = false;
    // The size that --size gives; without it, kDefaultWindow fitted to the display.
    std::optional<glm::ivec2> size;
    // The debug log to stderr.
    bool log = false;
    // The local demo advert client.
    bool demo_ads = false;
    // Quit after this many frames.
    std::optional<std::int64_t> frames;
    // Where the PNG of the last frame drawn goes, at the end of the run.
    std::optional<std::string> screenshot;
    // A script that drives the window.
    std::optional<std::string> script;
    // Frame statistics on stdout at the end of the run.
    bool stats = false;
    // The language of the run; without it the system's (see engine::language_from_environment).
    std::optional<std::string> language;
};

// What the words ask for.
enum class WindowRequest { Run, Help, Version };

struct WindowCommand {
    WindowRequest request = WindowRequest::Run;
    WindowOptions options;
};

// Parses the words after the program name (no command word). On bad input returns nullopt and
// sets `error` to one line.
std::optional<WindowCommand> parse_window_options(std::span<const std::string> words,
                                                  std::string& error);

// Reads "WxH" (e.g. 1280x720) within the bounds of --size; nullopt for anything else.
std::optional<glm::ivec2> parse_window_size(std::string_view text);

// Whether a screenshot can be written at `path`, checked before the run so that a bad path
// costs no run: nullopt when it can, else the one-line message (the path is a folder, its
// folder does not exist or is no folder, or it may not be written).
std::optional<std::string> check_screenshot_path(const std::string& path);

// The help text of the window's options, followed by the commands'.
std::string window_usage();

}  // namespace alq::app
