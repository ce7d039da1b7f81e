// camera_rig.cpp: fitting the main camera's distance to the window's shape.
#include "scenes/camera_rig.hpp"

#include <algorithm>
#include <array>
#include <cmath>

#include <glm/geometric.hpp>
#include <glm/mat4x4.hpp>
#include <glm/vec4.hpp>

#include "platform/camera.hpp"
#include "platform/engine.hpp"

namespace alq {

void CameraRig::update() {
    if (engine().screen_size() != fitted_for_) {
        fit();
    }
}

// Step 1. Look at the box's centre along the viewing direction.
// Step 2. Bisect the distance: the nearest one at which every corner of the box lies in front
//         of the camera and within `fill` of the view's edges.
void CameraRig::fit() {
    engine::Camera* camera = game_object()->get_component<engine::Camera>();
    const glm::vec2 screen = engine().screen_size();
    if (camera == nullptr || screen.x <= 0.0f || screen.y <= 0.0f) {
        return;
    }
    fitted_for_ = screen;
    const glm::vec3 centre = (box_min + box_max) * 0.5f;
    const glm::vec3 direction = glm::normalize(view_direction);
    camera->look_at = centre;
    const float aspect = screen.x / screen.y;
    std::array<glm::vec3, 8> corners;
    for (int c = 0; c < 8; ++c) {
        corners[c] = {(c & 1) != 0 ? box_max.x : box_min.x, (c & 2) != 0 ? box_max.y : box_min.y,
                      (c & 4) != 0 ? box_max.z : box_min.z};
    }
    auto fits_at = [&](float distance) {
        game_object()->set_position(centre - direction * distance);
        const glm::mat4 clip = camera->projection(aspect) * camera->view();
        return std::all_of(corners.begin(), corners.end(), [&](const glm::vec3& corner) {
            const glm::vec4 projected = clip * glm::vec4(corner, 1.0f);
            if (projected.w <= camera->near_plane) {
                return false;
            }
            return std::abs(projected.x / projected.w) <= fill &&
                   std::abs(projected.y / projected.w) <= fill;
        });
    };
    float near = 0.5f;
    float far = 60.0f;
    for (int step = 0; step < 40; ++step) {
        const float middle = 0.5f * (near + far);
        (fits_at(middle) ? far : near) = middle;
    }
    fits_at(far);
}

}  // namespace alq
