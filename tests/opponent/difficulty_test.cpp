// difficulty_test.cpp: the opponent's configuration for a match: level, weight table, who plays
// player 2, and the debug lines written on the way, in both variants.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "opponent/opponent.hpp"
#include "engine/log.hpp"

namespace alq {
namespace {

// What configure should make of a level and the face-to-face flag that the match start hands
// over.
struct ConfigCase {
    const char* name;
    int level;
    bool face_to_face;
    int difficulty;
    bool flat_table;
    bool computer_plays;
};

const ConfigCase kConfigCases[] = {
    {"level 0", 0, false, 0, false, true},
    {"level 1", 1, false, 1, false, true},
    {"level 2", 2, false, 2, false, true},
    {"top level, stored as 4 with the flat table", 3, false, 4, true, true},
    {"level 2 face to face", 2, true, 2, false, false},
    {"top level face to face", 3, true, 4, true, false},
    {"out of range: stored unchanged", 5, false, 5, false, true},
    {"negative: stored unchanged", -1, false, -1, false, true},
};

template <class V>
class DifficultyTest : public ::testing::Test {};

using Variants = ::testing::Types<Game12, Game15>;
TYPED_TEST_SUITE(DifficultyTest, Variants);

TYPED_TEST(DifficultyTest, ConfigureGivesDepthTablePlayerTwoAndLogLines) {
    using V = TypeParam;
    constexpr bool twelve = std::is_same_v<V, Game12>;
    for (const ConfigCase& c : kConfigCases) {
        SCOPED_TRACE(c.name);
        engine::CapturedLog log;
        ComputerOpponent<V> opponent;
        opponent.log_sink = &log;
        EXPECT_EQ(opponent.extra_values, &opponent.default_values) << "before configure";
        opponent.configure(c.level, c.face_to_face);

        EXPECT_EQ(opponent.difficulty, c.difficulty);
        EXPECT_EQ(opponent.extra_values,
                  c.flat_table ? &opponent.flat_values() : &opponent.default_values);
        EXPECT_EQ(opponent.ai_player[1], c.computer_plays);
        EXPECT_FALSE(opponent.ai_player[0]);
        std::vector<std::string> lines{"DIFFICULTY " + std::to_string(c.difficulty)};
        if (twelve) {
            lines.push_back(c.face_to_face ? "Face To Face True" : "Face To Face False");
        }
        EXPECT_EQ(log.lines(), lines);
    }
}

// A new match after a top-level one configures a fresh opponent: a lower level plays with the
// default table again.
TYPED_TEST(DifficultyTest, NewMatchAfterTheTopLevelUsesTheDefaultTable) {
    using V = TypeParam;
    ComputerOpponent<V> top;
    top.configure(3, false);
    ASSERT_EQ(top.extra_values, &top.flat_values());
    ComputerOpponent<V> next;
    next.configure(2, false);
    EXPECT_EQ(next.difficulty, 2);
    EXPECT_EQ(next.extra_values, &next.default_values);
    EXPECT_EQ((*next.extra_values)[V::centre_x][V::centre_z], 6);
}

// The weights themselves: the centre favoured, the rim least, the top level's table flat.
TYPED_TEST(DifficultyTest, WeightTablesFavourTheCentre) {
    using V = TypeParam;
    ComputerOpponent<V> opponent;
    const WeightTable<V>& weights = opponent.default_values;
    const WeightTable<V>& flat = opponent.flat_values();
    EXPECT_EQ(weights[V::centre_x][V::centre_z], 6);
    EXPECT_EQ(weights[0][1], -2);
    EXPECT_EQ(weights[1][1], 3);
    EXPECT_EQ(weights[V::rows - 1][3], -2);
    EXPECT_EQ(weights[V::centre_x][0], -2);
    for (const auto& row : flat) {
        for (std::int32_t w : row) {
            EXPECT_EQ(w, 1);
        }
    }
}

// The 15 game's grid is 7 rows by 5 columns, and so are its tables.
TEST(DifficultyTest15, TablesAreSevenByFive) {
    ComputerOpponent<Game15> opponent;
    EXPECT_EQ(opponent.ROWS, 7);
    EXPECT_EQ(opponent.COLUMNS, 5);
    static_assert(std::tuple_size_v<WeightTable<Game15>> == 7);
    static_assert(std::tuple_size_v<WeightTable<Game15>::value_type> == 5);
    EXPECT_EQ(opponent.default_values[3][2], 6);
    EXPECT_EQ(opponent.default_values[0][1], -2);
}

}  // namespace
}  // namespace alq
