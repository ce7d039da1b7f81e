// camera_rig.hpp: keeps the main camera framing a box of the scene (the board and its trays) at
// whatever shape the window has, from portrait to very wide, in either of two views: the 3-D
// view along a slanting direction, or straight down from above. T, or the settings page's
// toggle, switches between them with a short move; the choice lasts for the run.
#pragma once

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include "platform/object.hpp"

namespace engine {
class Button;
}

namespace alq {

// Places the camera on its object along the viewing direction, as near as it can be while the
// whole box stays inside the view with a margin. It refits when the screen changes shape and on
// every frame of a switch between the views, whose direction moves from one to the other.
class CameraRig : public engine::Behaviour {
public:
    // How long a switch between the views takes.
    static constexpr double kSwitchSeconds = 0.3;
    static constexpr const char* kLabel3D = "View: 3-D";
    static constexpr const char* kLabelTopDown = "View: from above";

    glm::vec3 box_min{0.0f};
    glm::vec3 box_max{0.0f};
    // The 3-D view: from the camera toward the box's centre; need not be unit length. The view
    // from above looks straight down. In both, world +Z points up the screen.
    glm::vec3 view_direction{0.0f, -1.0f, 1.0f};
    // How much of the view (in normalised device units, 1 = the edge) the box may fill.
    float fill = 0.9f;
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
    // The direction the camera looks along now (unit length).
    glm::vec3 current_direction() const;
    // Moves the camera to frame the box for the current screen and direction.
    void fit();

private:
    // Shows a view, moving there over `seconds` (at once for 0), and labels the toggle.
    void show_view(bool top_down, double seconds);

    glm::vec2 fitted_for_{0.0f};
    bool top_down_ = false;
    bool moving_ = false;
    // The switch under way: the direction it started from and the engine times it spans.
    glm::vec3 switch_from_{0.0f, -1.0f, 0.0f};
    double switch_start_ = 0.0;
    double switch_end_ = 0.0;
};

}  // namespace alq
