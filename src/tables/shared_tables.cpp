// shared_tables.cpp: the process's tables, built once per variant.
#include "tables/shared_tables.hpp"

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <thread>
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
    std::unique_ptr<EndgameTables<V>> tables;
    // Tables that larger ones replaced: a search may still read them.
    std::vector<std::unique_ptr<EndgameTables<V>>> retired;
    std::atomic<const EndgameTables<V>*> ready{nullptr};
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

template <class V>
void build_into(SharedSlot<V>& shared, TableReach reach, int threads) {
    auto built = std::make_unique<EndgameTables<V>>();
    built->build(reach, threads);
    std::lock_guard lock(shared.mutex);
    if (shared.tables) {
        shared.retired.push_back(std::move(shared.tables));
    }
    shared.tables = std::move(built);
    shared.ready.store(shared.tables.get(), std::memory_order_release);
    shared.building = false;
    shared.finished.notify_all();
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
    if (shared.building || shared.tables) {
        return;
    }
    shared.building = true;
    shared.reach = reach;
    std::thread([&shared, reach, threads] { build_into(shared, reach, threads); }).detach();
}

template <class V>
const EndgameTables<V>& build_tables_now(TableReach reach, int threads) {
    SharedSlot<V>& shared = slot<V>();
    std::unique_lock lock(shared.mutex);
    shared.finished.wait(lock, [&] { return !shared.building; });
    if (shared.tables && covers_reach(shared.tables->reach(), reach)) {
        return *shared.tables;
    }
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
std::atomic<bool> tables_in_game{false};
}  // namespace

void allow_tables_in_game(bool allowed) {
#ifdef __EMSCRIPTEN__
    allowed = false;
#endif
    tables_in_game.store(allowed);
}

template <class V>
void build_game_tables() {
    if (tables_in_game.load()) {
        build_tables_in_background<V>(game_reach<V>(), 1);
    }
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
template void build_game_tables<Game12>();
template void build_game_tables<Game15>();
template const EndgameTables<Game12>* ready_tables<Game12>();
template const EndgameTables<Game15>* ready_tables<Game15>();
template void build_tables_in_background<Game12>(TableReach, int);
template void build_tables_in_background<Game15>(TableReach, int);
template const EndgameTables<Game12>& build_tables_now<Game12>(TableReach, int);
template const EndgameTables<Game15>& build_tables_now<Game15>(TableReach, int);

}  // namespace alq::tables
