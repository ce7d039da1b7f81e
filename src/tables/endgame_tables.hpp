// endgame_tables.hpp: endgame tables that the game makes itself: for every material within a
// reach, the value of each position (win, draw or loss for the side to move) and its depth to
// conversion (the plies to a capture that keeps the result, or to the end), found by a
// retrograde solver.
#pragma once

#include <array>
#include <atomic>
#include <chrono>
#include <cstdint>
#include <functional>
#include <limits>
#include <memory>
#include <optional>
#include <span>
#include <utility>
#include <vector>

#include "tables/table_position.hpp"

namespace alq::tables {

// The longest count: a position is drawn once this many quiet moves have been played.
inline constexpr int kLongCount = kAnyDrawQuietMoves;
// The short count of the bare materials, two against two and one against one.
inline constexpr int kShortCount = kBareDrawQuietMoves;

// The result for the side to move, with the plies to conversion for a win or a loss.
struct TableValue {
    enum class Result : std::uint8_t { Win, Draw, Loss };
    Result result = Result::Draw;
    int depth = 0;

    bool operator==(const TableValue&) const = default;
};

// The materials that tables cover: at most `max_side` stones a side and at most `max_total`
// stones in all.
struct TableReach {
    int max_side = 0;
    int max_total = 0;
    bool covers(int mover_stones, int other_stones) const {
        return mover_stones >= 1 && other_stones >= 1 && mover_stones <= max_side &&
               other_stones <= max_side && mover_stones + other_stones <= max_total;
    }
};

// What the build found for one material at the count 0.
struct MaterialSummary {
    int mover_stones = 0;
    int other_stones = 0;
    std::uint64_t positions = 0;
    std::uint64_t wins = 0;
    std::uint64_t draws = 0;
    std::uint64_t losses = 0;
    int longest = 0;           // the longest depth to conversion of a win or a loss
    double build_seconds = 0;  // the time of the build step that made it (shared by a pair)
};

template <class V>
class TableBuild;

// The tables of one variant. A material "a v b" has a stones for the side to move and b for
// the other. Materials a v b and b v a are built together, since a step of one leads to the
// other; a material is built once every material with one stone less is.
template <class V>
class EndgameTables {
public:
    // Builds every material within `reach`, on `threads` threads, calling `built` after each
    // material: a TableBuild run to its end in one step.
    void build(TableReach reach, int threads,
               const std::function<void(const MaterialSummary&)>& built = {});

    // The reach built so far.
    const TableReach& reach() const { return reach_; }
    bool covers(const TablePosition& position) const;

    // The value of a position with `quiet` moves played without a capture, by the match's
    // end rules in their order: no stone, then no move, then the counts. Nullopt outside the
    // tables.
    std::optional<TableValue> probe(const TablePosition& position, int quiet) const;

    // The summaries of the built materials, in build order.
    const std::vector<MaterialSummary>& summaries() const { return summaries_; }
    // Bytes held by the tables.
    std::uint64_t bytes() const;
    // The stored bytes of one material (empty when it is not built), for comparing two builds.
    std::span<const std::uint8_t> material_bytes(int mover_stones, int other_stones) const;

private:
    friend class TableBuild<V>;

    // One material's values, one byte a position: slices by the count for a bare material,
    // one slice for the others (whose count is read from the depth). The bytes are left as
    // they come until its build writes every one of them.
    struct Material {
        int mover_stones = 0;
        int other_stones = 0;
        std::uint64_t other_placements = 0;  // the placements of the other side's stones
        std::uint64_t positions = 0;
        int slices = 1;
        std::uint64_t size = 0;  // positions * slices once made room for, else 0
        std::unique_ptr<std::uint8_t[]> values;
    };
    Material* material(int mover_stones, int other_stones);
    const Material* material(int mover_stones, int other_stones) const;

