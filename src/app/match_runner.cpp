// match_runner.cpp: whole games between two opponents under the rules of a match.
#include "app/match_runner.hpp"

#include <algorithm>
#include <bit>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <limits>
#include <memory>
#include <thread>

#include "app/arguments.hpp"
#include "app/search_setup.hpp"
#include "opponent/opponent.hpp"
#include "opponent/weights.hpp"
#include "engine/random.hpp"
#include "rules/excerpt.hpp"
#include "rules/notation.hpp"
#include "tables/shared_tables.hpp"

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

// A position's text, with the colours swapped when `swapped`: the stones of one side become
// the other's, and the side to move stays.
template <class V>
std::string position_text(const Position<V>& position, bool swapped) {
    std::string text;
    for (int x = 0; x < V::rows; ++x) {
        for (int z = 0; z < V::columns; ++z) {
            const char letter = position.cell(x, z);
            text += !swapped ? letter : letter == 'W' ? 'B' : letter == 'B' ? 'W' : letter;
        }
        text += x + 1 < V::rows ? '/' : ' ';
    }
    text += position.side_to_move() == -1 ? 'w' : 'b';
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
    // A fixed player's acceptance draws all succeed (a constant 0), as analyse's do: it plays
    // the same move in the same position.
    LevelPlayer(int level, bool fixed, const Position<V>& start, bool plays_white,
                std::uint64_t seed)
        : position_(parse(position_text(start, plays_white))) {
        position_.install(board_);
        board_.set_difficulty(level);
        board_.ai_player[1] = true;
        if (fixed) {
            board_.random_factory = [] { return std::make_unique<engine::ConstantRandom>(0.0); };
            return;
        }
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
    static Position<V> parse(const std::string& text) {
        std::string error;
        return *Position<V>::parse(text, error);
    }

    Position<V> position_;
    ComputerOpponent<V> board_;
};

}  // namespace

std::string cell_move_text(const CellMove& move) {
    return std::to_string(move.fx) + "," + std::to_string(move.fz) + "-" + std::to_string(move.tx) +
           "," + std::to_string(move.tz);
}

int table_build_threads() {
    return static_cast<int>(std::clamp(std::thread::hardware_concurrency(), 1u, 4u));
}

