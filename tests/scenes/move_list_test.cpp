// move_list_test.cpp: the move list's page in a whole run: opened from the pause page and from
// a result page, it lists the game so far in the points' names and goes back where it came
// from; a long game turns over in pages.
#include <gtest/gtest.h>

#include <string>

#include "match/match_controller.hpp"
#include "match/geometry.hpp"
#include "run_fixture.hpp"
#include "scenes/move_list_page.hpp"

namespace alq::testing {
namespace {

using namespace move_list_page;

class MoveListTest : public RunFixture {
protected:
    void SetUp() override {
        RunFixture::SetUp();
        click("Play");
        click("Game12");
        click("FaceToFace");
        match_ = engine().find_first_of_kind<MatchController<Game12>>();
        ASSERT_NE(match_, nullptr);
    }

    // Plays a move by two taps on the board and lets its glide arrive.
    void play(CellIndex from, CellIndex to) {
        ASSERT_TRUE(backend_.tap_world(world_of_cell<Game12>(from[0], from[1])));
        backend_.step();
        ASSERT_TRUE(backend_.tap_world(world_of_cell<Game12>(to[0], to[1])));
        backend_.step();
        for (int frame = 0; frame < 600 && !match_->is_settled(); ++frame) {
            backend_.step();
        }
    }

    std::string list_text() {
        const engine::GameObject* list = engine().find(kList);
        return list != nullptr ? list->get_component<engine::Text>()->text : "(not shown)";
    }

    bool interactable(std::string_view name) {
        const engine::GameObject* button = engine().find(name);
        return button != nullptr && button->get_component<engine::Button>()->interactable;
    }

    MatchController<Game12>* match_ = nullptr;
};

// From the pause page: the page shows the moves so far and Back, or Escape, returns to the pause
// page; before the first move it says there are none.
TEST_F(MoveListTest, FromThePausePageAndBack) {
    click("PauseButton");
    click(kOpen);
    EXPECT_FALSE(engine().find("PausePage"));
    EXPECT_EQ(list_text(), kNoMoves);
    click_child(kPage, kBack);
    ASSERT_TRUE(engine().find("PausePage"));
    EXPECT_FALSE(engine().find(kPage));
    click("Resume");

    play({3, 2}, {2, 2});
    play({1, 2}, {3, 2});
    play({4, 2}, {2, 2});
    click("PauseButton");
    click(kOpen);
    EXPECT_EQ(list_text(), "1. c2-c3 c4xc2\n2. c1xc3");
    EXPECT_FALSE(interactable(kEarlier));
    EXPECT_FALSE(interactable(kLater));
    engine().key_pressed(engine::Key::Escape);
    backend_.step();
    EXPECT_TRUE(engine().find("PausePage"));
    EXPECT_FALSE(engine().find(kPage));
}

// A game longer than a page opens on its latest lines; Earlier and Later turn the pages and are
// offered only where there is a page to turn to.
TEST_F(MoveListTest, ALongGameTurnsOverInPages) {
    const PlayedMove step{3, 2, 2, 2, false};
    match_->moves_so_far.assign(2 * kLinesShown * 2 + 3, step);  // 2 pages and 2 lines
    click("PauseButton");
    click(kOpen);
    const std::string last_page = list_text();
    EXPECT_EQ(last_page, "21. c2-c3 c2-c3\n22. c2-c3");
    EXPECT_TRUE(interactable(kEarlier));
    EXPECT_FALSE(interactable(kLater));
    click(kEarlier);
    EXPECT_EQ(list_text().substr(0, 13), "11. c2-c3 c2-");
    click(kEarlier);
    EXPECT_EQ(list_text().substr(0, 12), "1. c2-c3 c2-");
    EXPECT_FALSE(interactable(kEarlier));
    click(kLater);
    click(kLater);
    EXPECT_EQ(list_text(), last_page);
}

// From a result page: the list holds the move that ended the game, and Back shows the same
// result page again.
TEST_F(MoveListTest, FromAResultPage) {
    // Every white stone but the one at b3 goes; the black stone at b4 jumps it.
    for (auto& row : match_->stones_on_board) {
        for (auto*& stone : row) {
            if (stone != nullptr && stone->is_white &&
                !(stone->current_x == 2 && stone->current_z == 3)) {
                stone->is_active = false;
                object_of(*stone)->set_active(false);
                stone = nullptr;
            }
        }
    }
    match_->is_white_turn = false;
    backend_.step();
    play({1, 3}, {3, 3});
    ASSERT_EQ(match_->result, MatchResult::Black);
    const engine::GameObject* result_page = engine().find("Player2Win");
    ASSERT_NE(result_page, nullptr);
    click_child(result_page->name(), kOpen);
    EXPECT_EQ(list_text(), "1. ... b4xb2");
    click_child(kPage, kBack);
    EXPECT_TRUE(result_page->active_in_hierarchy());
    EXPECT_FALSE(engine().find(kPage));
}

}  // namespace
}  // namespace alq::testing
