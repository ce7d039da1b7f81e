// setup_test.cpp: a board scene's match after its first frame: the start position, the trays'
// parking slots, the starting state, and what the settings decide (difficulty, mode).
#include <gtest/gtest.h>

#include "live_match.hpp"
#include "opponent/weights.hpp"

namespace alq::testing {
namespace {

template <class V>
class MatchSetupTest : public ::testing::Test {};
TYPED_TEST_SUITE(MatchSetupTest, BothVariants, VariantName);

// Every stone stands on its own point's cell and world position, player 2's from point 0 and
// player 1's from the point after the centre; the centre and (15 game) the corners are empty.
TYPED_TEST(MatchSetupTest, StonesStandOnTheStartPosition) {
    using V = TypeParam;
    LiveMatch<V> live;
    auto& match = live.match();
    EXPECT_EQ(live.board_text(), Position<V>::start_text());
    ASSERT_EQ(static_cast<int>(match.edges.size()), V::points);

    // Point k is the k-th point in row-major order.
    int k = 0;
    for (int x = 0; x < V::rows; ++x) {
        for (int z = 0; z < V::columns; ++z) {
            if (!V::is_point(x, z)) {
                EXPECT_EQ(match.stones_on_board[x][z], nullptr) << x << "," << z;
                continue;
            }
            const glm::vec3 point = match.edges[k]->position();
            const auto* stone = match.stones_on_board[x][z];
            const int centre = V::stones_per_side;
            if (k == centre) {
                EXPECT_EQ(stone, nullptr) << "the centre point holds a stone";
            } else {
                ASSERT_NE(stone, nullptr) << "point " << k;
                EXPECT_EQ(stone->is_white, k > centre) << "point " << k;
                EXPECT_EQ(stone->value, k > centre ? -10 : 10) << "point " << k;
                EXPECT_TRUE(stone->is_active) << "point " << k;
                EXPECT_EQ(stone->current_x, x);
                EXPECT_EQ(stone->current_z, z);
                EXPECT_EQ(stone->name, object_of(*stone)->name());
                EXPECT_EQ(object_of(*stone)->position(), point) << "point " << k;
                const auto& side = live.stones(stone->is_white);
                const int group_index = k > centre ? k - centre - 1 : k;
                EXPECT_EQ(side[group_index], stone) << "point " << k << " holds another stone";
            }
            ++k;
        }
    }
    EXPECT_EQ(live.count_label(true), std::to_string(V::stones_per_side));
    EXPECT_EQ(live.count_label(false), std::to_string(V::stones_per_side));
}

// The trays' slots are where the stones stood in the scene, one per stone in group order, and
// none of them is a board point.
TYPED_TEST(MatchSetupTest, ParkingSlotsAreTheStonesTrayPlaces) {
    using V = TypeParam;
    LiveMatch<V> live;
    auto& match = live.match();
    EXPECT_EQ(match.player_stones_1_pos, live.tray_positions(true));
    EXPECT_EQ(match.player_stones_2_pos, live.tray_positions(false));
    ASSERT_EQ(static_cast<int>(match.player_stones_1_pos.size()), V::stones_per_side);
    ASSERT_EQ(static_cast<int>(match.player_stones_2_pos.size()), V::stones_per_side);
    for (const auto* slots : {&match.player_stones_1_pos, &match.player_stones_2_pos}) {
        for (const glm::vec3& slot : *slots) {
            for (const auto& edge : match.edges) {
                const glm::vec3 point = edge->position();
                const float dx = point.x - slot.x;
                const float dz = point.z - slot.z;
                EXPECT_GT(dx * dx + dz * dz, 0.3f) << "a slot lies on a board point";
            }
        }
    }
}

TYPED_TEST(MatchSetupTest, MatchStartsIdleWithWhiteToMove) {
    using V = TypeParam;
    LiveMatch<V> live;
    const auto& match = live.match();
    EXPECT_TRUE(match.is_white_turn);
    EXPECT_EQ(match.selected_stone, nullptr);
    EXPECT_FALSE(match.is_moving);
    EXPECT_EQ(match.value, 0);
    EXPECT_EQ(match.index_1, -1);
    EXPECT_EQ(match.index_2, -1);
    EXPECT_FALSE(match.ai_move.has_value());
    EXPECT_EQ(match.result, MatchResult::None);
    EXPECT_TRUE(live.shown_screens().empty());
    // The first frame's ray has not hit anything yet: the pointer has not moved.
    EXPECT_EQ(match.selection_x, -1000.0f);
    EXPECT_EQ(match.selection_y, -1000.0f);
    EXPECT_EQ(match.selection_z, -1000.0f);
}

// What the settings decide at the match start, in both variants.
struct SettingsCase {
    const char* name;
    bool with_settings;
    bool face_to_face;
    std::int32_t level;
    std::int32_t difficulty;  // as stored
    bool flat_table;          // the top level's flat weights are in force
    bool computer_plays;      // ai_player[1]
};

const SettingsCase kSettingsCases[] = {
    {"Level0AgainstTheComputer", true, false, 0, 0, false, true},
    {"Level1FaceToFace", true, true, 1, 1, false, false},
    {"Level2AgainstTheComputer", true, false, 2, 2, false, true},
    {"Level3IsStoredAs4WithTheFlatTable", true, false, 3, 4, true, true},
    {"Level3FaceToFace", true, true, 3, 4, true, false},
    {"NoSettingsIsTheTopLevelAgainstTheComputer", false, false, 0, 4, true, true},
};

class SettingsAtMatchStart : public ::testing::TestWithParam<SettingsCase> {
protected:
    template <class V>
    void check() {
        const SettingsCase& c = GetParam();
        LiveMatch<V> live({.face_to_face = c.face_to_face,
                           .difficulty = c.level,
                           .with_settings = c.with_settings});
        const auto& match = live.match();
        EXPECT_EQ(match.difficulty, c.difficulty);
        EXPECT_EQ(*match.extra_values,
                  c.flat_table ? WeightTables<V>::flat_table : WeightTables<V>::default_table);
        EXPECT_EQ(match.ai_player[0], false);
        EXPECT_EQ(match.ai_player[1], c.computer_plays);
        EXPECT_EQ(live.log_count("DIFFICULTY " + std::to_string(c.difficulty)), 1);
        // Only the 12 game names the mode in the log.
        const int mode_lines =
            live.log_count("Face To Face True") + live.log_count("Face To Face False");
        EXPECT_EQ(mode_lines, (std::is_same_v<V, Game12> ? 1 : 0));
    }
};

TEST_P(SettingsAtMatchStart, Game12) {
    check<Game12>();
}
TEST_P(SettingsAtMatchStart, Game15) {
    check<Game15>();
}

INSTANTIATE_TEST_SUITE_P(Cases, SettingsAtMatchStart, ::testing::ValuesIn(kSettingsCases),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace alq::testing
