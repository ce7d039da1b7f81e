// expert_progress_test.cpp: the Expert makes progress against a shut position. The fixture is
// from a match against hard:fixed (the top level that plays the same move in the same
// position): a stone up, with both sides' stones locked in two walls, the Expert once stepped
// one stone back and forth until the quiet count drew the game.
#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <string>

#include "app/match_runner.hpp"
#include "opponent/expert_search.hpp"
#include "rules/notation.hpp"

namespace alq::app {
namespace {

// The Expert's budget: the default, or under the sanitizers (some twenty times slower) a
// quarter of it, at which it wins the game too; without its history it draws both.
#ifdef ALQ_SMALLER_BUDGET
constexpr std::int64_t kBudget = 100'000;
#else
constexpr std::int64_t kBudget = expert::kDefaultNodeBudget;
#endif

// White, nine stones against eight and 15 quiet moves into the run: the Expert shuffled
// 1,2-2,2 and back while Black shuffled 1,3-1,4 and back, and the game was drawn 85 plies later.
// Coming back to a board it has already played at counts as a draw in its search, so it plays
// on instead, and wins (without the endgame tables, whose build would take longer than the game).
TEST(ExpertProgress, AStoneUpAgainstAShutPositionItWinsInsteadOfGoingRound) {
    std::string error;
    std::optional<Position<Game12>> start =
        Position<Game12>::parse("BBBBB/BBW.B/W..WW/WWWWW/..... w", error);
    ASSERT_TRUE(start.has_value()) << error;
    std::optional<MatchPlayer> expert = parse_player("expert:notables", error);
    const std::optional<MatchPlayer> fixed = parse_player("hard:fixed", error);
    ASSERT_TRUE(expert && fixed) << error;
    expert->nodes = kBudget;
    MatchWorker<Game12> worker;
    const GameRecord record = worker.play_from(*start, 15, *expert, *fixed, {}, 1);
    EXPECT_EQ(record.winner, -1) << record.reason << " after " << record.moves.size() << " plies";
}

}  // namespace
}  // namespace alq::app
