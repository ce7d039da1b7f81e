// expert_search_test.cpp: the Expert's search against the rules board: its moves, its scores
// against a plain minimax over the same depth (with and without its table), the draw counts,
// and a search paused after every few nodes that plays as one that never paused.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <random>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "opponent/expert_search.hpp"
#include "opponent/weights.hpp"
#include "rules/notation.hpp"
#include "tables/endgame_tables.hpp"
#include "tables/shared_tables.hpp"

namespace alq::expert {
namespace {

// A position read from text onto a rules board, with the quiet moves played so far.
template <class V>
struct BoardOn {
    BoardOn(std::string_view text, int quiet_moves) : quiet(quiet_moves) {
        std::string error;
        position.emplace(*Position<V>::parse(text, error));
        board.extra_values = &weights;
        position->install(board);
        side = position->side_to_move();
    }
    BoardOn(const BoardOn&) = delete;
    BoardOn& operator=(const BoardOn&) = delete;

    PositionCore<V> state() const { return board.core_position(side, quiet); }

    WeightTable<V> weights = WeightTables<V>::default_table;
    std::optional<Position<V>> position;
    RulesBoard<V> board;
    std::int32_t side = -1;
    int quiet = 0;
};

// A plain minimax written from the rules board's own moves and end-of-game tests: the side to
// move with no move has lost, the quiet counts draw, and below the depth the side to move
// takes the better of the evaluation and its captures. The evaluation fades with its own count
// of quiet moves, which only a capture by the root's side starts again.
template <class V>
int minimax(RulesBoard<V>& board, std::int32_t side, int quiet, int depth, int ply,
            std::int32_t root_side, int fade_quiet) {
    const MoveList<V> moves = board.all_moves(side);
    if (moves.empty()) {
        return -(kWinScore - ply);
    }
    const PositionCore<V> state = board.core_position(side, quiet);
    if (quiet >= quiet_draw_limit(std::popcount(state.own()), std::popcount(state.enemy()))) {
        return 0;
    }
    const bool captures_only = depth <= 0;
    PositionCore<V> faded = state;
    faded.quiet = fade_quiet;
    int best = captures_only ? evaluate<V>(faded, EvalWeights{}, side == root_side) : -100000;
    for (const MoveOf<V>& move : moves) {
        const bool capture = move.removed_stone != nullptr;
        if (captures_only && !capture) {
            continue;
        }
        const int next_fade = capture && side == root_side ? 0 : fade_quiet + 1;
        board.make_move(move);
        best = std::max(best, -minimax(board, -side, capture ? 0 : quiet + 1, depth - 1, ply + 1,
                                       root_side, next_fade));
        board.undo_move(move);
    }
    return best;
}

// The Expert's score at exactly `depth`.
template <class V>
int expert_score(const PositionCore<V>& state, int depth, bool use_table) {
    auto search = std::make_unique<ExpertSearch<V>>(14);
    SearchOptions options;
    options.node_budget = std::int64_t{1} << 40;
    options.max_depth = depth;
    options.use_table = use_table;
    options.contempt = 0;
    search->start(state, options);
    search->run();
    EXPECT_FALSE(search->reports().empty());
    return search->reports().empty() ? 0 : search->reports().back().score;
}

// Positions reached by random play from the start, each with the side to move: a deterministic
// spread of openings, middle games and endings.
template <class V>
std::vector<std::string> played_positions(std::uint64_t seed, int count, int max_plies) {
    std::mt19937_64 random(seed);
    std::vector<std::string> texts;
    while (static_cast<int>(texts.size()) < count) {
        BoardOn<V> on(Position<V>::start_text(), 0);
        const int plies = 4 + static_cast<int>(random() % static_cast<std::uint64_t>(max_plies));
        std::int32_t side = -1;
        bool over = false;
        for (int ply = 0; ply < plies && !over; ++ply) {
            const MoveList<V> moves = on.board.all_moves(side);
            if (moves.empty() || on.board.game_over() != 0) {
                over = true;
                break;
            }
            // Captures are favoured, so that the positions thin out.
            int pick = static_cast<int>(random() % static_cast<std::uint64_t>(moves.size()));
            for (int i = 0; i < moves.size(); ++i) {
                if (moves[i].removed_stone != nullptr && random() % 2 == 0) {
                    pick = i;
                    break;
                }
            }
            on.board.make_move(moves[pick]);
            side = -side;
        }
        if (!over && on.board.game_over() == 0) {
            texts.push_back(Position<V>::format(on.board, side));
        }
    }
    return texts;
}

// The Expert's move list is the rules board's, move for move (as sets: the orders differ).
template <class V>
void expect_same_moves(const std::string& text) {
    BoardOn<V> on(text, 0);
    struct Collect {
        std::vector<CoreMove> moves;
        void push(CoreMove move) { moves.push_back(move); }
    } collected;
    list_expert_moves<V>(on.state().move_masks(), false, collected);
    std::vector<std::pair<int, int>> expert_moves;
    for (const CoreMove move : collected.moves) {
        expert_moves.emplace_back(move_from(move) * 64 + move_to(move), move_captures(move));
    }
    std::vector<std::pair<int, int>> rules_moves;
    for (const MoveOf<V>& move : on.board.all_moves(on.side)) {
        rules_moves.emplace_back(
            cell_bit<V>(move.from_x, move.from_z) * 64 + cell_bit<V>(move.to_x, move.to_z),
            move.removed_stone != nullptr);
    }
    std::sort(expert_moves.begin(), expert_moves.end());
    std::sort(rules_moves.begin(), rules_moves.end());
    EXPECT_EQ(expert_moves, rules_moves) << text;
}

TEST(CoreMoves, AreTheRulesBoardsMovesInPlayedPositions) {
    for (const std::string& text : played_positions<Game12>(1, 150, 60)) {
        expect_same_moves<Game12>(text);
    }
    for (const std::string& text : played_positions<Game15>(2, 150, 80)) {
        expect_same_moves<Game15>(text);
    }
}

// A position, its quiet count and the depth to compare at.
struct ExactCase {
    std::string_view text;
    int quiet;
    int depth;
};

// Hand-built cases: captures at once, a side blocked within the depth, and both draw counts
// coming within it.
const ExactCase kExact12[] = {
    {"BBBBB/BBBBB/BB.WW/WWWWW/WWWWW w", 0, 3},
    {"B.B.B/.WBW./BW.WB/.BWB./W.W.W b", 0, 2},
    {"B.B.B/.WBW./BW.WB/.BWB./W.W.W w", 98, 2},
    // White walls the black corner stone in with its next step.
    {"BWW../W.W../W.W../...../..... w", 0, 5},
    {"BWW../W.W../W.W../...../..... w", 98, 5},
    // Two against two, near the short count.
    {"...../.W.B./...../.B.W./..... w", 17, 6},
    {"...../.WB../..W../..B../..... b", 18, 6},
    // One against one.
    {"W..../...../...../...../....B w", 16, 6},
};
const ExactCase kExact15[] = {
    {"-BBB-/BBBBB/BBBBB/BB.WW/WWWWW/WWWWW/-WWW- w", 0, 3},
    {"-B.B-/.BWB./B.W.B/.W.W./B.B.W/.W.W./-W.B- b", 0, 2},
    {"-B.B-/.BWB./B.W.B/.W.W./B.B.W/.W.W./-W.B- w", 98, 3},
    // White walls the black stone in with (2,2)-(1,2).
    {"-BWW-/.W.../.WWW./...../...../...../-...- w", 0, 5},
    {"-...-/.W.../..B../...../..W../...B./-...- b", 18, 6},
    {"-W..-/...../...../...../...../...../-..B- w", 17, 6},
};

template <class V>
void expect_exact(const ExactCase& c) {
    BoardOn<V> on(c.text, c.quiet);
    const int reference = minimax(on.board, on.side, c.quiet, c.depth, 0, on.side, c.quiet);
    EXPECT_EQ(expert_score<V>(on.state(), c.depth, false), reference)
        << c.text << " quiet " << c.quiet << " depth " << c.depth;
    EXPECT_EQ(expert_score<V>(on.state(), c.depth, true), reference)
        << c.text << " quiet " << c.quiet << " depth " << c.depth << " with the table";
}

// A side's free moves counted by playing each on the rules board: a capture, or a step after
// which none of the other side's captures takes the stone that stepped.
template <class V>
int free_moves_by_play(RulesBoard<V>& board, std::int32_t side) {
    int free = 0;
    for (const MoveOf<V>& move : board.all_moves(side)) {
        if (move.removed_stone != nullptr) {
            ++free;
            continue;
        }
        board.make_move(move);
        bool taken = false;
        for (const MoveOf<V>& reply : board.all_moves(-side)) {
            taken = taken || (reply.removed_stone != nullptr &&
                              midpoint(reply.from_x, reply.to_x) == move.to_x &&
                              midpoint(reply.from_z, reply.to_z) == move.to_z);
        }
        board.undo_move(move);
        free += taken ? 0 : 1;
    }
    return free;
}

// The evaluation's free moves of both sides, from the masks, are the rules board's in played
// positions and in shut ones from drawn games, where most steps walk into a capture.
template <class V>
void expect_free_moves_as_played(const std::vector<std::string>& texts) {
    for (const std::string& text : texts) {
        BoardOn<V> on(text, 0);
        const PositionCore<V> state = on.state();
        EXPECT_EQ(free_moves<V>(state.own(), state.enemy()), free_moves_by_play(on.board, on.side))
            << text;
        EXPECT_EQ(free_moves<V>(state.enemy(), state.own()), free_moves_by_play(on.board, -on.side))
            << text << " (the side not to move)";
    }
}

TEST(ExpertEvaluation, FreeMovesAreTheStepsThatNoCaptureAnswers) {
    std::vector<std::string> texts12 = played_positions<Game12>(11, 40, 60);
    texts12.insert(texts12.end(),
                   {"BBBBB/...BB/BBWWW/BWWWW/BWW.W b", "BBBBB/BBB.B/.BWWW/..WWW/BWWWW w",
                    "B.BBB/BB.BB/BBWWW/WWWWW/WWWW. b", "W...B/...W./...../...../..... b"});
    expect_free_moves_as_played<Game12>(texts12);
    std::vector<std::string> texts15 = played_positions<Game15>(12, 40, 80);
    texts15.insert(texts15.end(), {"-BBB-/B.BBB/BBB.B/BBBBW/WWWWW/WWWWW/-WW.- w",
                                   "-...-/.BBBB/BB.B./BBBWW/W..WW/W.WWW/-W.W- b"});
    expect_free_moves_as_played<Game15>(texts15);
}

// The fade takes a lead toward the draw as the quiet moves mount, never a deficit: a side behind
// whose score rose toward the draw with every quiet move would shun its own captures, each of
// which brought its deficit back whole. White is a stone up; at 60 quiet moves of 100 its
// lead has faded, while black's deficit, with black to move, stands as at the count's start.
TEST(ExpertEvaluation, OnlyALeadFadesTowardTheDraw) {
    EvalWeights weights;
    weights.squeeze = 0;
    weights.push = 0;
    for (const bool white_searches : {true, false}) {
        for (const char side : {'w', 'b'}) {
            const std::string text = std::string("B...B/...../..W../.W.W./..... ") + side;
            BoardOn<Game12> fresh(text, 0);
            BoardOn<Game12> late(text, 60);
            const bool searching = (side == 'w') == white_searches;
            const int at_start = evaluate<Game12>(fresh.state(), weights, searching);
            const int after = evaluate<Game12>(late.state(), weights, searching);
            const bool mover_ahead = side == 'w';
            if (mover_ahead == searching) {
                EXPECT_LT(std::abs(after), std::abs(at_start)) << text;
            } else {
                EXPECT_EQ(after, at_start) << text;
            }
        }
    }
}

TEST(ExpertScores, EqualPlainMinimaxOverTheSameDepth) {
    for (const ExactCase& c : kExact12) {
        expect_exact<Game12>(c);
    }
    for (const ExactCase& c : kExact15) {
        expect_exact<Game15>(c);
    }
}

TEST(ExpertScores, EqualPlainMinimaxInPlayedPositions) {
    // No quiet move yet, the short count within reach, and the long count within reach.
    const int quiet[] = {0, 18, 98};
    int index = 0;
    for (const std::string& text : played_positions<Game12>(3, 24, 70)) {
        expect_exact<Game12>({text, quiet[index++ % 3], 3});
    }
    for (const std::string& text : played_positions<Game15>(4, 16, 90)) {
        expect_exact<Game15>({text, quiet[index++ % 3], 3});
    }
}

// The Expert's score at exactly `depth` with the evaluation's fade toward the quiet count's
// draw and its plan switched off, with or without its table.
template <class V>
int unfaded_score(const PositionCore<V>& state, int depth, bool use_table) {
    auto search = std::make_unique<ExpertSearch<V>>(16);
    SearchOptions options;
    options.node_budget = std::int64_t{1} << 40;
    options.max_depth = depth;
    options.use_table = use_table;
    options.weights.quiet_fade = 0;
    options.weights.squeeze = 0;
    options.weights.push = 0;
    search->start(state, options);
    search->run();
    EXPECT_FALSE(search->reports().empty());
    return search->reports().empty() ? 0 : search->reports().back().score;
}

// Without the fade the quiet count leaves the table's key far from the draw counts, so the
// table meets the same stones reached by other paths, after other quiet counts and with either
// side to move. It still never changes a score: an entry of the same stones with the other side
// to move is another position.
TEST(ExpertScores, TheTableChangesNoScoreWithoutTheFade) {
    for (const auto& [seed, depth] :
         std::vector<std::pair<std::uint64_t, int>>{{200, 5}, {201, 6}}) {
        for (const std::string& text : played_positions<Game12>(seed, 40, 60)) {
            BoardOn<Game12> on(text, 0);
            EXPECT_EQ(unfaded_score<Game12>(on.state(), depth, true),
                      unfaded_score<Game12>(on.state(), depth, false))
                << text << " depth " << depth;
        }
    }
    for (const std::string& text : played_positions<Game15>(202, 40, 60)) {
        BoardOn<Game15> on(text, 0);
        EXPECT_EQ(unfaded_score<Game15>(on.state(), 5, true),
                  unfaded_score<Game15>(on.state(), 5, false))
            << text;
    }
}

// With the fade the score depends on the quiet count everywhere: the same stones with the same
// side to move, reached in the tree after a capture made sooner or later, are other positions
// to the table. Positions where that happens within six plies, with the table on and off.
TEST(ExpertScores, TheTableChangesNoScoreWhereTheQuietCountsDiffer) {
    struct Case {
        const char* text;
        int quiet;
        int depth;
    };
    const Case cases12[] = {
        {"..W../.B.B./W...W/..W.W/WWWWW b", 0, 6},
        {"BBBBB/W.B.B/....W/..WBW/W.W.W b", 50, 6},
        {"...../....B/..WB./WW.../WW... b", 0, 6},
    };
    const Case cases15[] = {
        {"-BBB-/B..../B.BB./B..../WBW../W...B/-.WW- w", 0, 6},
        {"-...-/B..B./..B../B..../..W.B/...../-...- b", 85, 5},
        {"-BBB-/.B.../B.B../.B.../W..B./.WB../-WWB- b", 0, 6},
    };
    for (const Case& c : cases12) {
        BoardOn<Game12> on(c.text, c.quiet);
        EXPECT_EQ(expert_score<Game12>(on.state(), c.depth, true),
                  expert_score<Game12>(on.state(), c.depth, false))
            << c.text << " quiet " << c.quiet;
    }
    for (const Case& c : cases15) {
        BoardOn<Game15> on(c.text, c.quiet);
        EXPECT_EQ(expert_score<Game15>(on.state(), c.depth, true),
                  expert_score<Game15>(on.state(), c.depth, false))
            << c.text << " quiet " << c.quiet;
    }
}

// Three white stones against one black one: a win on material, but a win that takes more
// moves than the quiet count has left.
TEST(ExpertScores, AWinOnMaterialThatTheQuietCountDrawsScoresAsADraw) {
    const std::string_view text = "B..../...../..W../.W.W./..... w";
    BoardOn<Game12> fresh(text, 0);
    EXPECT_GT(expert_score<Game12>(fresh.state(), 6, true), 150);
    BoardOn<Game12> late(text, 99);
    for (int depth = 1; depth <= 6; ++depth) {
        EXPECT_EQ(expert_score<Game12>(late.state(), depth, true), 0) << "depth " << depth;
    }
}

// The same win on material, drawn one or two plies on by the quiet count, with either side to
// move: the draw costs the side that searches the contempt, whichever side reaches the count.
TEST(ExpertScores, ADrawCostsTheRootsSideTheContempt) {
    constexpr int kContempt = 37;
    for (const auto& [text, quiet] : std::vector<std::pair<std::string_view, int>>{
             {"B..../...../..W../.W.W./..... w", 99},
             {"B..../...../..W../.W.W./..... w", 98},
             {"B..../...../..W../.W.W./..... b", 99},
             {"B..../...../..W../.W.W./..... b", 98},
         }) {
        BoardOn<Game12> on(text, quiet);
        for (int depth = 2; depth <= 5; ++depth) {
            auto search = std::make_unique<ExpertSearch<Game12>>(14);
            SearchOptions options;
            options.max_depth = depth;
            options.contempt = kContempt;
            search->start(on.state(), options);
            search->run();
            EXPECT_EQ(search->best_score(), -kContempt)
                << text << " quiet " << quiet << " depth " << depth;
        }
    }
}

// A won 4 v 2 at the count 35, searched without the endgame tables: a capture would start the
// count again, but giving a stone away for it turns the win into a draw (2,2-3,3 is answered
// by 2,4-4,2). The search keeps the win, as the tables judge the move it plays.
TEST(ExpertSearch, AWonEndingGivesNoStoneAwayToStartTheCountAgain) {
    const std::string_view text = "B.W.W/...../W.W.B/...../..... w";
    BoardOn<Game12> on(text, 35);
    auto search = std::make_unique<ExpertSearch<Game12>>();
    SearchOptions options;
    options.endgame_tables = false;
    search->start(on.state(), options);
    search->run();
    const CoreMove move = search->best_move();
    tables::EndgameTables<Game12> endings;
    endings.build({4, 6}, 4);
    const tables::TablePosition root{on.state().own(), on.state().enemy()};
    ASSERT_EQ(endings.probe(root, 35)->result, tables::TableValue::Result::Win);
    const tables::TablePosition after = tables::play_table_move(root, move);
    EXPECT_EQ(endings.probe(after, move_captures(move) ? 0 : 36)->result,
              tables::TableValue::Result::Loss)
        << bit_row<Game12>(move_from(move)) << "," << bit_column<Game12>(move_from(move)) << "-"
        << bit_row<Game12>(move_to(move)) << "," << bit_column<Game12>(move_to(move));
}

// A leaf that the endgame tables draw scores between the draw and the evaluation, by the share
// asked for: from a 2 v 1 with no capture on either side that the tables draw, every move leads
// to a drawn 2 v 1, so a search of one ply scores the contempt at the share 0, the evaluation's
// lead at 100, and half way between at 50.
TEST(ExpertScores, ATableDrawAtALeafKeepsItsShareOfTheEvaluation) {
    constexpr int kContempt = 40;
    tables::build_tables_for<Game12>(2, 1, 2);
    BoardOn<Game12> on("B..../...../...../...../W...W w", 0);
    const tables::EndgameTables<Game12>* endings = tables::ready_tables<Game12>();
    ASSERT_NE(endings, nullptr);
    const tables::TablePosition root{on.state().own(), on.state().enemy()};
    ASSERT_EQ(endings->probe(root, 0)->result, tables::TableValue::Result::Draw);
    auto score_at = [&](int share) {
        auto search = std::make_unique<ExpertSearch<Game12>>(14);
        SearchOptions options;
        options.max_depth = 1;
        options.contempt = kContempt;
        options.table_draw_share = share;
        search->start(on.state(), options);
        search->run();
        return search->best_score();
    };
    const int whole = score_at(100);
    EXPECT_GT(whole, 0);
    EXPECT_EQ(score_at(0), -kContempt);
    EXPECT_NEAR(score_at(50), (whole - kContempt) / 2, 1);
}

TEST(ExpertSearch, APausedSearchPlaysAsOneThatNeverPaused) {
    for (const std::string& text : played_positions<Game15>(5, 3, 40)) {
        BoardOn<Game15> on(text, 0);
        SearchOptions options;
        options.node_budget = 60'000;
        ExpertSearch<Game15> whole(16);
        whole.start(on.state(), options);
        whole.run();
        ExpertSearch<Game15> sliced(16);
        sliced.start(on.state(), options);
        int slices = 0;
        while (!sliced.step(97)) {
            ++slices;
        }
        EXPECT_GT(slices, 100);
        EXPECT_EQ(sliced.best_move(), whole.best_move()) << text;
        EXPECT_EQ(sliced.nodes(), whole.nodes()) << text;
        ASSERT_EQ(sliced.reports().size(), whole.reports().size()) << text;
        for (std::size_t i = 0; i < whole.reports().size(); ++i) {
            EXPECT_EQ(sliced.reports()[i].score, whole.reports()[i].score);
            EXPECT_EQ(sliced.reports()[i].pv, whole.reports()[i].pv);
        }
    }
}

// Every slice but the last searches exactly the nodes it was given: the game's frames count on
// a slice's size.
TEST(ExpertSearch, ASliceSearchesExactlyTheNodesItIsGiven) {
    const std::string text = played_positions<Game12>(6, 1, 30).front();
    BoardOn<Game12> on(text, 0);
    SearchOptions options;
    options.node_budget = 20'000;
    ExpertSearch<Game12> search(14);
    search.start(on.state(), options);
    for (const std::int64_t slice : {1, 2, 7, 97, 1000}) {
        const std::int64_t before = search.nodes();
        ASSERT_FALSE(search.step(slice)) << text;
        EXPECT_EQ(search.nodes() - before, slice) << "slice of " << slice;
    }
}

// One search object serves a game's every move: a search after others on the same object, of
// either variant's positions and either side to move, finds what a fresh object finds, depth by
// depth and node for node. Nothing of the searches before it (the table, the killers, the
// history) carries over.
template <class V>
void expect_reuse_changes_nothing(const std::vector<std::string>& texts) {
    SearchOptions options;
    options.node_budget = 30'000;
    ExpertSearch<V> reused(16);
    for (const std::string& text : texts) {
        BoardOn<V> on(text, 0);
        reused.start(on.state(), options);
        reused.run();
        ExpertSearch<V> fresh(16);
        fresh.start(on.state(), options);
        fresh.run();
        ASSERT_EQ(reused.reports().size(), fresh.reports().size()) << text;
        for (std::size_t i = 0; i < fresh.reports().size(); ++i) {
            EXPECT_EQ(reused.reports()[i].nodes, fresh.reports()[i].nodes)
                << text << " depth " << i + 1;
            EXPECT_EQ(reused.reports()[i].score, fresh.reports()[i].score) << text;
            EXPECT_EQ(reused.reports()[i].pv, fresh.reports()[i].pv) << text;
        }
    }
}

TEST(ExpertSearch, AReusedSearchFindsWhatAFreshOneFinds) {
    expect_reuse_changes_nothing<Game12>(played_positions<Game12>(7, 6, 40));
    expect_reuse_changes_nothing<Game15>(played_positions<Game15>(8, 4, 50));
}

// The boards some plies on from a position, with their side to move.
template <class V>
std::vector<SeenBoard> boards_after(const PositionCore<V>& root, int plies) {
    std::vector<PositionCore<V>> layer{root};
    for (int ply = 0; ply < plies; ++ply) {
        std::vector<PositionCore<V>> next;
        for (const PositionCore<V>& state : layer) {
            for_each_move_by_direction<V>(state.move_masks(), false,
                                          [&](CoreMove move) { next.push_back(state.play(move)); });
        }
        layer = std::move(next);
    }
    std::vector<SeenBoard> boards;
    for (const PositionCore<V>& state : layer) {
        boards.push_back({state.white, state.black, state.white_to_move});
    }
    return boards;
}

// The score of a position searched to `depth` with `seen` as the game's earlier boards.
template <class V>
int score_with_seen(const PositionCore<V>& root, const std::vector<SeenBoard>& seen, int depth,
                    int contempt) {
    auto search = std::make_unique<ExpertSearch<V>>(14);
    SearchOptions options;
    options.max_depth = depth;
    options.contempt = contempt;
    options.endgame_tables = false;
    options.seen = seen;
    search->start(root, options);
    search->run();
    return search->best_score();
}

// In the 15 game a line that comes back to a board at which the root's side was to move
// earlier in the game has made no progress, and scores as a draw: with every board two plies
// on seen before, a won position (3 v 1 without the tables, no capture within two plies) is
// worth the contempt from depth 2, and only the first depth sees past it. Boards seen with the
// other side to move change nothing. The 12 game plays its plan instead, and a board seen
// changes nothing there.
TEST(ExpertScores, ALineBackToABoardSeenEarlierScoresAsADrawInThe15Game) {
    constexpr int kContempt = 37;
    BoardOn<Game15> on("-...-/B..../...../..W../.W.W./...../-...- w", 10);
    const std::vector<SeenBoard> two_on = boards_after<Game15>(on.state(), 2);
    const std::vector<SeenBoard> one_on = boards_after<Game15>(on.state(), 1);
    std::vector<SeenBoard> other_side = two_on;
    for (SeenBoard& board : other_side) {
        board.white_to_move = !board.white_to_move;
    }
    EXPECT_GT(score_with_seen<Game15>(on.state(), two_on, 1, kContempt), 150);
    for (int depth = 2; depth <= 5; ++depth) {
        const int unseen = score_with_seen<Game15>(on.state(), {}, depth, kContempt);
        EXPECT_GT(unseen, 150) << "depth " << depth;
        EXPECT_EQ(score_with_seen<Game15>(on.state(), two_on, depth, kContempt), -kContempt)
            << "depth " << depth;
        EXPECT_EQ(score_with_seen<Game15>(on.state(), one_on, depth, kContempt), unseen)
            << "depth " << depth;
        EXPECT_EQ(score_with_seen<Game15>(on.state(), other_side, depth, kContempt), unseen)
            << "depth " << depth;
    }
    BoardOn<Game12> twelve("B..../...../..W../.W.W./..... w", 10);
    EXPECT_EQ(score_with_seen<Game12>(twelve.state(), boards_after<Game12>(twelve.state(), 2), 4,
                                      kContempt),
              score_with_seen<Game12>(twelve.state(), {}, 4, kContempt));
}

// From a game of the 15 game against hard:fixed, which steps one back-row stone to and fro
// with every stone still on the board: the Expert, black, 17 quiet moves in, once played
// 1,1-1,2, which hard:fixed's 6,3-6,2 answers with the board of two plies before. With the
// game's boards seen, it plays on instead.
TEST(ExpertScores, InThe15GameTheExpertDoesNotGoBackToABoardOfTheGame) {
    BoardOn<Game15> before("-BB.-/B.BBB/BBBBB/BBBBW/WWWWW/WWWWW/-WW.- b", 15);
    BoardOn<Game15> now("-BB.-/BB.BB/BBBBB/BBBBW/WWWWW/WWWWW/-W.W- b", 17);
    auto search = std::make_unique<ExpertSearch<Game15>>();
    SearchOptions options;
    options.endgame_tables = false;
    for (const BoardOn<Game15>* board : {&before, &now}) {
        const PositionCore<Game15> state = board->state();
        options.seen.push_back({state.white, state.black, state.white_to_move});
    }
    search->start(now.state(), options);
    search->run();
    const CoreMove back = search->best_move();
    EXPECT_FALSE(move_from(back) == cell_bit<Game15>(1, 1) &&
                 move_to(back) == cell_bit<Game15>(1, 2));
}

// The boards kept for a game: each once, and only those of its number of stones and before
// the board added last, so that a capture, a move taken back or a new game forgets the rest.
TEST(SeenBoards, KeepEachBoardOnceAndOnlyThoseBeforeTheLastOfItsStones) {
    const SeenBoard a{0b0111, 0b1000'0000, true};
    const SeenBoard b{0b1011, 0b1000'0000, true};
    const SeenBoard c{0b1101, 0b1000'0000, true};
    const SeenBoard fewer{0b0011, 0b1000'0000, true};
    SeenBoards seen;
    seen.add(a, 2);
    seen.add(b, 4);
    seen.add(a, 6);
    EXPECT_EQ(seen.boards(), (std::vector<SeenBoard>{a, b}));
    // Taken back to before b, and played on another way.
    seen.add(c, 4);
    EXPECT_EQ(seen.boards(), (std::vector<SeenBoard>{a, c}));
    // A new game.
    seen.add(b, 0);
    EXPECT_EQ(seen.boards(), (std::vector<SeenBoard>{b}));
    seen.add(a, 3);
    seen.add(fewer, 1);
    EXPECT_EQ(seen.boards(), (std::vector<SeenBoard>{fewer}));
}

TEST(ExpertSearch, AGameThatIsOverGivesNoMove) {
    ExpertSearch<Game12> search(12);
    for (const auto& [text, quiet] : std::vector<std::pair<std::string_view, int>>{
             {"BWW../WW.../W.W../...../..... b", 0},    // black is blocked
             {"...../...../..W../...../..... b", 0},    // black has no stone
             {"...../...../..W../...../..... w", 0},    // nor here, though white is to move
             {"...../.W.B./...../.B.W./..... w", 20},   // the short count
             {"B.B.B/.WBW./BW.WB/.BWB./W.W.W w", 100},  // the long count
         }) {
        BoardOn<Game12> on(text, quiet);
        search.start(on.state(), SearchOptions{});
        search.run();
        EXPECT_EQ(search.best_move(), kNoCoreMove) << text;
        EXPECT_TRUE(search.reports().empty()) << text;
    }
}

}  // namespace
}  // namespace alq::expert
