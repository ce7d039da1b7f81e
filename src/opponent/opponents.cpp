// opponents.cpp: a level's turn and the Expert's turn behind the one opponent interface.
#include "opponent/opponents.hpp"

#include <utility>

namespace alq {

template <class V>
LevelOpponent<V>::LevelOpponent(engine::Log& log, engine::RandomFactory random_factory) {
    search_.log_sink = &log;
    search_.random_factory = std::move(random_factory);
}

// A level keeps nothing between turns: every begin starts afresh, on a copy of the grid and the
// capture balance, with the previous move for the repeated-stone rule.
template <class V>
void LevelOpponent<V>::begin(const RulesBoard<V>& board, std::int32_t side, int /*quiet_moves*/,
                             const std::optional<MoveType>& previous) {
    search_.stones_on_board = board.stones_on_board;
    search_.value = board.value;
    search_.is_white_turn = board.is_white_turn;
    search_.selected_stone = nullptr;
    search_.ai_move = previous;
    side_ = side;
    chosen_.reset();
}

// Step 1. The search plays for the side, starting from the worst score for it.
// Step 2. It leaves the grid as it found it; the no-move record chooses nothing.
template <class V>
bool LevelOpponent<V>::think() {
    search_.AI = side_;
    search_.MINALPHA = kMinAlphaFactor * side_;
    const MoveType move = search_.get_ai_move_black(side_);
    if (!is_no_move(move)) {
        chosen_ = move;
    }
    return true;
}

template <class V>
std::optional<typename LevelOpponent<V>::MoveType> LevelOpponent<V>::chosen(
    const RulesBoard<V>& /*board*/) const {
    return chosen_;
}

template <class V>
void ExpertOpponent<V>::begin(const RulesBoard<V>& board, std::int32_t side, int quiet_moves,
                              const std::optional<MoveType>& /*previous*/) {
    if (turn_.begun_on(board, side, quiet_moves)) {
        return;
    }
    nodes_ += turn_.nodes();
    turn_.begin(board, side, quiet_moves, node_budget_);
}

template class LevelOpponent<Game12>;
template class LevelOpponent<Game15>;
template class ExpertOpponent<Game12>;
template class ExpertOpponent<Game15>;

}  // namespace alq
