// board_coordinates.cpp: the coordinates beside the board.
#include "scenes/board_coordinates.hpp"

#include "engine/camera.hpp"
#include "engine/engine.hpp"
#include "match/geometry.hpp"
#include "rules/point_names.hpp"
#include "scenes/hints_toggle.hpp"

namespace alq {

using namespace board_coordinates;

// Pins text labels to fixed world places around the board and moves them with the camera. Setup
// works out all the places first, then makes one hidden label for each in the same order. After
// that, each frame's update decides whether a label shows and projects its place to the screen.
// The two vectors run in parallel: entry i of one belongs to entry i of the other, so they must
// grow together.
void BoardCoordinates::add_label(std::string text, glm::vec3 at) {
    engine::GameObject& object = game_object()->add_child("Label" + text);
    auto& label = object.add_component<engine::Text>();
    label.text = std::move(text);
    label.font_size = kFontSize;
    label.rect = {{0.0f, 0.0f}, glm::vec2(kLabelSize)};
    label.anchors = {engine::Anchor::Start, engine::Anchor::Start};
    // Placed in the whole window, so that a label's rect is the screen point it marks.
    label.covers_window = true;
    label.colour = {1.0f, 0.96f, 0.86f, 1.0f};
    object.set_active(false);
    labels_.emplace_back(&label);
    places_.push_back(at);
}

void BoardCoordinates::update() {
    engine::Engine& run = engine();
    const engine::Camera* camera = engine::main_camera(run);
    const engine::GameObject* shown_board = board.get();
    const bool shown = coordinates_on() && camera != nullptr && shown_board != nullptr &&
                       shown_board->active_in_hierarchy();
    const glm::vec2 screen = run.screen_size();
    for (std::size_t i = 0; i < labels_.size(); ++i) {
        engine::Text* label = labels_[i].get();
        // A label that is gone is skipped rather than erased, so the later indexes still match
        // their places.
        if (label == nullptr) {
            continue;
        }
        // A place behind the camera has no meaningful screen point, so its label is hidden instead
        // of being projected.
        const bool visible = shown && camera->is_in_front(places_[i]);
        label->game_object()->set_active(visible);
        const engine::Canvas* canvas = label->canvas();
        const float scale = canvas != nullptr ? canvas->scale(screen) : 1.0f;
        if (!visible || scale <= 0.0f) {
            continue;
        }
        // Dividing by the canvas scale turns screen units into canvas units: at scale 2, screen
        // point (640, 360) becomes (320, 180), and the 64-unit label's rect then starts at (288,
        // 148), centred on it.
        const glm::vec2 point = camera->world_to_screen_point(run, places_[i]) / scale;
        label->rect = {point - glm::vec2(0.5f * kLabelSize), glm::vec2(kLabelSize)};
    }
}

namespace {

// The world places of the labels, on the surface at `surface_height`: the column letters first
// (a to e) beyond White's edge, then the row numbers (1 up) beyond the edge on White's left.
template <class V>
std::vector<glm::vec3> coordinate_places(float surface_height) {
    std::vector<glm::vec3> at;
    // Only the z of this cell and the x of the next are read, so it does not matter that in Game15
    // both are corners and not points.
    const glm::vec3 nearest = world_of_cell<V>(V::rows - 1, 0);
    const glm::vec3 leftmost = world_of_cell<V>(0, V::columns - 1);
    for (int z = V::columns - 1; z >= 0; --z) {
        at.push_back({world_of_cell<V>(0, z).x, surface_height, nearest.z - kOffset});
    }
    for (int x = V::rows - 1; x >= 0; --x) {
        at.push_back({leftmost.x + kOffset, surface_height, world_of_cell<V>(x, 0).z});
    }
    return at;
}

}  // namespace

template <class V>
BoardCoordinates& add_board_coordinates(engine::GameObject& view, engine::GameObject& board,
                                        float surface_height) {
    engine::GameObject& holder = view.add_child(std::string(kLabels));
    auto& coordinates = holder.add_component<BoardCoordinates>();
    coordinates.board = engine::Ref<engine::GameObject>(&board);
    const std::vector<glm::vec3> places = coordinate_places<V>(surface_height);
    std::size_t next = 0;
    // These loops must run in the same order as those in coordinate_places, since `next` just
    // counts through its result: letters take places 0 to 4, numbers start at 5.
    for (int z = V::columns - 1; z >= 0; --z) {
        coordinates.add_label(std::string(1, column_letter<V>(z)), places[next++]);
    }
    for (int x = V::rows - 1; x >= 0; --x) {
        coordinates.add_label(std::to_string(row_number<V>(x)), places[next++]);
    }
    return coordinates;
}

// The template's body is in this source file, so each variant used elsewhere needs its
// instantiation here to link.
template BoardCoordinates& add_board_coordinates<Game12>(engine::GameObject&, engine::GameObject&,
                                                         float);
template BoardCoordinates& add_board_coordinates<Game15>(engine::GameObject&, engine::GameObject&,
                                                         float);

}  // namespace alq
