// cli_test.cpp: the command line's output formats and its answers to bad input.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "app/cli.hpp"

namespace alq::app {
namespace {

// One run of the command line with its exit code and both streams.
struct CliRun {
    int code = 0;
    std::string out;
    std::string err;

    std::vector<std::string> lines() const {
        std::vector<std::string> result;
        std::istringstream stream(out);
        for (std::string line; std::getline(stream, line);) {
            result.push_back(line);
        }
        return result;
    }
};

CliRun run(std::vector<std::string> words) {
    std::ostringstream out;
    std::ostringstream err;
    CliRun result;
    result.code = run_command_line(words, out, err);
    result.out = out.str();
    result.err = err.str();
    return result;
}

const std::string kStart12 = "BBBBB/BBBBB/BB.WW/WWWWW/WWWWW w";

TEST(PerftCommand, LastLineGivesTheCountAndDivideSplitsIt) {
    CliRun plain = run({"perft", "--variant", "15", "--depth", "5"});
    EXPECT_EQ(plain.code, 0);
    EXPECT_EQ(plain.out, "perft 5: 1456\n");

    CliRun divided = run({"perft", "--variant", "12", "--depth", "4", "--divide"});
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

    CliRun from_position = run({"perft", "--variant", "12", "--depth", "1", "--position",
                             "...../..B../..W../...../..... b"});
    EXPECT_EQ(from_position.out, "perft 1: 4\n") << "black: three steps and one capture";
}

TEST(AnalyseCommand, ReportsEveryCandidateThenTheChoice) {
    // Black at (1,2) can capture the white stone at the centre or step; white has one stone.
    CliRun result = run({"analyse", "--variant", "12", "--level", "1", "--position",
                      "...../..B../..W../...../..... w", "--value", "5"});
    ASSERT_EQ(result.code, 0) << result.err;
    const std::vector<std::string> lines = result.lines();
    ASSERT_GE(lines.size(), 5u);
    EXPECT_EQ(lines[0], "position ...../..B../..W../...../..... w value 5");
    // Candidates in list order: destinations in row-major order, the capture marked with x and
    // worth 10 plus the centre's weight 6.
    EXPECT_EQ(lines[1], "1,2-0,2 5");
    EXPECT_NE(std::find(lines.begin(), lines.end(), "1,2-3,2x 21"), lines.end());
    const auto choice = std::find_if(lines.begin(), lines.end(),
                                     [](const std::string& l) { return l.rfind("choice ", 0) == 0; });
    ASSERT_NE(choice, lines.end());
    EXPECT_EQ(*choice, "choice 1,2-3,2x") << "every draw is 0, so the best later candidate wins";
    EXPECT_TRUE(std::regex_match(*(choice + 1), std::regex(R"(nodes \d+)")));
    EXPECT_TRUE(std::regex_match(*(choice + 2), std::regex(R"(time_us \d+)")));
    EXPECT_EQ(result.out.substr(result.out.size() - 2), "\n\n") << "a blank line closes it";

    CliRun no_black = run({"analyse", "--variant", "15", "--level", "3", "--position",
                        "-WWW-/...../...../...../...../...../-...- w"});
    ASSERT_EQ(no_black.code, 0);
    EXPECT_EQ(no_black.lines()[1], "choice none");
    EXPECT_EQ(no_black.lines()[2], "nodes 0");
}

TEST(AnalyseCommand, PositionsFileSkipsCommentsAndBlankLines) {
    const std::string path = testing::TempDir() + "alquerque_positions.txt";
    {
        std::ofstream file(path);
        file << "# two positions\n\n" << kStart12 << "\n   \n"
             << "BBBBB/BBBBB/BB.WW/WWWWW/WWWWW b -7\n";
    }
    CliRun result = run({"analyse", "--variant", "12", "--level", "2", "--positions", path});
    ASSERT_EQ(result.code, 0) << result.err;
    std::vector<std::string> headers;
    for (const std::string& line : result.lines()) {
        if (line.rfind("position ", 0) == 0) {
            headers.push_back(line);
        }
    }
    EXPECT_EQ(headers, (std::vector<std::string>{"position " + kStart12 + " value 0",
                                                 "position BBBBB/BBBBB/BB.WW/WWWWW/WWWWW b value -7"}));
    std::remove(path.c_str());
}

TEST(BenchCommand, PrintsItsFiveLinesWithTheSignature) {
    CliRun result = run({"bench"});
    ASSERT_EQ(result.code, 0);
    const std::vector<std::string> lines = result.lines();
    ASSERT_EQ(lines.size(), 5u);
    EXPECT_EQ(lines[0], "positions 200");
    EXPECT_EQ(lines[1], "nodes 4329263") << "the search's signature changed";
    const char* names[] = {"time_ms", "nodes_per_s", "worst_us"};
    for (int i = 0; i < 3; ++i) {
        EXPECT_TRUE(std::regex_match(lines[2 + i], std::regex(std::string(names[i]) + R"( \d+)")))
            << lines[2 + i];
    }
}

// Bad input of every kind: exit code 2, one line on stderr, nothing on stdout.
TEST(CommandLine, BadInputGetsOneLineAndExitCodeTwo) {
    const std::string missing_file = testing::TempDir() + "no_such_positions_file.txt";
    const std::vector<std::vector<std::string>> cases = {
        {"perft"},
        {"perft", "--variant", "13", "--depth", "2"},
        {"perft", "--variant", "12"},
        {"perft", "--variant", "12", "--depth", "three"},
        {"perft", "--variant", "12", "--depth", "-1"},
        {"perft", "--variant", "12", "--depth", "2", "--depth", "3"},
        {"perft", "--variant", "12", "--depth", "2", "stray"},
        {"perft", "--variant", "12", "--depth", "2", "--position", "BBBBB/BBBBB/BB.WW/WWWWW w"},
        {"perft", "--variant", "12", "--depth", "2", "--position", "BBBBB/BBBBB/BB.WW/WWWWW/WWWW w"},
        {"perft", "--variant", "15", "--depth", "2", "--position",
         "BBBBB/BBBBB/BBBBB/BB.WW/WWWWW/WWWWW/-WWW- w"},
        {"perft", "--variant", "12", "--depth", "2", "--position", kStart12.substr(0, 29) + " x"},
        {"perft", "--variant", "12", "--depth", "2", "--position", "BBBBB/BBBBB/BB.WW/WWWWW/WWWWQ w"},
        {"perft", "--variant", "12", "--depth"},
        {"analyse", "--variant", "12", "--level", "4", "--position", kStart12},
        {"analyse", "--variant", "12", "--level", "x", "--position", kStart12},
        {"analyse", "--variant", "12", "--level", "1"},
        {"analyse", "--variant", "12", "--level", "1", "--position", kStart12, "--value", "1.5"},
        {"analyse", "--variant", "12", "--level", "1", "--position", kStart12, "--positions", "f"},
        {"analyse", "--variant", "12", "--level", "1", "--positions", missing_file},
        {"analyse", "--variant", "12", "--level", "1", "--positions", testing::TempDir()},
        {"bench", "--fast"},
        {"play"},
    };
    for (const auto& words : cases) {
        std::string joined;
        for (const auto& word : words) {
            joined += word + " ";
        }
        CliRun result = run(words);
        EXPECT_EQ(result.code, 2) << joined;
        EXPECT_TRUE(result.out.empty()) << joined;
        ASSERT_FALSE(result.err.empty()) << joined;
        EXPECT_EQ(result.err.find('\n'), result.err.size() - 1) << joined << ": " << result.err;
    }
}

}  // namespace
}  // namespace alq::app
