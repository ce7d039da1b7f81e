// tables_off.cpp: the endgame tables of a build that has none (the browser's, whose download
// has no room for the solver): nothing is ever built, and every search goes without them.
#include "tables/shared_tables.hpp"

namespace alq::tables {

// Answers the endgame-table calls with fixed empty results, so callers take their no-table path
// without a special case. Builds return at once, starting no thread and never calling the
// per-material callback, and queries give false, zero, null or no value whatever was asked before.
// The calls may therefore come in any order.
template <class V>
void EndgameTables<V>::build(TableReach, int, const std::function<void(const MaterialSummary&)>&) {}

template <class V>
bool EndgameTables<V>::covers(const TablePosition&) const {
    return false;
}

template <class V>
std::optional<TableValue> EndgameTables<V>::probe(const TablePosition&, int) const {
    return std::nullopt;
}

template <class V>
std::uint64_t EndgameTables<V>::bytes() const {
    return 0;
}

template <class V>
std::optional<TableChoice> best_table_move(const EndgameTables<V>&, const TablePosition&, int) {
    return std::nullopt;
}

template <class V>
const EndgameTables<V>* ready_tables() {
    // Stays null even after build_tables_now has returned, so waiting for it to change would never
    // end.
    return nullptr;
}

template <class V>
void build_tables_in_background(TableReach, int) {}

template <class V>
const EndgameTables<V>& build_tables_now(TableReach, int) {
    // A reference cannot be null, so each variant gets one unbuilt set, constructed on the first
    // call and kept until the program exits; its covers() is false for every position.
    static const EndgameTables<V> none;
    return none;
}

template <class V>
std::optional<TableReach> reach_needed(int, int) {
    return std::nullopt;
}

template <class V>
void build_tables_for(int, int, int) {}

void allow_tables_in_game(bool) {}

template <class V>
void build_game_tables() {}

// The template bodies are visible only here, so other files can link only to the variants
// instantiated below. The class lines emit the members defined above them; each free function
// needs its own line per variant.
template class EndgameTables<Game12>;
template class EndgameTables<Game15>;
template std::optional<TableChoice> best_table_move<Game12>(const EndgameTables<Game12>&,
                                                            const TablePosition&, int);
template std::optional<TableChoice> best_table_move<Game15>(const EndgameTables<Game15>&,
                                                            const TablePosition&, int);
template const EndgameTables<Game12>* ready_tables<Game12>();
template const EndgameTables<Game15>* ready_tables<Game15>();
template void build_tables_in_background<Game12>(TableReach, int);
template void build_tables_in_background<Game15>(TableReach, int);
template const EndgameTables<Game12>& build_tables_now<Game12>(TableReach, int);
template const EndgameTables<Game15>& build_tables_now<Game15>(TableReach, int);
template std::optional<TableReach> reach_needed<Game12>(int, int);
template std::optional<TableReach> reach_needed<Game15>(int, int);
template void build_tables_for<Game12>(int, int, int);
template void build_tables_for<Game15>(int, int, int);
template void build_game_tables<Game12>();
template void build_game_tables<Game15>();

}  // namespace alq::tables
