// match_runner_test.cpp: the command line's match and its runner: the Elo difference of a
// score, the median of the think times, how a match pairs, colours and seeds its games, and
// the draw by bare material, which the match controller, the Expert, think and match declare
// alike.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <optional>
#include <set>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "../match/live_match.hpp"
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

// The text of a game line between two words: "opening" and "result" give its opening.
std::string between(const std::string& line, std::string_view first, std::string_view second) {
    const std::size_t begin = line.find(" " + std::string(first) + " ");
    const std::size_t end = line.find(" " + std::string(second) + " ");
    if (begin == std::string::npos || end == std::string::npos || end < begin) {
        return "";
    }
    return line.substr(begin + first.size() + 2, end - begin - first.size() - 2);
}

// The words of a line after `word`, up to the end.
std::string after(const std::string& line, std::string_view word) {
    const std::size_t at = line.find(" " + std::string(word) + " ");
    return at == std::string::npos ? "" : line.substr(at + word.size() + 2);
}

// A match's game lines, and its summary line, from its output.
struct MatchLines {
    std::vector<std::string> games;
    std::string summary;
};

MatchLines match_lines(const CommandRun& match) {
    MatchLines lines;
    for (const std::string& line : match.lines()) {
        if (line.starts_with("game ")) {
            lines.games.push_back(line);
        } else if (line.starts_with("summary ")) {
            lines.summary = line;
        }
    }
    return lines;
}

// --- the numbers of the summary ----------------------------------------------------------------

struct EloCase {
    int wins;
    int draws;
    int losses;
    std::string_view elo;
    std::string_view low;
    std::string_view high;
};

// A player above 50 % is ahead, below it behind, with the interval about the difference; an
// even score is "+0", never "-0".
TEST(MatchSummary, TheEloDifferenceFollowsTheScoreWithItsIntervalAroundIt) {
    const EloCase cases[] = {
        {30, 0, 10, "+191", "+82", "+353"}, {10, 0, 30, "-191", "-353", "-82"},
        {12, 6, 2, "+191", "+73", "+376"},  {5, 5, 5, "+0", "-153", "+153"},
        {0, 10, 0, "+0", "+0", "+0"},       {1, 0, 1, "+0", "-inf", "+inf"},
        {4, 0, 0, "+inf", "+inf", "+inf"},  {0, 0, 4, "-inf", "-inf", "-inf"},
    };
    for (const EloCase& c : cases) {
        const MatchSummary summary = summarise(c.wins, c.draws, c.losses);
        const std::string label =
            std::to_string(c.wins) + "/" + std::to_string(c.draws) + "/" + std::to_string(c.losses);
        EXPECT_EQ(elo_text(summary.elo), c.elo) << label;
        EXPECT_EQ(elo_text(summary.elo_low), c.low) << label;
        EXPECT_EQ(elo_text(summary.elo_high), c.high) << label;
        EXPECT_LE(summary.elo_low, summary.elo) << label;
        EXPECT_GE(summary.elo_high, summary.elo) << label;
    }
}

TEST(MatchSummary, AnEloThatRoundsToNothingPrintsPlusZero) {
    const double infinity = std::numeric_limits<double>::infinity();
    const std::pair<double, std::string_view> cases[] = {
        {-0.0, "+0"},  {-0.4, "+0"},   {0.4, "+0"},        {-0.6, "-1"},
        {12.5, "+13"}, {-12.5, "-13"}, {infinity, "+inf"}, {-infinity, "-inf"},
    };
    for (const auto& [elo, text] : cases) {
        EXPECT_EQ(elo_text(elo), text) << elo;
    }
}

struct TimesCase {
    std::vector<double> seconds;
    double median;
    double tolerance;  // half a microsecond, or 0.02 % above 4 ms
};

