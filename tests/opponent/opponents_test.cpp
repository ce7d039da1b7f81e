// opponents_test.cpp: both kinds of opponent driven as the match drives them, without a scene:
// begin on a position, think slices, read the chosen move.
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "opponent/expert_search.hpp"
#include "opponent/opponents.hpp"
#include "opponent/weights.hpp"
#include "engine/log.hpp"
#include "engine/random.hpp"
#include "rules/notation.hpp"

namespace alq::testing {
namespace {

// A factory whose n-th source is seeded with seed + n: a run replays exactly.
engine::RandomFactory counted_seeds(std::uint64_t seed) {
    auto made = std::make_shared<std::uint64_t>(0);
    return [seed, made]() -> std::unique_ptr<engine::RandomSource> {
        return std::make_unique<engine::SeededRandom>(seed + (*made)++);
    };
}

// The start position after `plies` moves, the side to move playing its listed move number
// (7 * ply) mod the count each time, captures included: a position with a capture balance and
// stones off their start points.
template <class V>
struct PlayedBoard {
    explicit PlayedBoard(int plies) : position(Position<V>::start()) {
        board.extra_values = &weights;
        position.install(board);
        side = position.side_to_move();
        for (int ply = 0; ply < plies; ++ply) {
            const MoveList<V> moves = board.all_moves(side);
            if (moves.empty()) {
                break;
            }
            const MoveOf<V> move = moves[(7 * ply) % moves.size()];
            quiet = move.removed_stone != nullptr ? 0 : quiet + 1;
            board.make_move(move);
            side = -side;
        }
        board.is_white_turn = side == -1;
    }
    PlayedBoard(const PlayedBoard&) = delete;
    PlayedBoard& operator=(const PlayedBoard&) = delete;

    // The position's text, with the capture balance.
    std::string text() const {
        return Position<V>::format(board, side) + " value " + std::to_string(board.value);
    }
    // True when `move` is one of the side to move's legal moves, captured stone included.
    bool legal(const MoveOf<V>& move) const {
        for (const MoveOf<V>& listed : board.all_moves(side)) {
            if (listed.from_x == move.from_x && listed.from_z == move.from_z &&
                listed.to_x == move.to_x && listed.to_z == move.to_z &&
                listed.removed_stone == move.removed_stone && listed.name == move.name) {
                return true;
            }
        }
        return false;
    }

