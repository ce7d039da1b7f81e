// search_setup.hpp: readying a board for the command line's deterministic searches.
#pragma once

#include <cstdint>
#include <memory>

#include "opponent/opponent.hpp"
#include "opponent/weights.hpp"
#include "engine/random.hpp"
#include "rules/notation.hpp"

namespace alq::app {

// Puts the position on a rules board that counts its captures with `weights`: the default
// table unless another of the static tables is named.
template <class V>
void install_weighted(RulesBoard<V>& board, Position<V>& position,
                      const WeightTable<V>* weights = &WeightTables<V>::default_table) {
    board.extra_values = weights;
    position.install(board);
}

// Puts the position on the board and sets up a search for black as the computer's turn does:
// the settings level, the capture balance, every random draw 0 and no previous computer move.
template <class V>
void prepare_search(ComputerOpponent<V>& board, Position<V>& position, int level,
                    std::int32_t value) {
    position.install(board);
    board.set_difficulty(level);
    board.value = value;
    board.random_factory = [] { return std::make_unique<engine::ConstantRandom>(0.0); };
    board.AI = 1;
    board.MINALPHA = kMinAlphaFactor * board.AI;
    board.search_nodes = 0;
}

}  // namespace alq::app
