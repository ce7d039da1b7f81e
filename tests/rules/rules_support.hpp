// rules_support.hpp: boards from position text, scene boards, weights, snapshots, seeded positions.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <random>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include <glm/vec3.hpp>

#include "platform/engine.hpp"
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

// A board whose stones stand on scene objects, as in a match: stone objects at world
// (x, 0, z), player 1's tray slots at (-10 - i, 0, 0), player 2's at (10 + i, 0, 0).
template <class V>
struct SceneBoard {
    using Stone = StoneOf<V>;
    using WhiteStone = std::conditional_t<std::is_same_v<V, Game12>, player1Stone, player16_1Stone>;
    using BlackStone = std::conditional_t<std::is_same_v<V, Game12>, player2Stone, player16_2Stone>;

    explicit SceneBoard(std::string_view text) {
        const reference::Board cells = reference::read(text);
        int made = 0;
        for (int x = 0; x < V::rows; ++x) {
            for (int z = 0; z < V::columns; ++z) {
                const char letter = cells.at({x, z});
                if (letter != 'W' && letter != 'B') {
                    continue;
                }
                engine::GameObject& object = engine.create_object("S" + std::to_string(made++));
                Stone& stone = letter == 'W'
                                   ? static_cast<Stone&>(object.add_component<WhiteStone>())
                                   : static_cast<Stone&>(object.add_component<BlackStone>());
                stone.is_white = letter == 'W';
                stone.is_active = true;
                stone.name = object.name();
                stone.value = stone.is_white ? -10 : 10;
                stone.set_position(x, z);
                object.set_position(glm::vec3(x, 0, z));
                board.stones_on_board[x][z] = &stone;
                stones.push_back(&stone);
            }
        }
        for (int i = 0; i < V::stones_per_side; ++i) {
            board.player_stones_1_pos.emplace_back(-10 - i, 0, 0);
            board.player_stones_2_pos.emplace_back(10 + i, 0, 0);
        }
        board.extra_values = &weights;
    }
    SceneBoard(const SceneBoard&) = delete;
    SceneBoard& operator=(const SceneBoard&) = delete;

    Stone* at(int x, int z) const { return board.stones_on_board[x][z]; }

    engine::Engine engine;
    WeightTable<V> weights = distinct_weights<V>();
    RulesBoard<V> board;
    std::vector<Stone*> stones;  // every stone made, on the board or not
};

// Everything the rules may change: the grid, each stone's fields and scene position, the
// capture balance and the counters.
template <class V>
struct Snapshot {
    struct StoneState {
        std::int32_t x, z, value;
        bool is_active;
        glm::vec3 world;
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
        const engine::GameObject* object = stone->game_object();
        shot.stones.push_back({stone->current_x, stone->current_z, stone->value, stone->is_active,
                               object != nullptr ? object->position() : glm::vec3(-1)});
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
