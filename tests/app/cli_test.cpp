// cli_test.cpp: the command line's output formats and its answers to bad input.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <optional>
#include <regex>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include <sys/wait.h>

#include "app/cli.hpp"
#include "command_run.hpp"

namespace alq::app {
namespace {

using cli_testing::CommandRun;
using cli_testing::run;

// The start position of the 12 game: five rows from row 0 down, then the side to move. The board
// part is 25 cells and 4 slashes, 29 characters, which is why the bad-input cases use substr(0,
// 29) to cut off the side and attach another.
const std::string kStart12 = "BBBBB/BBBBB/BB.WW/WWWWW/WWWWW w";

TEST(PerftCommand, LastLineGivesTheCountAndDivideSplitsIt) {
    CommandRun plain = run({"perft", "--variant", "15", "--depth", "5"});
    EXPECT_EQ(plain.code, 0);
    EXPECT_EQ(plain.out, "perft 5: 1456\n");

    CommandRun divided = run({"perft", "--variant", "12", "--depth", "4", "--divide"});
    ASSERT_EQ(divided.code, 0);
    const std::vector<std::string> lines = divided.lines();
    ASSERT_EQ(lines.size(), 5u);
    const std::regex root_line(R"((\d),(\d)-(\d),(\d) (\d+))");
    long total = 0;
    for (std::size_t i = 0; i + 1 < lines.size(); ++i) {
        std::smatch match;
        ASSERT_TRUE(std::regex_match(lines[i], match, root_line)) << lines[i];
        total += std::stol(match[5]);
    }
    EXPECT_EQ(lines.front().substr(0, 8), "2,3-2,2 ");
    EXPECT_EQ(total, 210);
    EXPECT_EQ(lines.back(), "perft 4: 210");

    CommandRun from_position = run({"perft", "--variant", "12", "--depth", "1", "--position",
                                    "...../..B../..W../...../..... b"});
    EXPECT_EQ(from_position.out, "perft 1: 4\n") << "black: three steps and one capture";
}

TEST(AnalyseCommand, ReportsEveryCandidateThenTheChoice) {
    // Black at (1,2) can capture the white stone at the centre or step; white has one stone.
    CommandRun result = run({"analyse", "--variant", "12", "--level", "1", "--position",
                             "...../..B../..W../...../..... w", "--value", "5"});
    ASSERT_EQ(result.code, 0) << result.err;
    const std::vector<std::string> lines = result.lines();
    ASSERT_GE(lines.size(), 5u);
    EXPECT_EQ(lines[0], "position ...../..B../..W../...../..... w value 5");
    // Candidates in list order: destinations in row-major order, the capture marked with x and
    // worth 10 plus the centre's weight 6.
    EXPECT_EQ(lines[1], "1,2-0,2 5");
    EXPECT_NE(std::find(lines.begin(), lines.end(), "1,2-3,2x 21"), lines.end());
    const auto choice = std::find_if(lines.begin(), lines.end(), [](const std::string& l) {
        return l.rfind("choice ", 0) == 0;
    });
    ASSERT_NE(choice, lines.end());
    EXPECT_EQ(*choice, "choice 1,2-3,2x") << "every draw is 0, so the best later candidate wins";
    EXPECT_TRUE(std::regex_match(*(choice + 1), std::regex(R"(nodes \d+)")));
    EXPECT_TRUE(std::regex_match(*(choice + 2), std::regex(R"(time_us \d+)")));
    EXPECT_EQ(result.out.substr(result.out.size() - 2), "\n\n") << "a blank line closes it";

    CommandRun no_black = run({"analyse", "--variant", "15", "--level", "3", "--position",
                               "-WWW-/...../...../...../...../...../-...- w"});
    ASSERT_EQ(no_black.code, 0);
    EXPECT_EQ(no_black.lines()[1], "choice none");
    EXPECT_EQ(no_black.lines()[2], "nodes 0");
}

TEST(AnalyseCommand, PositionsFileSkipsCommentsAndBlankLines) {
    const std::string path = testing::TempDir() + "alquerque_positions.txt";
    {
        std::ofstream file(path);
        file << "# two positions\n\n"
             << kStart12 << "\n   \n"
             << "BBBBB/BBBBB/BB.WW/WWWWW/WWWWW b -7\n";
    }
    CommandRun result = run({"analyse", "--variant", "12", "--level", "2", "--positions", path});
    ASSERT_EQ(result.code, 0) << result.err;
    std::vector<std::string> headers;
    for (const std::string& line : result.lines()) {
        if (line.rfind("position ", 0) == 0) {
            headers.push_back(line);
        }
    }
    EXPECT_EQ(headers,
              (std::vector<std::string>{"position " + kStart12 + " value 0",
                                        "position BBBBB/BBBBB/BB.WW/WWWWW/WWWWW b value -7"}));
    std::remove(path.c_str());
}

// Each bench's node count is its search's signature: a change to what the search does (the
// rules it searches, the Expert's table key or bounds, its move ordering, its evaluation) moves
// it, and whoever makes such a change updates the number here on purpose.
TEST(BenchCommand, PrintsItsFiveLinesWithTheSignature) {
    struct Case {
        std::vector<std::string> words;
        const char* nodes;
    };
    const Case cases[] = {
        {{"bench"}, "nodes 4329263"},
        {{"bench", "--expert"}, "nodes 2394308"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.words.back());
        CommandRun result = run(c.words);
        ASSERT_EQ(result.code, 0);
        const std::vector<std::string> lines = result.lines();
        ASSERT_EQ(lines.size(), 5u);
        EXPECT_EQ(lines[0], "positions 200");
        EXPECT_EQ(lines[1], c.nodes) << "the search's signature changed";
        const char* names[] = {"time_ms", "nodes_per_s", "worst_us"};
        for (int i = 0; i < 3; ++i) {
            EXPECT_TRUE(
                std::regex_match(lines[2 + i], std::regex(std::string(names[i]) + R"( \d+)")))
                << lines[2 + i];
        }
    }
}

// The ends of the capture balance's range are searched like any other balance. No score
// strays further than the captures of one line (15 a side, 16 at most each) from the balance
// or from the no-move scores (5000 either way, and one below); a score that wrapped round
// would.
// One line per material in build order (the side to move's stones first), each with its
// positions and their values at the count 0, then the line of the whole; a material and its
// mirror are built together, and the wins of one are the losses of the other only where a step
// leads there, so both are counted. The times vary and stand last on each line.
TEST(TablesCommand, PrintsEveryMaterialThenTheWhole) {
    for (const char* threads : {"1", "3"}) {
        SCOPED_TRACE(threads);
        CommandRun result =
            run({"tables", "--variant", "12", "--max-side", "2", "--threads", threads});
        ASSERT_EQ(result.code, 0) << result.err;
        std::vector<std::string> lines = result.lines();
        const std::regex time(R"( ms \d+$)");
        for (std::string& line : lines) {
            ASSERT_TRUE(std::regex_search(line, time)) << line;
            line = std::regex_replace(line, time, "");
        }
        EXPECT_EQ(lines, (std::vector<std::string>{
                             "material 1v1 positions 600 wins 80 draws 520 losses 0 longest 1",
                             "material 2v1 positions 6900 wins 1708 draws 5192 losses 0 longest 3",
                             "material 1v2 positions 6900 wins 0 draws 6864 losses 36 longest 2",
                             "material 2v2 positions 75900 wins 200 draws 75700 losses 0 longest 1",
                             "tables 12 materials 4 positions 90300 bytes 1543800",
                         }));
    }
    CommandRun fifteen = run({"tables", "--variant", "15", "--max-side", "3", "--threads", "4"});
    ASSERT_EQ(fifteen.code, 0) << fifteen.err;
    const std::vector<std::string> lines = fifteen.lines();
    ASSERT_EQ(lines.size(), 10u);
    EXPECT_TRUE(
        lines[8].starts_with("material 3v3 positions 14725620 wins 153078 draws 14572464 "
                             "losses 78 longest 5 ms "))
        << lines[8];
    EXPECT_TRUE(lines[9].starts_with("tables 15 materials 9 ")) << lines[9];
}

TEST(AnalyseCommand, ValueRangeEndsAreSearched) {
    for (const long value : {1'000'000L, -1'000'000L}) {
        SCOPED_TRACE(value);
        CommandRun result =
            run({"analyse", "--variant", "15", "--level", "3", "--position",
                 "-BBB-/BBBBB/BBBBB/BB.WW/WWWWW/WWWWW/-WWW- b", "--value", std::to_string(value)});
        ASSERT_EQ(result.code, 0) << result.err;
        const std::vector<std::string> lines = result.lines();
        ASSERT_GE(lines.size(), 2u);
        EXPECT_EQ(lines[0], "position -BBB-/BBBBB/BBBBB/BB.WW/WWWWW/WWWWW/-WWW- b value " +
                                std::to_string(value));
        const std::regex candidate(R"(\d,\d-\d,\dx? (-?\d+))");
        int candidates = 0;
        for (const std::string& line : lines) {
            std::smatch match;
            if (std::regex_match(line, match, candidate)) {
                ++candidates;
                const long score = std::stol(match[1]);
                const long near_balance = std::labs(score - value);
                const long near_zero = std::labs(score);
                EXPECT_TRUE(near_balance <= 15 * 16 || near_zero <= 5001 + 15 * 16) << line;
            }
        }
        EXPECT_GT(candidates, 0);
    }
}

// One kind of bad input. In `words` and `message_holds`, "@FILE" stands for a positions file
// that holds `file`, written before the run.
struct BadInputCase {
    const char* name;
    std::vector<std::string> words;
    // Without a value no file is written for the case.
    std::optional<std::string> file = std::nullopt;
    // Left empty, it asks nothing of the wording, because an empty string is found in any message.
    std::string message_holds = {};
};

// The longest message that counts as short.
constexpr std::size_t kShortMessage = 200;

// A binary file: every byte value, over and over, with newlines among them.
std::string binary_bytes() {
    std::string bytes;
    for (int i = 0; i < 4096; ++i) {
        // 167 is odd and so shares no factor with 256: each run of 256 steps gives each byte value
        // once, and 4096 steps give each 16 times.
        bytes += static_cast<char>((i * 167 + 13) % 256);
    }
    return bytes;
}

std::string replace_file(std::string text, const std::string& path) {
    // Each search starts again from the front, so the path must not contain "@FILE" itself or the
    // loop would never end. The 5 below is the length of that marker.
    for (std::size_t at = text.find("@FILE"); at != std::string::npos; at = text.find("@FILE")) {
        text.replace(at, 5, path);
    }
    return text;
}

// `alquerque COMMAND --help` (or -h alone) prints that command's usage and exits 0, whatever
// else is given, even to a command that takes no options; what it prints is a part of the
// whole help.
TEST(CommandLine, EachCommandsHelpPrintsItsUsageAndExitsZero) {
    const struct {
        std::vector<std::string> words;
        std::string command;
    } cases[] = {
        {{"perft", "--help"}, "perft"},
        {{"analyse", "--help"}, "analyse"},
        {{"bench", "--help"}, "bench"},
        {{"script", "--help"}, "script"},
        {{"think", "--help"}, "think"},
        {{"match", "--help"}, "match"},
        {{"match", "-h"}, "match"},
        {{"match", "--variant", "12", "--white", "0", "--help"}, "match"},
        {{"perft", "--variant", "13", "--help"}, "perft"},
        {{"script", "-h"}, "script"},
        {{"tables", "--help"}, "tables"},
    };
    const std::string whole = command_line_usage();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.words.back() + " after " + c.words.front());
        const CommandRun help = run(c.words);
        EXPECT_EQ(help.code, 0);
        EXPECT_EQ(help.err, "");
        EXPECT_TRUE(help.out.starts_with("usage: alquerque " + c.command + " ") ||
                    help.out.starts_with("usage: alquerque " + c.command + "\n"))
            << help.out;
        EXPECT_NE(help.out.find("\n  " + c.command + " "), std::string::npos) << help.out;
        for (const std::string& line : help.lines()) {
            const std::string rest = line.starts_with("usage: ") ? line.substr(7) : line;
            EXPECT_NE(whole.find(rest), std::string::npos) << line;
        }
    }
    // -h among other words is no request for help.
    EXPECT_EQ(run({"perft", "-h", "--depth", "2"}).code, 2);
}

