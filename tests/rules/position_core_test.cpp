// position_core_test.cpp: the position on masks: reading a board, the move generator and its
// orders, play and the end rule, against the stand-alone reference mover.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <tuple>
#include <vector>

#include "rules/position_core.hpp"
#include "rules_support.hpp"

namespace alq::testing {
namespace {

// A move as (from bit, to bit, capture), comparable and printable.
struct BitMove {
    int from;
    int to;
    bool capture;
    friend bool operator==(const BitMove&, const BitMove&) = default;
    friend bool operator<(const BitMove& a, const BitMove& b) {
        return std::tie(a.from, a.to, a.capture) < std::tie(b.from, b.to, b.capture);
    }
};

std::ostream& operator<<(std::ostream& out, const BitMove& m) {
    return out << m.from << "->" << m.to << (m.capture ? "x" : "");
}

// The position of a reference board, read cell by cell without the code under test.
template <class V>
PositionCore<V> core_of(const reference::Board& board, int quiet) {
    PositionCore<V> core;
    for (int x = 0; x < V::rows; ++x) {
        for (int z = 0; z < V::columns; ++z) {
            const std::uint64_t bit = std::uint64_t{1} << (x * V::columns + z);
            if (board.at({x, z}) == 'W') {
                core.white |= bit;
            } else if (board.at({x, z}) == 'B') {
                core.black |= bit;
            }
        }
    }
    core.white_to_move = board.side == 'w';
    core.quiet = quiet;
    return core;
}

template <class V>
std::vector<BitMove> reference_moves(const reference::Board& board) {
    std::vector<BitMove> moves;
    for (const reference::RefMove& m : reference::moves(shape_of<V>(), board)) {
        moves.push_back({cell_bit<V>(m.from.x, m.from.z), cell_bit<V>(m.to.x, m.to.z), m.capture});
    }
    return moves;
}

template <class V>
std::vector<BitMove> generated(const PositionCore<V>& core) {
    std::vector<BitMove> moves;
    EXPECT_TRUE(core.for_each_move([&](int from, int to, bool capture) {
        moves.push_back({from, to, capture});
        return true;
    }));
    return moves;
}

template <class V>
class PositionCoreTest : public ::testing::Test {};
using Variants = ::testing::Types<Game12, Game15>;
TYPED_TEST_SUITE(PositionCoreTest, Variants);

// Reading a rules board gives the cells that the reference reads, the side and the count.
TYPED_TEST(PositionCoreTest, ReadsTheBoardsStonesSideAndCount) {
    using V = TypeParam;
    for (const std::string& text : random_positions<V>(11, 4, 12)) {
        SCOPED_TRACE(text);
        Loaded<V> loaded(text);
        const PositionCore<V> read =
            PositionCore<V>::read(loaded.board.stones_on_board, side_of(text), 37);
        EXPECT_EQ(read, core_of<V>(reference::read(text), 37));
        EXPECT_EQ(read.side(), side_of(text));
    }
}

// On many positions the generator lists exactly the reference's moves, by origin and then by
// target in row-major order; playing each gives the reference's position after it, with the
// count started again by a capture and advanced by a step.
TYPED_TEST(PositionCoreTest, GeneratorAndPlayMatchTheReferenceMover) {
    using V = TypeParam;
    for (const std::string& text : random_positions<V>(5, 8, 30)) {
        SCOPED_TRACE(text);
        const reference::Board board = reference::read(text);
        const PositionCore<V> core = core_of<V>(board, 7);
        const std::vector<BitMove> moves = generated(core);
        EXPECT_EQ(moves, reference_moves<V>(board));
        const auto refs = reference::moves(shape_of<V>(), board);
        ASSERT_EQ(moves.size(), refs.size());
        for (std::size_t i = 0; i < moves.size(); ++i) {
            const PositionCore<V> after =
                core.play(make_core_move(moves[i].from, moves[i].to, moves[i].capture));
            EXPECT_EQ(after, core_of<V>(reference::play(board, refs[i]), moves[i].capture ? 0 : 8))
                << moves[i];
        }
    }
}

// The moves of one stone are the whole list's moves from its point; an empty point or an
// enemy's stone has none.
TYPED_TEST(PositionCoreTest, MovesFromOnePointAreThatPointsShareOfTheList) {
    using V = TypeParam;
    for (const std::string& text : random_positions<V>(6, 3, 10)) {
        SCOPED_TRACE(text);
        const PositionCore<V> core = core_of<V>(reference::read(text), 0);
        const std::vector<BitMove> all = generated(core);
        for (int bit = 0; bit < V::rows * V::columns; ++bit) {
            std::vector<BitMove> expected;
            std::copy_if(all.begin(), all.end(), std::back_inserter(expected),
                         [bit](const BitMove& m) { return m.from == bit; });
            std::vector<BitMove> from_here;
            core.for_each_move_from(bit, [&](int from, int to, bool capture) {
                from_here.push_back({from, to, capture});
                return true;
            });
            EXPECT_EQ(from_here, expected) << "bit " << bit;
        }
    }
}

// A visit that returns false stops the generator at once, and the generator says so.
TYPED_TEST(PositionCoreTest, GeneratorStopsWhenTheVisitSaysSo) {
    using V = TypeParam;
    const PositionCore<V> start = core_of<V>(reference::read(Position<V>::start_text()), 0);
    const std::vector<BitMove> all = generated(start);
    ASSERT_EQ(all.size(), 4u);
    std::vector<BitMove> seen;
    EXPECT_FALSE(start.for_each_move([&](int from, int to, bool capture) {
        seen.push_back({from, to, capture});
        return seen.size() < 2;
    }));
    EXPECT_EQ(seen, std::vector<BitMove>(all.begin(), all.begin() + 2));
}

// The masks count the same moves, name as capturable exactly the stones the captures jump, and
// list the same moves by direction with the captures first.
TYPED_TEST(PositionCoreTest, MoveMasksAgreeWithTheGenerator) {
    using V = TypeParam;
    for (const std::string& text : random_positions<V>(9, 6, 30)) {
        SCOPED_TRACE(text);
        const PositionCore<V> core = core_of<V>(reference::read(text), 0);
        const std::vector<BitMove> all = generated(core);
        const MoveMasks masks = core.move_masks();
        EXPECT_EQ(masks.count(), static_cast<int>(all.size()));
        EXPECT_EQ(masks.any(), !all.empty());

        std::uint64_t jumped = 0;
        std::vector<BitMove> captures;
        for (const BitMove& m : all) {
            if (m.capture) {
                jumped |= std::uint64_t{1} << mid_bit(m.from, m.to);
                captures.push_back(m);
            }
        }
        EXPECT_EQ(capturable_stones<V>(masks), jumped);

        for (const bool captures_only : {false, true}) {
            std::vector<BitMove> listed;
            for_each_move_by_direction<V>(masks, captures_only, [&](CoreMove move) {
                listed.push_back({move_from(move), move_to(move), move_captures(move)});
            });
            const auto first_step = std::find_if(listed.begin(), listed.end(),
                                                 [](const BitMove& m) { return !m.capture; });
            EXPECT_TRUE(std::none_of(first_step, listed.end(), [](const BitMove& m) {
                return m.capture;
            })) << "a capture after a step";
            std::sort(listed.begin(), listed.end());
            EXPECT_EQ(listed, captures_only ? captures : all);
        }
    }
}

// The end rule, in the match's order: a side without stones has lost, then a side to move
// without a move, then the quiet count draws at its limit for the stones left.
struct OutcomeRow {
    const char* text;
    int quiet;
    Outcome expected;
};

template <class V>
void expect_outcomes(const std::vector<OutcomeRow>& rows) {
    for (const OutcomeRow& row : rows) {
        SCOPED_TRACE(std::string(row.text) + " quiet " + std::to_string(row.quiet));
        const PositionCore<V> core = core_of<V>(reference::read(row.text), row.quiet);
        EXPECT_EQ(core.outcome(), row.expected);
        EXPECT_EQ(core.outcome_when(core.move_masks().any()), row.expected);
    }
}

constexpr Outcome kGoesOn{};
constexpr Outcome kWhiteTook{EndReason::Captured, -1};
constexpr Outcome kBlackTook{EndReason::Captured, 1};
constexpr Outcome kWhiteBlocked{EndReason::Blocked, 1};
constexpr Outcome kBlackBlocked{EndReason::Blocked, -1};
constexpr Outcome kQuietDraw{EndReason::Quiet, 0};

TEST(PositionCoreOutcome, Game12) {
    expect_outcomes<Game12>({
        {"BBBBB/BBBBB/BB.WW/WWWWW/WWWWW w", 99, kGoesOn},
        {"BBBBB/BBBBB/BB.WW/WWWWW/WWWWW w", 100, kQuietDraw},
        {"...../...../..W../...../..... w", 0, kWhiteTook},
        {"...../...../..W../...../..... b", 100, kWhiteTook},  // stones before the count
        {"...../...../...../...../..... b", 0, kWhiteTook},    // an empty board goes to white
        {"..B../...../...../...../..... w", 0, kBlackTook},
        // White's corner stone is hemmed in: blocked before the count, and only on its turn.
        {"WBB../BB.../B.B../...../..... w", 100, kWhiteBlocked},
        {"WBB../BB.../B.B../...../..... b", 0, kGoesOn},
        {"BWW../WW.../W.W../...../..... b", 20, kBlackBlocked},
        {"B...B/...../...../...../W...W w", 19, kGoesOn},  // two against two
        {"B...B/...../...../...../W...W b", 20, kQuietDraw},
        {"...../..B../...../..W../..... w", 20, kQuietDraw},  // one against one
        {"B...B/...../...../...../W.... w", 20, kGoesOn},     // two against one
        {"B...B/...../...../...../W.... w", 100, kQuietDraw},
        {"BBB../...../...../...../WWW.. w", 20, kGoesOn},  // three against three
    });
}

TEST(PositionCoreOutcome, Game15) {
    expect_outcomes<Game15>({
        {"-BBB-/BBBBB/BBBBB/BB.WW/WWWWW/WWWWW/-WWW- w", 0, kGoesOn},
        {"-B.B-/...../...../...../...../...../-W.W- w", 20, kQuietDraw},
        {"-.B.-/...../...../...../...../...../-.W.- b", 19, kGoesOn},
        {"-B.B-/...../...../...../...../...../-W..- w", 20, kGoesOn},
        {"-B.B-/...../...../...../...../...../-...- w", 0, kBlackTook},
        {"-...-/...../...../...../...../...../-...- w", 0, kWhiteTook},
        // The short row's middle point, boxed in by black with nothing beyond to land on.
        {"-BWB-/..B../..B../...../...../...../-...- w", 100, kWhiteBlocked},
    });
}

}  // namespace
}  // namespace alq::testing
