// match_runner.cpp: whole games between two opponents under the rules of a match.
#include "app/match_runner.hpp"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <limits>
#include <memory>

#include "app/arguments.hpp"
#include "opponent/opponent.hpp"
#include "opponent/weights.hpp"
#include "platform/random.hpp"
#include "rules/excerpt.hpp"
#include "rules/notation.hpp"

namespace alq::app {

namespace {

// The most searches a level's player may take over one move: its search returns no move when
// every acceptance draw fails, and the game's turn then simply searches again.
constexpr int kMaxSearchesPerMove = 1000;
// The largest node budget that expert:NODES accepts.
constexpr std::int64_t kMaxNodeBudget = 1'000'000'000;

// Mixes a seed with a number into a new seed (splitmix64's finaliser).
std::uint64_t mix_seed(std::uint64_t seed, std::uint64_t number) {
    std::uint64_t z = seed + 0x9E3779B97F4A7C15ull * (number + 1);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
}

// The start position with the colours swapped: the stones of one side become the other's.
template <class V>
std::string swapped_start_text() {
    std::string text = Position<V>::start_text();
    for (char& letter : text) {
        letter = letter == 'W' ? 'B' : letter == 'B' ? 'W' : letter;
    }
    return text;
}

// Plays a move by its cells on a board, as the match controller does: a jump takes the stone
// on the midpoint off and the board's capture balance loses its adjustment.
template <class V>
void play_cells(RulesBoard<V>& board, const CellMove& move) {
    if (is_jump_distance(move.fx, move.fz, move.tx, move.tz)) {
        const int mx = midpoint(move.fx, move.tx);
        const int mz = midpoint(move.fz, move.tz);
        if (StoneOf<V>* captured = board.stones_on_board[mx][mz]) {
            board.value -= board.capture_adjustment(*captured);
            board.stones_on_board[mx][mz] = nullptr;
        }
    }
    StoneOf<V>* mover = board.stones_on_board[move.fx][move.fz];
    board.stones_on_board[move.fx][move.fz] = nullptr;
    board.stones_on_board[move.tx][move.tz] = mover;
    mover->set_position(move.tx, move.tz);
}

// A player of one of the game's levels. Its search always plays black, so a player of white
// searches a board whose colours are swapped; the rules do not tell the colours apart but by who
// moves first.
template <class V>
class LevelPlayer {
public:
    LevelPlayer(int level, bool plays_white, std::uint64_t seed) : position_(parse(plays_white)) {
        position_.install(board_);
        board_.set_difficulty(level);
        board_.ai_player[1] = true;
        board_.random_factory = [seed, count = std::uint64_t{0}]() mutable {
            return std::make_unique<engine::SeededRandom>(mix_seed(seed, count++));
        };
    }

    void play(const CellMove& move) { play_cells(board_, move); }

    // The computer's turn as the game takes it: search until the search chooses a move.
    CellMove choose() {
        board_.AI = 1;
        board_.MINALPHA = kMinAlphaFactor;
        for (int tries = 0; tries < kMaxSearchesPerMove; ++tries) {
            const MoveOf<V> move = board_.get_ai_move_black(1);
            if (!is_no_move(move)) {
                board_.ai_move = move;
                return {move.from_x, move.from_z, move.to_x, move.to_z};
            }
        }
        const MoveOf<V> first = board_.all_moves(1)[0];
        return {first.from_x, first.from_z, first.to_x, first.to_z};
    }

private:
    static Position<V> parse(bool swapped) {
        std::string error;
        return *Position<V>::parse(swapped ? swapped_start_text<V>() : Position<V>::start_text(),
                                   error);
    }

