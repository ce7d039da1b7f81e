// camera_rig.hpp: keeps the main camera framing a box of the scene (the board and its trays) at
// whatever shape the window has, from portrait to very wide, in either of two views: the 3-D
// view along a slanting direction, or straight down from above. T, or the settings page's
// toggle, switches between them with a short move; the choice lasts for the run. In a short
// window (a phone turned to landscape, whose bars stand at its sides) the camera turns a quarter
// where that shows the board bigger, so that the long axis of the board and its trays runs
// across the screen, and looks down more steeply.
#pragma once

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include <vector>

#include "engine/object.hpp"
#include "engine/translation.hpp"
#include "engine/widgets.hpp"

namespace alq {

// Places the camera on its object along the viewing direction, as near as it can be while the
// whole box stays inside the area between the bars of the game view, with a margin; the lens is
// shifted so that the box sits in the middle of that area. The camera never stands so far off
// that a ray from it would not reach the far side of the box within `reach`: on a very tall
// area it widens its field of view instead. It refits when the screen or the area changes and
// on every frame of a switch between the views, whose direction moves from one to the other.
// Upright, world +Z points up the screen; turned, world +X does and +Z points right. Which of
// the two a window gets is chosen from the view from above, so that both views and the switch
// between them share it.
class CameraRig : public engine::Behaviour {
public:
    // How long a switch between the views takes.
    static constexpr double kSwitchSeconds = 0.3;
    // TRANSLATORS: a toggle of the camera: the board seen in 3-D, or from straight above.
    static constexpr const char* kLabel3D = engine::shown_text("View: 3-D");
    static constexpr const char* kLabelTopDown = engine::shown_text("View: from above");

    // An axis-aligned box of the world.
    struct Box {
        glm::vec3 min{0.0f};
        glm::vec3 max{0.0f};
    };
    // What the camera frames: the boxes' corners all lie in the view. The camera looks at the
    // middle of the box around them all.
    std::vector<Box> boxes;
    // The 3-D view: from the camera toward the box's centre; need not be unit length. The view
    // from above looks straight down. In both, world +Z points up the screen.
    glm::vec3 view_direction{0.0f, -1.0f, 1.0f};
    // How much of the free area the box may fill, along each axis.
    float fill = 0.96f;
    // The field of view (vertical) of a view that fits without widening it.
    float fov_degrees = 40.0f;
    // How far a ray from the camera reaches into the scene when it picks (the board's taps).
    float reach = 24.5f;
    // The bars over the view: each one's screen rect takes the strip from its edge to its far
    // side out of the area that the box is framed in. A bar taller than it is wide stands at a
    // side (one in the left half of the screen from the left, one in the right half from the
    // right); any other bar that reaches into the strip between the side bars takes from the top
    // or the bottom (a bar in the top half from the top, one in the bottom half from the
    // bottom). Hidden bars count too, so the camera stays put when a page hides them.
    std::vector<engine::Ref<engine::Widget>> bars;
    // The settings page's toggle: its label names the view shown.
    engine::Ref<engine::Button> view_button;

    // Starts in the run's chosen view at once, without a move.
    void awake() override;
    // T switches the view; a switch under way moves on; a new window shape refits.
    void update() override;
    // Switches to the other view with a move of kSwitchSeconds and keeps the choice for the run.
    void toggle_view();
    bool top_down() const { return top_down_; }
    // True while the camera moves between the views.
    bool switching() const { return moving_; }
    // The direction the camera looks along now (unit length), upright.
    glm::vec3 current_direction() const;
    // True while the camera is turned a quarter (the board's long axis across the screen).
    bool turned() const { return turned_; }
    // Moves the camera to frame the box for the current screen and direction.
    void fit();
    // The part of a screen of `screen` pixels that the bars leave free of its safe area (see
    // Engine::safe_insets); the whole screen when they leave nothing.
    engine::Rect free_area(glm::vec2 screen) const;

private:
    // Shows a view, moving there over `seconds` (at once for 0), and labels the toggle.
    void show_view(bool top_down, double seconds);
    // True when the bars' canvas shows the short arrangement (Canvas::is_short).
    bool short_window(glm::vec2 screen) const;
    // Frames the boxes along `direction` (upright) with the camera upright or turned, in the
    // fitted area, and returns the board's (the first box's) projected area in pixels.
    float fit_along(glm::vec3 direction, bool turned);

    glm::vec2 fitted_for_{0.0f};
    engine::Rect fitted_area_;
    bool top_down_ = false;
    bool turned_ = false;
    bool moving_ = false;
    // The switch under way: the direction it started from and the engine times it spans.
    glm::vec3 switch_from_{0.0f, -1.0f, 0.0f};
    double switch_start_ = 0.0;
    double switch_end_ = 0.0;
};

}  // namespace alq
