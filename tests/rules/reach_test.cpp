// reach_test.cpp: neighbours, jump targets and midpoints of every point of both boards.
#include <gtest/gtest.h>

#include <set>
#include <vector>

#include "rules/reach.hpp"
#include "rules_support.hpp"

namespace alq::testing {
namespace {

using reference::Point;

// The points marked true in a reach grid.
template <class V>
std::set<Point> marked(const ReachGrid<V>& grid) {
    // The set sorts by row, then column, and can be compared directly with the expected sets.
    std::set<Point> points;
    for (int x = 0; x < V::rows; ++x) {
        for (int z = 0; z < V::columns; ++z) {
            if (grid[x][z]) {
                points.insert({x, z});
            }
        }
    }
    return points;
}

// The stone stands on no board, so the result depends on the coordinates alone and not on which
// points are occupied. Steps and jump targets come back mixed in one set; callers separate them
// with is_step.
template <class V>
std::set<Point> reach_of(int x, int z) {
    StoneOf<V> stone;
    return marked<V>(stone.all_possible_move(x, z));
}

// Squared distance tells the two kinds apart: a step gives 1 (straight) or 2 (diagonal), a jump 4
// or 8.
bool is_step(Point a, Point b) {
    const int dx = a.x - b.x;
    const int dz = a.z - b.z;
    return dx * dx + dz * dz <= 2;
}

// Each TYPED_TEST below runs once for every type in Variants, with TypeParam as the board.
template <class V>
class Reach : public ::testing::Test {};
using Variants = ::testing::Types<Game12, Game15>;
TYPED_TEST_SUITE(Reach, Variants);

TYPED_TEST(Reach, PairCounts) {
    using V = TypeParam;
    int neighbour_pairs = 0;  // unordered
    int jump_pairs = 0;       // ordered (point, target)
    for (int x = 0; x < V::rows; ++x) {
        for (int z = 0; z < V::columns; ++z) {
            for (Point to : reach_of<V>(x, z)) {
                if (is_step({x, z}, to)) {
                    // Every neighbour pair turns up from both ends, so it is counted only from its
                    // smaller point. Jumps are counted from both ends.
                    neighbour_pairs += Point{x, z} < to ? 1 : 0;
                } else {
                    ++jump_pairs;
                }
            }
        }
    }
    // The totals follow from the lines: one of n points has n - 1 neighbour pairs and n - 2 jumps
    // each way. Game12 has twelve lines of five and four of three: 48 + 8 = 56 pairs and 2 * (36 +
    // 4) = 80 jumps. Game15 has nine of five, three of seven, two of three and four of four: 36 +
    // 18 + 4 + 12 = 70 and 2 * (27 + 15 + 2 + 8) = 104.
    const bool twelve = std::is_same_v<V, Game12>;
    EXPECT_EQ(neighbour_pairs, twelve ? 56 : 70);
    EXPECT_EQ(jump_pairs, twelve ? 80 : 104);
}

// Symmetric, never the point itself, never a cell that is not a point, and exactly the
// neighbours and jump targets of the board's lines.
TYPED_TEST(Reach, EveryPointMatchesTheBoardLines) {
    using V = TypeParam;
    for (int x = 0; x < V::rows; ++x) {
        for (int z = 0; z < V::columns; ++z) {
            SCOPED_TRACE("(" + std::to_string(x) + "," + std::to_string(z) + ")");
            const std::set<Point> reach = reach_of<V>(x, z);
            std::set<Point> expected;
            if (V::is_point(x, z)) {
                // The reach grid does not tell steps from jumps, so both kinds go into the
                // expected set. For a cell that is not a point the set stays empty.
                for (bool jump : {false, true}) {
                    for (const auto& r : reference::reached(shape_of<V>(), {x, z}, jump)) {
                        expected.insert(r.to);
                    }
                }
            }
            EXPECT_EQ(reach, expected);
            EXPECT_EQ(reach.count({x, z}), 0u);
            for (Point to : reach) {
                EXPECT_TRUE(V::is_point(to.x, to.z));
                EXPECT_EQ(reach_of<V>(to.x, to.z).count({x, z}), 1u);
            }
        }
    }
}

// A jump passes over the exact midpoint of its two ends, which neighbours both; targets are
// held in row-major order.
TYPED_TEST(Reach, JumpsPassOverTheExactMidpoint) {
    using V = TypeParam;
    for (int x = 0; x < V::rows; ++x) {
        for (int z = 0; z < V::columns; ++z) {
            // Reads the table directly, because the midpoints are not part of the grid that
            // reach_of returns. Only the first count entries of targets are looked at.
            const PointReach& reach = kReach<V>.cells[x][z];
            for (int t = 0; t < reach.count; ++t) {
                const ReachTarget& target = reach.targets[static_cast<std::size_t>(t)];
                if (t > 0) {
                    const ReachTarget& before = reach.targets[static_cast<std::size_t>(t - 1)];
                    // The strict comparison also rules out a target listed twice. The extra
                    // parentheses keep the commas inside the braces from splitting the macro's
                    // arguments.
                    EXPECT_LT((Point{before.to_x, before.to_z}), (Point{target.to_x, target.to_z}));
                }
                const Point to{target.to_x, target.to_z};
                EXPECT_EQ(target.is_jump(), !is_step({x, z}, to));
                if (!target.is_jump()) {
                    continue;
                }
                // Doubling the midpoint avoids a division that would round an odd sum. From (1,0)
                // to (3,2) the midpoint is (2,1): 4 = 1 + 3 and 2 = 0 + 2.
                EXPECT_EQ(2 * target.mid_x, x + target.to_x);
                EXPECT_EQ(2 * target.mid_z, z + target.to_z);
                const Point mid{target.mid_x, target.mid_z};
                EXPECT_EQ(reach_of<V>(mid.x, mid.z).count({x, z}), 1u);
                EXPECT_EQ(reach_of<V>(mid.x, mid.z).count(to), 1u);
            }
        }
    }
}

// Rows of the boards' point tables, written out.
struct ReachRow {
    Point point;
    std::set<Point> neighbours;
    std::set<Point> jumps;
};

// Sorts the mixed reach of each row's point into steps and jumps by distance, then compares both
// sets in full, so an extra target fails as well as a lost one.
template <class V>
void expect_rows(const std::vector<ReachRow>& rows) {
    for (const ReachRow& row : rows) {
        SCOPED_TRACE("(" + std::to_string(row.point.x) + "," + std::to_string(row.point.z) + ")");
        std::set<Point> steps;
        std::set<Point> jumps;
        for (Point to : reach_of<V>(row.point.x, row.point.z)) {
            (is_step(row.point, to) ? steps : jumps).insert(to);
        }
        EXPECT_EQ(steps, row.neighbours);
        EXPECT_EQ(jumps, row.jumps);
    }
}

// The centre (2,2) lies on both long diagonals and has all eight directions. No diagonal passes
// through (0,1), which leaves it three neighbours, while (2,0) gets its diagonal ones from the
// diamond's sides.
TEST(ReachRows, Game12) {
    expect_rows<Game12>({
        {{2, 2},
         {{1, 1}, {1, 2}, {1, 3}, {2, 1}, {2, 3}, {3, 1}, {3, 2}, {3, 3}},
         {{0, 0}, {0, 2}, {0, 4}, {2, 0}, {2, 4}, {4, 0}, {4, 2}, {4, 4}}},
        {{0, 0}, {{0, 1}, {1, 0}, {1, 1}}, {{0, 2}, {2, 0}, {2, 2}}},
        {{0, 1}, {{0, 0}, {0, 2}, {1, 1}}, {{0, 3}, {2, 1}}},
        {{2, 0},
         {{1, 0}, {1, 1}, {2, 1}, {3, 0}, {3, 1}},
         {{0, 0}, {0, 2}, {2, 2}, {4, 0}, {4, 2}}},
    });
}

// The short rows cut reach off: (0,2) cannot jump sideways because (0,0) and (0,4) are not points,
// and (5,2) has no jump downwards because row 6 is the last.
TEST(ReachRows, Game15) {
    expect_rows<Game15>({
        {{0, 2}, {{0, 1}, {0, 3}, {1, 2}}, {{2, 2}}},
        {{1, 0}, {{1, 1}, {2, 0}, {2, 1}}, {{1, 2}, {3, 0}, {3, 2}}},
        {{3, 2},
         {{2, 1}, {2, 2}, {2, 3}, {3, 1}, {3, 3}, {4, 1}, {4, 2}, {4, 3}},
         {{1, 0}, {1, 2}, {1, 4}, {3, 0}, {3, 4}, {5, 0}, {5, 2}, {5, 4}}},
        {{0, 1}, {{0, 2}, {1, 1}, {1, 2}}, {{0, 3}, {2, 1}, {2, 3}}},
        {{5, 2},
         {{4, 1}, {4, 2}, {4, 3}, {5, 1}, {5, 3}, {6, 1}, {6, 2}, {6, 3}},
         {{3, 0}, {3, 2}, {3, 4}, {5, 0}, {5, 4}}},
    });
    // (0,1) and (1,0) are both points, on no common line.
    EXPECT_TRUE(Game15::is_point(0, 1));
    EXPECT_TRUE(Game15::is_point(1, 0));
    // By distance alone this pair would pass as a diagonal step, so adjacency has to come from the
    // lines and not from the coordinates.
    EXPECT_EQ(reach_of<Game15>(0, 1).count({1, 0}), 0u);
}

// Cells that are not points, and coordinates off the grid, reach nothing; a stone's own reach
// is that of its coordinates.
TEST(ReachRows, OffBoardAndCornersReachNothing) {
    EXPECT_TRUE(reach_of<Game15>(0, 0).empty());
    EXPECT_TRUE(reach_of<Game15>(6, 4).empty());
    // These lie one past an edge: row -1, row 5 and column 5 of the five-by-five grid, then row 7
    // of the seven-row one.
    EXPECT_TRUE(reach_of<Game12>(-1, 0).empty());
    EXPECT_TRUE(reach_of<Game12>(5, 0).empty());
    EXPECT_TRUE(reach_of<Game12>(0, 5).empty());
    EXPECT_TRUE(reach_of<Game15>(7, 2).empty());

    playerStone16 stone;
    stone.set_position(3, 2);
    // The stone's own query takes no coordinates, so it must use the ones given to set_position.
    EXPECT_EQ(marked<Game15>(stone.my_possible_moves()), reach_of<Game15>(3, 2));
}

}  // namespace
}  // namespace alq::testing
