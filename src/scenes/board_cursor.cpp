// board_cursor.cpp: the board cursor's keys, its steps over the board points, and its taps.
#include "scenes/board_cursor.hpp"

#include <array>
#include <cstdlib>
#include <string>

#include <glm/geometric.hpp>

#include "engine/camera.hpp"
#include "engine/engine.hpp"
#include "engine/look.hpp"
#include "engine/widgets.hpp"

namespace alq {

namespace {

// The ring lies just outside the picked stone's gold ring, a little above it.
constexpr glm::vec3 kRingSize{1.08f, 0.03f, 0.96f};
constexpr float kRingLift = 0.03f;

// The cell one row or one column on from `from` (`step` is {±1, 0} or {0, ±1}): onto another
// row the point of that row nearest the column, along a row its next point; `from` itself where
// the board ends.
template <class V>
CellIndex step_over_points(CellIndex from, CellIndex step) {
    if (step[0] != 0) {
        const std::int32_t row = from[0] + step[0];
        CellIndex nearest = from;
        int nearest_gap = V::columns;
        for (std::int32_t z = 0; z < V::columns; ++z) {
            if (V::is_point(row, z) && std::abs(z - from[1]) < nearest_gap) {
                nearest = {row, z};
                nearest_gap = std::abs(z - from[1]);
            }
        }
        return nearest;
    }
    for (std::int32_t z = from[1] + step[1]; z >= 0 && z < V::columns; z += step[1]) {
        if (V::is_point(from[0], z)) {
            return {from[0], z};
        }
    }
    return from;
}

}  // namespace

template <class V>
void BoardCursor<V>::awake() {
    engine().claim_navigation_keys(*this);
}

template <class V>
void BoardCursor<V>::update() {
    engine::GameObject* marker = ring.get();
    if (marker == nullptr || !engine().holds_navigation_keys(*this)) {
        return;
    }
    for (const engine::Key key : engine().claimed_keys_this_frame()) {
        if (!marker->active_self()) {
            place_ring();
            marker->set_active(true);
            continue;
        }
        switch (key) {
            case engine::Key::Up:
                step_toward({0.0f, -1.0f});
                break;
            case engine::Key::Down:
                step_toward({0.0f, 1.0f});
                break;
            case engine::Key::Left:
                step_toward({-1.0f, 0.0f});
                break;
            case engine::Key::Right:
                step_toward({1.0f, 0.0f});
                break;
            case engine::Key::Enter:
            case engine::Key::Space:
                if (const engine::Camera* camera = engine::main_camera(engine())) {
                    const glm::vec3 at = world_of_cell<V>(cell_[0], cell_[1]);
                    if (camera->is_in_front(at)) {
                        engine().tap_next_frame(camera->world_to_screen_point(engine(), at));
                    }
                }
                break;
            default:
                break;
        }
    }
}

// Of the four grid steps, the one whose screen image points most nearly along the key's
// direction; none that points against it.
template <class V>
void BoardCursor<V>::step_toward(glm::vec2 screen_direction) {
    const engine::Camera* camera = engine::main_camera(engine());
    if (camera == nullptr) {
        return;
    }
    const auto screen_of = [&](CellIndex cell) {
        return camera->world_to_screen_point(engine(), world_of_cell<V>(cell[0], cell[1]));
    };
    const glm::vec2 here = screen_of(cell_);
    CellIndex best_step{0, 0};
    float best_reach = 0.0f;
    for (const CellIndex step : std::array<CellIndex, 4>{{{1, 0}, {-1, 0}, {0, 1}, {0, -1}}}) {
        const glm::vec2 along = screen_of({cell_[0] + step[0], cell_[1] + step[1]}) - here;
        const float length = glm::length(along);
        const float reach = length > 0.0f ? glm::dot(along, screen_direction) / length : 0.0f;
        if (reach > best_reach) {
            best_reach = reach;
            best_step = step;
        }
    }
    if (best_reach > 0.0f) {
        cell_ = step_over_points<V>(cell_, best_step);
        place_ring();
    }
}

template <class V>
void BoardCursor<V>::place_ring() {
    if (engine::GameObject* marker = ring.get()) {
        marker->set_position(world_of_cell<V>(cell_[0], cell_[1]));
    }
}

template <class V>
BoardCursor<V>& add_board_cursor(engine::GameObject& board, float surface_height) {
    engine::GameObject& marker = board.add_child(std::string(kBoardCursorName));
    engine::Look& look = marker.add_component<engine::Look>(
        engine::Shape::Ring, kRingSize, engine::kFocusColour, engine::Finish::Glossy);
    look.offset = {0.0f, surface_height + kRingLift - kStoneRestHeight, 0.0f};
    marker.set_active(false);
    auto& cursor = board.add_component<BoardCursor<V>>();
    cursor.ring = engine::Ref<engine::GameObject>(&marker);
    return cursor;
}

template class BoardCursor<Game12>;
template class BoardCursor<Game15>;
template BoardCursor<Game12>& add_board_cursor<Game12>(engine::GameObject&, float);
template BoardCursor<Game15>& add_board_cursor<Game15>(engine::GameObject&, float);

}  // namespace alq
