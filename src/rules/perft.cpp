// perft.cpp: leaf counts of the legal-move tree.
#include "rules/perft.hpp"

namespace alq {

// Walks the move tree depth first on one shared board, undoing each move before its next sibling
// is tried. perft_divide plays the first ply itself and leaves each subtree to perft.
template <class V>
std::uint64_t perft(RulesBoard<V>& board, int depth, std::int32_t team) {
    if (depth <= 0) {
        return 1;
    }
    const MoveList<V> moves = board.all_moves(team);
    // The last ply is counted without being played. A side with no moves gives 0, so lines that
    // end early add nothing.
    if (depth == 1) {
        return static_cast<std::uint64_t>(moves.size());
    }
    std::uint64_t leaves = 0;
    for (const MoveOf<V>& move : moves) {
        board.make_move(move);
        leaves += perft(board, depth - 1, -team);
        board.undo_move(move);
    }
    return leaves;
}

template <class V>
std::vector<std::pair<MoveOf<V>, std::uint64_t>> perft_divide(RulesBoard<V>& board, int depth,
                                                              std::int32_t team) {
    std::vector<std::pair<MoveOf<V>, std::uint64_t>> counts;
    // No root move to split by: the result is empty, though perft gives 1 here. At depth 1 each
    // move counts 1.
    if (depth <= 0) {
        return counts;
    }
    for (const MoveOf<V>& move : board.all_moves(team)) {
        board.make_move(move);
        counts.emplace_back(move, perft(board, depth - 1, -team));
        board.undo_move(move);
    }
    return counts;
}

// The template bodies are in this source file, so other files link to these instantiations.
template std::uint64_t perft(RulesBoard<Game12>&, int, std::int32_t);
template std::uint64_t perft(RulesBoard<Game15>&, int, std::int32_t);
template std::vector<std::pair<Move, std::uint64_t>> perft_divide(RulesBoard<Game12>&, int,
                                                                  std::int32_t);
template std::vector<std::pair<Move16, std::uint64_t>> perft_divide(RulesBoard<Game15>&, int,
                                                                    std::int32_t);

}  // namespace alq
