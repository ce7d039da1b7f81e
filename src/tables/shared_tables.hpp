// shared_tables.hpp: the one set of endgame tables per variant that a process builds, for every
// search in it to read. The build runs on a thread of its own, so nothing waits for it: a
// search reads the tables only once they are whole.
#pragma once

#include <optional>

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

// The reach that the game builds while it plays, kept small for the game's memory: up to 4 v 3
// in the 12 game (46 MB), up to 3 v 3 in the 15 game (19 MB).
template <class V>
constexpr TableReach game_reach() {
    return V::points == Game12::points ? TableReach{4, 7} : TableReach{3, 6};
}

// Whether the game builds its tables in the background once a match with the Expert begins.
// Off unless the window's run turns it on: runs that replay a script, and tests, play the same
// moves whenever they run. A browser's page has no threads to build them on, so there it stays
// off.
void allow_tables_in_game(bool allowed);

// Begins the game's build of the variant's tables (game_reach, one thread) when allowed.
template <class V>
void build_game_tables();

}  // namespace alq::tables