// The median is that of the times given, the middle one or the mean of the middle two, to
// within its bin; the largest time is exact.
TEST(ThinkTimes, GivesTheMedianOfTheMovesAndTheLargestExactly) {
    const TimesCase cases[] = {
        {{0.0012}, 0.0012, 0.5e-6},
        {{0.003, 0.001, 0.002}, 0.002, 0.5e-6},
        {{0.0005, 0.0025, 0.0035, 0.0001}, 0.0015, 0.5e-6},
        {{0.020, 0.010}, 0.015, 0.015 * 2e-4},
        {{0.050, 0.0499, 0.0501, 2.5, 0.0001}, 0.050, 0.050 * 2e-4},
        {{7.25, 0.5, 9.0}, 7.25, 7.25 * 2e-4},
    };
    for (const TimesCase& c : cases) {
        ThinkTimes times;
        double largest = 0.0;
        for (const double seconds : c.seconds) {
            times.add(seconds);
            largest = std::max(largest, seconds);
        }
        EXPECT_EQ(times.count(), static_cast<std::int64_t>(c.seconds.size()));
        EXPECT_NEAR(times.median_seconds(), c.median, c.tolerance) << c.median;
        EXPECT_EQ(times.max_seconds(), largest);
    }
}

// --- the games of a match ----------------------------------------------------------------------

// The colours change every game: A plays white in odd-numbered games and black in even ones,
// and both games of a pair start from the same opening. Each line's colours are the colours
// played: the Expert, far stronger than Easy, loses no game whichever colour its line gives
// it, and the summary's tally is that of the lines.
TEST(MatchGames, EachPairPlaysOneOpeningWithTheColoursSwapped) {
    const CommandRun match = run({"match", "--variant", "12", "--white", "expert:2000", "--black",
                                  "easy", "--games", "6", "--seed", "5", "--jobs", "2"});
    ASSERT_EQ(match.code, 0) << match.err;
    const MatchLines lines = match_lines(match);
    ASSERT_EQ(lines.games.size(), 6u) << match.out;
    int wins = 0;
    int draws = 0;
    int losses = 0;
    for (std::size_t game = 0; game < lines.games.size(); ++game) {
        const std::string& line = lines.games[game];
        const bool expert_white = game % 2 == 0;
        EXPECT_TRUE(line.starts_with("game " + std::to_string(game + 1) +
                                     (expert_white ? " white expert:2000 black easy opening "
                                                   : " white easy black expert:2000 opening ")))
            << line;
        if (game % 2 == 1) {
            EXPECT_EQ(between(line, "opening", "result"),
                      between(lines.games[game - 1], "opening", "result"))
                << "game " << game + 1;
        }
        const std::string result = between(line, "result", "reason");
        const std::string expert_won = expert_white ? "1-0" : "0-1";
        EXPECT_TRUE(result == expert_won || result == "1/2-1/2") << line;
        wins += result == expert_won ? 1 : 0;
        draws += result == "1/2-1/2" ? 1 : 0;
        losses += result != expert_won && result != "1/2-1/2" ? 1 : 0;
    }
    EXPECT_GT(wins, 0);
    EXPECT_EQ(between(lines.summary, "games", "score"), "6 wins " + std::to_string(wins) +
                                                            " draws " + std::to_string(draws) +
                                                            " losses " + std::to_string(losses))
        << lines.summary;
}

// The openings of a match, pair by pair.
std::vector<std::string> openings_of(const std::string& seed) {
    const CommandRun match = run({"match", "--variant", "15", "--white", "easy", "--black", "easy",
                                  "--games", "8", "--seed", seed});
    EXPECT_EQ(match.code, 0) << match.err;
    std::vector<std::string> openings;
    const MatchLines lines = match_lines(match);
    for (std::size_t game = 0; game < lines.games.size(); game += 2) {
        openings.push_back(between(lines.games[game], "opening", "result"));
    }
    return openings;
}

