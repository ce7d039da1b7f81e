// expert_progress_test.cpp: in the 15 game the Expert makes progress against a shut position.
// The fixture is a game of a match against hard:fixed (the top level that plays the same move in
// the same position): from a quiet opening, hard:fixed steps one back-row stone to and fro, and
// the Expert, black, once stepped its own stone 1,1-1,2 and back until the quiet count drew the
// game at the 100th ply with every stone still on the board.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "app/match_runner.hpp"
#include "rules/notation.hpp"

namespace alq::app {
namespace {

// Coming back to a board it has already moved at counts as a draw in its search, so it plays
// other moves instead, and wins. The sanitizers, which search some forty times slower, run only
// the search of the position where it once went back (tests/opponent/expert_search_test.cpp).
#if !defined(__SANITIZE_ADDRESS__)
TEST(ExpertProgress, InThe15GameItWinsAShutGameInsteadOfGoingRound) {
    std::string error;
    const std::optional<MatchPlayer> fixed = parse_player("hard:fixed", error);
    const std::optional<MatchPlayer> expert = parse_player("expert:notables", error);
    ASSERT_TRUE(fixed && expert) << error;
    const std::vector<CellMove> opening = {{3, 3, 3, 2}, {3, 1, 3, 3}, {4, 1, 3, 1}, {3, 0, 3, 2}};
    Position<Game15> start = Position<Game15>::start();
    MatchWorker<Game15> worker;
    const GameRecord record = worker.play_from(start, 0, *fixed, *expert, opening, 1);
    EXPECT_EQ(record.winner, 1) << record.reason << " after " << record.moves.size() << " plies";
    EXPECT_EQ(record.reason, "captured");
}
#endif

}  // namespace
}  // namespace alq::app
