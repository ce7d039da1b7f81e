// announcer_test.cpp: what a screen reader hears of a match, recorded by the headless backend:
// the moves in the points' names, whose turn it is, the stone picked, hints, the keyboard
// cursor's point, and the result with its reason.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "match/match_controller.hpp"
#include "match/geometry.hpp"
#include "run_fixture.hpp"
#include "scenes/announcer.hpp"

namespace alq::testing {
namespace {

TEST(Placeholders, FilledInOrder) {
    struct Case {
        const char* text;
        std::initializer_list<std::string_view> words;
        const char* filled;
    };
    const Case cases[] = {
        {"White: {} to {}", {"c2", "c3"}, "White: c2 to c3"},
        {"{}, empty", {"c3"}, "c3, empty"},
        {"no mark", {"c3"}, "no mark"},
        {"{} and {}", {"a1"}, "a1 and {}"},
        {"{}{}", {"a", "b"}, "ab"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(fill_placeholders(c.text, c.words), c.filled);
    }
}

class AnnouncerTest : public RunFixture {
protected:
    void start(const char* game, bool face_to_face) {
        click("Play");
        click(game);
        if (face_to_face) {
            click("FaceToFace");
        } else {
            click("AgainstComputer");
            click("Start");
        }
    }

    template <class V>
    MatchController<V>& match() {
        return *engine().find_first_of_kind<MatchController<V>>();
    }

    // Taps the stone and the point of a move, then runs frames until a person is to move again
    // or the match has ended.
    template <class V>
    void play(CellIndex from, CellIndex to) {
        // Found while the board shows: at a result it is hidden.
        MatchController<V>& m = match<V>();
        ASSERT_TRUE(backend_.tap_world(world_of_cell<V>(from[0], from[1])));
        backend_.step();
        ASSERT_TRUE(backend_.tap_world(world_of_cell<V>(to[0], to[1])));
        backend_.step();
        for (int frame = 0; frame < 2000; ++frame) {
            if (m.result != MatchResult::None || (m.is_settled() && m.person_to_move())) {
                break;
            }
            backend_.step();
        }
    }

    // The announcements heard since the last call.
    std::vector<std::string> heard() {
        std::vector<std::string> said(backend_.announcements().begin(),
                                      backend_.announcements().end());
        backend_.clear_announcements();
        return said;
    }

    void press(engine::Key key) {
        engine().key_pressed(key);
        backend_.step();
    }
};

// Face to face: each move in the points' names as its glide starts, then the side to move.
TEST_F(AnnouncerTest, MovesAndTurnsFaceToFace) {
    start("Game12", true);
    EXPECT_EQ(heard(), (std::vector<std::string>{"White to move"}));
    play<Game12>({3, 2}, {2, 2});
    EXPECT_EQ(heard(), (std::vector<std::string>{"c2 picked", "White: c2 to c3", "Black to move"}));
    play<Game12>({1, 2}, {3, 2});
    EXPECT_EQ(heard(), (std::vector<std::string>{
                           "c4 picked", "Black jumps c4 to c2 and captures c3", "White to move"}));
    // A page over the board silences the turn; back at the board it is said again.
    click("PauseButton");
    click("Resume");
    EXPECT_EQ(heard(), (std::vector<std::string>{"White to move"}));
}

// Against the computer: the person's turn, the computer moving, and its move.
TEST_F(AnnouncerTest, TheComputersMoveAndTheTurnBack) {
    start("Game15", false);
    EXPECT_EQ(heard(), (std::vector<std::string>{"Your move"}));
    play<Game15>({4, 2}, {3, 2});
    const std::vector<std::string> said = heard();
    ASSERT_GE(said.size(), 5u);
    EXPECT_EQ(said[0], "c3 picked");
    EXPECT_EQ(said[1], "White: c3 to c4");
    EXPECT_EQ(said[2], "The computer is moving");
    EXPECT_EQ(said[3].rfind("Black ", 0), 0u) << said[3];
    EXPECT_EQ(said.back(), "Your move");
}

// The keyboard's cursor says its point and what stands there as it shows and moves; a hint
// is said once it is worked out.
TEST_F(AnnouncerTest, CursorPointsAndHints) {
    start("Game12", true);
    heard();
    press(engine::Key::Up);
    EXPECT_EQ(heard(), (std::vector<std::string>{"c3, empty"}));
    press(engine::Key::Down);
    EXPECT_EQ(heard(), (std::vector<std::string>{"c2, white stone"}));
    press(engine::Key::Up);
    press(engine::Key::Up);
    EXPECT_EQ(heard(), (std::vector<std::string>{"c3, empty", "c4, black stone"}));
    press(engine::Key::H);
    // The hint is worked out in slices of a few milliseconds a frame: a sanitizer build needs many
    // more frames than a normal one.
    for (int frame = 0; frame < 20000 && !match<Game12>().hint_move; ++frame) {
        backend_.step();
    }
    backend_.step();
    const std::vector<std::string> said = heard();
    ASSERT_EQ(said.size(), 1u);
    EXPECT_EQ(said[0].rfind("Hint: ", 0), 0u) << said[0];
}

// The move that ends the match, then the result page's title and its reason.
TEST_F(AnnouncerTest, TheResultAndItsReason) {
    start("Game12", true);
    MatchController<Game12>& m = match<Game12>();
    for (auto& row : m.stones_on_board) {
        for (auto*& stone : row) {
            if (stone != nullptr && stone->is_white &&
                !(stone->current_x == 2 && stone->current_z == 3)) {
                stone->is_active = false;
                object_of(*stone)->set_active(false);
                stone = nullptr;
            }
        }
    }
    m.is_white_turn = false;
    backend_.step();
    heard();
    play<Game12>({1, 3}, {3, 3});
    ASSERT_EQ(m.result, MatchResult::Black);
    const std::vector<std::string> said = heard();
    ASSERT_EQ(said.size(), 4u);
    EXPECT_EQ(said[0], "b4 picked");
    EXPECT_EQ(said[1], "Black jumps b4 to b2 and captures b3");
    EXPECT_EQ(said[2], "Black wins!");
    EXPECT_FALSE(said[3].empty());
}

}  // namespace
}  // namespace alq::testing
