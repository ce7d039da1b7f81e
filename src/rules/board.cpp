// board.cpp: the rule operations of both variants: reach, move generation, captures, make and
// undo, and the end-of-game test.
#include "rules/board.hpp"

namespace alq {

template <class V>
ReachGrid<V> StoneOf<V>::all_possible_move(std::int32_t x, std::int32_t z) const {
    ReachGrid<V> grid{};
    if (!V::is_point(x, z)) {
        return grid;
    }
    const PointReach& reach = kReach<V>.cells[x][z];
    for (int t = 0; t < reach.count; ++t) {
        grid[reach.targets[t].to_x][reach.targets[t].to_z] = true;
    }
    return grid;
}

template <class V>
MoveList<V> RulesBoard<V>::get_moves_from_position(std::int32_t x, std::int32_t z) const {
    MoveList<V> moves;
    visit_moves_from(x, z, [&moves](const MoveType& move) {
        moves.push_back(move);
        return true;
    });
    return moves;
}

template <class V>
MoveList<V> RulesBoard<V>::all_moves(std::int32_t ai_or_player) const {
    MoveList<V> moves;
    visit_all_moves(ai_or_player, [&moves](const MoveType& move) {
        moves.push_back(move);
        return true;
    });
    return moves;
}

template <class V>
bool RulesBoard<V>::is_killer_move(std::int32_t nx, std::int32_t nz) const {
    if (selected_stone == nullptr) {
        return false;
    }
    return is_jump_distance(selected_stone->current_x, selected_stone->current_z, nx, nz);
}

// Step 1. Refuse without a selected stone, onto an occupied point, over an empty midpoint or
//         over a stone of the mover's own colour.
// Step 2. Take the jumped stone off the board; it keeps the coordinates it was taken from.
// Step 3. Count it among its side's captured stones.
template <class V>
typename RulesBoard<V>::Stone* RulesBoard<V>::is_valid_killer_move(std::int32_t pos_x,
                                                                   std::int32_t pos_z) {
    Stone* mover = selected_stone;
    if (mover == nullptr || !V::is_point(pos_x, pos_z) ||
        stones_on_board[pos_x][pos_z] != nullptr) {
        return nullptr;
    }
    const std::int32_t mid_x = midpoint(pos_x, mover->current_x);
    const std::int32_t mid_z = midpoint(pos_z, mover->current_z);
    Stone* captured = stones_on_board[mid_x][mid_z];
    if (captured == nullptr || captured->is_white == mover->is_white) {
        return nullptr;
    }
    captured->is_active = false;
    stones_on_board[mid_x][mid_z] = nullptr;
    ++(captured->is_white ? index_2 : index_1);
    return captured;
}

template <class V>
bool RulesBoard<V>::is_killer_move_ai(const MoveType& move) {
    return is_jump_distance(move.from_x, move.from_z, move.to_x, move.to_z);
}

template <class V>
bool RulesBoard<V>::is_valid_killer_move_ai(const MoveType& move) const {
    const Stone* middle =
        stones_on_board[midpoint(move.from_x, move.to_x)][midpoint(move.from_z, move.to_z)];
    const Stone* mover = stones_on_board[move.from_x][move.from_z];
    return middle != nullptr && mover != nullptr && middle->is_white != mover->is_white;
}

template <class V>
std::int32_t RulesBoard<V>::game_over() const {
    return core_position(-1).winner_by_stones();
}

template <class V>
bool RulesBoard<V>::check_draw() const {
    return core_position(-1).bare();
}

template class StoneOf<Game12>;
template class StoneOf<Game15>;
template class RulesBoard<Game12>;
template class RulesBoard<Game15>;

}  // namespace alq
