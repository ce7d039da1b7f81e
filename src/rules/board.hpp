// board.hpp: the board model of both variants (stones, moves, the grid) and the rule
// operations on it: reach, move generation, captures, make and undo, and the end-of-game test.
//
// Public names, 12 game / 15 game:
//   playerStone / playerStone16, Move / Move16, and the rule operations of RulesBoard<Game12> /
//   RulesBoard<Game15>, on which the match controllers BoardManager / BoardManager16 play. The
//   stones' scene objects (player1Stone, player2Stone / player16_1Stone, player16_2Stone) and
//   the trays they park in belong to the match (match/stones.hpp).
//
// Team numbers: +1 is player 2 (black, stone value +10, the computer's side), -1 is player 1
// (white, stone value -10, moves first).
#pragma once

#include <array>
#include <cassert>
#include <cstring>
#include <new>
#include <type_traits>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "rules/position_core.hpp"
#include "rules/reach.hpp"
#include "rules/variant.hpp"

namespace alq {

template <class V>
using ReachGrid = CellGrid<bool, V::rows, V::columns>;

// The size of a stone's value: +10 for a black stone, -10 for a white one.
inline constexpr std::int32_t kStoneValue = 10;

// A step goes to a squared distance of 1 (straight) or 2 (diagonal), a jump to 4 or 8: a move
// to a squared distance above this is a jump.
inline constexpr std::int64_t kLongestStepSquared = 3;

// True when (to_x, to_z) lies further than a step from (from_x, from_z): the move is a jump.
constexpr bool is_jump_distance(std::int32_t from_x, std::int32_t from_z, std::int32_t to_x,
                                std::int32_t to_z) {
    const std::int64_t dx = std::int64_t{to_x} - from_x;
    const std::int64_t dz = std::int64_t{to_z} - from_z;
    return dx * dx + dz * dz > kLongestStepSquared;
}

// The row (or column) of the point that a jump between rows (columns) a and b passes over:
// halfway, halves taken as integers (coordinates are never negative).
constexpr std::int32_t midpoint(std::int32_t a, std::int32_t b) {
    return (a + b) / 2;
}

template <class V>
using WeightTable = CellGrid<std::int32_t, V::rows, V::columns>;

// A stone of either side. In a match a scene object carries it (match/stones.hpp); a stone may
// also stand free where only the rules need it, as in the command line. Polymorphic, so that
// the match can tell a stone on a scene object from a free one.
template <class V>
class StoneOf {
public:
    StoneOf() = default;
    StoneOf(const StoneOf&) = default;
    StoneOf& operator=(const StoneOf&) = default;
    virtual ~StoneOf() = default;

    bool is_white = false;       // player 1's stones are white
    bool is_active = false;      // in play; a capture in play clears it
    std::string name;            // the scene object's name, copied by the setup
    std::int32_t value = 0;      // +10 black, -10 white: the sign is the team number
    std::int32_t current_x = 0;  // row of the point the stone stands on
    std::int32_t current_z = 0;  // column of that point
    bool animating = false;      // gliding to its new point

    void set_position(std::int32_t x, std::int32_t z) {
        current_x = x;
        current_z = z;
    }
    // The points reachable from (x, z) by a step or a jump, whatever stands on them. All false
    // for a cell that is not a point or lies outside the grid.
    ReachGrid<V> all_possible_move(std::int32_t x, std::int32_t z) const;
    ReachGrid<V> my_possible_moves() const { return all_possible_move(current_x, current_z); }
};

using playerStone = StoneOf<Game12>;
using playerStone16 = StoneOf<Game15>;

// A move of the 12 game. `name` views the moving stone's name, which lives as long as the stone.
struct Move {
    std::int32_t from_x = -1;
    std::int32_t from_z = -1;
    std::int32_t to_x = -1;
    std::int32_t to_z = -1;
    playerStone* removed_stone = nullptr;
    std::string_view name;

    Move() = default;
    Move(std::int32_t from_x, std::int32_t from_z, std::int32_t to_x, std::int32_t to_z,
         playerStone* removed_stone, std::string_view name)
        : from_x(from_x),
          from_z(from_z),
          to_x(to_x),
          to_z(to_z),
          removed_stone(removed_stone),
          name(name) {}
};

// A move of the 15 game: the same record with its last two fields in the other order.
struct Move16 {
    std::int32_t from_x = -1;
    std::int32_t from_z = -1;
    std::int32_t to_x = -1;
    std::int32_t to_z = -1;
    std::string_view name;
    playerStone16* removed_stone = nullptr;