// The seed draws the openings: the same seed the same ones, another seed others, and each pair
// of a match its own.
TEST(MatchGames, TheSeedDrawsTheOpenings) {
    const std::vector<std::string> first = openings_of("1");
    ASSERT_EQ(first.size(), 4u);
    EXPECT_EQ(openings_of("1"), first);
    EXPECT_NE(openings_of("2"), first);
    EXPECT_EQ(std::set<std::string>(first.begin(), first.end()).size(), first.size());
}

// expert:NODES gives the Expert that budget: a smaller one searches less and plays other moves
// from the same opening against the same opponent.
TEST(MatchGames, ExpertNodesSetsTheSearchBudget) {
    std::set<std::string> games;
    for (const char* expert : {"expert:40", "expert:3000", "expert:20000"}) {
        const CommandRun match = run({"match", "--variant", "12", "--white", expert, "--black",
                                      "easy", "--games", "1", "--seed", "9"});
        ASSERT_EQ(match.code, 0) << match.err;
        const MatchLines lines = match_lines(match);
        ASSERT_EQ(lines.games.size(), 1u);
        games.insert(after(lines.games[0], "opening"));
    }
    EXPECT_EQ(games.size(), 3u);
}

// hard:fixed is the top level with every acceptance draw succeeding: the same game from the
// same position whatever seeds its random sources, where hard's games differ; the Expert reads
// the endgame tables unless it is expert:notables.
TEST(MatchGames, HardFixedPlaysTheSameGameWhateverTheSeed) {
    std::string why;
    const std::optional<MatchPlayer> fixed = parse_player("hard:fixed", why);
    const std::optional<MatchPlayer> hard = parse_player("hard", why);
    ASSERT_TRUE(fixed && hard) << why;
    auto moves_of = [](const MatchPlayer& player, std::uint64_t seed) {
        std::string error;
        std::optional<Position<Game12>> start =
            Position<Game12>::parse(Position<Game12>::start_text(), error);
        MatchWorker<Game12> worker;
        std::string text;
        for (const CellMove& move : worker.play_from(*start, 0, player, player, {}, seed).moves) {
            text += cell_move_text(move) + " ";
        }
        return text;
    };
    EXPECT_EQ(moves_of(*fixed, 3), moves_of(*fixed, 4));
    EXPECT_NE(moves_of(*hard, 3), moves_of(*hard, 4));
    EXPECT_TRUE(parse_player("expert", why)->tables);
    EXPECT_FALSE(parse_player("expert:notables", why)->tables);
    EXPECT_FALSE(parse_player("hard:fix", why).has_value());
}

// A middle game from a game that the Expert drew against hard:fixed: seven stones a side, six
// quiet moves played, the Expert black and to move, here without the endgame tables. Without
// its plan (no squeeze, no push, a deficit faded like a lead) it drew there after 231 more
// plies; with the plan it wins by capture in fewer than 100. Both sides play the same move in
// the same position, so the game is the same on every run.
TEST(MatchGames, TheExpertsPlanWinsWhereItDrewAgainstHardFixed) {
    std::string why;
    const std::optional<MatchPlayer> fixed = parse_player("hard:fixed", why);
    const std::optional<MatchPlayer> expert = parse_player("expert:notables", why);
    ASSERT_TRUE(fixed && expert) << why;
    std::string error;
    // Under the sanitizers, which search some forty times slower, the same game from its 40th
    // ply on, seven stones against five.
#if defined(__SANITIZE_ADDRESS__)
    const char* const text = ".B.../BB.B./B.B../WWW.B/W.W.. b";
    const int quiet = 1;
#else
    const char* const text = "..B../BBBB./BB..W/WWW.W/WW... b";
    const int quiet = 6;
#endif
    std::optional<Position<Game12>> start = Position<Game12>::parse(text, error);
    ASSERT_TRUE(start.has_value()) << error;
    MatchWorker<Game12> worker;
    const GameRecord game = worker.play_from(*start, quiet, *fixed, *expert, {}, 1);
    EXPECT_EQ(game.winner, 1);
    EXPECT_EQ(game.reason, "captured");
    EXPECT_LT(game.moves.size(), 100u);
}

