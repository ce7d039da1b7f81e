// expert_commands.cpp: the command line's think and match. Their output formats are read by
// other programs; keep them exactly as they are.
#include "app/expert_commands.hpp"

#include <algorithm>
#include <bit>
#include <atomic>
#include <chrono>
#include <cmath>
#include <condition_variable>
#include <cstdio>
#include <map>
#include <mutex>
#include <optional>
#include <string_view>
#include <thread>
#include <vector>

#include "app/arguments.hpp"
#include "app/cli.hpp"
#include "app/match_runner.hpp"
#include "app/search_setup.hpp"
#include "match/match_controller.hpp"
#include "opponent/expert_search.hpp"
#include "rules/notation.hpp"
#include "tables/shared_tables.hpp"

namespace alq::app {

namespace {

// The largest node budget of think, and the most games and threads of match.
constexpr std::int64_t kMaxNodes = 1'000'000'000;
constexpr std::int64_t kMaxGames = 1'000'000;
constexpr std::int64_t kMaxJobs = 256;
// The plies of each pair's random opening.
constexpr int kOpeningPlies = 4;
// How many games per thread may begin beyond the next game whose line is to print.
constexpr int kGamesAheadPerThread = 4;

// --- think ------------------------------------------------------------------------------------

template <class V>
int run_think(const std::string& text, int quiet, std::int64_t nodes, std::ostream& out,
              std::ostream& err) {
    std::string error;
    std::optional<Position<V>> position = Position<V>::parse(text, error);
    if (!position) {
        return bad_input(err, "--position: bad position: " + error);
    }
    RulesBoard<V> board;
    install_weighted(board, *position);
    // A game that is already over has no move to think about: its result instead.
    if (std::optional<GameEnd> end = finished_game(board, position->side_to_move(), quiet)) {
        out << "result " << result_text(end->winner) << " reason " << end->reason << '\n';
        out << "bestmove none\n";
        return kExitOk;
    }
    expert::SearchOptions options;
    options.node_budget = nodes;
    const PositionCore<V> root = board.core_position(position->side_to_move(), quiet);
    tables::build_tables_for<V>(std::popcount(root.own()), std::popcount(root.enemy()),
                                table_build_threads());
    auto search = std::make_unique<expert::ExpertSearch<V>>();
    search->start(root, options);
    search->run();
    for (const expert::DepthReport& report : search->reports()) {
        out << "depth " << report.depth << " score " << expert::score_text(report.score)
            << " nodes " << report.nodes << " pv";
        for (const CoreMove move : report.pv) {
            out << ' ' << cell_move_text(cell_move_of<V>(move));
        }
        out << '\n';
    }
    if (const expert::TableVerdict* verdict = search->table_verdict()) {
        out << expert::verdict_text(*verdict) << '\n';
    }
    const CoreMove best = search->best_move();
    out << "bestmove " << (best == kNoCoreMove ? "none" : cell_move_text(cell_move_of<V>(best)))
        << '\n';
    return kExitOk;
}

}  // namespace

// --- bench --expert ---------------------------------------------------------------------------

// The signature counts each search's nodes up to the end of its deepest completed depth: the
// depth that the budget cuts is dropped, as its result is, and with it every search would count
// the budget alone. One search object serves every position: entries that an earlier search
// left in its table count as empty, so each search is the one a fresh object would make.
template <class V>
void expert_bench_variant(BenchTotals& totals) {
    auto search = std::make_unique<expert::ExpertSearch<V>>();
    expert::SearchOptions options;
    options.node_budget = kExpertBenchNodes;
    options.endgame_tables = false;  // the signature measures the search alone
    for (const BenchPosition& bench : bench_positions<V>()) {
        std::string error;
        std::optional<Position<V>> position = Position<V>::parse(bench.text, error);
        if (!position) {
            continue;
        }
        RulesBoard<V> board;
        install_weighted(board, *position);
        const auto begin = std::chrono::steady_clock::now();
        search->start(board.core_position(position->side_to_move(), 0), options);
        search->run();
        const std::int64_t completed =
            search->reports().empty() ? 0 : search->reports().back().nodes;
        totals.add(static_cast<std::uint64_t>(completed),
                   static_cast<std::uint64_t>(search->nodes()),
                   std::chrono::duration_cast<std::chrono::nanoseconds>(
                       std::chrono::steady_clock::now() - begin));
    }
}

template void expert_bench_variant<Game12>(BenchTotals& totals);
template void expert_bench_variant<Game15>(BenchTotals& totals);

namespace {

// --- match ------------------------------------------------------------------------------------

std::string fixed_text(double number, int decimals) {
    char text[48];
    std::snprintf(text, sizeof text, "%.*f", decimals, number);
    return text;
}

// The median and the largest of a player's think times, in milliseconds.
std::string think_times_text(const ThinkTimes& times) {
    if (times.count() == 0) {
        return "moves 0";
    }
    return "moves " + std::to_string(times.count()) + " median_ms " +
           fixed_text(times.median_seconds() * 1e3, 1) + " max_ms " +
           fixed_text(times.max_seconds() * 1e3, 1);
}

// A game's line: who played which colour, its opening, its result and its moves.
std::string game_line(int game, const MatchPlayer& white, const MatchPlayer& black,
                      const std::vector<CellMove>& opening, const GameRecord& record) {
    std::string line = "game " + std::to_string(game + 1) + " white " + white.name + " black " +
                       black.name + " opening";
    for (const CellMove& move : opening) {
        line += ' ' + cell_move_text(move);
    }
    line += " result ";
    line += result_text(record.winner);
    line += " reason " + record.reason + " moves";
    for (const CellMove& move : record.moves) {
        line += ' ' + cell_move_text(move);
    }
    return line;
}

// What a match keeps of its games once their lines are printed: A's score and both players'
// think times.
struct MatchTally {
    int wins = 0;
    int draws = 0;
    int losses = 0;
    ThinkTimes think[2];  // [0] A's, [1] B's
};

// The threads a match runs on: as many as asked, but no more than the games, nor than the
// machine runs at once. Every thread holds an Expert table, and threads beyond the machine's
// would only add tables, not speed.
int match_threads(int jobs, int games) {
    const int machine = static_cast<int>(std::max(1u, std::thread::hardware_concurrency()));
    return std::min({jobs, games, machine});
}

// Step 1. The threads, and how far ahead of the printed lines they may run: a game begins only
//         while fewer than kGamesAheadPerThread games per thread lie between it and the next
//         line to print, so the finished lines that wait for a slow earlier game stay few.
// Step 2. Each thread takes the next game, plays it from its pair's opening (drawn from the
//         seed, the same for both games of the pair) on its own worker, and hands back the
//         game's line and numbers; the lines print in game order as soon as every game before
//         them is done.
// Step 3. The summary for A (the player given as --white, who plays white in odd-numbered
//         games and black in even-numbered ones).
template <class V>
int run_match(const MatchPlayer& a, const MatchPlayer& b, int games, std::uint64_t seed, int jobs,
              std::ostream& out) {
    // Step 1.
    const int threads = match_threads(jobs, games);
    const int games_ahead = kGamesAheadPerThread * threads;
    std::mutex lock;
    std::condition_variable progress;
    int next_game = 0;
    int printed = 0;
    std::map<int, std::string> waiting;  // finished games' lines, by game
    MatchTally tally;
    // Step 2.
    auto worker = [&] {
        MatchWorker<V> player;
        while (true) {
            int game = 0;
            {
                std::unique_lock<std::mutex> guard(lock);
                progress.wait(
                    guard, [&] { return next_game >= games || next_game < printed + games_ahead; });
                if (next_game >= games) {
                    return;
                }
                game = next_game++;
            }
            const bool a_white = game % 2 == 0;
            const MatchPlayer& white = a_white ? a : b;
            const MatchPlayer& black = a_white ? b : a;
            const std::vector<CellMove> opening = random_opening<V>(
                seed * 1000003ull + static_cast<std::uint64_t>(game / 2), kOpeningPlies);
            const GameRecord record = player.play(
                white, black, opening, seed * 7919ull + static_cast<std::uint64_t>(game));
            std::string line = game_line(game, white, black, opening, record);
            {
                std::lock_guard<std::mutex> guard(lock);
                const int a_side = a_white ? -1 : 1;
                if (record.winner == 0) {
                    ++tally.draws;
                } else if (record.winner == a_side) {
                    ++tally.wins;
                } else {
                    ++tally.losses;
                }
                for (int colour = 0; colour < 2; ++colour) {
                    const bool is_a = (colour == 0) == a_white;
                    for (const double seconds : record.think_seconds[colour]) {
                        tally.think[is_a ? 0 : 1].add(seconds);
                    }
                }
                waiting.emplace(game, std::move(line));
                while (!waiting.empty() && waiting.begin()->first == printed) {
                    out << waiting.begin()->second << '\n' << std::flush;
                    waiting.erase(waiting.begin());
                    ++printed;
                }
            }
            progress.notify_all();
        }
    };
    std::vector<std::thread> pool;
    for (int t = 0; t < threads; ++t) {
        pool.emplace_back(worker);
    }
    for (std::thread& thread : pool) {
        thread.join();
    }
    // Step 3.
    const MatchSummary summary = summarise(tally.wins, tally.draws, tally.losses);
    out << "summary " << a.name << " against " << b.name << " games " << games << " wins "
        << tally.wins << " draws " << tally.draws << " losses " << tally.losses << " score "
        << fixed_text(summary.score * 100.0, 1) << "% elo " << elo_text(summary.elo) << " interval "
        << elo_text(summary.elo_low) << " " << elo_text(summary.elo_high) << '\n';
    for (int p = 0; p < 2; ++p) {
        const MatchPlayer& player = p == 0 ? a : b;
        if (player.expert) {
            out << "think " << (p == 0 ? "A " : "B ") << player.name << ' '
                << think_times_text(tally.think[p]) << '\n';
        }
    }
    return kExitOk;
}

}  // namespace

int think_command(std::span<const std::string> words, std::ostream& out, std::ostream& err) {
    std::string error;
    std::optional<Arguments> arguments =
        Arguments::parse(words, {"variant", "position", "quiet", "nodes"}, {}, error);
    if (!arguments) {
        return bad_input(err, error);
    }
    std::optional<int> variant = parse_variant(*arguments, error);
    if (!variant) {
        return bad_input(err, error);
    }
    std::optional<std::string> position = arguments->value("position");
    if (!position) {
        return bad_input(err, "--position is required");
    }
    std::optional<std::int64_t> quiet =
        optional_integer(*arguments, "quiet", 0, kAnyDrawQuietMoves, 0, error);
    if (!quiet) {
        return bad_input(err, error);
    }
    std::optional<std::int64_t> nodes =
        optional_integer(*arguments, "nodes", 1, kMaxNodes, expert::kDefaultNodeBudget, error);
    if (!nodes) {
        return bad_input(err, error);
    }
    const int plies = static_cast<int>(*quiet);
    return *variant == 12 ? run_think<Game12>(*position, plies, *nodes, out, err)
                          : run_think<Game15>(*position, plies, *nodes, out, err);
}

int match_command(std::span<const std::string> words, std::ostream& out, std::ostream& err) {
    std::string error;
    std::optional<Arguments> arguments =
        Arguments::parse(words, {"variant", "white", "black", "games", "seed", "jobs"}, {}, error);
    if (!arguments) {
        return bad_input(err, error);
    }
    std::optional<int> variant = parse_variant(*arguments, error);
    if (!variant) {
        return bad_input(err, error);
    }
    std::optional<MatchPlayer> players[2];
    for (int p = 0; p < 2; ++p) {
        const std::string_view option = p == 0 ? "white" : "black";
        std::optional<std::string> text = arguments->value(option);
        if (!text) {
            return bad_input(err, "--" + std::string(option) +
                                      " is required (easy, medium, hard, expert or expert:NODES)");
        }
        players[p] = parse_player(*text, error);
        if (!players[p]) {
            return bad_input(err, "--" + std::string(option) + ": " + error);
        }
    }
    std::optional<std::string> games_text = arguments->value("games");
    if (!games_text) {
        return bad_input(err, "--games is required");
    }
    std::optional<std::int64_t> games = read_integer("--games", *games_text, 1, kMaxGames, error);
    if (!games) {
        return bad_input(err, error);
    }
    std::optional<std::int64_t> seed =
        optional_integer(*arguments, "seed", 0, std::int64_t{1} << 62, 1, error);
    if (!seed) {
        return bad_input(err, error);
    }
    std::optional<std::int64_t> jobs = optional_integer(*arguments, "jobs", 1, kMaxJobs, 1, error);
    if (!jobs) {
        return bad_input(err, error);
    }
    const auto n = static_cast<int>(*games);
    const auto s = static_cast<std::uint64_t>(*seed);
    const auto j = static_cast<int>(*jobs);
    return *variant == 12 ? run_match<Game12>(*players[0], *players[1], n, s, j, out)
                          : run_match<Game15>(*players[0], *players[1], n, s, j, out);
}

}  // namespace alq::app
