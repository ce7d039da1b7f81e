// camera_rig.cpp: fitting the main camera's distance to the window's shape, and the switch
// between the 3-D view and the view from above.
#include "scenes/camera_rig.hpp"

#include <algorithm>
#include <array>
#include <cmath>

#include <glm/common.hpp>
#include <glm/geometric.hpp>
#include <glm/mat4x4.hpp>
#include <glm/vec4.hpp>

#include "platform/camera.hpp"
#include "platform/engine.hpp"
#include "platform/widgets.hpp"
#include "shell/GlobalControlScript.hpp"

namespace alq {

namespace {

const glm::vec3 kStraightDown{0.0f, -1.0f, 0.0f};
// The camera's up: world +Z, toward player 2's tray, points up the screen in both views (for
// the slanting view it gives the same picture as world +Y would).
const glm::vec3 kScreenUp{0.0f, 0.0f, 1.0f};

}  // namespace

void CameraRig::awake() {
    const GlobalControlScript* settings = GlobalControlScript::Instance.get();
    show_view(settings != nullptr && settings->top_down_view, 0.0);
    fit();
}

void CameraRig::update() {
    for (const engine::Key key : engine().keys_this_frame()) {
        if (key == engine::Key::T) {
            toggle_view();
        }
    }
    if (moving_) {
        fit();
        moving_ = engine().time() < switch_end_;
    } else if (engine().screen_size() != fitted_for_) {
        fit();
    }
}

void CameraRig::toggle_view() {
    show_view(!top_down_, kSwitchSeconds);
    if (GlobalControlScript* settings = GlobalControlScript::Instance.get()) {
        settings->top_down_view = top_down_;
    }
}

// A switch that starts while another is under way starts from where the camera looks now.
void CameraRig::show_view(bool top_down, double seconds) {
    switch_from_ = current_direction();
    top_down_ = top_down;
    switch_start_ = engine().time();
    switch_end_ = switch_start_ + seconds;
    moving_ = seconds > 0.0;
    if (engine::Button* button = view_button.get()) {
        button->label = top_down_ ? kLabelTopDown : kLabel3D;
    }
}

// Along the switch the direction eases in and out between the two views.
glm::vec3 CameraRig::current_direction() const {
    const glm::vec3 target = top_down_ ? kStraightDown : glm::normalize(view_direction);
    if (!moving_) {
        return target;
    }
    const double span = switch_end_ - switch_start_;
    const auto t =
        static_cast<float>(std::clamp((engine().time() - switch_start_) / span, 0.0, 1.0));
    const float eased = t * t * (3.0f - 2.0f * t);
    return glm::normalize(glm::mix(switch_from_, target, eased));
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
    const glm::vec3 direction = current_direction();
    camera->look_at = centre;
    camera->up = kScreenUp;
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