    WeightTable<V> weights = WeightTables<V>::default_table;
    Position<V> position;
    RulesBoard<V> board;
    std::int32_t side = -1;
    int quiet = 0;
};

// A move as "fx fz-tx tz name", with " x" for a capture, or "none".
template <class M>
std::string text_of(const std::optional<M>& move) {
    if (!move) {
        return "none";
    }
    return std::to_string(move->from_x) + std::to_string(move->from_z) + "-" +
           std::to_string(move->to_x) + std::to_string(move->to_z) + " " + std::string(move->name) +
           (move->removed_stone != nullptr ? " x" : "");
}

template <class V>
class OpponentsTest : public ::testing::Test {};
struct VariantName {
    template <class V>
    static std::string GetName(int) {
        return std::is_same_v<V, Game12> ? "Game12" : "Game15";
    }
};
using BothVariants = ::testing::Types<Game12, Game15>;
TYPED_TEST_SUITE(OpponentsTest, BothVariants, VariantName);

// A level on a position with a capture balance and black to move, at each level, with and without a
// previous move of the stone that it would move first (the repeated-stone rule): its one slice
// chooses what the levels' search chooses on the same position with the same draws, writes the same
// log lines, leaves the odds where the search leaves them and the board as it found it.
TYPED_TEST(OpponentsTest, ALevelChoosesWhatTheSearchChooses) {
    using V = TypeParam;
    struct Case {
        int plies;
        std::int32_t level;
        std::uint64_t seed;
        bool previous;
    };
    // An odd number of plies from the start: black, the computer's side, is to move.
    const Case cases[] = {
        {1, 0, 1, false}, {3, 1, 2, false}, {7, 2, 3, false}, {7, 2, 3, true},
        {9, 3, 4, false}, {9, 1, 5, true},  {13, 2, 6, true}, {5, 3, 7, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("plies " + std::to_string(c.plies) + " level " + std::to_string(c.level) +
                     " seed " + std::to_string(c.seed) + (c.previous ? " previous" : ""));
        PlayedBoard<V> played(c.plies);
        const std::string before = played.text();
        std::optional<MoveOf<V>> previous;
        if (c.previous) {
            previous = played.board.all_moves(played.side)[0];
        }

        engine::CapturedLog level_log;
        LevelOpponent<V> level(level_log, counted_seeds(c.seed));
        level.search().configure(c.level, false);
        level.begin(played.board, played.side, played.quiet, previous);
        EXPECT_TRUE(level.think()) << "a level chooses in one slice";
        EXPECT_FALSE(level.thinking());
        const std::optional<MoveOf<V>> chosen = level.chosen(played.board);

        engine::CapturedLog search_log;
        ComputerOpponent<V> search;
        search.log_sink = &search_log;
        search.random_factory = counted_seeds(c.seed);
        search.configure(c.level, false);
        search.stones_on_board = played.board.stones_on_board;
        search.value = played.board.value;
        search.ai_move = previous;
        search.AI = played.side;
        search.MINALPHA = kMinAlphaFactor * played.side;
        const MoveOf<V> expected = search.get_ai_move_black(played.side);

        ASSERT_TRUE(chosen.has_value());
        EXPECT_EQ(text_of(chosen), text_of(std::optional<MoveOf<V>>(expected)));
        EXPECT_TRUE(played.legal(*chosen)) << text_of(chosen);
        EXPECT_EQ(level_log.lines(), search_log.lines());
        EXPECT_EQ(level.search().switchOdds, search.switchOdds);
        EXPECT_EQ(level.nodes(), search.search_nodes);
        EXPECT_GT(level.nodes(), 0);
        EXPECT_EQ(played.text(), before);
        level.cancel();
        EXPECT_FALSE(level.chosen(played.board).has_value()) << "cancel forgets the choice";
    }
}

// A level whose every draw refuses chooses nothing, and is asked afresh: each begin searches
// again, and a level that then accepts chooses.
TYPED_TEST(OpponentsTest, ALevelThatChoseNothingSearchesAgainWhenBegunAgain) {
    using V = TypeParam;
    PlayedBoard<V> played(3);
    engine::CapturedLog log;
    LevelOpponent<V> level(log, [] { return std::make_unique<engine::ConstantRandom>(0.99); });
    level.search().configure(2, false);
    std::int64_t nodes = 0;
    for (int turn = 0; turn < 3; ++turn) {
        level.begin(played.board, played.side, played.quiet, std::nullopt);
        EXPECT_TRUE(level.think());
        EXPECT_FALSE(level.chosen(played.board).has_value());
        EXPECT_GT(level.nodes(), nodes) << "turn " << turn << " did not search";
        nodes = level.nodes();
    }
    level.search().random_factory = [] { return std::make_unique<engine::ConstantRandom>(0.0); };
    level.begin(played.board, played.side, played.quiet, std::nullopt);
    EXPECT_TRUE(level.think());
    const auto chosen = level.chosen(played.board);
    ASSERT_TRUE(chosen.has_value());
    EXPECT_TRUE(played.legal(*chosen));
}

// The Expert on positions of both sides to move: it thinks over slices (a thought begun again on
// the same position goes on where it got), and its chosen move is a legal one, the move of one
// whole search of the position and budget; begun on another position it starts again.
TYPED_TEST(OpponentsTest, TheExpertThinksInSlicesToTheWholeSearchsMove) {
    using V = TypeParam;
    constexpr std::int64_t kBudget = 60000;
    ExpertOpponent<V> expert(kBudget);
    EXPECT_TRUE(expert.thinks_ahead());
    std::int64_t nodes_before = 0;
    for (const int plies : {0, 5, 10}) {
        SCOPED_TRACE("plies " + std::to_string(plies));
        PlayedBoard<V> played(plies);
        const std::string before = played.text();
        expert.begin(played.board, played.side, played.quiet, std::nullopt);
        EXPECT_TRUE(expert.thinking());
        EXPECT_EQ(expert.turn().nodes(), 0) << "a new position starts a new search";
        int slices = 0;
        bool done = false;
        while (!done && slices < 100000) {
            done = expert.think();
            ++slices;
            if (!done) {
                const std::int64_t so_far = expert.turn().nodes();
                expert.begin(played.board, played.side, played.quiet, std::nullopt);
                EXPECT_EQ(expert.turn().nodes(), so_far) << "begun again, it starts again";
            }
        }
        ASSERT_TRUE(done);
        EXPECT_FALSE(expert.thinking());
        EXPECT_EQ(played.text(), before);

        expert::ExpertSearch<V> whole;
        expert::SearchOptions options;
        options.node_budget = kBudget;
        whole.start(played.board.core_position(played.side, played.quiet), options);
        whole.run();
        const std::optional<MoveOf<V>> chosen = expert.chosen(played.board);
        ASSERT_TRUE(chosen.has_value());
        EXPECT_EQ(text_of(chosen), text_of(std::optional<MoveOf<V>>(played.board.record_of(
                                       move_from(whole.best_move()), move_to(whole.best_move()),
                                       move_captures(whole.best_move())))));
        EXPECT_TRUE(played.legal(*chosen)) << text_of(chosen);
        EXPECT_EQ(expert.nodes(), nodes_before + whole.nodes()) << "nodes add up over searches";
        nodes_before = expert.nodes();
        expert.cancel();
    }
}

// A side without a move: both kinds finish at once and choose nothing.
TEST(Opponents, ASideWithoutAMoveGetsNoChoice) {
    std::string error;
    std::optional<Position<Game12>> position =
        Position<Game12>::parse("BWW../WW.../W.W../...../..... b", error);
    ASSERT_TRUE(position.has_value()) << error;
    WeightTable<Game12> weights = WeightTables<Game12>::default_table;
    RulesBoard<Game12> board;
    board.extra_values = &weights;
    position->install(board);
    ASSERT_TRUE(board.all_moves(1).empty());

    engine::CapturedLog log;
    LevelOpponent<Game12> level(log, counted_seeds(1));
    ExpertOpponent<Game12> expert;
    for (Opponent<Game12>* opponent : std::vector<Opponent<Game12>*>{&level, &expert}) {
        opponent->begin(board, 1, 0, std::nullopt);
        EXPECT_TRUE(opponent->think());
        EXPECT_FALSE(opponent->thinking());
        EXPECT_FALSE(opponent->chosen(board).has_value());
    }
}

}  // namespace
}  // namespace alq::testing
