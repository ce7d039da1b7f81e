// expert_search.cpp: the Expert's search: iterative deepening over negamax alpha-beta with
// principal-variation windows and quiescence, driven from an explicit stack of nodes.
#include "opponent/expert_search.hpp"

#include <algorithm>
#include <array>
#include <bit>
#include <cstdlib>
#include <limits>
#include <optional>

#include "tables/shared_tables.hpp"

namespace alq::expert {

namespace {

// Wider than any score.
constexpr int kInfinity = 32000;
// No node of the stack has more moves: every move goes to an empty point, and no point is
// reached from more than kReachCapacity others, so a position has at most
// min(stones, empty points) * kReachCapacity moves, which is below this on both boards.
constexpr int kMaxMoves = 256;
// Moves ordered by these scores, highest first; history scores stay below kKillerScore.
constexpr int kTableMoveScore = 1 << 30;
constexpr int kCaptureScore = 1 << 29;
constexpr int kKillerScore = 1 << 28;
constexpr int kHistoryCap = 1 << 26;

// A fixed stream of well-mixed 64-bit numbers (splitmix64), for the Zobrist keys.
constexpr std::uint64_t mix(std::uint64_t& seed) {
    seed += 0x9E3779B97F4A7C15ull;
    std::uint64_t z = seed;
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
}

// The Zobrist keys: one per (colour, cell), one for black to move, one per quiet count.
struct ZobristKeys {
    std::array<std::array<std::uint64_t, 64>, 2> stone{};
    std::uint64_t black_to_move = 0;
    std::array<std::uint64_t, kAnyDrawQuietMoves + 1> quiet{};
};

constexpr ZobristKeys make_keys() {
    ZobristKeys keys;
    std::uint64_t seed = 0x0A10E20E15ull;
    for (auto& colour : keys.stone) {
        for (std::uint64_t& key : colour) {
            key = mix(seed);
        }
    }
    keys.black_to_move = mix(seed);
    for (std::uint64_t& key : keys.quiet) {
        key = mix(seed);
    }
    return keys;
}

constexpr ZobristKeys kKeys = make_keys();

// A table score counts a win or loss from the node that stores it, not from the root.
int score_to_table(int score, int ply) {
    return score >= kWonBound ? score + ply : score <= -kWonBound ? score - ply : score;
}
int score_from_table(int score, int ply) {
    return score >= kWonBound ? score - ply : score <= -kWonBound ? score + ply : score;
}

}  // namespace

std::string score_text(int score) {
    const int plies = plies_to_end(score);
    if (plies > 0) {
        return "win " + std::to_string(plies);
    }
    if (plies < 0) {
        return "loss " + std::to_string(-plies);
    }
    return std::to_string(score);
}

// Step 1. Boards of another number of stones, or not before this one (a move taken back, a new
//         game), are forgotten.
// Step 2. The board is added once.
void SeenBoards::add(const SeenBoard& board, int quiet) {
    // Step 1.
    const int stones = std::popcount(board.white | board.black);
    std::size_t kept = 0;
    for (std::size_t i = 0; i < boards_.size(); ++i) {
        if (quiet_[i] < quiet && std::popcount(boards_[i].white | boards_[i].black) == stones) {
            boards_[kept] = boards_[i];
            quiet_[kept] = quiet_[i];
            ++kept;
        }
    }
    boards_.resize(kept);
    quiet_.resize(kept);
    // Step 2.
    if (std::find(boards_.begin(), boards_.end(), board) == boards_.end()) {
        boards_.push_back(board);
        quiet_.push_back(quiet);
    }
}

std::string verdict_text(const TableVerdict& verdict) {
    switch (verdict.result) {
        case TableVerdict::Result::Win:
            return "table win " + std::to_string(verdict.depth);
        case TableVerdict::Result::Loss:
            return "table loss " + std::to_string(verdict.depth);
        case TableVerdict::Result::Draw:
            break;
    }
    return "table draw";
}

namespace {

// The tables' verdict on a root that they cover, with its move; no move otherwise.
template <class V>
TableVerdict root_verdict(const tables::EndgameTables<V>* tables, const PositionCore<V>& root) {
    TableVerdict verdict;
    if (tables == nullptr) {
        return verdict;
    }
    const std::optional<tables::TableChoice> choice = tables::best_table_move(
        *tables, tables::TablePosition{root.own(), root.enemy()}, root.quiet);
    if (!choice) {
        return verdict;
    }
    verdict.move = choice->move;
    verdict.depth = choice->value.depth;
    verdict.result =
        choice->value.result == tables::TableValue::Result::Win    ? TableVerdict::Result::Win
        : choice->value.result == tables::TableValue::Result::Loss ? TableVerdict::Result::Loss
                                                                   : TableVerdict::Result::Draw;
    return verdict;
}

}  // namespace

// The moves of a root that the tables draw which keep the draw.
template <class V>
std::vector<CoreMove> moves_keeping_a_draw(const tables::EndgameTables<V>& tables,
                                           const PositionCore<V>& root) {
    std::vector<CoreMove> kept;
    const tables::TablePosition position{root.own(), root.enemy()};
    tables::TableMoveList moves;
    tables::table_moves<V>(position, moves);
    for (int m = 0; m < moves.count; ++m) {
        const CoreMove move = moves.moves[static_cast<std::size_t>(m)];
        const tables::TablePosition child = tables::play_table_move(position, move);
        const std::optional<tables::TableValue> value =
            child.mover == 0 ? std::nullopt
                             : tables.probe(child, move_captures(move) ? 0 : root.quiet + 1);
        if (value && value->result == tables::TableValue::Result::Draw) {
            kept.push_back(move);
        }
    }
    return kept;
}

// One node of the search's stack.
template <class V>
struct ExpertSearch<V>::Frame {
    PositionCore<V> state;
    int depth = 0;  // plies still to search; 0 and below search captures only
    int alpha = 0;
    int beta = 0;
    int original_alpha = 0;
    int ply = 0;
    bool pv_node = false;
    bool quiescent = false;
    bool researching = false;  // the current child is searched again with the full window
    Stage stage{};
    int best = 0;
    CoreMove best_move = kNoCoreMove;
    CoreMove tried = kNoCoreMove;
    int count = 0;
    int next = 0;
    std::uint64_t key = 0;
    // The quiet moves that the evaluation's fade counts: as the rules' count, but only a
    // capture by the root's side starts it again, so a stone given away never restores a score.
    int fade_quiet = 0;
    std::array<CoreMove, kMaxMoves> moves{};
    std::array<int, kMaxMoves> order{};

