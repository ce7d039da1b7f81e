// search_test.cpp: the computer's move search on small hand-built positions: scores, cut-offs,
// the randomised choice, the repeated-stone rule, the board left as found, and the debug lines.
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "opponent/opponent.hpp"
#include "opponent_support.hpp"
#include "engine/random.hpp"

namespace alq {
namespace {

using testing::BoardSnapshot;
using testing::OpponentOn;
using testing::ScoredCandidates;

const std::string kRuleLine = ")>>$$$$$$$$$$$$";

// Hand-built positions of each variant, black (the computer) to move.
template <class V>
struct Boards;

template <>
struct Boards<Game12> {
    // The black stone in the corner is walled in by white stones, and every point beyond them
    // is taken: no step, no jump.
    static constexpr std::string_view blocked = "BWW../WW.../W.W../...../..... b";
    static constexpr std::string_view no_black = "...../...../..W../...../..... b";
    // B0 in the corner can only step to (1,1).
    static constexpr std::string_view one_move = "BWW../W..../W..../...../..... b";
    // B0 in one corner can only step to (1,1), B1 in the other only to (1,3); the position is
    // a mirror image, so both candidates score alike at every depth.
    static constexpr std::string_view two_moves = "BWWWB/W...W/W...W/...../..... b";
    static constexpr std::string_view start = "BBBBB/BBBBB/BB.WW/WWWWW/WWWWW b";
    static constexpr std::string_view midgame = "B.B.B/.WBW./BW.WB/.BWB./W.W.W b";
    static constexpr int one_move_to[2] = {1, 1};
};

template <>
struct Boards<Game15> {
    static constexpr std::string_view blocked = "-BWW-/.WW../.W.W./...../...../...../-...- b";
    static constexpr std::string_view no_black = "-...-/...../...../..W../...../...../-...- b";
    // B0 at (0,1) can only step to (1,2).
    static constexpr std::string_view one_move = "-BWW-/.W.../.W.../...../...../...../-...- b";
    // B0 at (0,1) and B1 at (0,3) can each only step to (1,2); a mirror image again.
    static constexpr std::string_view two_moves = "-BWB-/.W.W./.W.W./...../...../...../-...- b";
    static constexpr std::string_view start = "-BBB-/BBBBB/BBBBB/BB.WW/WWWWW/WWWWW/-WWW- b";
    static constexpr std::string_view midgame = "-B.B-/.BWB./B.W.B/.W.W./B.B.W/.W.W./-W.B- b";
    static constexpr int one_move_to[2] = {1, 2};
};

// The draws that a search takes when every candidate reaches its acceptance draw: the 12 game
// draws one number for its log before each acceptance draw, the 15 game only the acceptance
// draws.
template <class V>
std::vector<double> with_logged_draws(const std::vector<double>& acceptance) {
    if constexpr (!std::is_same_v<V, Game12>) {
        return acceptance;
    }
    std::vector<double> draws;
    for (double draw : acceptance) {
        draws.push_back(0.95);
        draws.push_back(draw);
    }
    return draws;
}

// The computer's previous move, as a record of the stone `name` (only its name matters).
template <class V>
MoveOf<V> previous_move_of(std::string_view name) {
    return MoveOf<V>(4, 0, 4, 1, nullptr, name);
}

template <class V>
class SearchTest : public ::testing::Test {};

using Variants = ::testing::Types<Game12, Game15>;
TYPED_TEST_SUITE(SearchTest, Variants);

TYPED_TEST(SearchTest, NoMoveGivesTheNoMoveRecordAndDrawsNothing) {
    using V = TypeParam;
    for (std::string_view text : {Boards<V>::blocked, Boards<V>::no_black}) {
        SCOPED_TRACE(text);
        for (int difficulty : {1, 2, 4}) {
            OpponentOn<V> game(text, difficulty);
            game.opponent.value = 5;
            ASSERT_TRUE(game.opponent.all_moves(1).empty());
            const BoardSnapshot<V> before(game.opponent);
            EXPECT_TRUE(is_no_move(game.search()));
            before.expect_same(game.opponent);
            EXPECT_EQ(game.script.drawn, 0);
            EXPECT_TRUE(game.log.lines().empty());
        }
    }
}

// The one candidate is taken exactly when its acceptance draw falls below switchOdds (0.8).
TYPED_TEST(SearchTest, SingleMoveIsTakenWhenItsDrawIsBelowTheOdds) {
    using V = TypeParam;
    for (const double draw : {0.0, 0.79, 0.8, 0.81}) {
        SCOPED_TRACE(draw);
        OpponentOn<V> game(Boards<V>::one_move, 2, with_logged_draws<V>({draw}));
        ASSERT_EQ(game.opponent.all_moves(1).size(), 1);
        const MoveOf<V> chosen = game.search();
        if (draw < 0.8) {
            EXPECT_EQ(chosen.to_x, Boards<V>::one_move_to[0]);
            EXPECT_EQ(chosen.to_z, Boards<V>::one_move_to[1]);
            EXPECT_EQ(chosen.name, "B0");
        } else {
            EXPECT_TRUE(is_no_move(chosen));
            EXPECT_TRUE(chosen.name.empty());
            EXPECT_EQ(chosen.removed_stone, nullptr);
        }
        EXPECT_EQ(game.script.drawn, static_cast<int>(with_logged_draws<V>({draw}).size()));
    }
}

// Every search, at every depth, on positions full of captures both ways, leaves every cell,
// every stone's coordinates and the balance as it found them, and chooses a listed move.
TYPED_TEST(SearchTest, BoardAndBalanceAreRestoredAfterEverySearch) {
    using V = TypeParam;
    for (std::string_view text : {Boards<V>::start, Boards<V>::midgame, Boards<V>::two_moves}) {
        for (int difficulty : {0, 1, 2, 3, 4}) {
            SCOPED_TRACE(::testing::Message() << text << " at difficulty " << difficulty);
            OpponentOn<V> game(text, difficulty);
            game.opponent.random_factory = [] {
                return std::make_unique<engine::ConstantRandom>(0.5);
            };
            game.opponent.value = -7;
            const BoardSnapshot<V> before(game.opponent);
            const MoveList<V> listed = game.opponent.all_moves(1);
            const MoveOf<V> chosen = game.search();
            before.expect_same(game.opponent);
            bool found = false;
            for (const MoveOf<V>& move : listed) {
                found = found || (move.from_x == chosen.from_x && move.from_z == chosen.from_z &&
                                  move.to_x == chosen.to_x && move.to_z == chosen.to_z &&
                                  move.removed_stone == chosen.removed_stone);
            }
            EXPECT_TRUE(found);
            // A second search from the restored board sees the same position.
            game.search();
            before.expect_same(game.opponent);
        }
    }
}

// The repeated-stone rule on the two-move position (B0's candidate first, then B1's, both
// scoring alike), each candidate's acceptance draw being 0.6: accepted at odds 0.8, refused at
// 0.5.
struct OddsCase {
    const char* what;
    int difficulty;
    std::optional<std::string_view> previous;  // the name in ai_move, if any
    double odds_before;
    int chosen;  // 0: B0's move, 1: B1's move, -1: the no-move record
    double odds_after;
    int rule_lines;  // in the 12 game; the 15 game writes none
};

const OddsCase kOddsCases[] = {
    {"first search of a match, odds left at 0.5", 2, std::nullopt, 0.5, 1, 0.8, 0},
    {"first search of a match at the top level", 4, std::nullopt, 0.5, 1, 0.8, 0},
    {"the stone of the second candidate moved last", 2, "B1", 0.8, 0, 0.5, 1},
    {"the stone of the first candidate moved last", 2, "B0", 0.8, -1, 0.5, 1},
    {"the same at level 1", 1, "B0", 0.8, -1, 0.5, 1},
    {"the top level never lowers the odds", 4, "B0", 0.8, 1, 0.8, 0},
    {"an earlier search lowered them, another stone moved last", 2, "B7", 0.5, -1, 0.5, 0},
    {"an earlier search lowered them, the first stone moved last", 2, "B0", 0.5, -1, 0.5, 1},
};

TYPED_TEST(SearchTest, RepeatedStoneRuleSetsTheOddsOfTheCandidateThatTriggersIt) {
    using V = TypeParam;
    constexpr bool twelve = std::is_same_v<V, Game12>;
    for (const OddsCase& c : kOddsCases) {
        SCOPED_TRACE(c.what);
        OpponentOn<V> game(Boards<V>::two_moves, c.difficulty, with_logged_draws<V>({0.6, 0.6}));
        ScoredCandidates<V> scored;
        scored.watch(game.opponent);
        game.opponent.switchOdds = c.odds_before;
        if (c.previous) {
            game.opponent.ai_move = previous_move_of<V>(*c.previous);
        }
        const MoveOf<V> chosen = game.search();

        ASSERT_EQ(scored.entries.size(), 2u);
        ASSERT_EQ(scored.entries[0].score, scored.entries[1].score)
            << "the fixture is a mirror image";
        if (c.chosen < 0) {
            EXPECT_TRUE(is_no_move(chosen));
        } else {
            EXPECT_EQ(chosen.name, c.chosen == 0 ? "B0" : "B1");
        }
        EXPECT_EQ(game.opponent.switchOdds, c.odds_after);
        EXPECT_EQ(game.log.count(kRuleLine), twelve ? c.rule_lines : 0);
    }
}

// Once lowered, the odds stay 0.5 for the searches that follow. The first search lowers them
// at B0's candidate and takes B1's on a draw of 0.4; in the second, B0's candidate moves a
// stone other than the last one and is still refused at 0.6.
TYPED_TEST(SearchTest, LoweredOddsLastIntoTheNextSearch) {
    using V = TypeParam;
    OpponentOn<V> game(Boards<V>::two_moves, 2, with_logged_draws<V>({0.6, 0.4, 0.6, 0.6}));
    game.opponent.ai_move = previous_move_of<V>("B0");
    const MoveOf<V> first = game.search();
    EXPECT_EQ(first.name, "B1");
    EXPECT_EQ(game.opponent.switchOdds, 0.5);
    game.opponent.ai_move = first;  // as the computer's turn keeps it
    EXPECT_TRUE(is_no_move(game.search()));
    EXPECT_EQ(game.opponent.switchOdds, 0.5);
    EXPECT_EQ(game.script.drawn, static_cast<int>(with_logged_draws<V>({0, 0, 0, 0}).size()));
}

// At levels 0 and 1 a candidate scores the balance right after it: a capture adds 10 plus the
// captured stone's weight (16 at the centre, 13 inside, 8 on the rim), a step adds nothing.
// B0 in the corner steps, or jumps the rim stone below it; B1 jumps the centre stone to (1,1)
// or the inner stone beside it to (3,1).
TEST(SearchTest12, OnePlyScoresTheBalanceAfterTheCandidate) {
    for (int difficulty : {0, 1}) {
        SCOPED_TRACE(difficulty);
        OpponentOn<Game12> game("B..../W..../..W../..WB./..... b", difficulty);
        game.opponent.random_factory = [] { return std::make_unique<engine::ConstantRandom>(0.9); };
        ScoredCandidates<Game12> scored;
        scored.watch(game.opponent);
        game.opponent.value = 3;
        game.search();
        EXPECT_EQ(scored.score_of(0, 0, 0, 1), 3);
        EXPECT_EQ(scored.score_of(0, 0, 1, 1), 3);
        EXPECT_EQ(scored.score_of(0, 0, 2, 0), 3 + 8);
        EXPECT_EQ(scored.score_of(3, 3, 1, 1), 3 + 16);
        EXPECT_EQ(scored.score_of(3, 3, 3, 1), 3 + 13);
        EXPECT_EQ(scored.score_of(3, 3, 4, 4), 3);
        EXPECT_EQ(game.opponent.search_nodes, static_cast<std::int64_t>(scored.entries.size()));
    }
}

// At level 2 a candidate after which the person cannot move scores +5000: the person's last
// stone captured, or the person's only stone still walled in after the computer's move.
TEST(SearchTest12, PersonWithoutAReplyScoresFiveThousand) {
    struct Case {
        std::string_view text;
        int from_x, from_z, to_x, to_z;
    };
    const Case cases[] = {
        {"B..../W..../...../...../..... b", 0, 0, 2, 0},
        {"WBB../BB.../B.B../...../....B b", 4, 4, 4, 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        OpponentOn<Game12> game(c.text, 2);
        game.opponent.random_factory = [] { return std::make_unique<engine::ConstantRandom>(0.1); };
        ScoredCandidates<Game12> scored;
        scored.watch(game.opponent);
        const MoveOf<Game12> chosen = game.search();
        EXPECT_EQ(scored.score_of(c.from_x, c.from_z, c.to_x, c.to_z), 5000);
        EXPECT_EQ(chosen.to_x, c.to_x);
        EXPECT_EQ(chosen.to_z, c.to_z);
    }
}

// Level 2, balance 8. The only black stone, B0 at (3,0), has three steps, listed (2,0), (3,1),
// (4,0). The only white stone, at (3,2), answers each with its steps, except that after B0
// steps to (3,1) its second reply, listed after the step to (2,2), jumps B0 to (3,0).
//   A = (2,0): four replies of 8, so A scores 8 and is accepted: best = 8.
//   B = (3,1): the first reply scores 8, the second 8 - 13 = -5, below 8, so B scores 7 at
//              once; its last two replies are never examined and it gets no acceptance draw.
//   C = (4,0): four replies of 8; 8 is not below 8, and C replaces A on its draw.
TEST(SearchTest12, CutOffAndEqualScoresAtTwoPlies) {
    OpponentOn<Game12> game("...../...../...../B.W../..... b", 2,
                            {0.25, 0.5,      // A: logged, accepted
                             0.375,          // B: logged only
                             0.125, 0.75});  // C: logged, accepted
    ScoredCandidates<Game12> scored;
    scored.watch(game.opponent);
    game.opponent.value = 8;
    game.opponent.search_nodes = 0;
    const Move chosen = game.search();

    ASSERT_EQ(scored.entries.size(), 3u);
    EXPECT_EQ(scored.score_of(3, 0, 2, 0), 8);
    EXPECT_EQ(scored.score_of(3, 0, 3, 1), 7);
    EXPECT_EQ(scored.score_of(3, 0, 4, 0), 8);
    // Three candidates, four replies each to A and C, two to B.
    EXPECT_EQ(game.opponent.search_nodes, 3 + 4 + 2 + 4);
    EXPECT_EQ(chosen.to_x, 4);
    EXPECT_EQ(chosen.to_z, 0);
    EXPECT_EQ(game.script.drawn, 5);
    EXPECT_EQ(game.log.lines(), (std::vector<std::string>{"0.25", "0.375", "0.125"}));
    EXPECT_EQ(game.opponent.value, 8);
}

// The 12 game makes one random source per search and logs one number per candidate, the
// number drawn before that candidate's acceptance draw, in its shortest decimal text.
TEST(SearchTest12, OneSourcePerSearchAndOneLoggedDrawPerCandidate) {
    OpponentOn<Game12> game(Boards<Game12>::two_moves, 1,
                            {0.1, 0.5, 0.3, 0.875, 0.7, 0.1, 0.2, 0.4});
    EXPECT_EQ(game.search().name, "B0");  // 0.5 accepts B0's move, 0.875 refuses B1's
    EXPECT_EQ(game.script.sources_made, 1);
    EXPECT_EQ(game.script.drawn, 4);
    EXPECT_EQ(game.log.lines(), (std::vector<std::string>{"0.1", "0.3"}));

    game.log.clear();
    EXPECT_EQ(game.search().name, "B1");  // 0.1 accepts B0's move, 0.4 then B1's
    EXPECT_EQ(game.script.sources_made, 2);
    EXPECT_EQ(game.log.lines(), (std::vector<std::string>{"0.7", "0.2"}));
}

// Each time the repeated-stone rule lowers the odds the 12 game writes its line, right after
// that candidate's logged draw. All three candidates move B0, the stone that moved last.
TEST(SearchTest12, RuleLineFollowsEachCandidateThatMovesTheLastStone) {
    OpponentOn<Game12> game("...../...../...../B.W../..... b", 2, std::vector<double>(6, 0.75));
    game.opponent.ai_move = previous_move_of<Game12>("B0");
    EXPECT_TRUE(is_no_move(game.search()));  // 0.75 is not below 0.5
    EXPECT_EQ(game.log.lines(),
              (std::vector<std::string>{"0.75", kRuleLine, "0.75", kRuleLine, "0.75", kRuleLine}));
}

// The 15 game makes a new random source for every candidate, and writes no debug line, also
// when the repeated-stone rule applies.
TEST(SearchTest15, OneSourcePerCandidateAndNoLogLines) {
    OpponentOn<Game15> game(Boards<Game15>::two_moves, 2, {0.5, 0.875, 0.6, 0.6});
    EXPECT_EQ(game.search().name, "B0");
    EXPECT_EQ(game.script.sources_made, 2);
    EXPECT_EQ(game.script.drawn, 2);

    game.opponent.ai_move = previous_move_of<Game15>("B0");
    EXPECT_TRUE(is_no_move(game.search()));
    EXPECT_EQ(game.opponent.switchOdds, 0.5);
    EXPECT_EQ(game.script.sources_made, 4);
    EXPECT_TRUE(game.log.lines().empty());
}

}  // namespace
}  // namespace alq
