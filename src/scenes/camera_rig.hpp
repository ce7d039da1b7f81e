// camera_rig.hpp: keeps the main camera framing a box of the scene (the board and its trays) at
// whatever shape the window has, from portrait to very wide.
#pragma once

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include "platform/object.hpp"

namespace alq {

// Places the camera on its object along a fixed viewing direction, as near as it can be while
// the whole box stays inside the view with a margin. It refits when the screen changes shape.
class CameraRig : public engine::Behaviour {
public:
    glm::vec3 box_min{0.0f};
    glm::vec3 box_max{0.0f};
    // From the camera toward the box's centre; need not be unit length.
    glm::vec3 view_direction{0.0f, -1.0f, 1.0f};
    // How much of the view (in normalised device units, 1 = the edge) the box may fill.
    float fill = 0.9f;

    void awake() override { fit(); }
    void update() override;
    // Moves the camera to frame the box for the current screen.
    void fit();

private:
    glm::vec2 fitted_for_{0.0f};
};

}  // namespace alq
