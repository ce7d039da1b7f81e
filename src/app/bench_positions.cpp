// bench_positions.cpp: seeded play to midgame positions for the bench.
#include "app/bench_positions.hpp"

#include "app/search_setup.hpp"
#include "opponent/weights.hpp"
#include "rules/notation.hpp"

namespace alq::app {

namespace {

// A small generator with a fixed formula, so the positions never depend on the standard
// library's distributions.
class SplitMix64 {
public:
    explicit SplitMix64(std::uint64_t seed) : state_(seed) {}
    std::uint64_t next() {
        std::uint64_t z = (state_ += 0x9E3779B97F4A7C15ull);
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
        return z ^ (z >> 31);
    }
    int below(int bound) { return static_cast<int>(next() % static_cast<std::uint64_t>(bound)); }

private:
    std::uint64_t state_;
};

// Plays one seeded game from the start for an odd number of plies (so black is to move) and
// returns the position, or nothing when the game ends or black cannot move. The captures are
// counted with the top level's flat weights, as the bench searches.
template <class V>
bool play_to_midgame(std::uint64_t seed, BenchPosition& out) {
    Position<V> start = Position<V>::start();
    RulesBoard<V> board;
    install_weighted(board, start, &WeightTables<V>::flat_table);
    SplitMix64 random(seed);
    const int plies = 9 + 2 * random.below(16);
    std::int32_t side = -1;
    for (int ply = 0; ply < plies; ++ply) {
        const MoveList<V> moves = board.all_moves(side);
        if (moves.empty()) {
            return false;
        }
        board.make_move(moves[random.below(moves.size())]);
        side = -side;
    }
    if (board.game_over() != 0 || board.all_moves(1).empty()) {
        return false;
    }
    out.text = Position<V>::format(board, 1);
    out.value = board.value;
    return true;
}

template <class V>
std::vector<BenchPosition> make_bench_positions() {
    std::vector<BenchPosition> positions;
    const std::uint64_t variant_seed = static_cast<std::uint64_t>(V::points) << 32;
    for (std::uint64_t game = 0; positions.size() < kBenchPositionsPerVariant; ++game) {
        BenchPosition position;
        if (play_to_midgame<V>(variant_seed + game, position)) {
            positions.push_back(position);
        }
    }
    return positions;
}

}  // namespace

template <class V>
const std::vector<BenchPosition>& bench_positions() {
    static const std::vector<BenchPosition> positions = make_bench_positions<V>();
    return positions;
}

template const std::vector<BenchPosition>& bench_positions<Game12>();
template const std::vector<BenchPosition>& bench_positions<Game15>();

}  // namespace alq::app
