// geometry_test.cpp: board points and world positions, and the pointer's selection point in a
// live scene: which stone or point a hit finds, ties, the pick radius, and that every point and
// stone of the scene can be reached by a tap through the main camera.
#include <gtest/gtest.h>

#include "live_match.hpp"

namespace alq::testing {
namespace {

TEST(BoardGeometry, CellsOfWorldPositions) {
    struct Case {
        const char* name;
        bool fifteen;
        float x;
        float z;
        CellIndex cell;
    };
    const Case cases[] = {
        {"Game12FirstPoint", false, -1.5f, -0.5f, {0, 0}},
        {"Game12LastPoint", false, 2.5f, -4.5f, {4, 4}},
        {"Game12Centre", false, 0.5f, -2.5f, {2, 2}},
        {"Game12JustShortOfTheNextColumn", false, -0.51f, -0.5f, {0, 0}},
        {"Game15PointZero", true, -0.5f, 0.5f, {0, 1}},
        {"Game15Centre", true, 0.5f, -2.5f, {3, 2}},
        {"Game15LastPoint", true, 1.5f, -5.5f, {6, 3}},
    };
    for (const Case& c : cases) {
        const CellIndex cell = c.fifteen ? BoardManager16::get_index_from_position(c.x, c.z)
                                         : BoardManager::get_index_from_position(c.x, c.z);
        EXPECT_EQ(cell, c.cell) << c.name;
    }
}

TEST(BoardGeometry, WorldPositionsOfCells) {
    using World = std::array<float, 3>;
    EXPECT_EQ(BoardManager::get_postion_from_index(2, 2), (World{0.5f, 0.6f, -2.5f}));
    EXPECT_EQ(BoardManager::get_postion_from_index(0, 0), (World{-1.5f, 0.6f, -0.5f}));
    EXPECT_EQ(BoardManager16::get_postion_from_index(3, 2), (World{0.5f, 0.6f, -2.5f}));
    EXPECT_EQ(BoardManager16::get_postion_from_index(6, 3), (World{1.5f, 0.6f, -5.5f}));
    EXPECT_EQ(BoardManager16::get_postion_from_index(0, 1), (World{-0.5f, 0.6f, 0.5f}));
}

template <class V>
class LiveGeometryTest : public ::testing::Test {
protected:
    void point_at(float x, float z, float height = 0.6f) {
        auto& match = live.match();
        match.selection_x = x;
        match.selection_y = height;
        match.selection_z = z;
    }
    LiveMatch<V> live;
};
TYPED_TEST_SUITE(LiveGeometryTest, BothVariants, VariantName);

// Every point of the scene maps back to its own cell.
TYPED_TEST(LiveGeometryTest, ScenePointsMapToTheirCells) {
    using V = TypeParam;
    const auto& match = this->live.match();
    int k = 0;
    for (int x = 0; x < V::rows; ++x) {
        for (int z = 0; z < V::columns; ++z) {
            if (!V::is_point(x, z)) {
                continue;
            }
            const glm::vec3 at = match.edges[k++]->position();
            EXPECT_EQ(MatchController<V>::get_index_from_position(at.x, at.z), (CellIndex{x, z}));
            const auto world = MatchController<V>::get_postion_from_index(x, z);
            EXPECT_EQ(world[0], at.x);
            EXPECT_EQ(world[2], at.z);
        }
    }
}

// A hit exactly midway between two neighbours (squared distance 0.25 to each) finds the one
// scanned first: the lower column in a row, the lower row in a column.
TYPED_TEST(LiveGeometryTest, MidwayHitFindsTheFirstScanned) {
    using V = TypeParam;
    const glm::vec3 a = world_of_cell<V>(1, 1);
    const glm::vec3 right = world_of_cell<V>(1, 2);
    const glm::vec3 below = world_of_cell<V>(2, 1);
    auto& match = this->live.match();

    this->point_at(0.5f * (a.x + right.x), a.z);
    EXPECT_EQ(match.get_min_dis_edge(), (CellIndex{1, 1}));
    EXPECT_EQ(match.get_min_dis_stone(), (CellIndex{1, 1}));
    this->point_at(a.x, 0.5f * (a.z + below.z));
    EXPECT_EQ(match.get_min_dis_edge(), (CellIndex{1, 1}));
    EXPECT_EQ(match.get_min_dis_stone(), (CellIndex{1, 1}));
    // Just past the middle, the other one.
    this->point_at(0.5f * (a.x + right.x) + 0.01f, a.z);
    EXPECT_EQ(match.get_min_dis_edge(), (CellIndex{1, 2}));
    EXPECT_EQ(match.get_min_dis_stone(), (CellIndex{1, 2}));
}

// The pick radius: 0.54 from a stone (squared 0.2916) finds it, 0.55 (0.3025) does not, and the
// height of the hit plays no part. The offsets lead off the board, away from every other stone.
TYPED_TEST(LiveGeometryTest, PickRadiusAroundAStone) {
    using V = TypeParam;
    const CellIndex corner = V::is_point(0, 0) ? CellIndex{0, 0} : CellIndex{0, 1};
    const glm::vec3 stone = object_of(*this->live.stone_at(corner[0], corner[1]))->position();
    auto& match = this->live.match();
    const CellIndex nothing{-1000, -1000};
    for (const float height : {0.6f, 0.95f, -3.0f}) {
        this->point_at(stone.x, stone.z + 0.54f, height);
        EXPECT_EQ(match.get_min_dis_stone(), corner) << "height " << height;
        EXPECT_EQ(match.get_min_dis_edge(), corner) << "height " << height;
        this->point_at(stone.x, stone.z + 0.55f, height);
        EXPECT_EQ(match.get_min_dis_stone(), nothing) << "height " << height;
        EXPECT_EQ(match.get_min_dis_edge(), nothing) << "height " << height;
    }
}

// Through the main camera, the screen point of every board point and of every stone at the
// start is a hit that finds that point (and that stone), so every cell can be played by taps.
TYPED_TEST(LiveGeometryTest, EveryPointAndStoneIsReachedThroughTheCamera) {
    using V = TypeParam;
    auto& live = this->live;
    for (int x = 0; x < V::rows; ++x) {
        for (int z = 0; z < V::columns; ++z) {
            if (!V::is_point(x, z)) {
                continue;
            }
            const std::optional<glm::vec2> screen =
                live.backend.screen_point_of(*live.point_position(x, z));
            ASSERT_TRUE(screen.has_value()) << x << "," << z;
            EXPECT_GE(screen->x, 0.0f);
            EXPECT_LT(screen->x, 1280.0f);
            EXPECT_GE(screen->y, 0.0f);
            EXPECT_LT(screen->y, 720.0f);
            live.backend.move(*screen);
            live.step();
            EXPECT_EQ(live.match().get_min_dis_edge(), (CellIndex{x, z}))
                << "point " << x << "," << z;
            if (live.stone_at(x, z) != nullptr) {
                EXPECT_EQ(live.match().get_min_dis_stone(), (CellIndex{x, z}))
                    << "stone " << x << "," << z;
            }
        }
    }
}

// On a landscape, a portrait and a very wide window, a tap on any board point picks the stone
// standing there: the camera frames the whole board and no widget takes the tap.
TYPED_TEST(LiveGeometryTest, EveryPointTakesATapOnAnyWindow) {
    using V = TypeParam;
    for (const glm::vec2 screen :
         {glm::vec2{1280.0f, 720.0f}, glm::vec2{720.0f, 1280.0f}, glm::vec2{2560.0f, 1080.0f}}) {
        SCOPED_TRACE(std::to_string(int(screen.x)) + "x" + std::to_string(int(screen.y)));
        LiveMatch<V> live({.screen = screen});
        for (int x = 0; x < V::rows; ++x) {
            for (int z = 0; z < V::columns; ++z) {
                if (!V::is_point(x, z)) {
                    continue;
                }
                // One white stone on the point, one black stone on the middle of the first or
                // the last row, whichever is the other.
                const int black_row = x == V::rows - 1 ? 0 : V::rows - 1;
                std::string rows;
                for (int r = 0; r < V::rows; ++r) {
                    for (int c = 0; c < V::columns; ++c) {
                        rows += !V::is_point(r, c)         ? '-'
                                : r == x && c == z         ? 'W'
                                : r == black_row && c == 2 ? 'B'
                                                           : '.';
                    }
                    rows += r + 1 < V::rows ? "/" : " w";
                }
                ASSERT_TRUE(live.install(rows));
                const std::optional<glm::vec2> at =
                    live.backend.screen_point_of(*live.point_position(x, z));
                ASSERT_TRUE(at.has_value());
                EXPECT_TRUE(at->x >= 0.0f && at->x < screen.x && at->y >= 0.0f && at->y < screen.y)
                    << "point " << x << "," << z << " is off screen";
                live.tap_cell(x, z);
                EXPECT_EQ(live.match().selected_stone, live.stone_at(x, z))
                    << "the tap on " << x << "," << z << " picked nothing";
            }
        }
    }
}

// A pointer over empty space keeps the last hit on the board; before the first hit a tap there
// finds nothing.
TYPED_TEST(LiveGeometryTest, EmptySpaceKeepsTheLastHit) {
    using V = TypeParam;
    auto& live = this->live;
    auto& match = live.match();
    live.backend.tap({1.0f, 1.0f});
    live.step();
    EXPECT_EQ(match.selection_x, -1000.0f);
    EXPECT_EQ(match.selected_stone, nullptr);

    const CellIndex white_stone{V::rows - 1, 2};
    live.backend.move(
        *live.backend.screen_point_of(*live.point_position(white_stone[0], white_stone[1])));
    live.step();
    const float hit_x = match.selection_x;
    const float hit_z = match.selection_z;
    EXPECT_EQ(match.get_min_dis_stone(), white_stone);
    live.backend.move({1.0f, 1.0f});
    live.step();
    EXPECT_EQ(match.selection_x, hit_x);
    EXPECT_EQ(match.selection_z, hit_z);
    // A release over empty space now acts at the last hit: it picks that stone.
    live.backend.tap({1.0f, 1.0f});
    live.step();
    EXPECT_EQ(match.selected_stone, live.stone_at(white_stone[0], white_stone[1]));
}

}  // namespace
}  // namespace alq::testing
