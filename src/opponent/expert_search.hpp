// expert_search.hpp: the Expert, an opponent beyond the three levels: iterative deepening over a
// negamax alpha-beta search with principal-variation windows, a transposition table keyed by
// Zobrist keys, move ordering (the table's move, captures, killers, history), a quiescence
// search over captures, won and lost scores by their distance, and the match's draw counts.
//
// The search is bounded by nodes, not time, so a position and a budget give the same move on
// every machine. It keeps its own stack of nodes instead of recursing, so it can stop after any
// number of nodes and go on later exactly where it stopped: the game thinks over many frames
// with it, in slices, and still plays the move that one long call would play.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "opponent/expert_eval.hpp"
#include "opponent/expert_position.hpp"

namespace alq::tables {
template <class V>
class EndgameTables;
}  // namespace alq::tables

namespace alq::expert {

// Scores: a win scores kWinScore less the plies up to and including the move that captures the
// last stone or leaves the other side blocked; a loss the negative; a draw 0. Every other score
// lies well inside kWonBound.
inline constexpr int kWinScore = 30000;
inline constexpr int kMaxPly = 128;
inline constexpr int kWonBound = kWinScore - kMaxPly;

// The plies to a win (positive) or a loss (negative) that a score stands for; 0 for any other
// score.
inline int plies_to_end(int score) {
    if (score >= kWonBound) {
        return kWinScore - score;
    }
    if (score <= -kWonBound) {
        return -(kWinScore + score);
    }
    return 0;
}

// The score as `think` prints it: "win K", "loss K" or the number.
std::string score_text(int score);

// The default budget of one move, in nodes.
inline constexpr std::int64_t kDefaultNodeBudget = 400'000;

// The default cost of a draw to the side that searches. Against an eighth of its budget it
// raised the Expert's score from 53.5 % to 57.5 % (12 game) and from 54.0 % to 57.2 % (15 game),
// 200 games each; 25, 120 and 150 did no better.
inline constexpr int kDefaultContempt = 60;

// The default share of the evaluation that a table draw keeps at a leaf. Against hard:fixed
// (12 game, 200 games, seed 1) half scored 79.0 % where the whole evaluation scored 77.5 %; as a
// plain draw it cost 4 points against Hard.
inline constexpr int kDefaultTableDrawShare = 50;

// Whether a line that comes back to a board of the game scores as a draw: in the 15 game, which
// plays without the plan. Beside the 12 game's plan it drew more against the passive top level
// than the plan alone.
template <class V>
inline constexpr bool kSeenBoardsDraw = !kPlansOn<V>;

// A board as the stones of both sides and the side to move.
struct SeenBoard {
    std::uint64_t white = 0;
    std::uint64_t black = 0;
    bool white_to_move = true;
    bool operator==(const SeenBoard&) const = default;
};

// The board of a position, as SearchOptions::seen keeps it.
template <class V>
SeenBoard seen_board(const PositionCore<V>& state) {
    return {state.white, state.black, state.white_to_move};
}

// How one search runs.
struct SearchOptions {
    std::int64_t node_budget = kDefaultNodeBudget;  // the first depth always completes
    int max_depth = 64;                             // deepest iteration
    bool use_table = true;                          // the transposition table
    // What a draw costs the side to move at the root, in hundredths of a stone (its opponent
    // gains as much), so that the Expert plays on rather than settles for the quiet count.
    int contempt = kDefaultContempt;
    EvalWeights weights{};
    // The process's endgame tables, once built: the root's move where they cover it, and
    // their values at the nodes they cover.
    bool endgame_tables = true;
    // What a position that the tables draw is worth at a leaf, in hundredths of the way from
    // the draw's score to the evaluation: 100 evaluates it whole, 0 scores it as a draw.
    int table_draw_share = kDefaultTableDrawShare;
    // The boards at which the root's side was to move earlier in the game, the root's own
    // among them. Where kSeenBoardsDraw holds, a line that comes back to one of them has made
    // no progress: the side could only play it again, so it scores as a draw. Empty for a
    // position without a history.
    std::vector<SeenBoard> seen;
};

// Keeps the boards of a game that a search was begun on, for SearchOptions::seen: only those
// since the last capture (no earlier board can come back, having more stones), and only those
// before the board added last, by its quiet count, so that after a move is taken back, or in a
// new game, no board of a line no longer played is kept.
class SeenBoards {
public:
    // Adds the board that a search begins on, `quiet` quiet moves after the last capture.
    void add(const SeenBoard& board, int quiet);
    const std::vector<SeenBoard>& boards() const { return boards_; }

private:
    std::vector<SeenBoard> boards_;
    std::vector<int> quiet_;  // each board's quiet count
};

// What the endgame tables say of a root that they cover, for the side to move.
struct TableVerdict {
    enum class Result : std::uint8_t { Win, Draw, Loss };
    Result result = Result::Draw;
    int depth = 0;  // the plies to conversion of a win or a loss
    CoreMove move = kNoCoreMove;
};

// The verdict as `think` prints it: "table win K", "table draw" or "table loss K".
std::string verdict_text(const TableVerdict& verdict);

// Scores of the positions that the tables decide: a win in d plies to conversion at ply p
// scores kTableWinScore - p - d, a loss the negative. They lie above every evaluation and below
// every proven end.
inline constexpr int kTableWinScore = 20000;

// What one completed depth found: the root's score for the side to move, the nodes searched
// so far, and the principal variation.
struct DepthReport {
    int depth = 0;
    int score = 0;
    std::int64_t nodes = 0;
    std::vector<CoreMove> pv;
};

// The Expert's search on one variant. One object serves many searches; its table is reused
// (entries of earlier searches count as empty).
template <class V>
class ExpertSearch {
public:
    // A table of 2^table_bits entries.
    explicit ExpertSearch(int table_bits = 19);
    ~ExpertSearch();
    ExpertSearch(const ExpertSearch&) = delete;
    ExpertSearch& operator=(const ExpertSearch&) = delete;

