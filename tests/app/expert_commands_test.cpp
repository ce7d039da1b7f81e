// expert_commands_test.cpp: the command line's think and match: forced wins that think must
// find, the same games from the same seed, and their answers to bad input.
#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "app/cli.hpp"
#include "command_run.hpp"
#include "app/match_runner.hpp"
#include "app/search_setup.hpp"
#include "opponent/expert_search.hpp"
#include "opponent/weights.hpp"
#include "rules/notation.hpp"

namespace alq::app {
namespace {

using cli_testing::CommandRun;
using cli_testing::run;
using cli_testing::run_script_text;

// The score of think's last depth line, "win 3" or "-12".
std::string last_score(const CommandRun& think) {
    const std::vector<std::string> lines = think.lines();
    std::string score;
    for (const std::string& line : lines) {
        const std::size_t at = line.find(" score ");
        const std::size_t end = line.find(" nodes ");
        if (line.starts_with("depth ") && at != std::string::npos && end != std::string::npos) {
            score = line.substr(at + 7, end - at - 7);
        }
    }
    return score;
}

std::string best_move(const CommandRun& think) {
    const std::vector<std::string> lines = think.lines();
    return lines.empty() || !lines.back().starts_with("bestmove ") ? "" : lines.back().substr(9);
}

// Plays "FX,FZ-TX,TZ" on the position and returns the position after it.
template <class V>
std::string after(std::string_view text, const std::string& move) {
    std::string error;
    std::optional<Position<V>> position = Position<V>::parse(text, error);
    EXPECT_TRUE(position.has_value()) << error;
    RulesBoard<V> board;
    install_weighted(board, *position);
    for (const MoveOf<V>& legal : board.all_moves(position->side_to_move())) {
        if (cell_move_text({legal.from_x, legal.from_z, legal.to_x, legal.to_z}) == move) {
            board.make_move(legal);
            return Position<V>::format(board, -position->side_to_move());
        }
    }
    ADD_FAILURE() << move << " is not a legal move of " << text;
    return "";
}

// An ending with a forced win in `plies` plies for the side to move.
struct ForcedWin {
    int variant;
    std::string_view position;
    int plies;
    std::string_view how;  // by capturing the last stone, or by blocking the other side
};

const ForcedWin kForcedWins[] = {
    {12, ".W.../.W.../..WB./.W.../..... w", 1, "capture"},
    {12, "...W./...BW/WB.../...../..... w", 3, "capture"},
    {12, "WB.../.BW../W..../...../..... w", 5, "capture"},
    {12, "BWW../B.WW./WWW../W..../...W. w", 1, "block"},
    {12, "WBWW./BWW../WW.W./..W../..... w", 3, "block"},
    {12, "BWW../W.W../WW.WB/...WW/..... w", 5, "block"},
    {15, "-...-/...../..WB./...../...../...../-...- w", 1, "capture"},
    {15, "-..W-/..W../...B./...../...../....B/-..W- w", 3, "capture"},
    {15, "-W..-/BB.../...W./...../W..../...../-...- w", 5, "capture"},
    {15, "-WBW-/..W.W/..W../..WWW/..WW./.WBW./-...- w", 1, "block"},
    {15, "-B.W-/..WWW/..W.B/W.W.W/...WW/..W.W/-...- w", 3, "block"},
    {15, "-...-/WWW../BWWW./W.W../W...B/.WWW./-...- w", 5, "block"},
};

// think reports the win with its distance, and after its move the other side reports the loss
// one ply shorter; a win in one leaves the other side without a stone or without a move.
TEST(Think, FindsForcedWinsByCaptureAndByBlocking) {
    for (const ForcedWin& win : kForcedWins) {
        const std::string variant = std::to_string(win.variant);
        const CommandRun think =
            run({"think", "--variant", variant, "--position", std::string(win.position)});
        ASSERT_EQ(think.code, 0) << think.err;
        EXPECT_EQ(last_score(think), "win " + std::to_string(win.plies)) << win.position;
        const std::string move = best_move(think);
        const std::string next = win.variant == 12 ? after<Game12>(win.position, move)
                                                   : after<Game15>(win.position, move);
        const CommandRun reply = run({"think", "--variant", variant, "--position", next});
        if (win.plies == 1) {
            const std::string reason = win.how == "capture" ? "captured" : "blocked";
            EXPECT_EQ(reply.out, "result 1-0 reason " + reason + "\nbestmove none\n")
                << win.position << " " << move;
            const bool no_black_left = next.find('B') == std::string::npos;
            EXPECT_EQ(no_black_left, win.how == "capture") << win.position << " " << move;
        } else {
            EXPECT_EQ(last_score(reply), "loss " + std::to_string(win.plies - 1))
                << win.position << " " << move;
        }
    }
}

// A game that is over has no move: think gives its result, whichever side lost its last stone,
// and whether the side to move is shut in or the quiet count has drawn.
TEST(Think, AFinishedGameGivesItsResultAndNoMove) {
    struct Finished {
        int variant;
        std::string_view position;
        int quiet;
        std::string_view result;
    };
    const Finished cases[] = {
        {12, ".W.../.W.../...../...../..... w", 0, "1-0 reason captured"},
        {12, ".W.../.W.../...../...../..... b", 0, "1-0 reason captured"},
        {12, "...../...../...B./...../..... w", 0, "0-1 reason captured"},
        {15, "-...-/...../..B../...../...../...../-...- b", 0, "0-1 reason captured"},
        {12, "BWW../WW.../W.W../...../..... b", 0, "1-0 reason blocked"},
        {12, "WBB../BB.../B.B../...../..... w", 0, "0-1 reason blocked"},
        {12, "BWW../WW.../W.W../...../..... b", 100, "1-0 reason blocked"},
        {12, "B..../...../...../...../WW..B w", 100, "1/2-1/2 reason quiet"},
        {15, "-...-/B...B/...../...../...../W...W/-...- b", 20, "1/2-1/2 reason quiet"},
    };
    for (const Finished& c : cases) {
        const CommandRun think = run({"think", "--variant", std::to_string(c.variant), "--position",
                                      std::string(c.position), "--quiet", std::to_string(c.quiet)});
        ASSERT_EQ(think.code, 0) << think.err;
        EXPECT_EQ(think.out, "result " + std::string(c.result) + "\nbestmove none\n")
            << c.position << " quiet " << c.quiet;
    }
}

TEST(Think, PrintsEachDepthThenTheBestMove) {
    const CommandRun think = run({"think", "--variant", "12", "--position",
                                  "BBBBB/BBBBB/BB.WW/WWWWW/WWWWW w", "--nodes", "20000"});
    ASSERT_EQ(think.code, 0);
    const std::vector<std::string> lines = think.lines();
    ASSERT_GE(lines.size(), 4u);
    for (std::size_t i = 0; i + 1 < lines.size(); ++i) {
        EXPECT_TRUE(lines[i].starts_with("depth " + std::to_string(i + 1) + " score ")) << lines[i];
        EXPECT_NE(lines[i].find(" nodes "), std::string::npos);
        EXPECT_NE(lines[i].find(" pv "), std::string::npos);
    }
    // The first move of the deepest line is the best move: one of the four into the centre.
    const std::string best = best_move(think);
    EXPECT_NE(lines[lines.size() - 2].find(" pv " + best), std::string::npos);
    EXPECT_TRUE(best.ends_with("-2,2")) << best;
}

// The nodes of a depth line of think, or -1 for another line.
long long depth_nodes(const std::string& line) {
    const std::size_t at = line.find(" nodes ");
    return line.starts_with("depth ") && at != std::string::npos ? std::stoll(line.substr(at + 7))
                                                                 : -1;
}

// The node budget holds inside a depth: the budget cuts the depth it falls in, which is dropped,
// so think's depths are those of a larger budget that ended within it (the first depth always
// completes), and its move is the last of them's.
TEST(Think, TheBudgetCutsTheDepthItFallsInAndDropsIt) {
    constexpr long long kReferenceBudget = 250'000;
    for (const auto& [variant, position] : std::vector<std::pair<std::string, std::string>>{
             {"12", "BBBBB/BBBBB/BB.WW/WWWWW/WWWWW w"},
             {"15", "-BBB-/BBBBB/BBBBB/BB.WW/WWWWW/WWWWW/-WWW- w"},
             {"12", "B.B.B/.WBW./BW.WB/.BWB./W.W.W b"},
         }) {
        const CommandRun reference = run({"think", "--variant", variant, "--position", position,
                                          "--nodes", std::to_string(kReferenceBudget)});
        ASSERT_EQ(reference.code, 0) << reference.err;
        for (const long long budget : {1LL, 300LL, 5'000LL, 20'000LL, 60'000LL, 150'000LL}) {
            SCOPED_TRACE(position + " --nodes " + std::to_string(budget));
            std::vector<std::string> expected;
            for (const std::string& line : reference.lines()) {
                const long long nodes = depth_nodes(line);
                if (nodes >= 0 && (expected.empty() || nodes <= budget)) {
                    expected.push_back(line);
                }
            }
            ASSERT_FALSE(expected.empty());
            const std::size_t pv = expected.back().find(" pv ");
            expected.push_back("bestmove " + expected.back().substr(pv + 4, 7));
            const CommandRun think = run({"think", "--variant", variant, "--position", position,
                                          "--nodes", std::to_string(budget)});
            ASSERT_EQ(think.code, 0) << think.err;
            EXPECT_EQ(think.lines(), expected);
        }
    }
}

TEST(Think, ScoresAWinThatTheQuietCountCutsShortAsADraw) {
    const std::string position = "B..../...../..W../.W.W./..... w";
    const CommandRun fresh =
        run({"think", "--variant", "12", "--position", position, "--nodes", "50000"});
    EXPECT_NE(last_score(fresh), "0");
    const CommandRun late =
        run({"think", "--variant", "12", "--position", position, "--quiet", "99"});
    // A draw, less the contempt of the side that thinks.
    EXPECT_EQ(last_score(late), std::to_string(-expert::kDefaultContempt));
}

// Endings that the Expert once let slip: a won 4 v 2 that gave a stone away to reset the count
// (count 35), a win that had to convert within the 12 plies the count left (count 88), a 3 v 2
// of the 15 game with one winning move, and a lone stone of the 15 game that had one move to
// hold (counts 10 and 25). Inside the tables, think gives their verdict and plays their move,
// and after it the other side's think gives the verdict that follows.
TEST(Think, InsideTheTablesPlaysTheirMoveAndGivesTheirVerdict) {
    const struct {
        int variant;
        std::string_view position;
        int quiet;
        std::string_view verdict;
        std::string_view move;  // the one move that keeps the value; any that does when empty
        std::string_view reply_verdict;
    } cases[] = {
        {12, "B.W.W/...../W.W.B/...../..... w", 35, "table win 23", "", "table loss 22"},
        {12, ".W..B/...../....W/.B.../..B.B b", 88, "table win 11", "3,1-3,2", "table loss 10"},
        {15, "-.WW-/.B.B./...../...../...../...../-.B.- b", 0, "table win 19", "1,3-2,3",
         "table loss 18"},
        {15, "-...-/...../W..../...../..W../.B.../-...- b", 10, "table draw", "5,1-5,0",
         "table draw"},
        {15, "-...-/...../W..../...../..W../.B.../-...- b", 25, "table draw", "5,1-5,0",
         "table draw"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.position) + " count " + std::to_string(c.quiet));
        const std::string variant = std::to_string(c.variant);
        const CommandRun think = run({"think", "--variant", variant, "--position",
                                      std::string(c.position), "--quiet", std::to_string(c.quiet)});
        ASSERT_EQ(think.code, 0) << think.err;
        const std::vector<std::string> lines = think.lines();
        ASSERT_GE(lines.size(), 3u);
        EXPECT_TRUE(lines.front().starts_with("depth 1 ")) << think.out;
        EXPECT_EQ(lines[lines.size() - 2], c.verdict) << think.out;
        const std::string move = best_move(think);
        if (!c.move.empty()) {
            EXPECT_EQ(move, c.move);
        }
        const std::string next =
            c.variant == 12 ? after<Game12>(c.position, move) : after<Game15>(c.position, move);
        const bool capture = std::count(next.begin(), next.end(), '.') >
                             std::count(c.position.begin(), c.position.end(), '.');
        const CommandRun reply =
            run({"think", "--variant", variant, "--position", next, "--quiet",
                 std::to_string(capture ? 0 : c.quiet + 1), "--nodes", "2000"});
        const std::vector<std::string> reply_lines = reply.lines();
        ASSERT_GE(reply_lines.size(), 2u) << reply.out;
        EXPECT_EQ(reply_lines[reply_lines.size() - 2], c.reply_verdict) << move;
    }
}

TEST(Match, TheSameSeedPlaysTheSameGamesOnAnyNumberOfThreads) {
    const std::vector<std::string> words = {"match",       "--variant", "15",     "--white",
                                            "expert:3000", "--black",   "medium", "--games",
                                            "4",           "--seed",    "11"};
    std::vector<std::string> threaded = words;
    threaded.insert(threaded.end(), {"--jobs", "3"});
    const CommandRun one = run(words);
    const CommandRun three = run(threaded);
    ASSERT_EQ(one.code, 0) << one.err;
    const std::vector<std::string> lines = one.lines();
    const std::vector<std::string> threaded_lines = three.lines();
    ASSERT_GE(lines.size(), 5u);
    ASSERT_EQ(lines.size(), threaded_lines.size());
    // The games and the summary agree; only the think times may differ.
    for (std::size_t i = 0; i < 5; ++i) {
        EXPECT_EQ(lines[i], threaded_lines[i]);
    }
    EXPECT_TRUE(lines[0].starts_with("game 1 white expert:3000 black medium opening "));
    EXPECT_TRUE(lines[1].starts_with("game 2 white medium black expert:3000 opening "));
    // A pair shares its opening.
    auto opening = [](const std::string& line) {
        return line.substr(line.find(" opening "), line.find(" result ") - line.find(" opening "));
    };
    EXPECT_EQ(opening(lines[0]), opening(lines[1]));
    EXPECT_TRUE(lines[4].starts_with("summary expert:3000 against medium games 4 wins "));
    const CommandRun other = run({"match", "--variant", "15", "--white", "expert:3000", "--black",
                                  "medium", "--games", "4", "--seed", "12"});
    EXPECT_NE(other.lines()[0], lines[0]);
}

bool has_line(const CommandRun& run, const std::string& line) {
    const std::vector<std::string> lines = run.lines();
    return std::find(lines.begin(), lines.end(), line) != lines.end();
}

// The difficulty page's Expert choice is stored for the run, and the slider chooses a level
// instead; the match then plays against the Expert, and print says so.
TEST(ExpertScript, TheMenusExpertChoiceGoesIntoTheSettingsAndTheMatch) {
    const CommandRun chosen = run_script_text(
        "scene Menu\nclick Play\nclick Game15\nclick AgainstComputer\nclick ExpertChoice\n"
        "print\nclick Start\ncell 4 2\ncell 3 2\nsettle\nprint\n");
    ASSERT_EQ(chosen.code, 0) << chosen.err;
    EXPECT_TRUE(has_line(chosen, "expert 1")) << chosen.out;
    EXPECT_FALSE(has_line(chosen, "expert 0")) << chosen.out;
    EXPECT_NE(chosen.out.find("log: AI SELCETED"), std::string::npos) << chosen.out;
    const CommandRun undone = run_script_text(
        "scene Menu\nclick Play\nclick Game12\nclick AgainstComputer\nclick ExpertChoice\n"
        "slider DifficultySlider 2\nprint\n");
    ASSERT_EQ(undone.code, 0) << undone.err;
    EXPECT_TRUE(has_line(undone, "expert 0")) << undone.out;
}

// hint prints the Expert's move for the person to move, face to face and against the computer,
// and none once no person is to move.
TEST(ExpertScript, HintPrintsTheExpertsMoveForThePersonToMove) {
    const std::string start = "BBBBB/BBBBB/BB.WW/WWWWW/WWWWW w";
    const CommandRun think = run({"think", "--variant", "12", "--position", start});
    const std::string expected = "hint " + best_move(think);
    const CommandRun face = run_script_text("scene _SCENE_Face_To_Face\nhint\nprint\n");
    ASSERT_EQ(face.code, 0) << face.err;
    EXPECT_TRUE(has_line(face, expected)) << face.out;
    EXPECT_TRUE(has_line(face, "expert 0")) << face.out;
    const CommandRun computer = run_script_text("scene _SCENE_ expert=1\nhint\nprint\n");
    ASSERT_EQ(computer.code, 0) << computer.err;
    EXPECT_TRUE(has_line(computer, expected)) << computer.out;
    EXPECT_TRUE(has_line(computer, "expert 1")) << computer.out;
    const CommandRun menu = run_script_text("scene Menu\nhint\n");
    EXPECT_EQ(menu.code, 2);
}

TEST(ExpertCommands, BadInputGetsOneLineAndExitCode2) {
    const std::string start = "BBBBB/BBBBB/BB.WW/WWWWW/WWWWW w";
    const std::vector<std::vector<std::string>> bad = {
        {"think"},
        {"think", "--variant", "12"},
        {"think", "--variant", "13", "--position", start},
        {"think", "--variant", "15", "--position", start},
        {"think", "--variant", "12", "--position", start, "--quiet", "-1"},
        {"think", "--variant", "12", "--position", start, "--quiet", "101"},
        {"think", "--variant", "12", "--position", start, "--nodes", "0"},
        {"think", "--variant", "12", "--position", start, "--depth", "3"},
        {"match", "--variant", "12", "--white", "expert", "--black", "hard"},
        {"match", "--variant", "12", "--white", "grandmaster", "--black", "hard", "--games", "2"},
        {"match", "--variant", "12", "--white", "expert:", "--black", "hard", "--games", "2"},
        {"match", "--variant", "12", "--white", "expert:-5", "--black", "hard", "--games", "2"},
        {"match", "--variant", "12", "--white", "easy", "--black", "hard", "--games", "0"},
        {"match", "--variant", "12", "--white", "easy", "--black", "hard", "--games", "2", "--jobs",
         "0"},
        {"match", "--variant", "12", "--black", "hard", "--games", "2"},
    };
    for (const std::vector<std::string>& words : bad) {
        const CommandRun result = run(words);
        std::string joined;
        for (const std::string& word : words) {
            joined += word + " ";
        }
        EXPECT_EQ(result.code, 2) << joined;
        EXPECT_TRUE(result.out.empty()) << joined;
        EXPECT_TRUE(result.err.starts_with("alquerque: ")) << joined << result.err;
        EXPECT_EQ(std::count(result.err.begin(), result.err.end(), '\n'), 1) << joined;
    }
}

}  // namespace
}  // namespace alq::app
