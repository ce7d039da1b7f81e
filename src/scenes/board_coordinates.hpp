// board_coordinates.hpp: the points' names written beside the board while the run's
// coordinates setting is on: the column letters a to e along White's edge, the row numbers
// along the edge on White's left. Each label follows its place on the board through the
// camera, in the 3-D view, from above and turned alike.
#pragma once

#include <string_view>
#include <vector>

#include <glm/vec3.hpp>

#include "platform/object.hpp"
#include "platform/widgets.hpp"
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
// the board shows (no page over it). While the setting is on, each frame it puts every label where
// its place on the board appears; while it is off, or without a camera, the labels are hidden.
template <class V>
class BoardCoordinates : public engine::Behaviour {
public:
    // The height of the board's surface, where the labels' places lie.
    float surface_height = 0.4f;
    // The board: hidden while a page is open or the result shows.
    engine::Ref<engine::GameObject> board;

    // Makes the labels, hidden, as the object's children: the column letters first (a to e),
    // then the row numbers (1 up).
    void make_labels();
    void update() override;
    // The world place of each label, in the labels' order.
    std::vector<glm::vec3> places() const;

private:
    std::vector<engine::Ref<engine::Text>> labels_;
};

// Adds the labels' object, named board_coordinates::kLabels, as the last child of `view`.
template <class V>
BoardCoordinates<V>& add_board_coordinates(engine::GameObject& view, engine::GameObject& board,
                                           float surface_height);

extern template class BoardCoordinates<Game12>;
extern template class BoardCoordinates<Game15>;

}  // namespace alq