    // Begins a search of `root`. A root whose side to move has lost, or that the quiet count
    // has drawn, is finished at once with no move.
    void start(const PositionCore<V>& root, const SearchOptions& options);
    // Searches up to `nodes` more nodes; true once the search has finished.
    bool step(std::int64_t nodes);
    // Runs the search to its end.
    void run();

    bool finished() const { return finished_; }
    // Where the tables cover the root: the deepest completed depth's move if it wins outright,
    // or if the root is drawn and the move keeps the draw (the search's choice among drawing
    // moves keeps what chances a fallible opponent gives); else the tables' move. Elsewhere
    // that depth's move, or kNoCoreMove.
    CoreMove best_move() const;
    // The tables' verdict on the root, when they cover it (its move is then kNoCoreMove
    // otherwise).
    const TableVerdict* table_verdict() const {
        return verdict_.move != kNoCoreMove ? &verdict_ : nullptr;
    }
    // That depth's score (0 before the first depth completes).
    int best_score() const { return reports_.empty() ? 0 : reports_.back().score; }
    const std::vector<DepthReport>& reports() const { return reports_; }
    std::int64_t nodes() const { return nodes_; }

private:
    struct Frame;
    struct TableEntry;
    // Where a node of the stack stands: not yet entered, about to try its next move, or
    // waiting for the child it is searching.
    enum class Stage : std::uint8_t { Enter, NextMove, AfterChild };

    // Pushes a node on the stack.
    void push(const PositionCore<V>& state, int depth, int alpha, int beta, bool pv_node);
    // The first visit of the node on top: the end of the game, the draw counts, the table, the
    // stand-pat score and the move list. May return at once.
    void enter(Frame& frame);
    // Whether a node's board, with the root's side to move and no capture since the root, is
    // one of the boards seen earlier in the game.
    bool comes_back(const Frame& frame) const;
    // Orders the node's moves: the table's move, captures, killers, then history.
    void order_moves(Frame& frame, CoreMove table_move);
    // Tries the next move of the node on top, or finishes the node.
    void next_move(Frame& frame);
    // Takes a child's score back into its parent.
    void after_child(Frame& frame);
    // What a draw is worth to the side to move at the node.
    int draw_score(const Frame& frame) const;
    // The node's evaluation for its side to move, faded by the node's own quiet count.
    int stand_pat(const Frame& frame, const SideFacts& mine) const;
    // Hands a node's score to its parent and pops it.
    void give_back(int score);
    // A finished depth: its report, and whether to go deeper.
    void complete_depth(int score);

    std::uint64_t key_of(const PositionCore<V>& state, int depth, int fade_quiet) const;
    const TableEntry* probe(std::uint64_t key) const;
    void store(std::uint64_t key, int depth, int score, int ply, int alpha, int beta,
               CoreMove move);

    std::vector<Frame> frames_;
    int top_ = -1;
    int returned_ = 0;

    std::vector<TableEntry> table_;
    std::uint64_t table_mask_ = 0;
    std::uint16_t generation_ = 0;

    std::vector<std::array<CoreMove, 2>> killers_;
    std::vector<int> history_;  // [side][from][to]
    std::vector<std::vector<CoreMove>> pv_;
    std::vector<int> pv_length_;

    PositionCore<V> root_{};
    SearchOptions options_{};
    const tables::EndgameTables<V>* tables_ = nullptr;
    TableVerdict verdict_{};
    std::vector<CoreMove> drawing_moves_;  // the root's moves that keep a table draw
    int depth_ = 0;
    std::int64_t nodes_ = 0;
    bool finished_ = true;
    CoreMove best_move_ = kNoCoreMove;
    std::vector<DepthReport> reports_;
};

extern template class ExpertSearch<Game12>;
extern template class ExpertSearch<Game15>;

}  // namespace alq::expert
