// camera_rig.cpp: fitting the main camera's distance to the window's shape, and the switch
// between the 3-D view and the view from above.
#include "scenes/camera_rig.hpp"

#include <algorithm>
#include <cmath>

#include <glm/common.hpp>
#include <glm/geometric.hpp>
#include <glm/mat4x4.hpp>
#include <glm/trigonometric.hpp>
#include <glm/vec4.hpp>

#include "engine/camera.hpp"
#include "engine/engine.hpp"
#include "engine/widgets.hpp"
#include "shell/GlobalControlScript.hpp"

namespace alq {

namespace {

const glm::vec3 kStraightDown{0.0f, -1.0f, 0.0f};
// The widest field of view that a very tall window gets (vertical, degrees).
constexpr float kWidestView = 100.0f;
// The camera's up: world +Z, toward player 2's tray, points up the screen in both views (for
// the slanting view it gives the same picture as world +Y would).
const glm::vec3 kScreenUp{0.0f, 0.0f, 1.0f};
// Turned a quarter, world +X points up the screen and +Z, toward player 2's tray, to the right.
const glm::vec3 kTurnedUp{1.0f, 0.0f, 0.0f};
// How much bigger the turned view must show the board to be taken: a nearly square area keeps
// the upright view.
constexpr float kTurnGain = 1.1f;
// Turned, the 3-D view's fall is this much steeper: along the screen's short axis a slant would
// squeeze the rows together.
constexpr float kTurnedSteepness = 2.5f;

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
    const glm::vec2 screen = engine().screen_size();
    const engine::Rect area = free_area(screen);
    if (moving_) {
        fit();
        moving_ = engine().time() < switch_end_;
    } else if (screen != fitted_for_ || area.position != fitted_area_.position ||
               area.size != fitted_area_.size) {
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

bool CameraRig::short_window(glm::vec2 screen) const {
    return std::any_of(bars.begin(), bars.end(), [&](const engine::Ref<engine::Widget>& bar) {
        const engine::Widget* widget = bar.get();
        const engine::Canvas* canvas = widget != nullptr ? widget->canvas() : nullptr;
        return canvas != nullptr && canvas->is_short(screen);
    });
}

// Step 1. Within the screen's safe area, the side bars (taller than wide) take their strips
//         from the left and the right.
// Step 2. The other bars that reach into the strip between them take theirs from the top and
//         the bottom.
engine::Rect CameraRig::free_area(glm::vec2 screen) const {
    std::vector<engine::Rect> rects;
    for (const engine::Ref<engine::Widget>& bar : bars) {
        if (const engine::Widget* widget = bar.get()) {
            rects.push_back(widget->screen_rect(screen));
        }
    }
    const auto at_side = [](const engine::Rect& rect) { return rect.size.y > rect.size.x; };
    // Step 1.
    const engine::Insets safe = engine().safe_insets();
    float left = safe.left;
    float right = screen.x - safe.right;
    for (const engine::Rect& rect : rects) {
        if (!at_side(rect)) {
            continue;
        }
        if (rect.center().x < 0.5f * screen.x) {
            left = std::max(left, rect.max().x);
        } else {
            right = std::min(right, rect.position.x);
        }
    }
    // Step 2.
    float top = safe.top;
    float bottom = screen.y - safe.bottom;
    for (const engine::Rect& rect : rects) {
        if (at_side(rect) || rect.max().x <= left || rect.position.x >= right) {
            continue;
        }
        if (rect.center().y < 0.5f * screen.y) {
            top = std::max(top, rect.max().y);
        } else {
            bottom = std::min(bottom, rect.position.y);
        }
    }
    if (bottom - top < 1.0f || right - left < 1.0f) {
        return {{0.0f, 0.0f}, screen};
    }
    return {{left, top}, {right - left, bottom - top}};
}

// Step 1. Choose the turn from the view from above: in a short window, turned when that shows
//         the board more than kTurnGain bigger.
// Step 2. Frame the boxes along the current direction with that turn.
void CameraRig::fit() {
    const glm::vec2 screen = engine().screen_size();
    if (game_object()->get_component<engine::Camera>() == nullptr || screen.x <= 0.0f ||
        screen.y <= 0.0f) {
        return;
    }
    fitted_for_ = screen;
    fitted_area_ = free_area(screen);
    if (boxes.empty()) {
        return;
    }
    // Step 1.
    const float upright = fit_along(kStraightDown, false);
    turned_ = short_window(screen) && fit_along(kStraightDown, true) > kTurnGain * upright;
    // Step 2.
    fit_along(current_direction(), turned_);
}

// Step 1. Look at the middle of the boxes along the viewing direction (turned a quarter about
//         the vertical when `turned`), and find the free area in normalised device units (y up).
// Step 2. Bisect the distance: the nearest one, within reach, at which every corner of the
//         boxes lies in front of the camera and their projection is no wider or higher than
//         `fill` of the free area.
// Step 3. If the box does not fit even at the farthest distance, stay there and bisect the
//         field of view instead: the narrowest that fits.
// Step 4. Shift the lens so that the projected boxes are centred in the free area.
float CameraRig::fit_along(glm::vec3 direction, bool turned) {
    engine::Camera* camera = game_object()->get_component<engine::Camera>();
    const glm::vec2 screen = engine().screen_size();
    // Step 1.
    Box around = boxes.front();
    std::vector<glm::vec3> corners;
    for (const Box& box : boxes) {
        around.min = glm::min(around.min, box.min);
        around.max = glm::max(around.max, box.max);
        for (int c = 0; c < 8; ++c) {
            corners.push_back({(c & 1) != 0 ? box.max.x : box.min.x,
                               (c & 2) != 0 ? box.max.y : box.min.y,
                               (c & 4) != 0 ? box.max.z : box.min.z});
        }
    }
    const glm::vec3 centre = (around.min + around.max) * 0.5f;
    if (turned) {
        direction =
            glm::normalize(glm::vec3(direction.z, direction.y * kTurnedSteepness, -direction.x));
    }
    camera->look_at = centre;
    camera->up = turned ? kTurnedUp : kScreenUp;
    camera->lens_shift = glm::vec2(0.0f);
    const float aspect = screen.x / screen.y;
    // Turned, the lens keeps its field across the screen, along the board's long axis, as it
    // keeps it up the screen upright: a wide lens would spread the near trays apart.
    const float least_fov =
        turned ? glm::degrees(2.0f * std::atan(std::tan(glm::radians(0.5f * fov_degrees)) /
                                               std::max(aspect, 1.0f)))
               : fov_degrees;
    camera->fov_degrees = least_fov;
    const glm::vec2 area_low{2.0f * fitted_area_.position.x / screen.x - 1.0f,
                             1.0f - 2.0f * fitted_area_.max().y / screen.y};
    const glm::vec2 area_high{2.0f * fitted_area_.max().x / screen.x - 1.0f,
                              1.0f - 2.0f * fitted_area_.position.y / screen.y};
    const glm::vec2 room = (area_high - area_low) * fill;
    // The projected corners' low and high, or false when a corner is behind the camera.
    const auto project = [&](std::size_t first, std::size_t count, glm::vec2& low,
                             glm::vec2& high) {
        const glm::mat4 clip = camera->projection(aspect) * camera->view();
        low = glm::vec2(1e9f);
        high = glm::vec2(-1e9f);
        for (std::size_t c = first; c < first + count; ++c) {
            const glm::vec4 projected = clip * glm::vec4(corners[c], 1.0f);
            if (projected.w <= camera->near_plane) {
                return false;
            }
            const glm::vec2 at = glm::vec2(projected) / projected.w;
            low = glm::min(low, at);
            high = glm::max(high, at);
        }
        return true;
    };
    glm::vec2 low{0.0f};
    glm::vec2 high{0.0f};
    auto fits = [&] {
        return project(0, corners.size(), low, high) && high.x - low.x <= room.x &&
               high.y - low.y <= room.y;
    };
    auto fits_at = [&](float distance) {
        game_object()->set_position(centre - direction * distance);
        return fits();
    };
    // Step 2. First the farthest distance at which every corner is within reach.
    auto within_reach_at = [&](float distance) {
        const glm::vec3 eye = centre - direction * distance;
        return std::all_of(corners.begin(), corners.end(), [&](const glm::vec3& corner) {
            return glm::distance(eye, corner) <= reach;
        });
    };
    float near = 0.5f;
    float far = reach;
    for (int step = 0; step < 40; ++step) {
        const float middle = 0.5f * (near + far);
        (within_reach_at(middle) ? near : far) = middle;
    }
    const float farthest = near;
    near = 0.5f;
    far = farthest;
    for (int step = 0; step < 40; ++step) {
        const float middle = 0.5f * (near + far);
        (fits_at(middle) ? far : near) = middle;
    }
    // Step 3.
    if (!fits_at(far)) {
        float narrow = least_fov;
        float wide = kWidestView;
        for (int step = 0; step < 30; ++step) {
            camera->fov_degrees = 0.5f * (narrow + wide);
            (fits() ? wide : narrow) = camera->fov_degrees;
        }
        camera->fov_degrees = wide;
    }
    // Step 4.
    if (!project(0, corners.size(), low, high)) {
        return 0.0f;
    }
    camera->lens_shift = 0.5f * (area_low + area_high) - 0.5f * (low + high);
    glm::vec2 board_low{0.0f};
    glm::vec2 board_high{0.0f};
    project(0, 8, board_low, board_high);
    const glm::vec2 board = (board_high - board_low) * 0.5f * screen;
    return board.x * board.y;
}

}  // namespace alq