    Move16() = default;
    Move16(std::int32_t from_x, std::int32_t from_z, std::int32_t to_x, std::int32_t to_z,
           playerStone16* removed_stone, std::string_view name)
        : from_x(from_x),
          from_z(from_z),
          to_x(to_x),
          to_z(to_z),
          name(name),
          removed_stone(removed_stone) {}
};

template <class V>
struct MoveRecordOf;
template <>
struct MoveRecordOf<Game12> {
    using type = Move;
};
template <>
struct MoveRecordOf<Game15> {
    using type = Move16;
};
template <class V>
using MoveOf = typename MoveRecordOf<V>::type;

// True for the no-move record: all four coordinates -1.
template <class M>
bool is_no_move(const M& move) {
    return move.from_x == -1 && move.from_z == -1 && move.to_x == -1 && move.to_z == -1;
}

// An ordered list of moves in fixed storage: building one never touches the heap and never
// initialises unused slots. Its capacity bounds the moves of any position: every point's whole
// reach.
template <class V>
class MoveList {
public:
    using value_type = MoveOf<V>;
    static constexpr int capacity = V::points * kReachCapacity;
    static_assert(std::is_trivially_copyable_v<value_type> &&
                  std::is_trivially_destructible_v<value_type>);

    MoveList() {}
    MoveList(const MoveList& other) : size_(other.size_) {
        std::memcpy(storage_, other.storage_, sizeof(value_type) * static_cast<std::size_t>(size_));
    }
    MoveList& operator=(const MoveList& other) {
        size_ = other.size_;
        std::memcpy(storage_, other.storage_, sizeof(value_type) * static_cast<std::size_t>(size_));
        return *this;
    }

    void push_back(const value_type& move) {
        assert(size_ < capacity && "MoveList: more moves than any position can have");
        new (&storage_[sizeof(value_type) * static_cast<std::size_t>(size_++)]) value_type(move);
    }
    void clear() { size_ = 0; }
    int size() const { return size_; }
    bool empty() const { return size_ == 0; }
    const value_type& operator[](int index) const { return begin()[index]; }
    const value_type* begin() const {
        return std::launder(reinterpret_cast<const value_type*>(storage_));
    }
    const value_type* end() const { return begin() + size_; }

private:
    alignas(value_type) unsigned char storage_[sizeof(value_type) * capacity];
    int size_ = 0;
};

// The board state that the rules read and change, with the rule operations. The match
// controller of each variant owns one; the levels' search plays on one of its own.
template <class V>
class RulesBoard {
public:
    using Stone = StoneOf<V>;
    using MoveType = MoveOf<V>;
    using Grid = CellGrid<Stone*, V::rows, V::columns>;

    RulesBoard() = default;

    // --- Board state ---
    Grid stones_on_board{};                        // null for an empty point
    std::int32_t value = 0;                        // capture balance, counted for black
    const WeightTable<V>* extra_values = nullptr;  // position weights in force
    std::int32_t index_1 = -1;                     // black stones captured in play, minus one
    std::int32_t index_2 = -1;                     // white stones captured in play, minus one
    Stone* selected_stone = nullptr;
    bool is_white_turn = true;

    // --- Move generation ---
    // The legal moves of the stone at [x, z], ordered by destination in row-major order.
    MoveList<V> get_moves_from_position(std::int32_t x, std::int32_t z) const;
    // The legal moves of a side (+1 black, -1 white), by origin then destination in row-major
    // order. Any other argument gives an empty list.
    MoveList<V> all_moves(std::int32_t ai_or_player) const;
    // The position on the board as masks, with the side to move (+1 black, -1 white) and the
    // moves without a capture so far.
    PositionCore<V> core_position(std::int32_t side_to_move, int quiet = 0) const {
        return PositionCore<V>::read(stones_on_board, side_to_move, quiet);
    }
    // The record of the move from cell bit `from` to `to` on this board: its mover's name and,
    // for a capture, the stone on the midpoint.
    MoveType record_of(int from, int to, bool capture) const;
    // Calls `visit(move)` for each legal move of the stone at [x, z], in get_moves_from_position
    // order, until it returns false. Returns false when stopped early.
    template <class Visit>
    bool visit_moves_from(std::int32_t x, std::int32_t z, Visit&& visit) const;
    // The same over the moves of a side, in all_moves order.
    template <class Visit>
    bool visit_all_moves(std::int32_t ai_or_player, Visit&& visit) const;

