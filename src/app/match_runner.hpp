// match_runner.hpp: plays whole games between two opponents without a window, under the rules
// of a match (a blocked side to move loses; 20 quiet moves at two against two or one against
// one, or 100 in any position, draw), for the command line's match.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "opponent/expert_search.hpp"
#include "rules/board.hpp"
#include "rules/notation.hpp"

namespace alq::app {

// One side of a match: one of the game's levels (easy, medium, hard), searched as the game
// searches it with a seeded random source, or the Expert with a node budget.
struct MatchPlayer {
    std::string name;  // as given on the command line
    bool expert = false;
    int level = 0;  // the settings level, for a level's player
    std::int64_t nodes = expert::kDefaultNodeBudget;
    expert::EvalWeights weights{};
    bool fixed = false;  // a level whose every acceptance draw succeeds, as analyse searches
    bool tables = true;  // an Expert that reads the endgame tables
};

// The threads that think and match give to building the endgame tables.
int table_build_threads();

// Reads "easy", "medium", "hard", "hard:fixed", "expert", "expert:NODES" or
// "expert:notables"; nullopt and `error` otherwise.
std::optional<MatchPlayer> parse_player(std::string_view text, std::string& error);

// A move by its cells: from (fx, fz) to (tx, tz).
struct CellMove {
    int fx = 0;
    int fz = 0;
    int tx = 0;
    int tz = 0;
};

// The move as the command line writes it, "FX,FZ-TX,TZ".
std::string cell_move_text(const CellMove& move);

// An Expert move by its cells.
template <class V>
CellMove cell_move_of(CoreMove move) {
    const int from = move_from(move);
    const int to = move_to(move);
    return {bit_row<V>(from), bit_column<V>(from), bit_row<V>(to), bit_column<V>(to)};
}

// How a game ended: the winner (-1 white, +1 black, 0 a draw) and why ("captured", "blocked"
// or "quiet").
struct GameEnd {
    int winner = 0;
    std::string reason;
};

// Whether a game is over before the side to move plays, under the rules of a match: a side
// without stones has lost, then a side to move without a move has lost, then the quiet counts
// draw.
template <class V>
std::optional<GameEnd> finished_game(const RulesBoard<V>& board, std::int32_t side_to_move,
                                     int quiet);

// A result as the command line writes it: "1-0" (white won), "0-1" or "1/2-1/2".
std::string_view result_text(int winner);

// A game's record.
struct GameRecord {
    std::vector<CellMove> moves;           // after the opening
    int winner = 0;                        // -1 white, +1 black, 0 a draw
    std::string reason;                    // "captured", "blocked" or "quiet"
    std::vector<double> think_seconds[2];  // the Expert's time per move, [0] white, [1] black
};

// The random opening of a pair of games: `plies` moves from the start, drawn from `seed`.
template <class V>
std::vector<CellMove> random_opening(std::uint64_t seed, int plies);

// Plays games one after another on one thread. It keeps one Expert search, whose table serves
// every Expert move of both sides and of every game it plays; each search starts on a table
// whose earlier entries count as empty, so a game is the same whichever worker plays it.
template <class V>
class MatchWorker {
public:
    MatchWorker();
    ~MatchWorker();
    MatchWorker(const MatchWorker&) = delete;
    MatchWorker& operator=(const MatchWorker&) = delete;

    // Plays one game from the start position through `opening`. `seed` seeds the levels'
    // random sources, so the same arguments give the same game.
    GameRecord play(const MatchPlayer& white, const MatchPlayer& black,
                    const std::vector<CellMove>& opening, std::uint64_t seed);
    // The same from `start`, with `quiet` moves without a capture played before it.
    GameRecord play_from(Position<V>& start, int quiet, const MatchPlayer& white,
                         const MatchPlayer& black, const std::vector<CellMove>& opening,
                         std::uint64_t seed);

private:
    std::unique_ptr<expert::ExpertSearch<V>> expert_;  // made at the first Expert move
};

// A match's result for one player from its wins, draws and losses: the score in [0, 1] and
// the Elo difference with its 95 % interval (infinite at a score of 0 or 1).
struct MatchSummary {
    int wins = 0;
    int draws = 0;
    int losses = 0;
    double score = 0.0;
    double elo = 0.0;
    double elo_low = 0.0;
    double elo_high = 0.0;
};
MatchSummary summarise(int wins, int draws, int losses);

// An Elo difference as the summary prints it: signed and whole ("+0" for an even score, never
// "-0"), or "+inf" / "-inf".
std::string elo_text(double elo);

// The think times of one player over a whole match, kept as counts in bins: each whole
// microsecond below 4.096 ms, and 1/2048 of an octave above, so that a match of any length
// holds the same small amount. The median is good to half a microsecond, or to 0.02 %; the
// largest time is exact.
class ThinkTimes {
public:
    ThinkTimes();
    void add(double seconds);
    std::int64_t count() const { return count_; }
    double median_seconds() const;
    double max_seconds() const { return max_seconds_; }

private:
    static std::size_t bin_of(double seconds);
    static double seconds_of(std::size_t bin);
    // The time of the move that stands at `rank` (from 0) in order.
    double time_at(std::int64_t rank) const;

    std::vector<std::int64_t> bins_;
    std::int64_t count_ = 0;
    double max_seconds_ = 0.0;
};

}  // namespace alq::app
