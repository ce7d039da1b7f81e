// window_options.cpp: parsing and checking the window's options.
#include "app/window_options.hpp"

#include <unistd.h>

#include <filesystem>
#include <system_error>
#include <vector>

#include "app/arguments.hpp"
#include "app/cli.hpp"
#include "engine/catalogue.hpp"
#include "rules/excerpt.hpp"

namespace alq::app {

// Turns the window's command-line words into a checked WindowCommand, and offers a separate test
// of the screenshot path and the help text. parse_window_options splits the words with Arguments,
// answers help and version first, then checks the values one by one, handing --size to
// parse_window_size. The first bad value ends the parse with one line in `error`. It checks file
// names only for being empty, so the caller has to run check_screenshot_path on its own before the
// run.
std::optional<glm::ivec2> parse_window_size(std::string_view text) {
    const std::size_t cross = text.find_first_of("xX");
    if (cross == std::string_view::npos) {
        return std::nullopt;
    }
    const std::optional<std::int64_t> width =
        parse_integer(text.substr(0, cross), kSmallestWindow.x, kLargestWindow.x);
    const std::optional<std::int64_t> height =
        parse_integer(text.substr(cross + 1), kSmallestWindow.y, kLargestWindow.y);
    // A sign is no part of a size.
    if (!width || !height || text.front() == '+' || text[cross + 1] == '+') {
        return std::nullopt;
    }
    return glm::ivec2(static_cast<int>(*width), static_cast<int>(*height));
}

std::optional<WindowCommand> parse_window_options(std::span<const std::string> words,
                                                  std::string& error) {
    WindowCommand command;
    // The short form counts only as the sole word; beside other words it goes to Arguments::parse
    // like the rest.
    if (words.size() == 1 && words.front() == "-h") {
        command.request = WindowRequest::Help;
        return command;
    }
    // The first list holds the options read with value(), the second the flags read with has(). A
    // new option must be named in the right list as well as read below.
    std::optional<Arguments> arguments =
        Arguments::parse(words, {"size", "frames", "screenshot", "script", "language"},
                         {"help", "version", "fullscreen", "log", "demo-ads", "stats"}, error);
    if (!arguments) {
        return std::nullopt;
    }
    // Help, then version, is answered before any value is checked, so "--help --size 1x1" still
    // gives the help and leaves the options at their defaults.
    if (arguments->has("help")) {
        command.request = WindowRequest::Help;
        return command;
    }
    if (arguments->has("version")) {
        command.request = WindowRequest::Version;
        return command;
    }
    WindowOptions& options = command.options;
    options.fullscreen = arguments->has("fullscreen");
    options.log = arguments->has("log");
    options.demo_ads = arguments->has("demo-ads");
    options.stats = arguments->has("stats");
    if (std::optional<std::string> text = arguments->value("size")) {
        std::optional<glm::ivec2> size = parse_window_size(*text);
        if (!size) {
            error = "--size must be WxH with W from " + std::to_string(kSmallestWindow.x) + " to " +
                    std::to_string(kLargestWindow.x) + " and H from " +
                    std::to_string(kSmallestWindow.y) + " to " + std::to_string(kLargestWindow.y) +
                    ", not " + quoted_excerpt(*text);
            return std::nullopt;
        }
        options.size = *size;
    }
    if (std::optional<std::string> text = arguments->value("frames")) {
        options.frames = read_integer("--frames", *text, 1, kMostFrames, error);
        // An empty result here can only mean a refused number, since the option was given.
        if (!options.frames) {
            return std::nullopt;
        }
    }
    // An option that was not given passes; only a name given as empty is refused.
    for (const char* name : {"screenshot", "script"}) {
        std::optional<std::string> file = arguments->value(name);
        if (file && file->empty()) {
            error = std::string("--") + name + " needs a file name";
            return std::nullopt;
        }
    }
    if (std::optional<std::string> code = arguments->value("language")) {
        if (!engine::is_language_code(*code)) {
            error = "--language must be one of " + engine::language_codes() + ", not " +
                    quoted_excerpt(*code);
            return std::nullopt;
        }
        options.language = *code;
    }
    options.screenshot = arguments->value("screenshot");
    options.script = arguments->value("script");
    return command;
}

// 1. The path names a file, not a folder.
// 2. Its folder (the current one for a bare name) exists and is a folder.
// 3. The folder may be written into, and a file already there may be written over.
std::optional<std::string> check_screenshot_path(const std::string& path) {
    namespace fs = std::filesystem;
    const std::string named =
        "cannot write the screenshot " + quoted_excerpt(path, kPathExcerptLimit);
    // Passing an error code keeps the filesystem calls from throwing for a path they cannot
    // examine.
    std::error_code error;
    // 1.
    const fs::path file(path);
    if (fs::is_directory(file, error)) {
        return named + ": it is a folder";
    }
    // 2.
    const fs::path folder = file.parent_path().empty() ? fs::path(".") : file.parent_path();
    const fs::file_status status = fs::status(folder, error);
    const std::string folder_name = quoted_excerpt(folder.string(), kPathExcerptLimit);
    if (!fs::exists(status)) {
        return named + ": there is no folder " + folder_name;
    }
    if (!fs::is_directory(status)) {
        return named + ": " + folder_name + " is not a folder";
    }
    // 3.
    if (::access(folder.c_str(), W_OK | X_OK) != 0) {
        return named + ": the folder " + folder_name + " may not be written into";
    }
    // A file that does not exist yet passes, as the folder's permissions are what decide its
    // creation.
    if (fs::exists(file, error) && ::access(file.c_str(), W_OK) != 0) {
        return named + ": the file may not be written over";
    }
    return std::nullopt;
}

std::string window_usage() {
    // The window's own usage must stay first in this list, which must not be empty.
    const std::vector<CommandUsage> usages = command_usages();
    return usage_of(usages.front()) + "\n" + command_line_usage();
}

}  // namespace alq::app