    // --- Captures ---
    // The target is more than one point from the selected stone. It tests the distance only;
    // the caller has made sure the target is in the stone's reach. False with no stone selected.
    bool is_killer_move(std::int32_t nx, std::int32_t nz) const;
    // Not only a test, despite its name: when the selected stone's jump onto (pos_x, pos_z) is a
    // legal capture it carries the capture out, taking the jumped stone off the board and
    // counting it (index_1 or index_2), and returns it; otherwise it returns null and changes
    // nothing. The mover itself stays where it is; the match parks the captured stone's object.
    Stone* is_valid_killer_move(std::int32_t pos_x, std::int32_t pos_z);
    // The move goes further than a step. Reads only the move.
    static bool is_killer_move_ai(const MoveType& move);
    // The move's midpoint holds a stone of the other colour than its origin's. Changes nothing.
    bool is_valid_killer_move_ai(const MoveType& move) const;

    // --- Make and undo (the search's) ---
    // The amount by which capturing `stone` lowers `value`: sign(value) * (weight + 10), with
    // the weight of the point where the stone stands.
    std::int32_t capture_adjustment(const Stone& stone) const {
        return capture_adjustment_at(stone, stone.current_x, stone.current_z);
    }
    // The same for the stone standing at (x, z).
    std::int32_t capture_adjustment_at(const Stone& stone, std::int32_t x, std::int32_t z) const;
    void make_move(const MoveType& move);
    void undo_move(const MoveType& move);

    // --- End of game ---
    // -1: no black stone left (white won, also for an empty board); 1: no white stone left;
    // 0: the match goes on.
    std::int32_t game_over() const;
    // Both sides have exactly two stones, or both exactly one. A query only: the turn loop
    // does not consult it, so it declares nothing.
    bool check_draw() const;
};

// The moves come from the position's generator; each is recorded with the board's stones.
template <class V>
template <class Visit>
bool RulesBoard<V>::visit_moves_from(std::int32_t x, std::int32_t z, Visit&& visit) const {
    if (!V::is_point(x, z)) {
        return true;
    }
    const Stone* stone = stones_on_board[x][z];
    if (stone == nullptr) {
        return true;
    }
    return core_position(stone->is_white ? -1 : 1)
        .for_each_move_from(cell_bit<V>(x, z), [&](int from, int to, bool capture) {
            return visit(record_of(from, to, capture));
        });
}

template <class V>
template <class Visit>
bool RulesBoard<V>::visit_all_moves(std::int32_t ai_or_player, Visit&& visit) const {
    if (ai_or_player != 1 && ai_or_player != -1) {
        return true;
    }
    return core_position(ai_or_player).for_each_move([&](int from, int to, bool capture) {
        return visit(record_of(from, to, capture));
    });
}

template <class V>
inline typename RulesBoard<V>::MoveType RulesBoard<V>::record_of(int from, int to,
                                                                 bool capture) const {
    const Stone* mover = stones_on_board[bit_row<V>(from)][bit_column<V>(from)];
    Stone* captured = nullptr;
    if (capture) {
        const int mid = mid_bit(from, to);
        captured = stones_on_board[bit_row<V>(mid)][bit_column<V>(mid)];
    }
    return MoveType(bit_row<V>(from), bit_column<V>(from), bit_row<V>(to), bit_column<V>(to),
                    captured, mover != nullptr ? std::string_view(mover->name) : "");
}

template <class V>
inline std::int32_t RulesBoard<V>::capture_adjustment_at(const Stone& stone, std::int32_t x,
                                                         std::int32_t z) const {
    assert(extra_values != nullptr && "RulesBoard: a capture needs the position weights");
    const std::int32_t weight = (*extra_values)[x][z];
    return stone.value >= 0 ? weight + stone.value : -weight + stone.value;
}

// Step 1. A capture takes the jumped stone off the board and lowers `value` by its adjustment.
// Step 2. The mover goes from its origin to its destination.
template <class V>
inline void RulesBoard<V>::make_move(const MoveType& move) {
    if (move.removed_stone != nullptr) {
        stones_on_board[midpoint(move.from_x, move.to_x)][midpoint(move.from_z, move.to_z)] =
            nullptr;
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
inline void RulesBoard<V>::undo_move(const MoveType& move) {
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

extern template class StoneOf<Game12>;
extern template class StoneOf<Game15>;
extern template class RulesBoard<Game12>;
extern template class RulesBoard<Game15>;

}  // namespace alq
