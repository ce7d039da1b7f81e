// board.cpp: the rule operations of both variants: reach, move generation, captures, make and
// undo, and the end-of-game test.
#include "rules/board.hpp"

#include "platform/object.hpp"
#include "rules/reach.hpp"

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

// Step 1. Take the reach of the stone's own point, in row-major order of its targets.
// Step 2. Skip occupied targets, and jumps whose midpoint holds no stone of the other colour.
// Step 3. List the rest; a jump captures the stone on its midpoint.
template <class V>
MoveList<V> RulesBoard<V>::get_moves_from_position(std::int32_t x, std::int32_t z) const {
    MoveList<V> moves;
    const Stone* stone = stones_on_board[x][z];
    if (stone == nullptr || !V::is_point(stone->current_x, stone->current_z)) {
        return moves;
    }
    const PointReach& reach = kReach<V>.cells[stone->current_x][stone->current_z];
    for (int t = 0; t < reach.count; ++t) {
        const ReachTarget& target = reach.targets[t];
        if (stones_on_board[target.to_x][target.to_z] != nullptr) {
            continue;
        }
        Stone* captured = nullptr;
        if (target.is_jump()) {
            captured = stones_on_board[target.mid_x][target.mid_z];
            if (captured == nullptr || captured->is_white == stone->is_white) {
                continue;
            }
        }
        moves.push_back(MoveType(x, z, target.to_x, target.to_z, captured, stone->name));
    }
    return moves;
}

template <class V>
void RulesBoard<V>::append_all_moves(std::int32_t ai_or_player, MoveList<V>& moves) const {
    if (ai_or_player != 1 && ai_or_player != -1) {
        return;
    }
    const bool white = ai_or_player == -1;
    for (int x = 0; x < V::rows; ++x) {
        for (int z = 0; z < V::columns; ++z) {
            const Stone* stone = stones_on_board[x][z];
            if (stone == nullptr || stone->is_white != white) {
                continue;
            }
            for (const MoveType& move : get_moves_from_position(x, z)) {
                moves.push_back(move);
            }
        }
    }
}

template <class V>
MoveList<V> RulesBoard<V>::all_moves(std::int32_t ai_or_player) const {
    MoveList<V> moves;
    append_all_moves(ai_or_player, moves);
    return moves;
}

template <class V>
bool RulesBoard<V>::is_killer_move(std::int32_t nx, std::int32_t nz) const {
    if (selected_stone == nullptr) {
        return false;
    }
    const std::int32_t dx = nx - selected_stone->current_x;
    const std::int32_t dz = nz - selected_stone->current_z;
    return dx * dx + dz * dz > 3;
}

// Step 1. Refuse without a selected stone, onto an occupied point, over an empty midpoint or
//         over a stone of the mover's own colour.
// Step 2. Take the jumped stone off the board; it keeps the coordinates it was taken from.
// Step 3. Park it on the next free slot of the receiving tray.
template <class V>
typename RulesBoard<V>::Stone* RulesBoard<V>::is_valid_killer_move(std::int32_t pos_x,
                                                                   std::int32_t pos_z) {
    Stone* mover = selected_stone;
    if (mover == nullptr || !V::is_point(pos_x, pos_z) ||
        stones_on_board[pos_x][pos_z] != nullptr) {
        return nullptr;
    }
    const std::int32_t mid_x = (pos_x + mover->current_x) / 2;
    const std::int32_t mid_z = (pos_z + mover->current_z) / 2;
    Stone* captured = stones_on_board[mid_x][mid_z];
    if (captured == nullptr || captured->is_white == mover->is_white) {
        return nullptr;
    }
    captured->is_active = false;
    stones_on_board[mid_x][mid_z] = nullptr;

    std::vector<glm::vec3>& slots = captured->is_white ? player_stones_2_pos : player_stones_1_pos;
    std::int32_t& counter = captured->is_white ? index_2 : index_1;
    ++counter;
    const auto slot_count = static_cast<std::int32_t>(slots.size());
    const bool from_first = captured->is_white && V::white_parks_from_first_slot;
    const std::int32_t slot = from_first ? counter : slot_count - 1 - counter;
    engine::GameObject* object = captured->game_object();
    if (object != nullptr && slot >= 0 && slot < slot_count) {
        object->set_position(slots[static_cast<std::size_t>(slot)]);
    }
    return captured;
}

