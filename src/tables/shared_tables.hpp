// shared_tables.hpp: the one set of endgame tables per variant that a process builds, for every
// search in it to read. The build runs on a thread of its own, or in a page without threads a
// slice a frame, so nothing waits for it: a search reads the tables only once they are whole.
#pragma once

#include <chrono>
#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "tables/endgame_tables.hpp"

namespace alq::tables {

// The variant's tables once built, or nullptr (never built, or still building).
template <class V>
const EndgameTables<V>* ready_tables();

// Begins building the variant's tables within `reach` on a thread of its own, using `threads`
// threads; does nothing when they are built or building.
template <class V>
void build_tables_in_background(TableReach reach, int threads);

// Builds the variant's tables within `reach` now, unless tables that cover it are built or
// building, in which case it waits for those; returns the tables.
template <class V>
const EndgameTables<V>& build_tables_now(TableReach reach, int threads);

// The tables that a search from a position of these stone counts reads, if any: every material
// of its own stones or fewer when the tables cover it, all of them when it is one capture short
// of them, none when it is further. A search reads only these, so its moves do not depend on
// what else has been built.
template <class V>
std::optional<TableReach> reach_needed(int mover_stones, int other_stones);

// Builds now what a search from a position of these stone counts reads (reach_needed) unless
// it is built, on `threads` threads: the command line's searches wait for the tables they read.
template <class V>
void build_tables_for(int mover_stones, int other_stones, int threads);

// The reach that the game builds while it plays, kept small for the game's memory: on the
// desktop up to 4 v 3 in the 12 game (46 MB) and up to 3 v 3 in the 15 game (22 MB); in a page,
// which builds them a slice a frame on its one thread, up to 3 v 3 in both.
template <class V>
constexpr TableReach game_reach() {
#ifdef __EMSCRIPTEN__
    return TableReach{3, 6};
#else
    return V::points == Game12::points ? TableReach{4, 7} : TableReach{3, 6};
#endif
}

// How the game builds its tables once a match with the Expert begins: not at all, on a thread
// of its own, or a slice a frame (step_game_tables).
enum class GameTablesBuild { Off, OnAThread, InSlices };

// Off unless the window's run, or a script's `tables on`, turns it on: runs that replay a
// script, and tests, play the same moves whenever they run. A page has no threads to build on,
// so there a build on a thread is made a build in slices.
void set_game_tables_build(GameTablesBuild how);
GameTablesBuild game_tables_build();
// Turns the game's build on (on a thread, or in slices in a page) or off.
void allow_tables_in_game(bool allowed);

// Begins the game's build of the variant's tables (within `reach`, one thread) as set above,
// and frees the other variant's (or drops their build), so that the game holds one variant's
// tables at a time: a match of one variant begins, the other's tables go.
template <class V>
void build_game_tables(TableReach reach = game_reach<V>());

// The variant's tables that a search may be reading, kept alive while held even once freed.
template <class V>
using HeldTables = std::vector<std::shared_ptr<const EndgameTables<V>>>;
// Holds every set of the variant's tables that a search begun before the call may read.
template <class V>
HeldTables<V> hold_game_tables();

// The most that a frame's slice of a build in slices may take.
inline constexpr std::chrono::microseconds kLongestBuildSlice{4000};

// A build in slices: its slices so far, the longest of them and those that took longer than
// kLongestBuildSlice (wall-clock time, which counts the time that other programs took the
// processor), of which those that had a part longer than kLongestBuildPart were held up, and
// so were not the build's own doing; the parts and those that took longer; whether the last
// slice was held up; the time from its first slice, and once whole the bytes of its tables.
struct SlicedBuildFigures {
    TableReach reach{};
    std::int64_t slices = 0;
    std::chrono::microseconds longest_slice{0};
    std::int64_t overlong_slices = 0;
    std::int64_t held_up_overlong_slices = 0;
    std::int64_t parts = 0;
    std::int64_t long_parts = 0;
    bool last_slice_held_up = false;
    std::chrono::microseconds since_begun{0};
    std::uint64_t bytes = 0;
    bool ready = false;
};

// Gives the variant's build in slices at most `slice` of work (it may run past it by one piece
// of a table's row, a small fraction of a millisecond), and publishes the tables once whole. The
// figures in the slice in which they became whole; nullopt otherwise, and without a build in
// slices.
template <class V>
std::optional<SlicedBuildFigures> step_game_tables(std::chrono::microseconds slice);

// True while the variant's build in slices is under way.
template <class V>
bool sliced_build_under_way();

// The figures of the variant's build in slices, if one was begun.
template <class V>
std::optional<SlicedBuildFigures> sliced_build_figures();

}  // namespace alq::tables
