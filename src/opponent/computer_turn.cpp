// computer_turn.cpp: the computer's two-frame turn and the move steps it shares with a person's.
#include "opponent/computer_turn.hpp"

#include "opponent/log_lines.hpp"
#include "platform/decimal_text.hpp"
#include "rules/geometry.hpp"

namespace alq {

// Step 1. The search plays for `ai_or_player`, starting from the worst score for it.
// Step 2. The no-move record selects nothing.
// Step 3. Otherwise the stone on the move's origin is selected; the 15 game names it in the log.
template <class V>
typename ComputerTurn<V>::MoveType ComputerTurn<V>::select_stone_ai(std::int32_t ai_or_player) {
    this->AI = ai_or_player;
    this->MINALPHA = kMinAlphaFactor * ai_or_player;
    const MoveType move = this->get_ai_move_black(ai_or_player);
    if (is_no_move(move)) {
        return move;
    }
    select_chosen_move(move);
    return move;
}

template <class V>
void ComputerTurn<V>::select_chosen_move(const MoveType& move) {
    this->selected_stone = this->stones_on_board[move.from_x][move.from_z];
    if constexpr (!V::writes_search_debug_lines) {
        this->log_sink->write(std::string(opponent_log::kAiSelected) + this->selected_stone->name);
    }
}

// Step 1. A stone that went out of play since it was selected: start the turn again.
// Step 2. The capture, if the move is a jump; an invalid jump leaves the stone selected.
// Step 3. The grid and the glide; the 15 game logs where the stone is heading.
template <class V>
void ComputerTurn<V>::move_stone_ai(const MoveType& move) {
    if (this->selected_stone == nullptr || !this->selected_stone->is_active) {
        this->selected_stone = nullptr;
        return;
    }
    Stone* captured = nullptr;
    if (!take_jumped_stone(move.to_x, move.to_z, captured)) {
        return;
    }
    start_glide(move.to_x, move.to_z, captured);
    if constexpr (!V::writes_search_debug_lines) {
        this->log_sink->write(
            std::string(opponent_log::kAiMovingStoneTo) + engine::decimal_text(final_position.x) +
            " " + engine::decimal_text(final_position.y) + " " +
            engine::decimal_text(final_position.z) + std::string(opponent_log::kMatrix) +
            std::to_string(move.to_x) + " " + std::to_string(move.to_z));
    }
}

template <class V>
bool ComputerTurn<V>::take_jumped_stone(std::int32_t nx, std::int32_t nz, Stone*& captured) {
    captured = nullptr;
    if (!this->is_killer_move(nx, nz)) {
        return true;
    }
    captured = this->is_valid_killer_move(nx, nz);
    if (captured == nullptr) {
        return false;
    }
    // The captured stone still names the point it was taken from.
    this->value -= this->capture_adjustment(*captured);
    return true;
}

template <class V>
void ComputerTurn<V>::start_glide(std::int32_t nx, std::int32_t nz, Stone* captured) {
    Stone* stone = this->selected_stone;
    this->stones_on_board[stone->current_x][stone->current_z] = nullptr;
    this->stones_on_board[nx][nz] = stone;
    stone->current_x = nx;
    stone->current_z = nz;
    final_position = world_of_cell<V>(nx, nz);
    stone->animating = true;
    is_moving = true;
    last_captured = captured;
}

template class ComputerTurn<Game12>;
template class ComputerTurn<Game15>;

}  // namespace alq
