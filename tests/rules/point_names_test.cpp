// point_names_test.cpp: the spoken names of the points of both boards, and the move list's
// move names.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "rules/point_names.hpp"

namespace alq::testing {
namespace {

struct NamedCell {
    int x;
    int z;
    const char* name;
};

// White's back row is row 1 and column a is on White's left: the grid's last row, its last
// column. The start positions put White's stones on the low rows.
TEST(PointNames, CornersAndCentreOfBothBoards) {
    const NamedCell game12[] = {
        {4, 4, "a1"}, {4, 0, "e1"}, {0, 4, "a5"}, {0, 0, "e5"},
        {2, 2, "c3"}, {3, 1, "d2"}, {1, 3, "b4"},
    };
    for (const NamedCell& cell : game12) {
        SCOPED_TRACE(cell.name);
        EXPECT_EQ(point_name<Game12>(cell.x, cell.z), cell.name);
    }
    const NamedCell game15[] = {
        {6, 3, "b1"}, {6, 1, "d1"}, {0, 3, "b7"}, {0, 1, "d7"}, {5, 4, "a2"},
        {5, 0, "e2"}, {1, 4, "a6"}, {3, 2, "c4"}, {4, 1, "d3"},
    };
    for (const NamedCell& cell : game15) {
        SCOPED_TRACE(cell.name);
        EXPECT_EQ(point_name<Game15>(cell.x, cell.z), cell.name);
    }
}

// Every point has a name of its own; the 15 game's four missing corners and cells off the grid
// have none.
template <class V>
void expect_one_name_per_point() {
    std::set<std::string> names;
    for (int x = -1; x <= V::rows; ++x) {
        for (int z = -1; z <= V::columns; ++z) {
            const std::string name = point_name<V>(x, z);
            if (!V::is_point(x, z)) {
                EXPECT_EQ(name, "") << "cell (" << x << "," << z << ")";
                continue;
            }
            ASSERT_EQ(name.size(), 2u);
            EXPECT_GE(name[0], 'a');
            EXPECT_LE(name[0], 'e');
            EXPECT_GE(name[1], '1');
            EXPECT_LE(name[1], '0' + V::rows);
            names.insert(name);
        }
    }
    EXPECT_EQ(names.size(), static_cast<std::size_t>(V::points));
}

TEST(PointNames, EveryPointNamedOnceAndOnlyPoints) {
    expect_one_name_per_point<Game12>();
    expect_one_name_per_point<Game15>();
    for (const char* missing : {"a1", "e1", "a7", "e7"}) {
        for (int x = 0; x < Game15::rows; ++x) {
            for (int z = 0; z < Game15::columns; ++z) {
                EXPECT_NE(point_name<Game15>(x, z), missing);
            }
        }
    }
}

TEST(PointNames, MoveNames) {
    EXPECT_EQ(move_name<Game12>(3, 2, 2, 2, false), "c2-c3");
    EXPECT_EQ(move_name<Game12>(1, 1, 3, 1, true), "d4xd2");
    EXPECT_EQ(move_name<Game15>(6, 2, 5, 2, false), "c1-c2");
}

// Two moves to a numbered line, White's first; an odd count leaves White's move alone on the
// last line, and a game that Black opened keeps White's place on the first line.
TEST(PointNames, MoveListLines) {
    const std::vector<PlayedMove> moves = {
        {3, 2, 2, 2, false},  // c2-c3
        {1, 2, 3, 2, true},   // c4xc2
        {4, 1, 3, 2, false},  // d1-c2
    };
    struct Case {
        std::size_t count;
        bool black_first;
        std::vector<std::string> lines;
    };
    const Case cases[] = {
        {0, false, {}},
        {1, false, {"1. c2-c3"}},
        {2, false, {"1. c2-c3 c4xc2"}},
        {3, false, {"1. c2-c3 c4xc2", "2. d1-c2"}},
        {1, true, {"1. ... c2-c3"}},
        {3, true, {"1. ... c2-c3", "2. c4xc2 d1-c2"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.count << " moves, black first " << c.black_first);
        const std::vector<PlayedMove> some(moves.begin(),
                                           moves.begin() + static_cast<std::ptrdiff_t>(c.count));
        EXPECT_EQ(move_list_lines<Game12>(some, c.black_first), c.lines);
    }
}

}  // namespace
}  // namespace alq::testing
