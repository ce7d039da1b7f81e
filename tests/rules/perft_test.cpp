// perft_test.cpp: move-tree leaf counts of both variants: known totals and the reference mover.
#include <gtest/gtest.h>

#include <cstdint>
#include <string_view>
#include <vector>

#include "rules/perft.hpp"
#include "rules_support.hpp"

namespace alq::testing {
namespace {

// One row of a perft table: the counts for depths 1, 2, ...
struct PerftRow {
    std::string_view text;
    std::vector<std::uint64_t> counts;
};

const std::vector<PerftRow> kRows12 = {
    {"BBBBB/BBBBB/BB.WW/WWWWW/WWWWW w", {4, 8, 33, 210, 1430, 10262}},
    {"BBBBB/BBBBB/BB.WW/WWWWW/WWWWW b", {4, 8, 33, 210}},
    // Captures on every diagonal of the centre.
    {"...../.B.B./..W../.B.B./..... w", {8, 216, 760, 16308, 80408}},
    {"BB.BB/B.B.B/.BWB./W.W.W/WW.WW b", {19, 358, 6446, 107201}},
    // White can take black's only stone; black then has no move.
    {"...../...../..B../..W../..... w", {4, 24, 152}},
    // Black's one stone is hemmed in with nothing to take.
    {"BWW../WW.../W.W../...../..... b", {0, 0, 0}},
    {"...../...../..W../...../..... b", {0, 0, 0}},
    {"BBB../...../...../...../..... w", {0, 0}},
    {"...../...../...../...../..... w", {0, 0}},
};

const std::vector<PerftRow> kRows15 = {
    {"-BBB-/BBBBB/BBBBB/BB.WW/WWWWW/WWWWW/-WWW- w", {4, 8, 33, 210, 1456, 10864}},
    {"-BBB-/BBBBB/BBBBB/BB.WW/WWWWW/WWWWW/-WWW- b", {4, 8, 33, 210}},
    {"-...-/...../.B.B./..W../.B.B./...../-...- w", {8, 216, 764, 16880, 91232}},
    // Play through the short rows and the diamond's extensions.
    {"-WBW-/.B.B./...../...../...../.W.W./-BWB- w", {11, 119, 1610, 21426, 316362}},
    {"-B.B-/B.W.B/.W.W./B...B/..B../W.W.W/-W.W- b", {22, 648, 14020, 382135}},
    // Black's stone on (0,2) has only (2,2) to jump to, and that is taken.
    {"-WBW-/..W../..W../...../...../...../-...- b", {0, 0, 0}},
    {"-...-/...../...../..B../...../...../-...- w", {0, 0, 0}},
};

template <class V>
void expect_table(const std::vector<PerftRow>& rows) {
    for (const PerftRow& row : rows) {
        SCOPED_TRACE(row.text);
        Loaded<V> loaded(row.text);
        for (std::size_t d = 0; d < row.counts.size(); ++d) {
            const int depth = static_cast<int>(d) + 1;
            SCOPED_TRACE("depth " + std::to_string(depth));
            EXPECT_EQ(perft(loaded.board, depth, side_of(row.text)), row.counts[d]);
            EXPECT_EQ(reference::perft(shape_of<V>(), reference::read(row.text), depth),
                      row.counts[d]);
        }
        // The tree walk leaves the board as it found it.
        EXPECT_EQ(loaded.text(side_of(row.text)), row.text);
        EXPECT_EQ(loaded.board.value, 0);
    }
}

TEST(Perft, Game12Table) {
    expect_table<Game12>(kRows12);
}
TEST(Perft, Game15Table) {
    expect_table<Game15>(kRows15);
}

template <class V>
void expect_matches_reference(unsigned seed, int depth) {
    for (const std::string& text : random_positions<V>(seed, 3, 6)) {
        SCOPED_TRACE(text);
        Loaded<V> loaded(text);
        EXPECT_EQ(perft(loaded.board, depth, side_of(text)),
                  reference::perft(shape_of<V>(), reference::read(text), depth));
        EXPECT_EQ(loaded.text(side_of(text)), text);
    }
}

TEST(Perft, Game12RandomPositionsMatchTheReferenceMover) {
    expect_matches_reference<Game12>(12, 4);
}
TEST(Perft, Game15RandomPositionsMatchTheReferenceMover) {
    expect_matches_reference<Game15>(15, 4);
}

// The divided counts are the subtrees of the root moves, in move-list order.
TEST(Perft, DivideSplitsByRootMoveInListOrder) {
    Loaded<Game12> loaded("BB.BB/B.B.B/.BWB./W.W.W/WW.WW b");
    const auto split = perft_divide(loaded.board, 3, 1);
    const auto moves = loaded.board.all_moves(1);
    ASSERT_EQ(static_cast<int>(split.size()), moves.size());
    std::uint64_t total = 0;
    for (int i = 0; i < moves.size(); ++i) {
        EXPECT_EQ(split[static_cast<std::size_t>(i)].first.to_x, moves[i].to_x);
        EXPECT_EQ(split[static_cast<std::size_t>(i)].first.to_z, moves[i].to_z);
        EXPECT_EQ(split[static_cast<std::size_t>(i)].first.from_x, moves[i].from_x);
        EXPECT_EQ(split[static_cast<std::size_t>(i)].first.from_z, moves[i].from_z);
        total += split[static_cast<std::size_t>(i)].second;
    }
    EXPECT_EQ(total, 6446u);
    EXPECT_TRUE(perft_divide(loaded.board, 0, 1).empty());
}

}  // namespace
}  // namespace alq::testing
