// expert_turn.hpp: the Expert thinking over many frames: a search of the rules board's position
// that runs in slices of a few milliseconds, one slice a frame, so that the game never freezes
// while it thinks. The move it chooses does not depend on the slices: it is the move of one
// whole search of the same position and budget.
#pragma once

#include <chrono>
#include <cstdint>
#include <memory>
#include <optional>

#include "opponent/expert_search.hpp"
#include "rules/board.hpp"
#include "tables/shared_tables.hpp"

namespace alq {

// The longest slice of a frame that the Expert thinks in.
inline constexpr std::chrono::microseconds kExpertSliceLimit{4000};

// One search at a time on a rules board: begun for a side, the quiet moves played and a
// budget, then driven a slice per frame until it has its move.
template <class V>
class ExpertTurn {
public:
    using MoveType = MoveOf<V>;

    ExpertTurn();

    // Begins thinking about the board's position for `side` (+1 black, -1 white).
    void begin(const RulesBoard<V>& board, std::int32_t side, int quiet_moves,
               std::int64_t node_budget = expert::kDefaultNodeBudget);
    // Thinks for at most `slice` of wall-clock time: it looks at the clock every few nodes and
    // stops once a margin short of the slice, which leaves the margin for the nodes after its
    // last look. True once the search has finished.
    bool think(std::chrono::microseconds slice = kExpertSliceLimit);
    // Thinks to the end at once.
    void finish();
    // Forgets the search under way, or the finished one.
    void cancel() {
        thinking_ = false;
        begun_ = false;
        held_tables_.clear();
    }

    // True from begin until the search has finished.
    bool thinking() const { return thinking_; }
    // True when the search under way, or the finished one not yet forgotten, was begun on the
    // board's position for `side` after `quiet_moves` quiet moves.
    bool begun_on(const RulesBoard<V>& board, std::int32_t side, int quiet_moves) const;
    // The finished search's move as a record of the board it was begun on (which must hold the
    // same position), or nothing when the side had no move.
    std::optional<MoveType> chosen(const RulesBoard<V>& board) const;

    // The most processor time that one slice took so far, the slices taken, and those whose
    // processor time went past the slice they were given, for the frame tests. The processor
    // time is the whole program's (std::clock), so in a window the audio thread's counts too;
    // wall-clock time would also count the time that other programs took the processor.
    std::chrono::microseconds longest_slice() const { return longest_slice_; }
    std::int64_t slices() const { return slices_; }
    std::int64_t overlong_slices() const { return overlong_slices_; }
    // The nodes of the search begun last, so far.
    std::int64_t nodes() const { return search_->nodes(); }

private:
    std::unique_ptr<expert::ExpertSearch<V>> search_;
    bool thinking_ = false;
    bool begun_ = false;
    PositionCore<V> begun_state_{};
    // The boards it began on since the last capture: a line back to one makes no progress.
    expert::SeenBoards seen_;
    std::chrono::microseconds longest_slice_{0};
    std::int64_t slices_ = 0;
    std::int64_t overlong_slices_ = 0;
    // The endgame tables that the search may read, held from its start: a match of the other
    // variant frees the game's tables, but not under a search.
    tables::HeldTables<V> held_tables_;
};

extern template class ExpertTurn<Game12>;
extern template class ExpertTurn<Game15>;

}  // namespace alq
