// trays_test.cpp: the stones' scene objects and the trays: which object carries a stone, and
// where the objects of captured stones park.
#include <gtest/gtest.h>

#include <optional>
#include <set>

#include "live_match.hpp"
#include "match/stones.hpp"

namespace alq::testing {
namespace {

// The slots of a tray of a variant's stones, from the first capture of a colour to one past a
// full tray: captured white stones of the 12 game fill theirs from the first slot up, every
// other tray fills from its last slot down.
TEST(Trays, ParkingSlotsFillInTheVariantsOrder) {
    struct Case {
        const char* what;
        bool fifteen;
        bool white;
        std::int32_t counter;
        std::optional<std::int32_t> slot;
    };
    const Case cases[] = {
        {"12 white first", false, true, 0, 0},       {"12 white second", false, true, 1, 1},
        {"12 white last", false, true, 11, 11},      {"12 white beyond", false, true, 12, {}},
        {"12 black first", false, false, 0, 11},     {"12 black second", false, false, 1, 10},
        {"12 black last", false, false, 11, 0},      {"12 black beyond", false, false, 12, {}},
        {"15 white first", true, true, 0, 14},       {"15 white second", true, true, 1, 13},
        {"15 white last", true, true, 14, 0},        {"15 white beyond", true, true, 15, {}},
        {"15 black first", true, false, 0, 14},      {"15 black beyond", true, false, 15, {}},
        {"before any capture", false, true, -1, {}},
    };
    for (const Case& c : cases) {
        const std::optional<std::int32_t> slot =
            c.fifteen ? parking_slot_of<Game15>(c.white, c.counter, Game15::stones_per_side)
                      : parking_slot_of<Game12>(c.white, c.counter, Game12::stones_per_side);
        EXPECT_EQ(slot, c.slot) << c.what;
    }
}

template <class V>
class TraysTest : public ::testing::Test {};
TYPED_TEST_SUITE(TraysTest, BothVariants, VariantName);

// Every stone of a match rides on its own scene object; a stone that stands free has none.
TYPED_TEST(TraysTest, EachStoneOfAMatchHasItsObject) {
    using V = TypeParam;
    LiveMatch<V> live(MatchSetup{});
    std::set<const engine::GameObject*> objects;
    for (const bool white : {false, true}) {
        for (const StoneOf<V>* stone : live.stones(white)) {
            const engine::GameObject* object = object_of(*stone);
            ASSERT_NE(object, nullptr);
            EXPECT_EQ(object->name(), stone->name);
            EXPECT_TRUE(objects.insert(object).second) << stone->name << " shares its object";
        }
    }
    const StoneOf<V> free_stone;
    EXPECT_EQ(object_of(free_stone), nullptr);
}

// The match captures every stone of one colour in turn, each from the same midpoint: each
// object parks on its own slot of the tray, in the tray's order.
TYPED_TEST(TraysTest, CapturedStonesFillTheirTray) {
    using V = TypeParam;
    for (const bool victims_white : {true, false}) {
        SCOPED_TRACE(victims_white ? "white captured" : "black captured");
        LiveMatch<V> live(MatchSetup{});
        auto& match = live.match();
        for (auto& row : match.stones_on_board) {
            for (auto*& cell : row) {
                cell = nullptr;
            }
        }
        const int row = V::rows - 2;
        StoneOf<V>* capturer = live.stones(!victims_white).front();
        capturer->set_position(row, 0);
        match.stones_on_board[row][0] = capturer;
        match.selected_stone = capturer;
        const std::vector<glm::vec3>& tray =
            victims_white ? match.player_stones_2_pos : match.player_stones_1_pos;
        ASSERT_EQ(tray.size(), static_cast<std::size_t>(V::stones_per_side));

        std::set<std::size_t> used;
        int captured = 0;
        for (StoneOf<V>* victim : live.stones(victims_white)) {
            victim->set_position(row, 1);
            match.stones_on_board[row][1] = victim;
            StoneOf<V>* taken = nullptr;
            ASSERT_TRUE(match.take_jumped_stone(row, 2, taken));
            ASSERT_EQ(taken, victim);
            std::optional<std::size_t> slot;
            for (std::size_t s = 0; s < tray.size(); ++s) {
                if (object_of(*victim)->position() == tray[s]) {
                    slot = s;
                }
            }
            ASSERT_TRUE(slot.has_value()) << victim->name << " is not in its tray";
            EXPECT_EQ(*slot, static_cast<std::size_t>(parking_slot<V>(victims_white, captured)));
            EXPECT_TRUE(used.insert(*slot).second) << "slot " << *slot << " used twice";
            ++captured;
        }
        EXPECT_EQ(used.size(), tray.size());
    }
}

}  // namespace
}  // namespace alq::testing
