// endgame_tables.cpp: the retrograde solver behind the endgame tables.
#include "tables/endgame_tables.hpp"

#include <algorithm>
#include <atomic>
#include <bit>
#include <chrono>
#include <mutex>
#include <thread>

namespace alq::tables {

namespace {

// A position's byte while and after its material is built:
//   0            a draw (while building: not lost, perhaps still a win)
//   1 .. 100     a win in that many plies
//   101 .. 201   a loss in (byte - 101) plies; a loss in 0 is a position without a move
//   202 .. 255   while building only: unsettled, with (byte - 202) steps not yet known to lose
constexpr std::uint8_t kDrawByte = 0;
constexpr int kLossBase = 101;
constexpr int kOpenBase = 202;

constexpr std::uint8_t win_byte(int depth) {
    return static_cast<std::uint8_t>(depth);
}
constexpr std::uint8_t loss_byte(int depth) {
    return static_cast<std::uint8_t>(kLossBase + depth);
}
constexpr bool is_open(std::uint8_t byte) {
    return byte >= kOpenBase;
}

// The value that a byte stands for, without the count.
TableValue decode(std::uint8_t byte) {
    if (byte >= 1 && byte < kLossBase) {
        return {TableValue::Result::Win, byte};
    }
    if (byte >= kLossBase && byte < kOpenBase) {
        return {TableValue::Result::Loss, byte - kLossBase};
    }
    return {};
}

// The binomial coefficients that index the placements of stones.
struct Binomials {
    std::array<std::array<std::uint64_t, 9>, 40> value{};
};
constexpr Binomials make_binomials() {
    Binomials table;
    for (std::size_t n = 0; n < table.value.size(); ++n) {
        table.value[n][0] = 1;
        for (std::size_t k = 1; k < table.value[n].size() && k <= n; ++k) {
            table.value[n][k] = table.value[n - 1][k - 1] + (k < n ? table.value[n - 1][k] : 0);
        }
    }
    return table;
}
constexpr Binomials kBinomials = make_binomials();

std::uint64_t choose(int n, int k) {
    if (k < 0 || n < k) {
        return 0;
    }
    return kBinomials.value[static_cast<std::size_t>(n)][static_cast<std::size_t>(k)];
}

// The index of every cell among the points.
template <class V>
struct PointIndex {
    std::array<int, 64> of_cell{};
};
template <class V>
constexpr PointIndex<V> make_point_index() {
    PointIndex<V> index;
    constexpr PointCells<V> points = point_cells<V>();
    for (int p = 0; p < points.count; ++p) {
        index.of_cell[static_cast<std::size_t>(points.cell[static_cast<std::size_t>(p)])] = p;
    }
    return index;
}
template <class V>
constexpr PointIndex<V> kPointIndex = make_point_index<V>();

// The rank of a set of stones among all sets of its size over the points, in ascending order
// of the sets; `taken` are points left out of the count (the other side's stones).
template <class V>
std::uint64_t placement_rank(std::uint64_t stones, std::uint64_t taken) {
    std::uint64_t rank = 0;
    int i = 1;
    for (; stones != 0; stones &= stones - 1, ++i) {
        const int cell = std::countr_zero(stones);
        const std::uint64_t below = (std::uint64_t{1} << cell) - 1;
        const int point =
            kPointIndex<V>.of_cell[static_cast<std::size_t>(cell)] - std::popcount(taken & below);
        rank += choose(point, i);
    }
    return rank;
}

// The set of `size` indices below `universe` with the given rank.
std::uint64_t placement_of_rank(std::uint64_t rank, int size, int universe) {
    std::uint64_t set = 0;
    int top = universe - 1;
    for (int i = size; i >= 1; --i) {
        while (choose(top, i) > rank) {
            --top;
        }
        rank -= choose(top, i);
        set |= std::uint64_t{1} << top;
        --top;
    }
    return set;
}

// The side to move's stones of placement `rank`, and the cells left free for the other side.
template <class V>
struct MoverPlacement {
    std::uint64_t cells = 0;
    std::array<int, 64> free{};
};
template <class V>
MoverPlacement<V> mover_placement(std::uint64_t rank, int stones) {
    constexpr PointCells<V> points = point_cells<V>();
    MoverPlacement<V> placement;
    const std::uint64_t chosen = placement_of_rank(rank, stones, points.count);
    placement.cells = cells_of(chosen, points.cell.data());
    int free_count = 0;
    for (int p = 0; p < points.count; ++p) {
        if (((chosen >> p) & 1) == 0) {
            placement.free[static_cast<std::size_t>(free_count++)] =
                points.cell[static_cast<std::size_t>(p)];
        }
    }
    return placement;
}

// Runs `work(first, last)` over [0, count) in chunks, on `threads` threads.
template <class Work>
void run_in_chunks(std::uint64_t count, int threads, const Work& work) {
    if (threads <= 1 || count < 64) {
        work(std::uint64_t{0}, count);
        return;
    }
    const std::uint64_t chunk =
        std::max<std::uint64_t>(1, count / (16 * static_cast<std::uint64_t>(threads)));
    std::atomic<std::uint64_t> next{0};
    auto worker = [&] {
        for (;;) {
            const std::uint64_t first = next.fetch_add(chunk);
            if (first >= count) {
                return;
            }
            work(first, std::min(count, first + chunk));
        }
    };
    std::vector<std::thread> pool;
    for (int t = 1; t < threads; ++t) {
        pool.emplace_back(worker);
    }
    worker();
    for (std::thread& thread : pool) {
        thread.join();
    }
}

// A byte of a table that several threads of a build read and change: relaxed atomic access,
// with the compiler's builtins, which every standard library here has.
std::uint8_t load_shared(const std::uint8_t& byte) {
    return __atomic_load_n(&byte, __ATOMIC_RELAXED);
}
bool exchange_shared(std::uint8_t& byte, std::uint8_t& expected, std::uint8_t desired) {
    return __atomic_compare_exchange_n(&byte, &expected, desired, true, __ATOMIC_RELAXED,
                                       __ATOMIC_RELAXED);
}

// Calls `visit(index, position, moves)` for each position [first, last) of the row `rank` of a
// material (the side to move's placement of that rank against each of the other side's), with
// its moves.
template <class V, class Visit>
void visit_row_positions(int mover_stones, int other_stones, std::uint64_t rank,
                         std::uint64_t first, std::uint64_t last, Visit visit) {
    constexpr int point_count = point_cells<V>().count;
    const MoverPlacement<V> mover = mover_placement<V>(rank, mover_stones);
    std::uint64_t index = first;
    for (std::uint64_t other = placement_of_rank(first, other_stones, point_count - mover_stones);
         index < last; other = next_same_size(other), ++index) {
        const TablePosition position{mover.cells, cells_of(other, mover.free.data())};
        TableMoveList moves;
        table_moves<V>(position, moves);
        visit(index, position, moves);
    }
}

}  // namespace

template <class V>
typename EndgameTables<V>::Material* EndgameTables<V>::material(int mover_stones,
                                                                int other_stones) {
    return const_cast<Material*>(std::as_const(*this).material(mover_stones, other_stones));
}

template <class V>
const typename EndgameTables<V>::Material* EndgameTables<V>::material(int mover_stones,
                                                                      int other_stones) const {
    if (mover_stones < 1 || other_stones < 1 || mover_stones >= 16 || other_stones >= 16) {
        return nullptr;
    }
    const int slot = material_index_[static_cast<std::size_t>(mover_stones)]
                                    [static_cast<std::size_t>(other_stones)];
    return slot == 0 ? nullptr : &materials_[static_cast<std::size_t>(slot - 1)];
}

template <class V>
bool EndgameTables<V>::covers(const TablePosition& position) const {
    return material(std::popcount(position.mover), std::popcount(position.other)) != nullptr;
}

// Step 1. No stone, or no move: lost at once.
// Step 2. The count: drawn once it has run out.
// Step 3. The table: a bare material's slice for the count is exact; any other material's win
//         or loss stands only if it converts within the plies the count leaves.
template <class V>
std::optional<TableValue> EndgameTables<V>::probe(const TablePosition& position, int quiet) const {
    const int mover_stones = std::popcount(position.mover);
    const int other_stones = std::popcount(position.other);
    const Material* table = material(mover_stones, other_stones);
    if (table == nullptr) {
        return std::nullopt;
    }
    // Step 1.
    if (!table_has_move<V>(position)) {
        return TableValue{TableValue::Result::Loss, 0};
    }
    // Step 2.
    const int limit = table_draw_count(mover_stones, other_stones);
    if (quiet >= limit) {
        return TableValue{};
    }
    // Step 3.
    const std::uint64_t index = placement_rank<V>(position.mover, 0) * table->other_placements +
                                placement_rank<V>(position.other, position.mover);
    const int slice = table->slices > 1 ? std::max(quiet, 0) : 0;
    const TableValue value =
        decode(table->values[static_cast<std::size_t>(slice) * table->positions + index]);
    if (table->slices == 1 && value.depth > limit - quiet) {
        return TableValue{};
    }
    return value;
}

template <class V>
std::uint64_t EndgameTables<V>::bytes() const {
    std::uint64_t total = 0;
    for (const Material& table : materials_) {
        total += table.size;
    }
    return total;
}

template <class V>
std::span<const std::uint8_t> EndgameTables<V>::material_bytes(int mover_stones,
                                                               int other_stones) const {
    const Material* table = material(mover_stones, other_stones);
    if (table == nullptr || table->values == nullptr) {
        return {};
    }
    return {table->values.get(), static_cast<std::size_t>(table->size)};
}

template <class V>
void EndgameTables<V>::build(TableReach reach, int threads,
                             const std::function<void(const MaterialSummary&)>& built) {
    TableBuild<V> job(*this, reach, threads, built);
    job.step(BuildBudget{});
}

// Step 1. Every material of the reach, in the order of their stones in all, gets its place,
//         still without room for its values.
// Step 2. The pairs to build in that order: the bare materials by the count, the others as
//         a v b with b v a.
template <class V>
TableBuild<V>::TableBuild(EndgameTables<V>& tables, TableReach reach, int threads,
                          std::function<void(const MaterialSummary&)> built)
    : tables_(tables), threads_(std::max(threads, 1)), built_(std::move(built)) {
    constexpr int point_count = point_cells<V>().count;
    tables_.materials_.clear();
    tables_.summaries_.clear();
    tables_.material_index_ = {};
    tables_.reach_ =
        TableReach{std::clamp(reach.max_side, 0, 15), std::clamp(reach.max_total, 0, 30)};
    // Step 1.
    std::vector<std::pair<int, int>> order;
    for (int total = 2; total <= tables_.reach_.max_total; ++total) {
        for (int a = total - 1; a >= 1; --a) {
            if (tables_.reach_.covers(a, total - a)) {
                order.emplace_back(a, total - a);
            }
        }
    }
    tables_.materials_.reserve(order.size());
    for (const auto& [a, b] : order) {
        Material table;
        table.mover_stones = a;
        table.other_stones = b;
        table.other_placements = choose(point_count - a, b);
        table.positions = choose(point_count, a) * table.other_placements;
        table.slices = table_draw_count(a, b) == kShortCount ? kShortCount : 1;
        tables_.materials_.push_back(std::move(table));
        tables_.material_index_[static_cast<std::size_t>(a)][static_cast<std::size_t>(b)] =
            static_cast<int>(tables_.materials_.size());
    }
    // Step 2.
    for (const auto& [a, b] : order) {
        if (a >= b) {
            pairs_.emplace_back(a, b);
        }
    }
    phase_ = pairs_.empty() ? Phase::Done : Phase::Begin;
}

// Step 1. A pair begins by making room for its values.
// Step 2. Then pieces of rows, one at a time against a deadline, else as many as the budget
//         allows at once (spread over the threads), each phase ending with its last piece.
// Each part is timed from the end of the one before, so that the parts cover the whole step.
template <class V>
bool TableBuild<V>::step(const BuildBudget& budget) {
    using Clock = std::chrono::steady_clock;
    std::uint64_t pieces_left = budget.pieces;
    parts_of_last_step_ = 0;
    long_parts_of_last_step_ = 0;
    Clock::time_point part_begun = Clock::now();
    const auto end_part = [&] {
        const Clock::time_point now = Clock::now();
        pair_seconds_ += std::chrono::duration<double>(now - part_begun).count();
        ++parts_of_last_step_;
        long_parts_of_last_step_ += now - part_begun > kLongestBuildPart ? 1 : 0;
        part_begun = now;
    };
    while (phase_ != Phase::Done) {
        // Step 1.
        if (phase_ == Phase::Begin) {
            begin_pair();
            end_part();
            continue;
        }
        // Step 2.
        if (pieces_left == 0 || (budget.deadline && part_begun >= *budget.deadline)) {
            return false;
        }
        const std::uint64_t pieces =
            std::min(budget.deadline ? std::uint64_t{1} : pieces_left, pieces_of_phase() - piece_);
        run_pieces(piece_, piece_ + pieces);
        piece_ += pieces;
        pieces_left -= pieces;
        if (piece_ == pieces_of_phase()) {
            end_phase();
        }
        end_part();
    }
    return true;
}

template <class V>
void TableBuild<V>::begin_pair() {
    const auto [a, b] = pairs_[pair_];
    pair_tables_[0] = tables_.material(a, b);
    pair_tables_[1] = tables_.material(b, a);
    table_count_ = a == b ? 1 : 2;
    for (int t = 0; t < table_count_; ++t) {
        Material& table = *pair_tables_[t];
        table.size = table.positions * static_cast<std::uint64_t>(table.slices);
        table.values.reset(new std::uint8_t[static_cast<std::size_t>(table.size)]);
    }
    counts_ = {};
    table_ = 0;
    piece_ = 0;
    settled_any_.store(false);
    const bool bare = pair_tables_[0]->slices > 1;
    phase_ = bare ? Phase::Bare : Phase::Seed;
    depth_ = bare ? pair_tables_[0]->slices - 1 : 0;
}

template <class V>
std::uint64_t TableBuild<V>::pieces_per_row() const {
    return (pair_tables_[table_]->other_placements + kPieceSize - 1) / kPieceSize;
}

template <class V>
std::uint64_t TableBuild<V>::pieces_of_phase() const {
    return choose(point_cells<V>().count, pair_tables_[table_]->mover_stones) * pieces_per_row();
}

// A bare material goes from its last count down to none; the others seed each table, spread
// depth by depth over both until a depth settles nothing (or the long count is reached), then
// finish each table; a finished pair hands on its summaries.
template <class V>
void TableBuild<V>::end_phase() {
    piece_ = 0;
    switch (phase_) {
        case Phase::Bare:
            if (--depth_ < 0) {
                phase_ = Phase::Finish;
            }
            return;
        case Phase::Seed:
            if (++table_ == table_count_) {
                table_ = 0;
                phase_ = Phase::Spread;
            }
            return;
        case Phase::Spread:
            if (++table_ < table_count_) {
                return;
            }
            table_ = 0;
            if ((depth_ >= 1 && !settled_any_.load()) || depth_ + 1 >= kLongCount) {
                phase_ = Phase::Finish;
            } else {
                ++depth_;
                settled_any_.store(false);
            }
            return;
        case Phase::Finish:
            if (++table_ < table_count_) {
                return;
            }
            break;
        case Phase::Begin:
        case Phase::Done:
            return;
    }
    for (int t = 0; t < table_count_; ++t) {
        const Material& table = *pair_tables_[t];
        MaterialSummary summary = counts_[static_cast<std::size_t>(t)];
        summary.mover_stones = table.mover_stones;
        summary.other_stones = table.other_stones;
        summary.positions = table.positions;
        summary.build_seconds = pair_seconds_;
        tables_.summaries_.push_back(summary);
        if (built_) {
            built_(summary);
        }
    }
    pair_seconds_ = 0;
    phase_ = ++pair_ == pairs_.size() ? Phase::Done : Phase::Begin;
}

template <class V>
void TableBuild<V>::run_pieces(std::uint64_t first, std::uint64_t last) {
    std::mutex counts_mutex;
    const std::uint64_t per_row = pieces_per_row();
    const std::uint64_t row_size = pair_tables_[table_]->other_placements;
    run_in_chunks(last - first, threads_, [&](std::uint64_t from, std::uint64_t to) {
        bool settled = false;
        MaterialSummary counts;
        for (std::uint64_t piece = first + from; piece < first + to; ++piece) {
            const std::uint64_t rank = piece / per_row;
            const std::uint64_t begin = piece % per_row * kPieceSize;
            const std::uint64_t end = std::min(row_size, begin + kPieceSize);
            switch (phase_) {
                case Phase::Bare:
                    bare_row(rank, begin, end);
                    break;
                case Phase::Seed:
                    seed_row(rank, begin, end);
                    break;
                case Phase::Spread:
                    settled = spread_row(rank, begin, end) || settled;
                    break;
                case Phase::Finish:
                    finish_row(rank, begin, end, counts);
                    break;
                case Phase::Begin:
                case Phase::Done:
                    break;
            }
        }
        if (settled) {
            settled_any_.store(true, std::memory_order_relaxed);
        }
        if (phase_ == Phase::Finish) {
            std::lock_guard lock(counts_mutex);
            MaterialSummary& total = counts_[static_cast<std::size_t>(table_)];
            total.wins += counts.wins;
            total.draws += counts.draws;
            total.losses += counts.losses;
            total.longest = std::max(total.longest, counts.longest);
        }
    });
}

// A piece of a row of a bare material at the count depth_: each position's value follows from its
// children, the steps' at the next count and the captures' in the smaller material at the
// count 0.
template <class V>
void TableBuild<V>::bare_row(std::uint64_t rank, std::uint64_t first, std::uint64_t last) {
    Material& table = *pair_tables_[0];
    const int quiet = depth_;
    std::uint8_t* row = table.values.get() + static_cast<std::size_t>(quiet) * table.positions +
                        rank * table.other_placements;
    visit_row_positions<V>(
        table.mover_stones, table.other_stones, rank, first, last,
        [&](std::uint64_t index, const TablePosition& position, const TableMoveList& moves) {
            int fastest_win = kOpenBase;
            int longest_loss = -1;
            bool lost = moves.count > 0;
            for (int m = 0; m < moves.count; ++m) {
                const TableMove move = moves.moves[static_cast<std::size_t>(m)];
                const TablePosition child = play_table_move(position, move);
                TableValue value;
                if (table_move_captures(move)) {
                    value = child.mover == 0 ? TableValue{TableValue::Result::Loss, 0}
                                             : *tables_.probe(child, 0);
                    value.depth = 0;  // the capture itself converts
                } else {
                    value = *tables_.probe(child, quiet + 1);
                }
                if (value.result == TableValue::Result::Loss) {
                    fastest_win = std::min(fastest_win, value.depth + 1);
                } else if (value.result == TableValue::Result::Draw) {
                    lost = false;
                } else {
                    longest_loss = std::max(longest_loss, value.depth + 1);
                }
            }
            row[index] = moves.count == 0           ? loss_byte(0)
                         : fastest_win != kOpenBase ? win_byte(fastest_win)
                         : lost                     ? loss_byte(longest_loss)
                                                    : kDrawByte;
        });
}

// A piece of a row, its first values: no move is a loss in 0; a capture into a position lost for
// the other side is a win in 1; a capture that draws rules out a loss; the rest waits on its steps,
// counted.
template <class V>
void TableBuild<V>::seed_row(std::uint64_t rank, std::uint64_t first, std::uint64_t last) {
    Material& table = *pair_tables_[table_];
    std::uint8_t* row = table.values.get() + rank * table.other_placements;
    visit_row_positions<V>(
        table.mover_stones, table.other_stones, rank, first, last,
        [&](std::uint64_t index, const TablePosition& position, const TableMoveList& moves) {
            bool won = false;
            bool drawn = false;
            int steps = 0;
            for (int m = 0; m < moves.count && !won; ++m) {
                const TableMove move = moves.moves[static_cast<std::size_t>(m)];
                if (!table_move_captures(move)) {
                    ++steps;
                    continue;
                }
                const TablePosition child = play_table_move(position, move);
                const TableValue::Result result =
                    child.mover == 0 ? TableValue::Result::Loss : tables_.probe(child, 0)->result;
                won = result == TableValue::Result::Loss;
                drawn = drawn || result == TableValue::Result::Draw;
            }
            if (moves.count == 0) {
                row[index] = loss_byte(0);
            } else if (won) {
                row[index] = win_byte(1);
            } else if (drawn) {
                row[index] = kDrawByte;
            } else if (steps == 0) {
                row[index] = loss_byte(1);
            } else {
                row[index] = static_cast<std::uint8_t>(kOpenBase + steps);
            }
        });
}

// A piece of a row at the depth depth_: a position lost in d makes every position with a step into
// it won in d + 1; a position won in d takes one from the count of each position with a step into
// it, and the last of them makes that position lost in d + 1. True when it settled one.
template <class V>
bool TableBuild<V>::spread_row(std::uint64_t rank, std::uint64_t first, std::uint64_t last) {
    constexpr int point_count = point_cells<V>().count;
    Material& table = *pair_tables_[table_];
    Material& before = *pair_tables_[table_count_ == 1 ? 0 : 1 - table_];
    const int depth = depth_;
    const std::uint8_t won_here = win_byte(depth);
    const std::uint8_t lost_here = loss_byte(depth);
    bool settled = false;
    std::uint8_t* row = table.values.get() + rank * table.other_placements;
    bool placed = false;
    MoverPlacement<V> mover;
    for (std::uint64_t index = first; index < last; ++index) {
        const std::uint8_t byte = load_shared(row[index]);
        const bool lost = byte == lost_here;
        if (!lost && (depth == 0 || byte != won_here)) {
            continue;
        }
        if (!placed) {
            mover = mover_placement<V>(rank, table.mover_stones);
            placed = true;
        }
        const TablePosition position{
            mover.cells,
            cells_of(placement_of_rank(index, table.other_stones, point_count - table.mover_stones),
                     mover.free.data())};
        for_each_step_before<V>(position, [&](const TablePosition& previous) {
            const std::uint64_t at =
                placement_rank<V>(previous.mover, 0) * before.other_placements +
                placement_rank<V>(previous.other, previous.mover);
            std::uint8_t& cell = before.values[at];
            std::uint8_t old = load_shared(cell);
            for (;;) {
                std::uint8_t next = old;
                if (lost && (old == kDrawByte || is_open(old))) {
                    next = win_byte(depth + 1);
                } else if (!lost && is_open(old)) {
                    next = old == kOpenBase + 1 ? loss_byte(depth + 1)
                                                : static_cast<std::uint8_t>(old - 1);
                }
                if (next == old) {
                    return;
                }
                if (exchange_shared(cell, old, next)) {
                    settled = settled || !is_open(next);
                    return;
                }
            }
        });
    }
    return settled;
}

// A piece of a row, its close: what is left unsettled is drawn; its values at the count 0 are
// counted.
template <class V>
void TableBuild<V>::finish_row(std::uint64_t rank, std::uint64_t first, std::uint64_t last,
                               MaterialSummary& counts) {
    Material& table = *pair_tables_[table_];
    std::uint8_t* row = table.values.get() + rank * table.other_placements;
    for (std::uint64_t index = first; index < last; ++index) {
        if (is_open(row[index])) {
            row[index] = kDrawByte;
        }
        const TableValue value = decode(row[index]);
        counts.wins += value.result == TableValue::Result::Win;
        counts.draws += value.result == TableValue::Result::Draw;
        counts.losses += value.result == TableValue::Result::Loss;
        if (value.result != TableValue::Result::Draw) {
            counts.longest = std::max(counts.longest, value.depth);
        }
    }
}

// Step 1. The position's own value, which the move must keep.
// Step 2. Each move's value from its child: a capture converts in one ply, a step takes one
//         more than the child's depth.
// Step 3. Of the moves that keep the value, the fastest win or the longest loss.
template <class V>
std::optional<TableChoice> best_table_move(const EndgameTables<V>& tables,
                                           const TablePosition& position, int quiet) {
    // Step 1.
    const std::optional<TableValue> value = tables.probe(position, quiet);
    TableMoveList moves;
    table_moves<V>(position, moves);
    if (!value || moves.count == 0) {
        return std::nullopt;
    }
    std::optional<TableChoice> best;
    for (int m = 0; m < moves.count; ++m) {
        // Step 2.
        const TableMove move = moves.moves[static_cast<std::size_t>(m)];
        const bool capture = table_move_captures(move);
        const TablePosition child = play_table_move(position, move);
        const TableValue after = child.mover == 0 ? TableValue{TableValue::Result::Loss, 0}
                                                  : *tables.probe(child, capture ? 0 : quiet + 1);
        const TableValue::Result kept =
            after.result == TableValue::Result::Loss  ? TableValue::Result::Win
            : after.result == TableValue::Result::Win ? TableValue::Result::Loss
                                                      : TableValue::Result::Draw;
        if (kept != value->result) {
            continue;
        }
        const TableValue mine{kept, kept == TableValue::Result::Draw ? 0
                                    : capture                        ? 1
                                                                     : after.depth + 1};
        // Step 3.
        const bool better = !best ||
                            (kept == TableValue::Result::Win && mine.depth < best->value.depth) ||
                            (kept == TableValue::Result::Loss && mine.depth > best->value.depth);
        if (better) {
            best = TableChoice{move, mine};
        }
    }
    return best;
}

template std::optional<TableChoice> best_table_move<Game12>(const EndgameTables<Game12>&,
                                                            const TablePosition&, int);
template std::optional<TableChoice> best_table_move<Game15>(const EndgameTables<Game15>&,
                                                            const TablePosition&, int);

template class EndgameTables<Game12>;
template class EndgameTables<Game15>;
template class TableBuild<Game12>;
template class TableBuild<Game15>;

}  // namespace alq::tables