// --- the draw by bare material -----------------------------------------------------------------

// A position with 20 moves without a capture behind it: drawn only at two against two or one
// against one.
struct BareCase {
    int variant;
    std::string_view position;
    bool drawn;
};

const BareCase kBareCases[] = {
    {12, "....B/...../...../...../W.... w", true},
    {12, "B...B/...../...../...../W...W b", true},
    {12, "B...B/...../...../...../W.... w", false},
    {12, "B..../...../...../...../W...W b", false},
    {12, "BBB../...../...../...../WWW.. w", false},
    {15, "-...-/B...B/...../...../...../W...W/-...- w", true},
    {15, "-...-/....B/...../...../...../W..../-...- b", true},
    {15, "-...-/B...B/...../...../...../W..../-...- w", false},
};

constexpr int kBareQuiet = 20;

// The match controller: the scene's turn loop declares the draw, or plays on.
template <class V>
bool controller_draws(const BareCase& c) {
    testing::LiveMatch<V> live({.face_to_face = true});
    EXPECT_TRUE(live.install(c.position));
    live.match().quiet_moves = kBareQuiet;
    live.step(3);
    return live.match().result == MatchResult::Draw && live.match().why == EndReason::Quiet;
}

// The Expert: a drawn root is finished at once with no move.
template <class V>
bool expert_draws(const BareCase& c) {
    std::string error;
    std::optional<Position<V>> position = Position<V>::parse(c.position, error);
    EXPECT_TRUE(position.has_value()) << error;
    RulesBoard<V> board;
    install_weighted(board, *position);
    expert::ExpertSearch<V> search(12);
    expert::SearchOptions options;
    options.node_budget = 2000;
    search.start(board.core_position(position->side_to_move(), kBareQuiet), options);
    search.run();
    return search.best_move() == kNoCoreMove;
}

// The match runner: a game from the position ends at once as a quiet draw, or goes on.
template <class V>
bool runner_draws(const BareCase& c) {
    std::string error;
    std::optional<Position<V>> position = Position<V>::parse(c.position, error);
    EXPECT_TRUE(position.has_value()) << error;
    std::string why;
    const std::optional<MatchPlayer> easy = parse_player("easy", why);
    MatchWorker<V> worker;
    const GameRecord record = worker.play_from(*position, kBareQuiet, *easy, *easy, {}, 3);
    return record.moves.empty() && record.winner == 0 && record.reason == "quiet";
}

TEST(BareMaterialDraw, OnlyTwoAgainstTwoOrOneAgainstOneDrawAtTwentyQuietMoves) {
    for (const BareCase& c : kBareCases) {
        const bool twelve = c.variant == 12;
        EXPECT_EQ(twelve ? controller_draws<Game12>(c) : controller_draws<Game15>(c), c.drawn)
            << "match controller: " << c.position;
        EXPECT_EQ(twelve ? expert_draws<Game12>(c) : expert_draws<Game15>(c), c.drawn)
            << "Expert: " << c.position;
        EXPECT_EQ(twelve ? runner_draws<Game12>(c) : runner_draws<Game15>(c), c.drawn)
            << "match: " << c.position;
        const CommandRun think = run({"think", "--variant", std::to_string(c.variant), "--position",
                                      std::string(c.position), "--quiet",
                                      std::to_string(kBareQuiet), "--nodes", "2000"});
        ASSERT_EQ(think.code, 0) << think.err;
        EXPECT_EQ(think.out == "result 1/2-1/2 reason quiet\nbestmove none\n", c.drawn)
            << "think: " << c.position << "\n"
            << think.out;
        EXPECT_EQ(think.out.find("bestmove none") != std::string::npos, c.drawn)
            << "think: " << c.position;
    }
}

}  // namespace
}  // namespace alq::app