    TableReach reach_{};
    std::vector<Material> materials_;
    std::array<std::array<int, 16>, 16> material_index_{};
    std::vector<MaterialSummary> summaries_;
};

extern template class EndgameTables<Game12>;
extern template class EndgameTables<Game15>;

// How much one step of a build may do: at most `pieces` pieces of rows (a row is one placement
// of the side to move's stones against every placement of the other side's; a piece, up to
// kPieceSize of them), and no piece begun once `deadline` has passed.
inline constexpr std::uint64_t kPieceSize = 256;
struct BuildBudget {
    std::uint64_t pieces = std::numeric_limits<std::uint64_t>::max();
    std::optional<std::chrono::steady_clock::time_point> deadline;
};

// The longest that one part of a step (a piece, or a pair's beginning) takes on a slow device,
// and so the most that a step runs past its deadline: in a page 99.9 % of the pieces take
// under 0.4 ms. A part that took longer was held up, mostly by the processor going to other
// work for a scheduler's tick of some 4 ms.
inline constexpr std::chrono::microseconds kLongestBuildPart{500};

// The build of a variant's tables as a job of steps: each step works within its budget and the
// next goes on exactly where it stopped, so that a page without threads can build them a slice
// a frame while a thread or the command line steps until done; however it is sliced, the bytes
// come out the same. The tables may be read only once the build is done.
template <class V>
class TableBuild {
public:
    // Prepares the build of every material within `reach` into `tables` (emptied now), on
    // `threads` threads, calling `built` after each material.
    TableBuild(EndgameTables<V>& tables, TableReach reach, int threads,
               std::function<void(const MaterialSummary&)> built = {});

    // Works within the budget; true once the whole build is done.
    bool step(const BuildBudget& budget);
    bool done() const { return phase_ == Phase::Done; }
    // The parts of the last step (a pair's beginning, or a run of pieces with the end of its
    // phase), and those of them that took longer than kLongestBuildPart.
    std::int64_t parts_of_last_step() const { return parts_of_last_step_; }
    std::int64_t long_parts_of_last_step() const { return long_parts_of_last_step_; }

private:
    using Material = typename EndgameTables<V>::Material;
    // The phases of one pair of materials: making room, then the bare materials by the count,
    // or the others' first values, their spreading depth by depth and the closing pass that
    // settles what is left and counts the summaries.
    enum class Phase { Begin, Bare, Seed, Spread, Finish, Done };

    void begin_pair();
    void end_phase();
    void run_pieces(std::uint64_t first, std::uint64_t last);
    // The phase's work on the positions [first, last) of the row `rank`.
    void bare_row(std::uint64_t rank, std::uint64_t first, std::uint64_t last);
    void seed_row(std::uint64_t rank, std::uint64_t first, std::uint64_t last);
    bool spread_row(std::uint64_t rank, std::uint64_t first, std::uint64_t last);
    void finish_row(std::uint64_t rank, std::uint64_t first, std::uint64_t last,
                    MaterialSummary& counts);
    std::uint64_t pieces_per_row() const;
    std::uint64_t pieces_of_phase() const;

    EndgameTables<V>& tables_;
    int threads_ = 1;
    std::function<void(const MaterialSummary&)> built_;
    std::vector<std::pair<int, int>> pairs_;  // a v b with a >= b, in build order
    std::size_t pair_ = 0;
    Phase phase_ = Phase::Begin;
    Material* pair_tables_[2] = {nullptr, nullptr};
    int table_count_ = 1;                   // 1 for a v a, else 2
    int table_ = 0;                         // the one of the pair that the phase works on
    int depth_ = 0;                         // the depth spread, or a bare material's count
    std::uint64_t piece_ = 0;               // the next piece of the phase
    std::atomic<bool> settled_any_{false};  // a position settled at this depth
    std::array<MaterialSummary, 2> counts_{};
    double pair_seconds_ = 0;
    std::int64_t parts_of_last_step_ = 0;
    std::int64_t long_parts_of_last_step_ = 0;
};

extern template class TableBuild<Game12>;
extern template class TableBuild<Game15>;

// A move that the tables choose, and the value it keeps for the side that plays it.
struct TableChoice {
    TableMove move = kNoCoreMove;
    TableValue value;
};

// The tables' move in a position that they cover, with `quiet` moves played without a capture:
// the fastest conversion when winning, a drawing move when drawn, the longest resistance when
// losing; the first listed of equals. Nullopt outside the tables or without a move.
template <class V>
std::optional<TableChoice> best_table_move(const EndgameTables<V>& tables,
                                           const TablePosition& position, int quiet);

// The reach that the game builds for a variant: 4 v 4 in the 12 game, 4 v 3 in the 15 game.
template <class V>
constexpr TableReach default_reach() {
    return V::points == Game12::points ? TableReach{4, 8} : TableReach{4, 7};
}

}  // namespace alq::tables
