// expert_turn.cpp: the Expert's search driven a slice at a time.
#include "opponent/expert_turn.hpp"

#include <algorithm>

#include <ctime>

#include "tables/shared_tables.hpp"

namespace alq {

namespace {

// Nodes searched between two looks at the clock: about ten microseconds natively, well under
// the margin below in a sanitizer build too.
constexpr std::int64_t kNodesPerLook = 32;
// A slice stops this long before its limit, for the nodes after the last look.
constexpr std::chrono::microseconds kSliceMargin{600};

// The processor time that the program has taken so far, on all its threads: in the headless
// frame tests, that of the one thread that searches; in a window, the audio thread's as well.
std::chrono::microseconds processor_time() {
    using Ticks = std::chrono::duration<std::clock_t, std::ratio<1, CLOCKS_PER_SEC>>;
    return std::chrono::duration_cast<std::chrono::microseconds>(Ticks(std::clock()));
}

}  // namespace

template <class V>
ExpertTurn<V>::ExpertTurn() : search_(std::make_unique<expert::ExpertSearch<V>>()) {
    tables::build_game_tables<V>();
}

template <class V>
void ExpertTurn<V>::begin(const RulesBoard<V>& board, std::int32_t side, int quiet_moves,
                          std::int64_t node_budget) {
    expert::SearchOptions options;
    options.node_budget = node_budget;
    begun_state_ = board.core_position(side, quiet_moves);
    seen_.add(expert::seen_board(begun_state_), quiet_moves);
    options.seen = seen_.boards();
    search_->start(begun_state_, options);
    held_tables_ = tables::hold_game_tables<V>();
    thinking_ = true;
    begun_ = true;
}

template <class V>
bool ExpertTurn<V>::begun_on(const RulesBoard<V>& board, std::int32_t side, int quiet_moves) const {
    if (!begun_) {
        return false;
    }
    return board.core_position(side, quiet_moves) == begun_state_;
}

template <class V>
bool ExpertTurn<V>::think(std::chrono::microseconds slice) {
    if (!thinking_) {
        return true;
    }
    using Clock = std::chrono::steady_clock;
    const Clock::time_point begin = Clock::now();
    const std::chrono::microseconds processor_begin = processor_time();
    const std::chrono::microseconds stop_after = std::max(slice - kSliceMargin, slice / 2);
    bool done = false;
    while (!done) {
        done = search_->step(kNodesPerLook);
        if (Clock::now() - begin >= stop_after) {
            break;
        }
    }
    const std::chrono::microseconds taken = processor_time() - processor_begin;
    longest_slice_ = std::max(longest_slice_, taken);
    ++slices_;
    if (taken > slice) {
        ++overlong_slices_;
    }
    thinking_ = !done;
    return done;
}

template <class V>
void ExpertTurn<V>::finish() {
    if (thinking_) {
        search_->run();
        thinking_ = false;
    }
}

template <class V>
std::optional<typename ExpertTurn<V>::MoveType> ExpertTurn<V>::chosen(
    const RulesBoard<V>& board) const {
    if (!search_->finished() || search_->best_move() == kNoCoreMove) {
        return std::nullopt;
    }
    const CoreMove best = search_->best_move();
    return board.record_of(move_from(best), move_to(best), move_captures(best));
}

template class ExpertTurn<Game12>;
template class ExpertTurn<Game15>;

}  // namespace alq
