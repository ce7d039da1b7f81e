// computer_turn.hpp: the computer's turn over two frames. select_stone_ai searches and picks the
// stone that is to move; on a later frame move_stone_ai carries the chosen move out on the board
// and starts the stone's glide toward its new point. The same two steps that start a glide also
// serve a person's move, so both sides move through one piece of code.
#pragma once

#include <cstdint>
#include <string>

#include <glm/vec3.hpp>

#include "opponent/opponent.hpp"
#include "rules/board.hpp"

namespace alq {

// The part of the match controller that plays a move out: the computer's two-frame turn, and
// the capture and grid steps that a person's move shares with it.
template <class V>
class ComputerTurn : public ComputerOpponent<V> {
public:
    using Stone = StoneOf<V>;
    using MoveType = MoveOf<V>;

    glm::vec3 final_position{0.0f};  // where the gliding stone is heading
    bool is_moving = false;          // a stone is gliding to its new point
    Stone* last_captured = nullptr;  // what the move that started the last glide took, or null

    // Runs the search for team `ai_or_player` (+1 in play) and selects the stone that the chosen
    // move starts from. Returns the no-move record, selecting nothing, when the search chose
    // nothing.
    MoveType select_stone_ai(std::int32_t ai_or_player);
    // Selects the stone that a chosen move starts from, as select_stone_ai does once its search
    // has chosen (the 15 game names the stone in the log).
    void select_chosen_move(const MoveType& move);
    // Carries out `move` for the stone selected on the previous frame: only its target is read.
    // Stops without moving when the selected stone is out of play (the selection is cleared) or
    // the jump is not valid (the stone stays selected).
    void move_stone_ai(const MoveType& move);

    // The capture half of a move of the selected stone to (nx, nz): a jump takes the enemy stone
    // on the midpoint off and parks it, and `value` loses the capture's adjustment. Returns
    // false, changing nothing, for a jump with no enemy stone between; `captured` tells what was
    // taken (null for a step).
    bool take_jumped_stone(std::int32_t nx, std::int32_t nz, Stone*& captured);
    // The grid half: the selected stone leaves its cell for (nx, nz) and starts gliding to that
    // point's world position; `captured` is remembered as the glide's capture.
    void start_glide(std::int32_t nx, std::int32_t nz, Stone* captured);
};

extern template class ComputerTurn<Game12>;
extern template class ComputerTurn<Game15>;

}  // namespace alq
