// window_run_test.cpp: the alquerque binary's window run as a person starts it: without a display
// it says so and exits 2; under Xvfb it draws the menu, writes its screenshot and its frame
// statistics, and a script drives it.
#include <gtest/gtest.h>

#include <stb_image.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "app/run_window.hpp"
#include "support/missing_tool.hpp"

namespace alq::app {
namespace {

// A shell command's standard output and exit code.
struct ShellRun {
    int code = -1;
    std::string out;
};

ShellRun run_shell(const std::string& command) {
    ShellRun result;
    FILE* pipe = popen(command.c_str(), "r");
    if (pipe == nullptr) {
        return result;
    }
    std::array<char, 4096> buffer{};
    std::size_t read = 0;
    while ((read = std::fread(buffer.data(), 1, buffer.size(), pipe)) > 0) {
        result.out.append(buffer.data(), read);
    }
    const int status = pclose(pipe);
    result.code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return result;
}

const std::string kBinary = ALQ_BINARY;
const std::string kWithoutDisplay = "env -u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER ";
// The binary in a 1280 x 720 window on a display of its own, standard error away; its options
// follow. Mesa's GL driver keeps a few small allocations from its context creation and is
// unloaded before the leak check runs, so those leaks come with stacks that no suppression can
// name: the window run keeps every other check of the sanitizers.
const std::string kUnderXvfb =
    "ASAN_OPTIONS=${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0 2>/dev/null "
    "bash " ALQ_XVFB_RUN " -s '-screen 0 1280x720x24 -nolisten tcp' " +
    kBinary + " --size 1280x720";

bool have_xvfb() {
    return run_shell("command -v Xvfb >/dev/null").code == 0;
}

TEST(WindowRun, WithoutADisplayItSaysSoAndExitsTwo) {
    for (const char* options : {"", " --frames 5", " --size 800x600 --stats"}) {
        // Standard error to the pipe, standard output away.
        const ShellRun run = run_shell(kWithoutDisplay + kBinary + options + " 2>&1 >/dev/null");
        EXPECT_EQ(run.code, 2) << options;
        EXPECT_EQ(run.out, no_display_message() + "\n") << options;
    }
    // The commands need no display.
    const ShellRun perft = run_shell(kWithoutDisplay + kBinary + " perft --variant 12 --depth 2");
    EXPECT_EQ(perft.code, 0);
    EXPECT_EQ(perft.out, "perft 2: 8\n");
}

// An RGB pixel.
struct Pixel {
    int r, g, b;
};

int distance(Pixel a, Pixel b) {
    return std::abs(a.r - b.r) + std::abs(a.g - b.g) + std::abs(a.b - b.b);
}

// A 1280 x 720 PNG written by --screenshot.
class Screenshot {
public:
    explicit Screenshot(const std::string& file)
        : pixels_(stbi_load(file.c_str(), &width_, &height_, &channels_, 3), &std::free) {}
    bool loaded() const { return pixels_ != nullptr && width_ == 1280 && height_ == 720; }
    Pixel at(int x, int y) const {
        const unsigned char* p = pixels_.get() + (static_cast<std::size_t>(y) * 1280 + x) * 3;
        return Pixel{p[0], p[1], p[2]};
    }

private:
    int width_ = 0;
    int height_ = 0;
    int channels_ = 0;
    std::unique_ptr<unsigned char, decltype(&std::free)> pixels_;
};

// The main menu under Xvfb: 40 frames, then the screenshot of the last one and the statistics.
// The menu's canvas is a 1200-unit square, so at 1280 x 720 a reference unit is 0.6 pixels and
// the square starts 280 pixels from the left.
TEST(WindowRun, UnderXvfbTheMenuIsDrawnAndMeasured) {
    if (!have_xvfb()) {
        ALQ_SKIP_FOR_MISSING_TOOL("Xvfb is not installed");
    }
    const std::string png = testing::TempDir() + "window_run_menu.png";
    std::remove(png.c_str());
    const ShellRun run = run_shell(kUnderXvfb + " --frames 40 --screenshot " + png + " --stats");
    ASSERT_EQ(run.code, 0) << run.out;

    // Eight lines, one figure each, in this order.
    const std::vector<std::string> names = {
        "frames",         "frame_p50_ms",     "frame_p95_ms", "frame_max_ms",
        "first_frame_ms", "idle_cpu_percent", "peak_rss_mb",  "frame_max_after_first_ms"};
    std::istringstream lines(run.out);
    std::string line;
    for (const std::string& name : names) {
        ASSERT_TRUE(std::getline(lines, line)) << name;
        EXPECT_TRUE(std::regex_match(line, std::regex("stats " + name + R"( \d+(\.\d+)?)")))
            << line;
    }
    EXPECT_EQ(run.out.substr(0, run.out.find('\n')), "stats frames 40");

    const Screenshot shot(png);
    ASSERT_TRUE(shot.loaded()) << "no screenshot at " << png;
    // The warm "Play" button (reference rows 380 to 476) left of its label; just below it, the
    // gap before "Options" shows the dark page. An image upside down would swap the two.
    const Pixel button{134, 88, 44};
    EXPECT_LT(distance(shot.at(480, 257), button), 30);
    EXPECT_GT(distance(shot.at(480, 295), button), 120);
    // The menu's backdrop covers the whole canvas, so it reaches the window's corners.
    const Pixel corner = shot.at(4, 4);
    EXPECT_LT(corner.r + corner.g + corner.b, 90);
}

// A script drives the window as it drives the headless run: it opens the options page, whose
// volume slider (reference 250..950 by 460..532, at its top value) shows its fill colour along
// the track.
TEST(WindowRun, AScriptDrivesTheWindow) {
    if (!have_xvfb()) {
        ALQ_SKIP_FOR_MISSING_TOOL("Xvfb is not installed");
    }
    const std::string script = testing::TempDir() + "window_run_script.txt";
    const std::string png = testing::TempDir() + "window_run_options.png";
    std::remove(png.c_str());
    std::ofstream(script) << "scene Menu\nclick Options\nframes 3\nprint\n";
    const ShellRun run = run_shell(kUnderXvfb + " --script " + script + " --screenshot " + png);
    ASSERT_EQ(run.code, 0) << run.out;
    EXPECT_NE(run.out.find("\nscene Menu\n"), std::string::npos) << run.out;

    const Screenshot shot(png);
    ASSERT_TRUE(shot.loaded()) << "no screenshot at " << png;
    EXPECT_LT(distance(shot.at(500, 297), Pixel{230, 179, 77}), 40);
}

// How a window run is ended from outside in the tests below.
struct RunEndCase {
    const char* name;
    // The script's lines (none: the run shows the menu) and the window's other options.
    const char* script;
    const char* options;
    // none, TERM, INT (a signal), or close (the window's close button).
    const char* action;
    int code;
    // The one "alquerque:" line on stderr after "alquerque: SCRIPT ", or empty for none.
    const char* message;
    // A line that stdout must hold.
    const char* printed;
};

void PrintTo(const RunEndCase& end, std::ostream* os) {
    *os << end.name;
}

// The script: a move against the computer, whose answer takes over a second to settle in the
// window; "MOVING STONE" shows that line 5, the settle, has begun.
constexpr const char* kSettleScript = "seed 3\nscene _SCENE_\ncell 3 2\ncell 2 2\nsettle\nprint\n";

class RunEndTest : public ::testing::TestWithParam<RunEndCase> {};

// A run that ends while its script waits in `settle` says why it ended, with that end's exit
// code (0, or 128 plus the signal), and still prints its statistics; it does not report a
// settle that gave up. The signals stop a run without a script the same way.
TEST_P(RunEndTest, SaysWhyTheRunEnded) {
    if (!have_xvfb()) {
        ALQ_SKIP_FOR_MISSING_TOOL("Xvfb is not installed");
    }
    if (run_shell("command -v Xvfb xdotool >/dev/null").code != 0) {
        ALQ_SKIP_FOR_MISSING_TOOL("Xvfb or xdotool is not installed");
    }
    const RunEndCase& end = GetParam();
    // Named by the process too: other builds' runs of this test share the temporary folder.
    const std::string folder =
        testing::TempDir() + "run_end_" + end.name + "_" + std::to_string(::getpid());
    const std::string driver = folder + "_driver.sh";
    const std::string script = folder + "_script.txt";
    const std::string out = folder + "_out.txt";
    const std::string err = folder + "_err.txt";
    std::ofstream(script) << end.script;
    // A display of its own, which Xvfb numbers itself (no race with other tests for a free
    // number). Job control keeps SIGINT reaching the game, which a background job would ignore.
    // The action waits for the settle (or, without a script, for the window) to have begun.
    std::ofstream(driver)
        << "bin=$1 action=$2 out=$3 err=$4; shift 4\n"
           "exec 3>\"$out.display\"\n"
           "Xvfb -displayfd 3 -noreset -screen 0 1280x720x24 -nolisten tcp >/dev/null 2>&1 &\n"
           "xvfb=$!\n"
           "for _ in $(seq 200); do [ -s \"$out.display\" ] && break; sleep 0.05; done\n"
           "export DISPLAY=\":$(head -n 1 \"$out.display\")\"\n"
           "set -m\n"
           "\"$bin\" \"$@\" >\"$out\" 2>\"$err\" &\n"
           "pid=$!\n"
           "if [ \"$action\" != none ]; then\n"
           "  for _ in $(seq 300); do\n"
           "    if [ -n \"$WAIT_FOR\" ]; then grep -q \"$WAIT_FOR\" \"$out\" && break\n"
           "    else xdotool search --pid $pid >/dev/null 2>&1 && sleep 0.5 && break; fi\n"
           "    sleep 0.05\n"
           "  done\n"
           "  if [ \"$action\" = close ]; then\n"
           "    " ALQ_CLOSE_WINDOW
           " \"$(xdotool search --pid $pid | head -1)\"\n"
           "  else kill -\"$action\" $pid; fi\n"
           "fi\n"
           "wait $pid\n"
           "code=$?\n"
           "kill $xvfb\n"
           "echo \"code $code\"\n";
    const std::string wait_for = *end.script != '\0' ? "MOVING STONE" : "";
    const std::string command =
        "ASAN_OPTIONS=${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0 SDL_AUDIODRIVER=dummy "
        "WAIT_FOR='" +
        wait_for + "' bash " + driver + " " + kBinary + " " + end.action + " " + out + " " + err +
        " --stats " + end.options + (*end.script != '\0' ? " --script " + script : std::string()) +
        " 2>/dev/null";
    const ShellRun run = run_shell(command);
    std::stringstream printed;
    printed << std::ifstream(out).rdbuf();
    std::stringstream errors;
    errors << std::ifstream(err).rdbuf();
    EXPECT_EQ(run.out, "code " + std::to_string(end.code) + "\n") << errors.str();

    std::vector<std::string> messages;
    for (std::string line; std::getline(errors, line);) {
        if (line.rfind("alquerque:", 0) == 0) {
            messages.push_back(line);
        }
    }
    EXPECT_EQ(messages, *end.message != '\0'
                            ? std::vector<std::string>{"alquerque: " + script + " " + end.message}
                            : std::vector<std::string>{})
        << printed.str();
    EXPECT_NE(printed.str().find("stats frames "), std::string::npos) << printed.str();
    EXPECT_NE(printed.str().find(end.printed), std::string::npos) << printed.str();
    for (const std::string& file : {driver, script, out, err, out + ".display"}) {
        std::remove(file.c_str());
    }
}

INSTANTIATE_TEST_SUITE_P(
    Ends, RunEndTest,
    ::testing::Values(
        RunEndCase{"FrameLimit", kSettleScript, "--frames 12", "none", 0,
                   "line 5: the run ended: the frame limit (--frames 12) was reached",
                   "log: MOVING STONE"},
        RunEndCase{"Sigterm", kSettleScript, "", "TERM", 143,
                   "line 5: the run ended: it was stopped by SIGTERM", "log: MOVING STONE"},
        RunEndCase{"Sigint", kSettleScript, "", "INT", 130,
                   "line 5: the run ended: it was interrupted by SIGINT", "log: MOVING STONE"},
        RunEndCase{"ClosedWindow", kSettleScript, "", "close", 0,
                   "line 5: the run ended: the window was closed", "log: MOVING STONE"},
        RunEndCase{"SigtermWithoutAScript", "", "", "TERM", 143, "", "stats frames"},
        RunEndCase{"SigintWithoutAScript", "", "", "INT", 130, "", "stats frames"}),
    [](const ::testing::TestParamInfo<RunEndCase>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace alq::app