    void push(CoreMove move) { moves[static_cast<std::size_t>(count++)] = move; }
};

// One entry of the transposition table: the node's key, its score and bound for a depth, and
// its best move. Entries of another generation (an earlier search) count as empty.
template <class V>
struct ExpertSearch<V>::TableEntry {
    std::uint64_t key = 0;
    std::int16_t score = 0;
    CoreMove move = kNoCoreMove;
    std::int8_t depth = 0;
    std::uint8_t bound = 0;
    std::uint16_t generation = 0;
};

namespace {
enum Bound : std::uint8_t { kUpper = 1, kLower = 2, kExact = 3 };
}  // namespace

template <class V>
ExpertSearch<V>::ExpertSearch(int table_bits)
    : frames_(kMaxPly + 2),
      table_(std::size_t{1} << table_bits),
      table_mask_((std::uint64_t{1} << table_bits) - 1),
      killers_(kMaxPly + 2),
      history_(2 * 64 * 64),
      pv_(kMaxPly + 2, std::vector<CoreMove>(kMaxPly + 2)),
      pv_length_(kMaxPly + 2) {}

template <class V>
ExpertSearch<V>::~ExpertSearch() = default;

template <class V>
CoreMove ExpertSearch<V>::best_move() const {
    if (verdict_.move == kNoCoreMove) {
        return best_move_;
    }
    const bool proven_win = !reports_.empty() && plies_to_end(reports_.back().score) > 0;
    const bool keeps_the_draw =
        std::find(drawing_moves_.begin(), drawing_moves_.end(), best_move_) != drawing_moves_.end();
    return proven_win || keeps_the_draw ? best_move_ : verdict_.move;
}

// Step 1. A fresh generation of the table (cleared when the counter wraps), no killers, no
//         history.
// Step 2. A root that is already over gives no move.
// Step 3. Depth 1 goes on the stack.
template <class V>
void ExpertSearch<V>::start(const PositionCore<V>& root, const SearchOptions& options) {
    root_ = root;
    options_ = options;
    options_.max_depth = std::clamp(options_.max_depth, 1, kMaxPly / 2);
    nodes_ = 0;
    reports_.clear();
    best_move_ = kNoCoreMove;
    if (++generation_ == 0) {
        std::fill(table_.begin(), table_.end(), TableEntry{});
        generation_ = 1;
    }
    std::fill(killers_.begin(), killers_.end(), std::array<CoreMove, 2>{});
    std::fill(history_.begin(), history_.end(), 0);

    const bool reads_tables =
        options_.endgame_tables &&
        tables::reach_needed<V>(std::popcount(root.own()), std::popcount(root.enemy()));
    tables_ = reads_tables ? tables::ready_tables<V>() : nullptr;
    verdict_ = root_verdict<V>(tables_, root);
    drawing_moves_.clear();
    if (verdict_.move != kNoCoreMove && verdict_.result == TableVerdict::Result::Draw) {
        drawing_moves_ = moves_keeping_a_draw<V>(*tables_, root);
    }

    if (root.outcome().over()) {
        finished_ = true;
        return;
    }
    finished_ = false;
    depth_ = 1;
    top_ = -1;
    push(root_, depth_, -kInfinity, kInfinity, true);
}

template <class V>
void ExpertSearch<V>::run() {
    while (!step(std::numeric_limits<std::int64_t>::max() / 2)) {
    }
}

template <class V>
void ExpertSearch<V>::push(const PositionCore<V>& state, int depth, int alpha, int beta,
                           bool pv_node) {
    int fade_quiet = state.quiet;
    if (top_ >= 0) {
        const Frame& parent = frames_[static_cast<std::size_t>(top_)];
        const bool root_side_captured =
            move_captures(parent.tried) && parent.state.white_to_move == root_.white_to_move;
        fade_quiet = root_side_captured ? 0 : parent.fade_quiet + 1;
    }
    Frame& frame = frames_[static_cast<std::size_t>(++top_)];
    frame.fade_quiet = fade_quiet;
    frame.state = state;
    frame.depth = depth;
    frame.alpha = alpha;
    frame.beta = beta;
    frame.original_alpha = alpha;
    frame.ply = top_;
    frame.pv_node = pv_node;
    frame.stage = Stage::Enter;
}

// The search pauses only before it enters a node, so a paused search goes on exactly as one
// that never paused.
template <class V>
bool ExpertSearch<V>::step(std::int64_t nodes) {
    const std::int64_t pause_at = nodes_ + nodes;
    while (!finished_) {
        Frame& frame = frames_[static_cast<std::size_t>(top_)];
        switch (frame.stage) {
            case Stage::Enter:
                if (nodes_ >= pause_at) {
                    return false;
                }
                if (depth_ > 1 && nodes_ >= options_.node_budget) {
                    finished_ = true;  // the unfinished depth is dropped
                    return true;
                }
                ++nodes_;
                enter(frame);
                break;
            case Stage::NextMove:
                next_move(frame);
                break;
            case Stage::AfterChild:
                after_child(frame);
                break;
        }
    }
    return true;
}

template <class V>
std::uint64_t ExpertSearch<V>::key_of(const PositionCore<V>& state, int depth,
                                      int fade_quiet) const {
    std::uint64_t key = state.white_to_move ? 0 : kKeys.black_to_move;
    for (std::uint64_t bits = state.white; bits != 0; bits &= bits - 1) {
        key ^= kKeys.stone[0][static_cast<std::size_t>(std::countr_zero(bits))];
    }
    for (std::uint64_t bits = state.black; bits != 0; bits &= bits - 1) {
        key ^= kKeys.stone[1][static_cast<std::size_t>(std::countr_zero(bits))];
    }
    // The quiet count changes a score only where a draw can come within the depth searched
    // (quiet moves keep the stone counts, and a capture starts the count again), or where the
    // evaluation fades or plans with it.
    const int limit = quiet_draw_limit(std::popcount(state.own()), std::popcount(state.enemy()));
    const bool counted = options_.weights.counts_quiet_moves();
    if (counted || state.quiet + std::max(depth, 0) >= limit) {
        key ^= kKeys.quiet[static_cast<std::size_t>(std::min(state.quiet, kAnyDrawQuietMoves))];
    }
    if (counted) {
        key ^= std::rotl(
            kKeys.quiet[static_cast<std::size_t>(std::clamp(fade_quiet, 0, kAnyDrawQuietMoves))],
            1);
    }
    return key;
}

template <class V>
const typename ExpertSearch<V>::TableEntry* ExpertSearch<V>::probe(std::uint64_t key) const {
    const TableEntry& entry = table_[static_cast<std::size_t>(key & table_mask_)];
    return entry.key == key && entry.generation == generation_ ? &entry : nullptr;
}

template <class V>
void ExpertSearch<V>::store(std::uint64_t key, int depth, int score, int ply, int alpha, int beta,
                            CoreMove move) {
    TableEntry& entry = table_[static_cast<std::size_t>(key & table_mask_)];
    entry.key = key;
    entry.score = static_cast<std::int16_t>(score_to_table(score, ply));
    entry.move = move;
    entry.depth = static_cast<std::int8_t>(depth);
    entry.bound = score <= alpha ? kUpper : score >= beta ? kLower : kExact;
    entry.generation = generation_;
}

// Step 1. The position's end rule: the side to move has lost when it has no move, no stone
//         left (the last was just captured) or every stone blocked.
// Step 2. The quiet count draws: the root's side pays the contempt, its opponent gains it.
// Step 2a. At a leaf, the endgame tables decide a position that they cover as won or lost; a
//          drawn one scores between the draw and the evaluation (SearchOptions::
//          table_draw_share), so the search still prefers the draws that a fallible opponent
//          may lose, but a won-looking trade into a drawn ending gains only part of its lead.
// Step 2b. A line that comes back to a board of the game's history has made no progress: a
//          draw. Only the same board with the root's side to move counts, and only with no
//          capture since the root.
// Step 3. Below the depth, the side may stand on the evaluation and tries captures only.
// Step 4. The table: a move to try first, and a score of the same depth that settles the node
//         outside the principal variation. Only the same depth is taken, so the table never
//         changes a score that the search without it would find.
// Step 5. The moves, ordered.
template <class V>
void ExpertSearch<V>::enter(Frame& frame) {
    pv_length_[static_cast<std::size_t>(frame.ply)] = frame.ply;
    const PositionCore<V>& state = frame.state;
    const MoveMasks moves = state.move_masks();
    // Steps 1 and 2.
    if (const Outcome end = state.outcome_when(moves.any()); end.over()) {
        const int won = kWinScore - frame.ply;
        give_back(end.reason == EndReason::Quiet ? draw_score(frame)
                  : end.winner == state.side()   ? won
                                                 : -won);
        return;
    }
    const SideFacts mine = facts_of<V>(moves);
    // Step 2a.
    if (tables_ != nullptr && frame.ply > 0 && frame.depth <= 0) {
        const tables::TablePosition position{state.own(), state.enemy()};
        const std::optional<tables::TableValue> value = tables_->probe(position, state.quiet);
        if (value && value->result != tables::TableValue::Result::Draw) {
            const int win = kTableWinScore - frame.ply - value->depth;
            give_back(value->result == tables::TableValue::Result::Win ? win : -win);
            return;
        }
        if (value && options_.table_draw_share < 100) {
            const int draw = draw_score(frame);
            give_back(draw + (stand_pat(frame, mine) - draw) * options_.table_draw_share / 100);
            return;
        }
    }
    // Step 2b.
    if (comes_back(frame)) {
        give_back(draw_score(frame));
        return;
    }
    frame.count = 0;
    frame.next = 0;
    frame.best = -kInfinity;
    frame.best_move = kNoCoreMove;
    frame.quiescent = frame.depth <= 0 || frame.ply >= kMaxPly;
    // Step 3.
    if (frame.quiescent) {
        const int stand = stand_pat(frame, mine);
        if (stand >= frame.beta || frame.ply >= kMaxPly) {
            give_back(stand);
            return;
        }
        frame.best = stand;
        frame.alpha = std::max(frame.alpha, stand);
        list_expert_moves<V>(moves, true, frame);
        if (frame.count == 0) {
            give_back(stand);
            return;
        }
        order_moves(frame, kNoCoreMove);
        frame.stage = Stage::NextMove;
        return;
    }
    // Step 4.
    CoreMove table_move = kNoCoreMove;
    if (options_.use_table) {
        frame.key = key_of(state, frame.depth, frame.fade_quiet);
        if (const TableEntry* entry = probe(frame.key)) {
            table_move = entry->move;
            if (!frame.pv_node && entry->depth == frame.depth) {
                const int score = score_from_table(entry->score, frame.ply);
                if (entry->bound == kExact || (entry->bound == kLower && score >= frame.beta) ||
                    (entry->bound == kUpper && score <= frame.alpha)) {
                    give_back(score);
                    return;
                }
            }
        }
    }
    if (frame.ply == 0 && best_move_ != kNoCoreMove) {
        table_move = best_move_;
    }
    // Step 5.
    list_expert_moves<V>(moves, false, frame);
    order_moves(frame, table_move);
    frame.stage = Stage::NextMove;
}

template <class V>
bool ExpertSearch<V>::comes_back(const Frame& frame) const {
    if constexpr (!kSeenBoardsDraw<V>) {
        return false;
    }
    const PositionCore<V>& state = frame.state;
    if (frame.ply < 2 || options_.seen.empty() || state.white_to_move != root_.white_to_move ||
        state.quiet != root_.quiet + frame.ply) {
        return false;
    }
    return std::find(options_.seen.begin(), options_.seen.end(), seen_board(state)) !=
           options_.seen.end();
}

template <class V>
void ExpertSearch<V>::order_moves(Frame& frame, CoreMove table_move) {
    const auto& killers = killers_[static_cast<std::size_t>(frame.ply)];
    const int side = frame.state.white_to_move ? 0 : 1;
    for (int i = 0; i < frame.count; ++i) {
        const CoreMove move = frame.moves[static_cast<std::size_t>(i)];
        int score = 0;
        if (move == table_move) {
            score = kTableMoveScore;
        } else if (move_captures(move)) {
            score = kCaptureScore;
        } else if (move == killers[0]) {
            score = kKillerScore + 1;
        } else if (move == killers[1]) {
            score = kKillerScore;
        } else {
            score = history_[static_cast<std::size_t>((side * 64 + move_from(move)) * 64 +
                                                      move_to(move))];
        }
        frame.order[static_cast<std::size_t>(i)] = score;
    }
}

// Step 1. With every move tried, the node stores its score in the table and returns it.
// Step 2. Otherwise the best-ordered move left (the first listed of equals) is tried: the
//         first with the node's window, later ones with a null window at a principal-variation
//         node.
template <class V>
void ExpertSearch<V>::next_move(Frame& frame) {
    // Step 1.
    if (frame.next >= frame.count) {
        if (!frame.quiescent && options_.use_table) {
            store(frame.key, frame.depth, frame.best, frame.ply, frame.original_alpha, frame.beta,
                  frame.best_move);
        }
        give_back(frame.best);
        return;
    }
    // Step 2.
    int pick = frame.next;
    for (int i = frame.next + 1; i < frame.count; ++i) {
        if (frame.order[static_cast<std::size_t>(i)] >
            frame.order[static_cast<std::size_t>(pick)]) {
            pick = i;
        }
    }
    std::swap(frame.moves[static_cast<std::size_t>(pick)],
              frame.moves[static_cast<std::size_t>(frame.next)]);
    std::swap(frame.order[static_cast<std::size_t>(pick)],
              frame.order[static_cast<std::size_t>(frame.next)]);
    frame.tried = frame.moves[static_cast<std::size_t>(frame.next)];
    frame.researching = false;
    frame.stage = Stage::AfterChild;
    const PositionCore<V> child = frame.state.play(frame.tried);
    const bool null_window = frame.next > 0 && frame.beta - frame.alpha > 1;
    if (null_window) {
        push(child, frame.depth - 1, -frame.alpha - 1, -frame.alpha, false);
    } else {
        push(child, frame.depth - 1, -frame.beta, -frame.alpha, frame.pv_node);
    }
}

// Step 1. A null-window score inside the window is searched again with the full window.
// Step 2. A better score becomes the node's best; inside the window it raises alpha and
//         extends the principal variation; at beta the node is cut off, and a quiet move that
//         cut off becomes a killer and gains history.
template <class V>
void ExpertSearch<V>::after_child(Frame& frame) {
    const int score = -returned_;
    // Step 1.
    if (!frame.researching && frame.next > 0 && frame.beta - frame.alpha > 1 &&
        score > frame.alpha && score < frame.beta) {
        frame.researching = true;
        push(frame.state.play(frame.tried), frame.depth - 1, -frame.beta, -frame.alpha,
             frame.pv_node);
        return;
    }
    // Step 2.
    ++frame.next;
    frame.stage = Stage::NextMove;
    if (score <= frame.best) {
        return;
    }
    frame.best = score;
    frame.best_move = frame.tried;
    if (score <= frame.alpha) {
        return;
    }
    frame.alpha = score;
    const auto ply = static_cast<std::size_t>(frame.ply);
    std::vector<CoreMove>& line = pv_[ply];
    line[ply] = frame.tried;
    const int child_length = pv_length_[ply + 1];
    for (int i = frame.ply + 1; i < child_length; ++i) {
        line[static_cast<std::size_t>(i)] = pv_[ply + 1][static_cast<std::size_t>(i)];
    }
    pv_length_[ply] = std::max(child_length, frame.ply + 1);
    if (score < frame.beta) {
        return;
    }
    if (!frame.quiescent && !move_captures(frame.tried)) {
        auto& killers = killers_[ply];
        if (killers[0] != frame.tried) {
            killers[1] = killers[0];
            killers[0] = frame.tried;
        }
        const int side = frame.state.white_to_move ? 0 : 1;
        int& history = history_[static_cast<std::size_t>((side * 64 + move_from(frame.tried)) * 64 +
                                                         move_to(frame.tried))];
        history = std::min(history + frame.depth * frame.depth, kHistoryCap);
    }
    frame.next = frame.count;
}

// The evaluation faded by the node's own quiet count, toward what a draw is worth there.
template <class V>
int ExpertSearch<V>::stand_pat(const Frame& frame, const SideFacts& mine) const {
    const PositionCore<V>& state = frame.state;
    const SideFacts theirs = side_facts<V>(state.enemy(), state.own());
    PositionCore<V> faded = state;
    faded.quiet = frame.fade_quiet;
    return evaluate_with<V>(faded, mine, theirs, options_.weights, draw_score(frame),
                            state.white_to_move == root_.white_to_move);
}

// The root's side pays the contempt for a draw; its opponent gains it.
template <class V>
int ExpertSearch<V>::draw_score(const Frame& frame) const {
    return frame.state.white_to_move == root_.white_to_move ? -options_.contempt
                                                            : options_.contempt;
}

template <class V>
void ExpertSearch<V>::give_back(int score) {
    returned_ = score;
    if (--top_ < 0) {
        complete_depth(score);
    }
}

// Step 1. The depth's report and move.
// Step 2. Stop at the deepest depth, or once a win or loss is proven within the depth searched:
//         no deeper search finds a shorter win or a longer loss.
// Step 3. Otherwise search one ply deeper.
template <class V>
void ExpertSearch<V>::complete_depth(int score) {
    DepthReport report;
    report.depth = depth_;
    report.score = score;
    report.nodes = nodes_;
    report.pv.assign(pv_[0].begin(), pv_[0].begin() + pv_length_[0]);
    if (!report.pv.empty()) {
        best_move_ = report.pv.front();
    }
    reports_.push_back(std::move(report));
    const int plies = plies_to_end(score);
    if (depth_ >= options_.max_depth || (plies != 0 && std::abs(plies) <= depth_)) {
        finished_ = true;
        return;
    }
    ++depth_;
    push(root_, depth_, -kInfinity, kInfinity, true);
}

template class ExpertSearch<Game12>;
template class ExpertSearch<Game15>;

}  // namespace alq::expert
