// shared_tables.cpp: the process's tables, built once per variant.
#include "tables/shared_tables.hpp"

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <optional>
#include <thread>
#include <type_traits>
#include <vector>

namespace alq::tables {

namespace {

// One variant's tables: the build under way, and the finished tables, published once whole.
template <class V>
struct SharedSlot {
    std::mutex mutex;
    std::condition_variable finished;
    bool building = false;
    TableReach reach{};
    std::shared_ptr<EndgameTables<V>> tables;
    // Tables that larger ones replaced: a search may still read them.
    std::vector<std::shared_ptr<EndgameTables<V>>> retired;
    // Released while a thread built them: the build is dropped once done.
    bool drop_when_built = false;
    std::atomic<const EndgameTables<V>*> ready{nullptr};
    // A build in slices under way (the game's, in a page), and its figures.
    std::unique_ptr<EndgameTables<V>> sliced_tables;
    std::unique_ptr<TableBuild<V>> sliced_build;
    std::optional<SlicedBuildFigures> figures;
    std::chrono::steady_clock::time_point sliced_begun{};
};

// The slot lives as long as the process: a build in the background may still run when the
// process ends, and it must not wait for that build nor lose the memory under it.
template <class V>
SharedSlot<V>& slot() {
    static SharedSlot<V>& shared = *new SharedSlot<V>;
    return shared;
}

bool covers_reach(TableReach outer, TableReach inner) {
    return outer.max_side >= inner.max_side && outer.max_total >= inner.max_total;
}

// Makes whole tables the ready ones, with the slot's mutex held.
template <class V>
void publish(SharedSlot<V>& shared, std::unique_ptr<EndgameTables<V>> built) {
    if (shared.drop_when_built) {
        shared.drop_when_built = false;
        shared.building = false;
        shared.finished.notify_all();
        return;
    }
    if (shared.tables) {
        shared.retired.push_back(std::move(shared.tables));
    }
    shared.tables = std::move(built);
    shared.ready.store(shared.tables.get(), std::memory_order_release);
    shared.building = false;
    shared.finished.notify_all();
}

template <class V>
void build_into(SharedSlot<V>& shared, TableReach reach, int threads) {
    auto built = std::make_unique<EndgameTables<V>>();
    built->build(reach, threads);
    std::lock_guard lock(shared.mutex);
    publish(shared, std::move(built));
}

// The build in slices, stepped within the budget; publishes the tables once whole. Called with
// the slot's mutex held, from the one thread that steps it.
template <class V>
bool step_sliced(SharedSlot<V>& shared, const BuildBudget& budget) {
    using Clock = std::chrono::steady_clock;
    const Clock::time_point begin = Clock::now();
    const bool done = shared.sliced_build->step(budget);
    const Clock::time_point end = Clock::now();
    SlicedBuildFigures& figures = *shared.figures;
    const auto taken = std::chrono::duration_cast<std::chrono::microseconds>(end - begin);
    const TableBuild<V>& build = *shared.sliced_build;
    const bool held_up = build.long_parts_of_last_step() > 0;
    figures.longest_slice = std::max(figures.longest_slice, taken);
    figures.overlong_slices += taken > kLongestBuildSlice ? 1 : 0;
    figures.held_up_overlong_slices += taken > kLongestBuildSlice && held_up ? 1 : 0;
    figures.parts += build.parts_of_last_step();
    figures.long_parts += build.long_parts_of_last_step();
    figures.last_slice_held_up = held_up;
    ++figures.slices;
    figures.since_begun =
        std::chrono::duration_cast<std::chrono::microseconds>(end - shared.sliced_begun);
    if (done) {
        figures.bytes = shared.sliced_tables->bytes();
        figures.ready = true;
        shared.sliced_build.reset();
        publish(shared, std::move(shared.sliced_tables));
    }
    return done;
}

// Claims the variant's slot for a build of `reach`, unless its tables are built or building; a
// build under way that a match of the other variant dropped is wanted again either way. Called
// with the slot's mutex held.
template <class V>
bool claim_for_build(SharedSlot<V>& shared, TableReach reach) {
    shared.drop_when_built = false;
    if (shared.building || shared.tables) {
        return false;
    }
    shared.building = true;
    shared.reach = reach;
    return true;
}

}  // namespace

template <class V>
const EndgameTables<V>* ready_tables() {
    return slot<V>().ready.load(std::memory_order_acquire);
}

template <class V>
void build_tables_in_background(TableReach reach, int threads) {
    SharedSlot<V>& shared = slot<V>();
    std::lock_guard lock(shared.mutex);
    if (!claim_for_build(shared, reach)) {
        return;
    }
    std::thread([&shared, reach, threads] { build_into(shared, reach, threads); }).detach();
}

template <class V>
const EndgameTables<V>& build_tables_now(TableReach reach, int threads) {
    SharedSlot<V>& shared = slot<V>();
    std::unique_lock lock(shared.mutex);
    if (shared.sliced_build) {
        step_sliced(shared, BuildBudget{});
    }
    shared.finished.wait(lock, [&] { return !shared.building; });
    if (shared.tables && covers_reach(shared.tables->reach(), reach)) {
        return *shared.tables;
    }
    shared.drop_when_built = false;
    // The larger of what is built and what is asked for; the tables built so far stay ready
    // meanwhile, for the searches that they serve.
    if (shared.tables) {
        reach = TableReach{std::max(reach.max_side, shared.tables->reach().max_side),
                           std::max(reach.max_total, shared.tables->reach().max_total)};
    }
    shared.building = true;
    shared.reach = reach;
    lock.unlock();
    build_into(shared, reach, threads);
    return *ready_tables<V>();
}

namespace {
std::atomic<GameTablesBuild> tables_in_game{GameTablesBuild::Off};

// Begins the variant's build in slices, unless its tables are built or building.
template <class V>
void begin_sliced_build(TableReach reach) {
    SharedSlot<V>& shared = slot<V>();
    std::lock_guard lock(shared.mutex);
    if (!claim_for_build(shared, reach)) {
        return;
    }
    shared.sliced_tables = std::make_unique<EndgameTables<V>>();
    shared.sliced_build = std::make_unique<TableBuild<V>>(*shared.sliced_tables, reach, 1);
    shared.figures = SlicedBuildFigures{};
    shared.figures->reach = reach;
    shared.sliced_begun = std::chrono::steady_clock::now();
}
}  // namespace

void set_game_tables_build(GameTablesBuild how) {
#ifdef __EMSCRIPTEN__
    if (how == GameTablesBuild::OnAThread) {
        how = GameTablesBuild::InSlices;
    }
#endif
    tables_in_game.store(how);
}

GameTablesBuild game_tables_build() {
    return tables_in_game.load();
}

void allow_tables_in_game(bool allowed) {
    set_game_tables_build(allowed ? GameTablesBuild::OnAThread : GameTablesBuild::Off);
}

// The other variant.
template <class V>
using OtherVariant = std::conditional_t<V::points == Game12::points, Game15, Game12>;

// Frees the variant's tables, or drops its build under way, for a match of the other variant:
// the game holds one variant's tables at a time. The searches that hold them keep them.
template <class V>
void release_game_tables() {
    SharedSlot<V>& shared = slot<V>();
    std::lock_guard lock(shared.mutex);
    shared.ready.store(nullptr, std::memory_order_release);
    shared.tables.reset();
    shared.retired.clear();
    if (shared.sliced_build) {
        shared.sliced_build.reset();
        shared.sliced_tables.reset();
        shared.figures.reset();
        shared.building = false;
        shared.finished.notify_all();
    } else if (shared.building) {
        shared.drop_when_built = true;
    }
}

template <class V>
void build_game_tables(TableReach reach) {
    const GameTablesBuild how = tables_in_game.load();
    if (how != GameTablesBuild::Off) {
        release_game_tables<OtherVariant<V>>();
    }
    switch (how) {
        case GameTablesBuild::Off:
            return;
        case GameTablesBuild::OnAThread:
            build_tables_in_background<V>(reach, 1);
            return;
        case GameTablesBuild::InSlices:
            begin_sliced_build<V>(reach);
            return;
    }
}

template <class V>
std::optional<SlicedBuildFigures> step_game_tables(std::chrono::microseconds slice) {
    SharedSlot<V>& shared = slot<V>();
    std::lock_guard lock(shared.mutex);
    if (!shared.sliced_build) {
        return std::nullopt;
    }
    BuildBudget budget;
    budget.deadline = std::chrono::steady_clock::now() + slice;
    return step_sliced(shared, budget) ? shared.figures : std::nullopt;
}

template <class V>
HeldTables<V> hold_game_tables() {
    SharedSlot<V>& shared = slot<V>();
    std::lock_guard lock(shared.mutex);
    HeldTables<V> held(shared.retired.begin(), shared.retired.end());
    if (shared.tables) {
        held.push_back(shared.tables);
    }
    return held;
}

template <class V>
bool sliced_build_under_way() {
    SharedSlot<V>& shared = slot<V>();
    std::lock_guard lock(shared.mutex);
    return shared.sliced_build != nullptr;
}

template <class V>
std::optional<SlicedBuildFigures> sliced_build_figures() {
    SharedSlot<V>& shared = slot<V>();
    std::lock_guard lock(shared.mutex);
    return shared.figures;
}

template <class V>
std::optional<TableReach> reach_needed(int mover_stones, int other_stones) {
    constexpr TableReach reach = default_reach<V>();
    if (reach.covers(mover_stones, other_stones)) {
        return TableReach{std::max(mover_stones, other_stones), mover_stones + other_stones};
    }
    const bool one_capture_short = mover_stones + other_stones <= reach.max_total + 1 &&
                                   std::max(mover_stones, other_stones) <= reach.max_side + 1 &&
                                   std::min(mover_stones, other_stones) <= reach.max_side;
    return one_capture_short ? std::optional<TableReach>(reach) : std::nullopt;
}

template <class V>
void build_tables_for(int mover_stones, int other_stones, int threads) {
    if (const std::optional<TableReach> reach = reach_needed<V>(mover_stones, other_stones)) {
        build_tables_now<V>(*reach, threads);
    }
}

template std::optional<TableReach> reach_needed<Game12>(int, int);
template std::optional<TableReach> reach_needed<Game15>(int, int);
template void build_tables_for<Game12>(int, int, int);
template void build_tables_for<Game15>(int, int, int);
template void build_game_tables<Game12>(TableReach);
template void build_game_tables<Game15>(TableReach);
template std::optional<SlicedBuildFigures> step_game_tables<Game12>(std::chrono::microseconds);
template std::optional<SlicedBuildFigures> step_game_tables<Game15>(std::chrono::microseconds);
template HeldTables<Game12> hold_game_tables<Game12>();
template HeldTables<Game15> hold_game_tables<Game15>();
template bool sliced_build_under_way<Game12>();
template bool sliced_build_under_way<Game15>();
template std::optional<SlicedBuildFigures> sliced_build_figures<Game12>();
template std::optional<SlicedBuildFigures> sliced_build_figures<Game15>();
template const EndgameTables<Game12>* ready_tables<Game12>();
template const EndgameTables<Game15>* ready_tables<Game15>();
template void build_tables_in_background<Game12>(TableReach, int);
template void build_tables_in_background<Game15>(TableReach, int);
template const EndgameTables<Game12>& build_tables_now<Game12>(TableReach, int);
template const EndgameTables<Game15>& build_tables_now<Game15>(TableReach, int);

}  // namespace alq::tables
