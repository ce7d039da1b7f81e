// difficulty_test.cpp: the opponent's configuration from the settings: level, weight table, who
// plays player 2, and the debug lines written on the way, in both variants.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "opponent/opponent.hpp"
#include "platform/engine.hpp"
#include "platform/log.hpp"
#include "shell/GlobalControlScript.hpp"

namespace alq {
namespace {

// A menu scene holding the run's settings object, awake and started, so that check_saved_data
// finds it through GlobalControlScript::Instance. Destroying it leaves no settings behind.
class SettingsScene {
public:
    SettingsScene() {
        engine_.register_scene("Menu", [](engine::Engine& e) {
            e.create_object("Settings").add_component<GlobalControlScript>();
        });
        EXPECT_TRUE(engine_.load_scene_now("Menu"));
        engine_.step(1.0 / 60.0);
    }
    GlobalControlScript& settings() { return *GlobalControlScript::Instance; }

private:
    engine::Engine engine_;
};

// What a match start should make of one choice of settings; no level means no settings object.
struct ConfigCase {
    std::optional<int> level;
    bool face_to_face;
    int difficulty;
    bool flat_table;
    bool computer_plays;
};

const ConfigCase kConfigCases[] = {
    {0, false, 0, false, true},
    {1, false, 1, false, true},
    {2, false, 2, false, true},
    {3, false, 4, true, true},
    {2, true, 2, false, false},
    {3, true, 4, true, false},
    {5, false, 5, false, true},          // out of range: stored unchanged
    {std::nullopt, false, 4, true, true},  // no settings: the top level, against the computer
};

template <class V>
class DifficultyTest : public ::testing::Test {};

using Variants = ::testing::Types<Game12, Game15>;
TYPED_TEST_SUITE(DifficultyTest, Variants);

TYPED_TEST(DifficultyTest, SettingsGiveDepthTablePlayerTwoAndLogLines) {
    using V = TypeParam;
    constexpr bool twelve = std::is_same_v<V, Game12>;
    for (const ConfigCase& c : kConfigCases) {
        SCOPED_TRACE(::testing::Message() << "level " << (c.level ? std::to_string(*c.level) : "none")
                                        << (c.face_to_face ? ", face to face" : ""));
        std::optional<SettingsScene> scene;
        if (c.level) {
            scene.emplace();
            scene->settings().difficulty = *c.level;
            scene->settings().face_to_face = c.face_to_face;
        }
        ASSERT_EQ(GlobalControlScript::Instance.get() != nullptr, c.level.has_value());

        engine::CapturedLog log;
        ComputerOpponent<V> opponent;
        opponent.log_sink = &log;
        EXPECT_EQ(opponent.extra_values, &opponent.default_values) << "before the settings are read";
        opponent.check_saved_data();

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
