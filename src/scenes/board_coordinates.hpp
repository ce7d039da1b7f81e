// board_coordinates.hpp: the points' names written beside the board while the run's
// coordinates setting is on: the column letters a to e along White's edge, the row numbers
// along the edge on White's left. Each label follows its place on the board through the
// camera, in the 3-D view, from above and turned alike.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include <glm/vec3.hpp>

#include "engine/object.hpp"
#include "engine/widgets.hpp"
#include "rules/variant.hpp"

namespace alq {

namespace board_coordinates {
inline constexpr std::string_view kLabels = "Coordinates";
// How far beyond the outer row or column of points a label stands, in board units: on the
// board's frame, clear of the stones.
inline constexpr float kOffset = 0.6f;
// A label's size and its font, in the canvas's units (its font at least 16 points).
inline constexpr float kLabelSize = 64.0f;
inline constexpr float kFontSize = 36.0f;
}  // namespace board_coordinates

// Sits on the labels' object in the game view, so that they show only with it, and only while
// the board shows (no page over it). While the setting is on, each frame it puts every label
// where its place on the board appears; while it is off, or without a camera, the labels are
// hidden.
class BoardCoordinates : public engine::Behaviour {
public:
    // The board: hidden while a page is open or the result shows.
    engine::Ref<engine::GameObject> board;

    // Makes one label, hidden, as a child of the labels' object, for the world place `at`.
    void add_label(std::string text, glm::vec3 at);
    void update() override;

private:
    std::vector<engine::Ref<engine::Text>> labels_;
    std::vector<glm::vec3> places_;
};

// Adds the labels' object, named board_coordinates::kLabels, as the last child of `view`, with
// the names of the variant's columns and rows.
template <class V>
BoardCoordinates& add_board_coordinates(engine::GameObject& view, engine::GameObject& board,
                                        float surface_height);

}  // namespace alq
