// match_runner.hpp: plays whole games between two opponents without a window, under the rules
// of a match (a blocked side to move loses; 20 quiet moves at two against two or one against
// one, or 100 in any position, draw), for the command line's match.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "opponent/expert_search.hpp"

namespace alq::app {

// One side of a match: one of the game's levels (easy, medium, hard), searched as the game
// searches it with a seeded random source, or the Expert with a node budget.
struct MatchPlayer {
    std::string name;  // as given on the command line
    bool expert = false;
    int level = 0;  // the settings level, for a level's player
    std::int64_t nodes = expert::kDefaultNodeBudget;
    expert::EvalWeights weights{};
};

// Reads "easy", "medium", "hard", "expert" or "expert:NODES"; nullopt and `error` otherwise.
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

// Plays one game from the start through `opening`. `seed` seeds the levels' random
// sources, so the same arguments give the same game.
template <class V>
GameRecord play_game(const MatchPlayer& white, const MatchPlayer& black,
                     const std::vector<CellMove>& opening, std::uint64_t seed);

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

}  // namespace alq::app
