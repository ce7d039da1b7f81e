// board_coordinates_test.cpp: the coordinates beside the board: off until the settings turn
// them on, then each name beside its own column or row as the camera shows the board, in the
// 3-D view and from above, for both boards.
#include <gtest/gtest.h>

#include <map>
#include <string>

#include "match/match_controller.hpp"
#include "engine/camera.hpp"
#include "match/geometry.hpp"
#include "rules/point_names.hpp"
#include "run_fixture.hpp"
#include "scenes/board_coordinates.hpp"
#include "scenes/hints_toggle.hpp"

namespace alq::testing {
namespace {

class BoardCoordinatesTest : public RunFixture {
protected:
    // The shown labels' middles on the screen, by their text.
    std::map<std::string, glm::vec2> shown_labels() {
        std::map<std::string, glm::vec2> shown;
        const engine::GameObject* holder = engine().find(board_coordinates::kLabels);
        if (holder == nullptr) {
            return shown;
        }
        for (int c = 0; c < holder->child_count(); ++c) {
            const engine::GameObject* label = holder->child(c);
            if (label->active_in_hierarchy()) {
                const auto* text = label->get_component<engine::Text>();
                shown[text->text] = text->screen_rect(engine().screen_size()).center();
            }
        }
        return shown;
    }

    // Where cell (x, z) appears on the screen.
    template <class V>
    glm::vec2 screen_of(int x, int z) {
        const engine::Camera* camera = engine::main_camera(engine());
        glm::vec3 at = world_of_cell<V>(x, z);
        at.y = 0.4f;
        return camera->world_to_screen_point(engine(), at);
    }

    // Each column's letter stands under White's edge at its column, each row's number to the
    // left of column a at its row, as the upright camera shows the board.
    template <class V>
    void expect_names_beside_their_points() {
        const std::map<std::string, glm::vec2> shown = shown_labels();
        ASSERT_EQ(shown.size(), static_cast<std::size_t>(V::rows + V::columns));
        const float spacing = glm::distance(screen_of<V>(2, 1), screen_of<V>(2, 2));
        for (int z = 0; z < V::columns; ++z) {
            const glm::vec2 label = shown.at(std::string(1, column_letter<V>(z)));
            const glm::vec2 point = screen_of<V>(V::rows - 1, z);
            EXPECT_NEAR(label.x, point.x, 0.25f * spacing) << column_letter<V>(z);
            EXPECT_GT(label.y, point.y + 0.3f * spacing) << column_letter<V>(z);
            EXPECT_LT(label.y, point.y + 1.2f * spacing) << column_letter<V>(z);
        }
        for (int x = 0; x < V::rows; ++x) {
            const glm::vec2 label = shown.at(std::to_string(row_number<V>(x)));
            const glm::vec2 point = screen_of<V>(x, V::columns - 1);
            EXPECT_NEAR(label.y, point.y, 0.25f * spacing) << row_number<V>(x);
            EXPECT_LT(label.x, point.x - 0.3f * spacing) << row_number<V>(x);
            EXPECT_GT(label.x, point.x - 1.2f * spacing) << row_number<V>(x);
        }
        EXPECT_LT(shown.at("a").x, shown.at("e").x);
        EXPECT_GT(shown.at("1").y, shown.at("5").y);
    }
};

// Off by default; the options page turns them on for the run, and a board's settings page off.
TEST_F(BoardCoordinatesTest, OffUntilTurnedOnAndBesideTheirPoints) {
    EXPECT_FALSE(coordinates_on());
    click("Play");
    click("Game12");
    click("FaceToFace");
    EXPECT_TRUE(shown_labels().empty());
    click("PauseButton");
    click("Settings");
    EXPECT_EQ(engine().find(kCoordinatesToggle)->get_component<engine::Button>()->label,
              kCoordinatesOffLabel);
    click(kCoordinatesToggle);
    EXPECT_EQ(engine().find(kCoordinatesToggle)->get_component<engine::Button>()->label,
              kCoordinatesOnLabel);
    EXPECT_TRUE(shown_labels().empty()) << "a page over the board hides them";
    click("Close");
    backend_.step();
    expect_names_beside_their_points<Game12>();
    engine().key_pressed(engine::Key::T);
    backend_.step_seconds(0.5);
    expect_names_beside_their_points<Game12>();
}

// The 15 game's seven rows, chosen from the main menu's options page.
TEST_F(BoardCoordinatesTest, TheFifteenGameFromTheOptionsPage) {
    click("Options");
    click(kCoordinatesToggle);
    EXPECT_TRUE(coordinates_on());
    click("Back");
    click("Play");
    click("Game15");
    click("FaceToFace");
    backend_.step();
    expect_names_beside_their_points<Game15>();
    EXPECT_EQ(shown_labels().count("7"), 1u);
}

}  // namespace
}  // namespace alq::testing