std::optional<MatchPlayer> parse_player(std::string_view text, std::string& error) {
    MatchPlayer player;
    player.name = std::string(text);
    if (text == "easy" || text == "medium" || text == "hard") {
        player.level = text == "easy" ? 1 : text == "medium" ? 2 : kTopLevel;
        return player;
    }
    if (text == "hard:fixed") {
        player.level = kTopLevel;
        player.fixed = true;
        return player;
    }
    if (text == "expert" || text == "expert:notables") {
        player.expert = true;
        player.tables = text == "expert";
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
    error =
        "a player is easy, medium, hard, hard:fixed, expert, expert:NODES or expert:notables, "
        "not " +
        quoted_excerpt(text);
    return std::nullopt;
}

template <class V>
std::vector<CellMove> random_opening(std::uint64_t seed, int plies) {
    Position<V> position = Position<V>::start();
    RulesBoard<V> board;
    install_weighted(board, position);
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

std::string_view result_text(int winner) {
    return winner == -1 ? "1-0" : winner == 1 ? "0-1" : "1/2-1/2";
}

template <class V>
std::optional<GameEnd> finished_game(const RulesBoard<V>& board, std::int32_t side_to_move,
                                     int quiet) {
    const Outcome end = board.core_position(side_to_move, quiet).outcome();
    switch (end.reason) {
        case EndReason::Captured:
            return GameEnd{end.winner, "captured"};
        case EndReason::Blocked:
            return GameEnd{end.winner, "blocked"};
        case EndReason::Quiet:
            return GameEnd{end.winner, "quiet"};
        case EndReason::None:
            break;
    }
    return std::nullopt;
}

template <class V>
MatchWorker<V>::MatchWorker() = default;

template <class V>
MatchWorker<V>::~MatchWorker() = default;

template <class V>
GameRecord MatchWorker<V>::play(const MatchPlayer& white, const MatchPlayer& black,
                                const std::vector<CellMove>& opening, std::uint64_t seed) {
    Position<V> start = Position<V>::start();
    return play_from(start, 0, white, black, opening, seed);
}

// Step 1. The game's board, and each level's own board.
// Step 2. The opening is played on every board.
// Step 3. Each turn as the match controller takes it: a side without stones, or a side to move
//         without a move, has lost; then the quiet counts draw; then the side to move chooses
//         and plays.
template <class V>
GameRecord MatchWorker<V>::play_from(Position<V>& start, int quiet, const MatchPlayer& white,
                                     const MatchPlayer& black, const std::vector<CellMove>& opening,
                                     std::uint64_t seed) {
    // Step 1.
    RulesBoard<V> board;
    install_weighted(board, start);
    std::unique_ptr<LevelPlayer<V>> levels[2];
    for (int s = 0; s < 2; ++s) {
        const MatchPlayer& player = s == 0 ? white : black;
        if (!player.expert) {
            levels[s] = std::make_unique<LevelPlayer<V>>(player.level, player.fixed, start, s == 0,
                                                         mix_seed(seed, s));
        }
    }
    auto play_everywhere = [&](const CellMove& move) {
        play_cells(board, move);
        for (std::unique_ptr<LevelPlayer<V>>& level : levels) {
            if (level) {
                level->play(move);
            }
        }
    };
    // Step 2.
    GameRecord record;
    std::int32_t side_to_move = start.side_to_move();
    for (const CellMove& move : opening) {
        quiet = is_jump_distance(move.fx, move.fz, move.tx, move.tz) ? 0 : quiet + 1;
        play_everywhere(move);
        side_to_move = -side_to_move;
    }
    // Step 3.
    expert::SeenBoards seen[2];
    while (true) {
        if (std::optional<GameEnd> end = finished_game(board, side_to_move, quiet)) {
            record.winner = end->winner;
            record.reason = std::move(end->reason);
            break;
        }
        const int colour = side_to_move == -1 ? 0 : 1;
        const MatchPlayer& mover = colour == 0 ? white : black;
        CellMove move;
        if (mover.expert) {
            if (!expert_) {
                expert_ = std::make_unique<expert::ExpertSearch<V>>();
            }
            // The tables are built once, before the move's time begins, as the game builds
            // them in the background.
            const PositionCore<V> root = board.core_position(side_to_move, quiet);
            if (mover.tables) {
                tables::build_tables_for<V>(std::popcount(root.own()), std::popcount(root.enemy()),
                                            table_build_threads());
            }
            const auto begin = std::chrono::steady_clock::now();
            expert::SearchOptions options;
            options.node_budget = mover.nodes;
            options.weights = mover.weights;
            options.endgame_tables = mover.tables;
            seen[colour].add(expert::seen_board(root), quiet);
            options.seen = seen[colour].boards();
            expert_->start(root, options);
            expert_->run();
            const std::chrono::duration<double> spent = std::chrono::steady_clock::now() - begin;
            record.think_seconds[colour].push_back(spent.count());
            move = cell_move_of<V>(expert_->best_move());
        } else {
            move = levels[colour]->choose();
        }
        const bool capture = is_jump_distance(move.fx, move.fz, move.tx, move.tz);
        play_everywhere(move);
        record.moves.push_back(move);
        quiet = capture ? 0 : quiet + 1;
        side_to_move = -side_to_move;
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

std::string elo_text(double elo) {
    if (std::isinf(elo)) {
        return elo > 0 ? "+inf" : "-inf";
    }
    // Rounded first, so that a difference that rounds to nothing, either way, prints "+0".
    const double whole = std::round(elo);
    char text[32];
    std::snprintf(text, sizeof text, "%+.0f", whole == 0.0 ? 0.0 : whole);
    return text;
}

namespace {

// Times below this many microseconds have a bin each; above it each octave has kBinsPerOctave.
constexpr std::size_t kExactMicroseconds = 4096;
constexpr int kBinsPerOctave = 2048;
// Octaves above kExactMicroseconds (up to 71 minutes); a longer time counts in the last bin.
constexpr int kOctaves = 20;

}  // namespace

ThinkTimes::ThinkTimes() : bins_(kExactMicroseconds + kOctaves * kBinsPerOctave, 0) {}

std::size_t ThinkTimes::bin_of(double seconds) {
    const double micro = std::max(0.0, seconds * 1e6);
    if (micro < static_cast<double>(kExactMicroseconds) - 0.5) {
        return static_cast<std::size_t>(std::lround(micro));
    }
    const double octaves =
        std::max(0.0, std::log2(micro / static_cast<double>(kExactMicroseconds)));
    const auto bin = static_cast<std::size_t>(octaves * kBinsPerOctave);
    return kExactMicroseconds + std::min(bin, std::size_t{kOctaves * kBinsPerOctave - 1});
}

double ThinkTimes::seconds_of(std::size_t bin) {
    if (bin < kExactMicroseconds) {
        return static_cast<double>(bin) * 1e-6;
    }
    const double octaves =
        (static_cast<double>(bin - kExactMicroseconds) + 0.5) / static_cast<double>(kBinsPerOctave);
    return static_cast<double>(kExactMicroseconds) * std::exp2(octaves) * 1e-6;
}

void ThinkTimes::add(double seconds) {
    ++bins_[bin_of(seconds)];
    ++count_;
    max_seconds_ = std::max(max_seconds_, seconds);
}

double ThinkTimes::time_at(std::int64_t rank) const {
    std::int64_t below = 0;
    for (std::size_t bin = 0; bin < bins_.size(); ++bin) {
        below += bins_[bin];
        if (rank < below) {
            // The largest time is known exactly; no bin's middle may stand above it.
            return std::min(seconds_of(bin), max_seconds_);
        }
    }
    return max_seconds_;
}

double ThinkTimes::median_seconds() const {
    if (count_ == 0) {
        return 0.0;
    }
    if (count_ % 2 == 1) {
        return time_at(count_ / 2);
    }
    return 0.5 * (time_at(count_ / 2 - 1) + time_at(count_ / 2));
}

template std::optional<GameEnd> finished_game<Game12>(const RulesBoard<Game12>&, std::int32_t, int);
template std::optional<GameEnd> finished_game<Game15>(const RulesBoard<Game15>&, std::int32_t, int);
template std::vector<CellMove> random_opening<Game12>(std::uint64_t, int);
template std::vector<CellMove> random_opening<Game15>(std::uint64_t, int);
template class MatchWorker<Game12>;
template class MatchWorker<Game15>;

}  // namespace alq::app
