// rules_support.hpp: boards from position text, boards of named stones, weights, snapshots, seeded
// positions.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <random>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "reference_mover.hpp"
#include "rules/board.hpp"
#include "rules/notation.hpp"

namespace alq::testing {

// The reference board of a variant.
template <class V>
const reference::Shape& shape_of() {
    if constexpr (std::is_same_v<V, Game12>) {
        return reference::shape12();
    } else {
        return reference::shape15();
    }
}

// Position weights that differ on every cell, so a weight read at the wrong point shows.
template <class V>
WeightTable<V> distinct_weights() {
    WeightTable<V> weights{};
    for (int x = 0; x < V::rows; ++x) {
        for (int z = 0; z < V::columns; ++z) {
            weights[x][z] = 1 + 3 * x + 7 * z;
        }
    }
    return weights;
}

// +1 when black is to move in `text`, -1 for white.
inline std::int32_t side_of(std::string_view text) {
    return text.back() == 'b' ? 1 : -1;
}

// A position read from text and installed on a board with distinct weights in force. Not
// movable: the board points into it.
template <class V>
struct Loaded {
    explicit Loaded(std::string_view text) {
        std::string error;
        position = Position<V>::parse(text, error);
        EXPECT_TRUE(position.has_value()) << text << ": " << error;
        if (position) {
            position->install(board);
        }
        board.extra_values = &weights;
    }
    Loaded(const Loaded&) = delete;
    Loaded& operator=(const Loaded&) = delete;

    std::string text(std::int32_t side) const { return Position<V>::format(board, side); }

    WeightTable<V> weights = distinct_weights<V>();
    std::optional<Position<V>> position;
    RulesBoard<V> board;
};

// A board of stones named as a match names them ("S0", "S1", ... in row-major order), which
// the board owns, with distinct weights in force.
template <class V>
struct StoneBoard {
    using Stone = StoneOf<V>;

    explicit StoneBoard(std::string_view text) {
        const reference::Board cells = reference::read(text);
        int made = 0;
        for (int x = 0; x < V::rows; ++x) {
            for (int z = 0; z < V::columns; ++z) {
                const char letter = cells.at({x, z});
                if (letter != 'W' && letter != 'B') {
                    continue;
                }
                Stone& stone = *owned.emplace_back(std::make_unique<Stone>());
                stone.is_white = letter == 'W';
                stone.is_active = true;
                stone.name = "S" + std::to_string(made++);
                stone.value = stone.is_white ? -10 : 10;
                stone.set_position(x, z);
                board.stones_on_board[x][z] = &stone;
                stones.push_back(&stone);
            }
        }
        board.extra_values = &weights;
    }
    StoneBoard(const StoneBoard&) = delete;
    StoneBoard& operator=(const StoneBoard&) = delete;

    Stone* at(int x, int z) const { return board.stones_on_board[x][z]; }

    std::vector<std::unique_ptr<Stone>> owned;
    WeightTable<V> weights = distinct_weights<V>();
    RulesBoard<V> board;
    std::vector<Stone*> stones;  // every stone made, on the board or not
};

// Everything the rules may change: the grid, each stone's fields, the capture balance and the
// counters.
template <class V>
struct Snapshot {
    struct StoneState {
        std::int32_t x, z, value;
        bool is_active;
        friend bool operator==(const StoneState&, const StoneState&) = default;
    };
    typename RulesBoard<V>::Grid grid;
    std::vector<StoneState> stones;
    std::int32_t value, index_1, index_2;
    friend bool operator==(const Snapshot&, const Snapshot&) = default;
};

template <class V>
Snapshot<V> snapshot(const RulesBoard<V>& board, const std::vector<StoneOf<V>*>& stones) {
    Snapshot<V> shot{board.stones_on_board, {}, board.value, board.index_1, board.index_2};
    for (const StoneOf<V>* stone : stones) {
        shot.stones.push_back({stone->current_x, stone->current_z, stone->value, stone->is_active});
    }
    return shot;
}

// The stones on a board, row-major.
template <class V>
std::vector<StoneOf<V>*> stones_on(const RulesBoard<V>& board) {
    std::vector<StoneOf<V>*> stones;
    for (const auto& row : board.stones_on_board) {
        for (StoneOf<V>* stone : row) {
            if (stone != nullptr) {
                stones.push_back(stone);
            }
        }
    }
    return stones;
}

// Seeded positions of a variant, both sides to move: those met along random games from the
// start, and random placements (every point W, B or empty, within each side's stone count).
template <class V>
std::vector<std::string> random_positions(unsigned seed, int games, int placements) {
    const reference::Shape& shape = shape_of<V>();
    std::mt19937 random(seed);
    std::vector<std::string> texts;
    for (int game = 0; game < games; ++game) {
        reference::Board board = reference::read(Position<V>::start_text());
        for (int ply = 0; ply < 60; ++ply) {
            const auto moves = reference::moves(shape, board);
            if (moves.empty()) {
                break;
            }
            board = reference::play(board, moves[random() % moves.size()]);
            if (ply % 7 == 3) {
                texts.push_back(reference::write(board));
            }
        }
    }
    for (int n = 0; n < placements; ++n) {
        reference::Board board = reference::read(Position<V>::start_text());
        int white = 0;
        int black = 0;
        for (int x = 0; x < board.rows; ++x) {
            for (char& cell : board.cells[static_cast<std::size_t>(x)]) {
                if (cell == '-') {
                    continue;
                }
                const unsigned roll = random() % 10;
                cell = roll < 3 && white < V::stones_per_side   ? (++white, 'W')
                       : roll < 6 && black < V::stones_per_side ? (++black, 'B')
                                                                : '.';
            }
        }
        board.side = random() % 2 == 0 ? 'w' : 'b';
        texts.push_back(reference::write(board));
    }
    return texts;
}

}  // namespace alq::testing