template <class V>
bool RulesBoard<V>::is_killer_move_ai(const MoveType& move) {
    const std::int32_t dx = move.to_x - move.from_x;
    const std::int32_t dz = move.to_z - move.from_z;
    return dx * dx + dz * dz > 3;
}

template <class V>
bool RulesBoard<V>::is_valid_killer_move_ai(const MoveType& move) const {
    const Stone* middle = stones_on_board[(move.from_x + move.to_x) / 2][(move.from_z + move.to_z) / 2];
    const Stone* mover = stones_on_board[move.from_x][move.from_z];
    return middle != nullptr && mover != nullptr && middle->is_white != mover->is_white;
}

template <class V>
std::int32_t RulesBoard<V>::capture_adjustment(const Stone& stone) const {
    assert(extra_values != nullptr && "RulesBoard: a capture needs the position weights");
    const std::int32_t weight = (*extra_values)[stone.current_x][stone.current_z];
    return stone.value >= 0 ? weight + stone.value : -weight + stone.value;
}

// Step 1. A capture takes the jumped stone off the board and lowers `value` by its adjustment.
// Step 2. The mover goes from its origin to its destination.
template <class V>
void RulesBoard<V>::make_move(const MoveType& move) {
    if (move.removed_stone != nullptr) {
        stones_on_board[(move.from_x + move.to_x) / 2][(move.from_z + move.to_z) / 2] = nullptr;
        value -= capture_adjustment(*move.removed_stone);
    }
    Stone* mover = stones_on_board[move.from_x][move.from_z];
    stones_on_board[move.to_x][move.to_z] = mover;
    stones_on_board[move.from_x][move.from_z] = nullptr;
    mover->current_x = move.to_x;
    mover->current_z = move.to_z;
}

// Step 1. The mover goes back to its origin.
// Step 2. A captured stone returns to the point it still names, and `value` gets its
//         adjustment back.
template <class V>
void RulesBoard<V>::undo_move(const MoveType& move) {
    Stone* mover = stones_on_board[move.to_x][move.to_z];
    stones_on_board[move.from_x][move.from_z] = mover;
    stones_on_board[move.to_x][move.to_z] = nullptr;
    mover->current_x = move.from_x;
    mover->current_z = move.from_z;
    if (move.removed_stone != nullptr) {
        Stone& removed = *move.removed_stone;
        stones_on_board[removed.current_x][removed.current_z] = &removed;
        value += capture_adjustment(removed);
    }
}

namespace {

// The number of white and black stones on a board.
struct StoneCount {
    int white = 0;
    int black = 0;
};

template <class Grid>
StoneCount count_stones(const Grid& grid) {
    StoneCount count;
    for (const auto& row : grid) {
        for (const auto* stone : row) {
            if (stone != nullptr) {
                (stone->is_white ? count.white : count.black) += 1;
            }
        }
    }
    return count;
}

}  // namespace

template <class V>
std::int32_t RulesBoard<V>::game_over() const {
    const StoneCount count = count_stones(stones_on_board);
    if (count.black == 0) {
        return -1;
    }
    return count.white == 0 ? 1 : 0;
}

template <class V>
bool RulesBoard<V>::check_draw() const {
    const StoneCount count = count_stones(stones_on_board);
    return (count.black == 2 && count.white == 2) || (count.black == 1 && count.white == 1);
}

template class StoneOf<Game12>;
template class StoneOf<Game15>;
template class RulesBoard<Game12>;
template class RulesBoard<Game15>;

}  // namespace alq
