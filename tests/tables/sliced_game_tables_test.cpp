// sliced_game_tables_test.cpp: the game's tables built a slice a frame, as a page builds them:
// nothing is ready until the last slice, and the tables that come out are those of a build in
// one call; a match of the other variant frees them unless a search holds them.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <optional>
#include <thread>

#include "tables/shared_tables.hpp"

namespace alq::tables {
namespace {

// Step 1. Turned off, the game builds nothing.
// Step 2. In slices of a tenth of a millisecond: nothing ready before the slice that says so,
//         which hands on the figures; the tables then ready hold the bytes of a build in one
//         call.
// Step 3. Once built, a new match begins no second build.
TEST(SlicedGameTables, ReadyOnlyOnceWholeAndTheSameAsOneCall) {
    constexpr TableReach reach{2, 3};
    // Step 1.
    set_game_tables_build(GameTablesBuild::Off);
    build_game_tables<Game15>(reach);
    EXPECT_FALSE(sliced_build_under_way<Game15>());
    EXPECT_FALSE(step_game_tables<Game15>(std::chrono::milliseconds{1}).has_value());
    // Step 2.
    set_game_tables_build(GameTablesBuild::InSlices);
    build_game_tables<Game15>(reach);
    ASSERT_TRUE(sliced_build_under_way<Game15>());
    std::optional<SlicedBuildFigures> ready;
    int slices = 0;
    while (!ready && slices < 1000000) {
        EXPECT_EQ(ready_tables<Game15>(), nullptr) << "slice " << slices;
        ready = step_game_tables<Game15>(std::chrono::microseconds{100});
        ++slices;
    }
    ASSERT_TRUE(ready.has_value());
    EXPECT_TRUE(ready->ready);
    EXPECT_EQ(ready->slices, slices);
    EXPECT_GT(slices, 10) << "a build of several materials takes more than a few slices";
    EXPECT_FALSE(sliced_build_under_way<Game15>());
    const EndgameTables<Game15>* built = ready_tables<Game15>();
    ASSERT_NE(built, nullptr);
    EndgameTables<Game15> whole;
    whole.build(reach, 1);
    EXPECT_EQ(ready->bytes, whole.bytes());
    ASSERT_EQ(built->summaries().size(), whole.summaries().size());
    for (const MaterialSummary& summary : whole.summaries()) {
        const auto want = whole.material_bytes(summary.mover_stones, summary.other_stones);
        const auto have = built->material_bytes(summary.mover_stones, summary.other_stones);
        EXPECT_TRUE(std::equal(want.begin(), want.end(), have.begin(), have.end()))
            << summary.mover_stones << "v" << summary.other_stones;
    }
    // Step 3.
    build_game_tables<Game15>(reach);
    EXPECT_FALSE(sliced_build_under_way<Game15>());
    EXPECT_EQ(ready_tables<Game15>(), built);
    set_game_tables_build(GameTablesBuild::Off);
}

// Step 1. The 15 game's tables, built in slices (after a 12 game, which lets go of any built
//         before), and held as a search holds them.
// Step 2. A match of the 12 game begins: the 15 game's are no longer ready, and the slot lets
//         them go, but the held ones still read (a freed set would be a fault the sanitizers
//         catch); the 12 game's build is under way.
// Step 3. A 15 game again: the 12 game's build is dropped, and the 15 game's begins anew.
TEST(SlicedGameTables, AMatchOfTheOtherVariantFreesTablesThatNoSearchHolds) {
    constexpr TableReach reach{2, 3};
    set_game_tables_build(GameTablesBuild::InSlices);
    // Step 1.
    build_game_tables<Game12>(reach);
    build_game_tables<Game15>(reach);
    ASSERT_TRUE(sliced_build_under_way<Game15>());
    while (!step_game_tables<Game15>(std::chrono::milliseconds{5})) {
    }
    HeldTables<Game15> held = hold_game_tables<Game15>();
    ASSERT_EQ(held.size(), 1u);
    const TablePosition two_against_one{0b11, 0b1 << 12};
    const std::optional<TableValue> before = held[0]->probe(two_against_one, 0);
    ASSERT_TRUE(before.has_value());
    // Step 2.
    build_game_tables<Game12>(reach);
    EXPECT_EQ(ready_tables<Game15>(), nullptr);
    EXPECT_TRUE(hold_game_tables<Game15>().empty());
    EXPECT_EQ(held[0]->probe(two_against_one, 0), before);
    EXPECT_TRUE(sliced_build_under_way<Game12>());
    held.clear();
    // Step 3.
    build_game_tables<Game15>(reach);
    EXPECT_FALSE(sliced_build_under_way<Game12>());
    EXPECT_EQ(ready_tables<Game12>(), nullptr);
    ASSERT_TRUE(sliced_build_under_way<Game15>());
    while (!step_game_tables<Game15>(std::chrono::milliseconds{5})) {
    }
    EXPECT_NE(ready_tables<Game15>(), nullptr);
    set_game_tables_build(GameTablesBuild::Off);
}

// A 12 game begins the build of its tables on a thread; a 15 game, begun while it runs, drops
// it; a 12 game again, begun before it ends, wants it back, so its tables become ready.
TEST(SlicedGameTables, AMatchBackOnItsVariantKeepsItsBuildOnAThread) {
    constexpr TableReach reach{2, 3};
    set_game_tables_build(GameTablesBuild::OnAThread);
    build_game_tables<Game12>(reach);
    build_game_tables<Game15>({2, 3});
    build_game_tables<Game12>(reach);
    const auto give_up = std::chrono::steady_clock::now() + std::chrono::seconds{120};
    while (ready_tables<Game12>() == nullptr && std::chrono::steady_clock::now() < give_up) {
        std::this_thread::sleep_for(std::chrono::milliseconds{10});
    }
    EXPECT_NE(ready_tables<Game12>(), nullptr);
    set_game_tables_build(GameTablesBuild::Off);
}

}  // namespace
}  // namespace alq::tables