    Position<V> position_;
    ComputerOpponent<V> board_;
};

// One side of a game: a level's player or the Expert.
template <class V>
struct Side {
    std::unique_ptr<LevelPlayer<V>> level;
    std::unique_ptr<expert::ExpertSearch<V>> expert;
    const MatchPlayer* player = nullptr;
};

}  // namespace

std::string cell_move_text(const CellMove& move) {
    return std::to_string(move.fx) + "," + std::to_string(move.fz) + "-" + std::to_string(move.tx) +
           "," + std::to_string(move.tz);
}

std::optional<MatchPlayer> parse_player(std::string_view text, std::string& error) {
    MatchPlayer player;
    player.name = std::string(text);
    if (text == "easy" || text == "medium" || text == "hard") {
        player.level = text == "easy" ? 1 : text == "medium" ? 2 : kTopLevel;
        return player;
    }
    if (text == "expert") {
        player.expert = true;
        return player;
    }
    if (text.starts_with("expert:")) {
        std::optional<std::int64_t> nodes =
            read_integer("the nodes of expert:NODES", text.substr(7), 1, kMaxNodeBudget, error);
        if (!nodes) {
            return std::nullopt;
        }
        player.expert = true;
        player.nodes = *nodes;
        return player;
    }
    error = "a player is easy, medium, hard, expert or expert:NODES, not " + quoted_excerpt(text);
    return std::nullopt;
}

template <class V>
std::vector<CellMove> random_opening(std::uint64_t seed, int plies) {
    const WeightTable<V> weights = WeightTables<V>::default_table;
    RulesBoard<V> board;
    board.extra_values = &weights;
    std::string error;
    Position<V> position = *Position<V>::parse(Position<V>::start_text(), error);
    position.install(board);
    engine::SeededRandom random(seed);
    std::vector<CellMove> opening;
    std::int32_t side = -1;
    for (int ply = 0; ply < plies; ++ply) {
        const MoveList<V> moves = board.all_moves(side);
        if (moves.empty()) {
            break;
        }
        const int pick = std::min(moves.size() - 1, static_cast<int>(random.next() * moves.size()));
        const MoveOf<V>& move = moves[pick];
        const CellMove cells{move.from_x, move.from_z, move.to_x, move.to_z};
        play_cells(board, cells);
        opening.push_back(cells);
        side = -side;
    }
    return opening;
}

// Step 1. The game's board, and each side's own board or search.
// Step 2. The opening is played on every board.
// Step 3. Each turn as the match controller takes it: a side to move that has stones but no
//         move loses; then the quiet counts draw; then the side to move chooses and plays,
//         and a side left without stones has lost.
template <class V>
GameRecord play_game(const MatchPlayer& white, const MatchPlayer& black,
                     const std::vector<CellMove>& opening, std::uint64_t seed) {
    // Step 1.
    const WeightTable<V> weights = WeightTables<V>::default_table;
    RulesBoard<V> board;
    board.extra_values = &weights;
    std::string error;
    Position<V> position = *Position<V>::parse(Position<V>::start_text(), error);
    position.install(board);
    Side<V> sides[2];
    for (int s = 0; s < 2; ++s) {
        const MatchPlayer& player = s == 0 ? white : black;
        sides[s].player = &player;
        if (player.expert) {
            sides[s].expert = std::make_unique<expert::ExpertSearch<V>>();
        } else {
            sides[s].level =
                std::make_unique<LevelPlayer<V>>(player.level, s == 0, mix_seed(seed, s));
        }
    }
    auto play_everywhere = [&](const CellMove& move) {
        play_cells(board, move);
        for (Side<V>& side : sides) {
            if (side.level) {
                side.level->play(move);
            }
        }
    };
    // Step 2.
    GameRecord record;
    std::int32_t side_to_move = -1;
    int quiet = 0;
    for (const CellMove& move : opening) {
        quiet = is_jump_distance(move.fx, move.fz, move.tx, move.tz) ? 0 : quiet + 1;
        play_everywhere(move);
        side_to_move = -side_to_move;
    }
    // Step 3.
    while (true) {
        const MoveList<V> legal = board.all_moves(side_to_move);
        if (legal.empty()) {
            record.winner = -side_to_move;
            record.reason = "blocked";
            break;
        }
        if (quiet >= expert::kAnyDrawQuietMoves ||
            (quiet >= expert::kBareDrawQuietMoves && board.check_draw())) {
            record.winner = 0;
            record.reason = "quiet";
            break;
        }
        Side<V>& mover = sides[side_to_move == -1 ? 0 : 1];
        CellMove move;
        if (mover.expert) {
            const auto begin = std::chrono::steady_clock::now();
            expert::SearchOptions options;
            options.node_budget = mover.player->nodes;
            options.weights = mover.player->weights;
            mover.expert->start(expert::state_of_board(board, side_to_move, quiet), options);
            mover.expert->run();
            const expert::ExpertMove best = mover.expert->best_move();
            const std::chrono::duration<double> spent = std::chrono::steady_clock::now() - begin;
            record.think_seconds[side_to_move == -1 ? 0 : 1].push_back(spent.count());
            const int from = expert::move_from(best);
            const int to = expert::move_to(best);
            move = {bit_row<V>(from), bit_column<V>(from), bit_row<V>(to), bit_column<V>(to)};
        } else {
            move = mover.level->choose();
        }
        const bool capture = is_jump_distance(move.fx, move.fz, move.tx, move.tz);
        play_everywhere(move);
        record.moves.push_back(move);
        quiet = capture ? 0 : quiet + 1;
        side_to_move = -side_to_move;
        const std::int32_t over = board.game_over();
        if (over != 0) {
            record.winner = over;
            record.reason = "captured";
            break;
        }
    }
    return record;
}

MatchSummary summarise(int wins, int draws, int losses) {
    MatchSummary summary{wins, draws, losses};
    const int games = wins + draws + losses;
    if (games == 0) {
        return summary;
    }
    const double n = games;
    const double score = (wins + 0.5 * draws) / n;
    summary.score = score;
    // The spread of one game's points about the mean, and so of the mean score.
    const double variance = (wins * (1.0 - score) * (1.0 - score) +
                             draws * (0.5 - score) * (0.5 - score) + losses * score * score) /
                            n;
    const double spread = std::sqrt(variance / n);
    auto elo_of = [](double s) {
        if (s <= 0.0) {
            return -std::numeric_limits<double>::infinity();
        }
        if (s >= 1.0) {
            return std::numeric_limits<double>::infinity();
        }
        return -400.0 * std::log10(1.0 / s - 1.0);
    };
    summary.elo = elo_of(score);
    summary.elo_low = elo_of(score - 1.959964 * spread);
    summary.elo_high = elo_of(score + 1.959964 * spread);
    return summary;
}

template std::vector<CellMove> random_opening<Game12>(std::uint64_t, int);
template std::vector<CellMove> random_opening<Game15>(std::uint64_t, int);
template GameRecord play_game<Game12>(const MatchPlayer&, const MatchPlayer&,
                                      const std::vector<CellMove>&, std::uint64_t);
template GameRecord play_game<Game15>(const MatchPlayer&, const MatchPlayer&,
                                      const std::vector<CellMove>&, std::uint64_t);

}  // namespace alq::app