// Bad input of every kind: exit code 2, nothing on stdout, and on stderr one short line of
// printable text that quotes no more than an excerpt of what it was given.
TEST(CommandLine, BadInputGetsOneShortLineAndExitCodeTwo) {
    const std::string missing_file = testing::TempDir() + "no_such_positions_file.txt";
    const std::string ten_megabytes(10'000'000, 'w');
    const std::vector<std::string> analyse = {"analyse", "--variant", "12", "--level", "1"};
    auto analyse_with = [&](std::vector<std::string> more) {
        std::vector<std::string> words = analyse;
        words.insert(words.end(), more.begin(), more.end());
        return words;
    };
    auto perft_from = [](std::string variant, std::string position) {
        return std::vector<std::string>{"perft", "--variant",  variant, "--depth",
                                        "2",     "--position", position};
    };
    const BadInputCase cases[] = {
        {"no perft options", {"perft"}},
        {"unknown variant", {"perft", "--variant", "13", "--depth", "2"}},
        {"no depth", {"perft", "--variant", "12"}},
        {"depth not a number", {"perft", "--variant", "12", "--depth", "three"}},
        {"negative depth", {"perft", "--variant", "12", "--depth", "-1"}},
        {"depth twice", {"perft", "--variant", "12", "--depth", "2", "--depth", "3"}},
        {"stray word", {"perft", "--variant", "12", "--depth", "2", "stray"}},
        {"four rows", perft_from("12", "BBBBB/BBBBB/BB.WW/WWWWW w")},
        {"short row", perft_from("12", "BBBBB/BBBBB/BB.WW/WWWWW/WWWW w")},
        {"stone on a corner", perft_from("15", "BBBBB/BBBBB/BBBBB/BB.WW/WWWWW/WWWWW/-WWW- w")},
        {"12-game position for the 15 game", perft_from("15", kStart12), std::nullopt,
         "the position has 5 rows; the 15 game's board has 7 (a position of the 12 game?)"},
        {"15-game position for the 12 game",
         perft_from("12", "-BBB-/BBBBB/BBBBB/BB.WW/WWWWW/WWWWW/-WWW- w"), std::nullopt,
         "the position has 7 rows; the 12 game's board has 5"},
        {"bad side", perft_from("12", kStart12.substr(0, 29) + " x")},
        {"unknown cell", perft_from("12", "BBBBB/BBBBB/BB.WW/WWWWW/WWWWQ w")},
        {"control byte in a cell", perft_from("12", "BBBBB/BBBBB/BB\x1bWW/WWWWW/WWWWW w"),
         std::nullopt, "'\\x1B'"},
        {"ten-megabyte side to move",
         perft_from("12", kStart12.substr(0, 29) + " " + ten_megabytes)},
        {"ten-megabyte option name", {"perft", "--" + ten_megabytes}},
        {"depth without its value", {"perft", "--variant", "12", "--depth"}},
        {"level out of range",
         {"analyse", "--variant", "12", "--level", "4", "--position", kStart12},
         std::nullopt,
         "--level must be a whole number from 0 to 3"},
        {"level not a number",
         {"analyse", "--variant", "12", "--level", "x", "--position", kStart12}},
        {"no position", analyse},
        {"value not whole", analyse_with({"--position", kStart12, "--value", "1.5"})},
        {"value above the range", analyse_with({"--position", kStart12, "--value", "1000001"}),
         std::nullopt, "--value must be a whole number from -1000000 to 1000000"},
        {"value below the range", analyse_with({"--position", kStart12, "--value", "-1000001"})},
        {"value of the smallest int32",
         analyse_with({"--position", kStart12, "--value", "-2147483648"})},
        {"position and positions", analyse_with({"--position", kStart12, "--positions", "f"})},
        {"missing positions file", analyse_with({"--positions", missing_file})},
        {"positions file is a folder", analyse_with({"--positions", testing::TempDir()}),
         std::nullopt, "it is a folder"},
        {"file value above the range", analyse_with({"--positions", "@FILE"}),
         "# values\n" + kStart12 + " 12\n" + kStart12 + " 1000001\n",
         "@FILE line 3: the value must be a whole number from -1000000 to 1000000"},
        {"file value below the range", analyse_with({"--positions", "@FILE"}),
         kStart12 + " -2147483648\n", "@FILE line 1: "},
        {"bad position in a file", analyse_with({"--positions", "@FILE"}),
         "# comment\n\n" + kStart12 + "\nBBBBB/BBBBB/BB.WW/WWWWW/WWWWX w\n",
         "@FILE line 4: bad position: unknown cell 'X'"},
        {"ten-megabyte line", analyse_with({"--positions", "@FILE"}),
         kStart12 + " 1 " + std::string(10'000'000, 'x') + "\n",
         "@FILE line 1: the line is longer than 65536 bytes"},
        {"long side in a file", analyse_with({"--positions", "@FILE"}),
         kStart12.substr(0, 29) + " " + std::string(60'000, 'w') + "\n",
         "@FILE line 1: bad position"},
        {"control bytes in a file", analyse_with({"--positions", "@FILE"}),
         "\x1b]0;title\x07 \x1b[31m\n", "@FILE line 1: "},
        {"binary file", analyse_with({"--positions", "@FILE"}), binary_bytes()},
        {"unreadable script with control bytes in its name",
         {"script", testing::TempDir() + "no_such\x1b[31m_script.txt"},
         std::nullopt,
         "\\x1B[31m"},
        {"bench with an argument", {"bench", "--fast"}},
        {"bench with --expert and more", {"bench", "--expert", "--fast"}},
        {"tables without a variant", {"tables"}},
        {"tables beyond their reach",
         {"tables", "--variant", "12", "--max-side", "5"},
         std::nullopt,
         "--max-side must be a whole number from 1 to 4"},
        {"tables without a side", {"tables", "--variant", "15", "--max-side", "0"}},
        {"tables on no thread", {"tables", "--variant", "12", "--threads", "0"}},
        {"unknown command", {"play"}},
    };
    const std::string path = testing::TempDir() + "alquerque_bad_input.txt";
    for (const BadInputCase& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<std::string> words;
        for (const std::string& word : c.words) {
            words.push_back(replace_file(word, path));
        }
        if (c.file) {
            std::ofstream(path, std::ios::binary) << *c.file;
        }
        CommandRun result = run(words);
        EXPECT_EQ(result.code, 2);
        EXPECT_TRUE(result.out.empty());
        ASSERT_FALSE(result.err.empty());
        const std::string shown = result.err.substr(0, kShortMessage);
        EXPECT_EQ(result.err.find('\n'), result.err.size() - 1) << shown;
        EXPECT_LE(result.err.size(), kShortMessage) << shown;
        EXPECT_TRUE(std::all_of(result.err.begin(), result.err.end() - 1,
                                [](char c) { return c >= 0x20 && c < 0x7F; }))
            << "a byte that is not printable: " << shown;
        EXPECT_NE(result.err.find(replace_file(c.message_holds, path)), std::string::npos)
            << result.err;
    }
    std::remove(path.c_str());
}

// The binary run through the shell with its output sent to `target`: its exit code and what
// it wrote on stderr.
CommandRun run_binary(const std::string& arguments, const std::string& target) {
    // Named by the process too: other builds' runs of this test share the temporary folder.
    const std::string err_path =
        ::testing::TempDir() + "alq_write_error_err_" + std::to_string(::getpid()) + ".txt";
    const std::string command = "'" + std::string(ALQ_BINARY) + "' " + arguments + " > " + target +
                                " 2> '" + err_path + "'";
    const int status = std::system(command.c_str());
    CommandRun result;
    result.code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    std::ifstream err(err_path);
    result.err.assign(std::istreambuf_iterator<char>(err), std::istreambuf_iterator<char>());
    std::remove(err_path.c_str());
    return result;
}

// Output that cannot be written is a failure: one line on stderr and exit code 1, for every
// command that writes; the same command writes to /dev/null and succeeds.
TEST(CommandLine, AnOutputThatCannotBeWrittenFailsWithOneLine) {
    const std::string script = std::string("'") + ALQ_SCRIPTS_DIR + "/short_game.txt'";
    const std::string commands[] = {
        "perft --variant 12 --depth 3",
        "perft --variant 15 --depth 2 --divide",
        "analyse --variant 12 --level 1 --position '" + kStart12 + "'",
        "bench",
        "script " + script,
        "script - < " + script,
        "think --variant 12 --position '" + kStart12 + "' --nodes 2000",
        "match --variant 12 --white easy --black easy --games 2",
        "tables --variant 12 --max-side 2",
        "help",
        "--help",
        "--version",
    };
    for (const std::string& command : commands) {
        const CommandRun full = run_binary(command, "/dev/full");
        EXPECT_EQ(full.code, 1) << command;
        EXPECT_TRUE(full.err.starts_with("alquerque: cannot write the output")) << full.err;
        EXPECT_EQ(std::count(full.err.begin(), full.err.end(), '\n'), 1) << full.err;
        const CommandRun null = run_binary(command, "/dev/null");
        EXPECT_EQ(null.code, 0) << command << ": " << null.err;
    }
}

}  // namespace
}  // namespace alq::app
