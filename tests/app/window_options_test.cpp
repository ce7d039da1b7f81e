// window_options_test.cpp: the window's command line: what each option sets, and one line with
// exit code 2 for bad options, all without a display.
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "app/cli.hpp"
#include "app/run_window.hpp"
#include "app/window_options.hpp"

namespace alq::app {
namespace {

// One window command line and the options it should give.
struct GoodCase {
    const char* name;
    // These words go to the parser as they stand, so they hold the options alone, with no program
    // name in front.
    std::vector<std::string> words;
    WindowOptions expected;
};

// Starts from a default WindowOptions and lets the callback change it, so a case names only the
// fields that differ. The other fields are still compared with their defaults, which catches an
// option that also alters a field it should leave alone. The parameter is a plain function
// pointer, so the lambdas passed here cannot capture anything.
WindowOptions with(void (*change)(WindowOptions&)) {
    WindowOptions options;
    change(options);
    return options;
}

TEST(WindowOptions, EachOptionSetsItsField) {
    const std::vector<GoodCase> cases = {
        {"no options: the default window, fitted to the display", {}, WindowOptions{}},
        {"fullscreen", {"--fullscreen"}, with([](WindowOptions& o) { o.fullscreen = true; })},
        {"size", {"--size", "1920x1080"}, with([](WindowOptions& o) {
             // The pair is width first, then height, in the order of the typed text.
             o.size = {1920, 1080};
         })},
        {"smallest size", {"--size", "320x240"}, with([](WindowOptions& o) {
             // Both lower limits are inclusive: 320x240 is accepted here, while 1280x239 is
             // refused in the bad options below.
             o.size = {320, 240};
         })},
        {"largest size, capital X", {"--size", "7680X4320"}, with([](WindowOptions& o) {
             // The upper limits are inclusive too: 7680 by 4320 passes, and the bad options go one
             // past each side with 7681x720 and 1280x4321. The capital X must work as the
             // separator just like the small one.
             o.size = {7680, 4320};
         })},
        {"portrait size", {"--size", "720x1280"}, with([](WindowOptions& o) {
             // A height greater than the width is accepted, and the two numbers must not be
             // swapped into landscape order.
             o.size = {720, 1280};
         })},
        {"frames", {"--frames", "120"}, with([](WindowOptions& o) { o.frames = 120; })},
        {"every flag and value",
         {"--log", "--demo-ads", "--stats", "--screenshot", "/tmp/a.png", "--script", "run.txt"},
         with([](WindowOptions& o) {
             // Flags and options with values are mixed in one command line, so this also checks
             // that a value is not taken for the next option.
             o.log = true;
             o.demo_ads = true;
             o.stats = true;
             o.screenshot = "/tmp/a.png";
             o.script = "run.txt";
         })},
    };
    for (const GoodCase& c : cases) {
        std::string error;
        const std::optional<WindowCommand> command = parse_window_options(c.words, error);
        // This has to be an ASSERT: the lines below dereference the optional, which is undefined
        // when parsing failed and left it empty.
        ASSERT_TRUE(command.has_value()) << c.name << ": " << error;
        EXPECT_EQ(command->request, WindowRequest::Run) << c.name;
        const WindowOptions& got = command->options;
        // The fields are compared one at a time, so a failure shows which one is wrong. A field
        // added to WindowOptions goes unchecked until it gets its own line here.
        EXPECT_EQ(got.fullscreen, c.expected.fullscreen) << c.name;
        EXPECT_EQ(got.size, c.expected.size) << c.name;
        EXPECT_EQ(got.log, c.expected.log) << c.name;
        EXPECT_EQ(got.demo_ads, c.expected.demo_ads) << c.name;
        EXPECT_EQ(got.frames, c.expected.frames) << c.name;
        EXPECT_EQ(got.screenshot, c.expected.screenshot) << c.name;
        EXPECT_EQ(got.script, c.expected.script) << c.name;
        EXPECT_EQ(got.stats, c.expected.stats) << c.name;
    }
}

TEST(WindowOptions, HelpAndVersionWinOverTheRest) {
    struct Case {
        const char* name;
        std::vector<std::string> words;
        WindowRequest request;
    };
    const std::vector<Case> cases = {
        {"--help", {"--help"}, WindowRequest::Help},
        {"-h", {"-h"}, WindowRequest::Help},
        {"--help among options", {"--size", "800x600", "--help"}, WindowRequest::Help},
        {"--version", {"--version"}, WindowRequest::Version},
    };
    for (const Case& c : cases) {
        std::string error;
        const std::optional<WindowCommand> command = parse_window_options(c.words, error);
        ASSERT_TRUE(command.has_value()) << c.name << ": " << error;
        // Only the request is compared; what the options hold beside a help or version request is
        // left open.
        EXPECT_EQ(command->request, c.request) << c.name;
    }

    std::ostringstream out;
    std::ostringstream err;
    const std::vector<std::string> version{"--version"};
    EXPECT_EQ(run_window_command(version, out, err, ProcessClock::now()), 0);
    // The whole output is compared, so this text must change together with the program's version.
    EXPECT_EQ(out.str(), "alquerque 0.1.0\n");

    std::ostringstream help;
    const std::vector<std::string> help_words{"--help"};
    EXPECT_EQ(run_window_command(help_words, help, err, ProcessClock::now()), 0);
    // Samples of the help, not its full text: some window options, one with its placeholder, and
    // two of the commands, which the window's help must list as well.
    for (const char* part : {"--fullscreen", "--size WxH", "--screenshot FILE", "--stats",
                             "alquerque perft", "alquerque script"}) {
        EXPECT_NE(help.str().find(part), std::string::npos) << part;
    }
    EXPECT_TRUE(err.str().empty());
}

// Every command that runs is named in --help (with its summary), in `alquerque help` and in the
// message for no display; and every usage in the table belongs to a command that runs, or to
// the window.
TEST(WindowOptions, EveryHelpTextNamesEveryCommand) {
    const std::string window_help = window_usage();
    const std::string commands_help = command_line_usage();
    const std::string no_display = no_display_message();
    // This list is written by hand, so a new command has to be added here. The loop over
    // command_usages() below checks the other direction, from the table to the commands.
    for (const char* command : {"perft", "analyse", "bench", "script", "think", "match"}) {
        SCOPED_TRACE(command);
        std::ostringstream out;
        std::ostringstream err;
        const std::vector<std::string> words{command, "--help"};
        EXPECT_EQ(run_command_line(words, out, err), 0);
        for (const std::string& text : {window_help, commands_help}) {
            EXPECT_NE(text.find(std::string("alquerque ") + command), std::string::npos);
            // Looks for the summary line: a line start, two spaces of indent, the command and a
            // space. The closing space keeps a longer word that merely begins with the command
            // from matching.
            EXPECT_NE(text.find(std::string("\n  ") + command + " "), std::string::npos);
        }
        EXPECT_NE(no_display.find(std::string(" ") + command), std::string::npos) << no_display;
    }
    for (const CommandUsage& usage : command_usages()) {
        SCOPED_TRACE(usage.word);
        std::ostringstream out;
        std::ostringstream err;
        // An empty word marks the window's own entry in the table, which is reached through
        // run_window_command instead of a command word.
        if (usage.word.empty()) {
            const std::vector<std::string> words{"--help"};
            EXPECT_EQ(run_window_command(words, out, err, ProcessClock::now()), 0);
            // A prefix check, because the window's help goes on after its usage to list the
            // commands; a command's help, below, must equal its usage exactly.
            EXPECT_TRUE(out.str().starts_with(usage_of(usage))) << out.str();
            continue;
        }
        const std::vector<std::string> words{std::string(usage.word), "--help"};
        EXPECT_EQ(run_command_line(words, out, err), 0) << err.str();
        EXPECT_EQ(out.str(), usage_of(usage));
    }
}

// Bad options are refused before any window opens, so these run without a display: exit code
// 2, one line on stderr, nothing on stdout.
TEST(WindowOptions, BadOptionsGetOneLineAndExitCodeTwo) {
    struct Case {
        const char* name;
        std::vector<std::string> words;
        // What the message says, when the case checks it.
        std::string holds = {};
    };
    // Nothing creates this folder: the cases that use it depend on its absence.
    const std::string missing_folder = testing::TempDir() + "alquerque_no_such_folder/";
    const std::vector<Case> cases = {
        {"unknown option", {"--windowed"}},
        {"stray word after an option", {"--log", "extra"}},
        {"size too small", {"--size", "10x10"}},
        {"size too wide", {"--size", "7681x720"}},
        {"size too low", {"--size", "1280x239"}},
        {"size too high", {"--size", "1280x4321"}},
        {"size without a height", {"--size", "1280"}},
        {"size with a trailing cross", {"--size", "1280x"}},
        {"size with three parts", {"--size", "1280x720x2"}},
        {"size with a sign", {"--size", "+1280x720"}},
        {"size with a signed height", {"--size", "1280x+720"}},
        {"size with spaces", {"--size", "1280 x 720"}},
        {"size that is not a number", {"--size", "bigxbig"}},
        {"size without its value", {"--size"}},
        {"size given twice", {"--size", "800x600", "--size", "800x600"}},
        {"no frames", {"--frames", "0"}},
        {"negative frames", {"--frames", "-5"}},
        {"fractional frames", {"--frames", "1.5"}},
        {"frames beyond the limit", {"--frames", "1000000001"}},
        {"screenshot without a file", {"--screenshot", ""}},
        {"script without a file", {"--script", ""}},
        {"unreadable script", {"--script", "/nonexistent/run.txt"}},
        {"size with a line break", {"--size", "1280\nx720"}},
        {"frames with a line break", {"--frames", "12\n0"}},
        {"unknown option with a line break", {"--log\nfile"}},
        {"unreadable script with a line break", {"--script", "/nonexistent/\nrun.txt"}},
        {"script that is a folder", {"--script", testing::TempDir()}, "it is a folder"},
        {"script whose reads fail", {"--script", "/proc/self/mem"}, "input/output error"},
        {"screenshot into a missing folder",
         {"--screenshot", missing_folder + "shot.png"},
         "there is no folder"},
        {"screenshot that is a folder", {"--screenshot", testing::TempDir()}, "it is a folder"},
        {"screenshot under a file", {"--screenshot", "/dev/null/shot.png"}, "is not a folder"},
        {"screenshot into a missing folder with a script",
         {"--script", "/dev/null", "--frames", "5", "--screenshot", missing_folder + "a.png"},
         "cannot write the screenshot"},
    };
    for (const Case& c : cases) {
        std::ostringstream out;
        std::ostringstream err;
        EXPECT_EQ(run_window_command(c.words, out, err, ProcessClock::now()), 2) << c.name;
        EXPECT_TRUE(out.str().empty()) << c.name;
        const std::string message = err.str();
        // Without this stop an empty message would pass the next check: find gives npos, and
        // size() - 1 wraps round from 0 to the same value.
        ASSERT_FALSE(message.empty()) << c.name;
        // The first line break must be the last character. "ab\n" gives 2 and 2, while "a\nb\n"
        // gives 1 and 3 and fails, so a line break inside an option's word must not reach the
        // message unchanged.
        EXPECT_EQ(message.find('\n'), message.size() - 1) << c.name << ": " << message;
        // Searching backwards from position 0 can match only at the very start, so this is a
        // prefix test.
        EXPECT_EQ(message.rfind("alquerque: ", 0), 0u) << c.name << ": " << message;
        // A case that leaves holds empty passes here, since an empty string is found at position
        // 0.
        EXPECT_NE(message.find(c.holds), std::string::npos) << c.name << ": " << message;
    }
}

}  // namespace
}  // namespace alq::app
