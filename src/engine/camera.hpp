// camera.hpp: the perspective camera component and the mapping between screen and world.
//
// Screen points are in pixels, origin at the top left, y down, over engine.screen_size().
#pragma once

#include <glm/mat4x4.hpp>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include "engine/object.hpp"
#include "engine/physics.hpp"

namespace engine {

class Engine;

// A camera at its object's world position, looking at a target point.
class Camera : public Component {
public:
    glm::vec3 look_at{0.0f};
    glm::vec3 up{0.0f, 1.0f, 0.0f};
    // Vertical field of view.
    float fov_degrees = 60.0f;
    float near_plane = 0.1f;
    float far_plane = 100.0f;
    // Moves the picture across the screen, in normalised device units (2 = the screen's width
    // or height), without turning the camera: a lens shifted off its centre.
    glm::vec2 lens_shift{0.0f};

    // World position (the owning object's; the origin for a free-standing camera).
    glm::vec3 position() const;
    glm::mat4 view() const;
    glm::mat4 projection(float aspect) const;

    // The ray from the near plane through a screen point; its direction has unit length. The
    // ray through the lens's centre (the screen centre, moved by lens_shift) passes through
    // look_at.
    Ray screen_point_to_ray(const Engine& engine, glm::vec2 screen) const;
    // Where a world point appears on the screen (it may be off screen or behind the camera;
    // see is_in_front).
    glm::vec2 world_to_screen_point(const Engine& engine, glm::vec3 world) const;
    // True when the world point lies in front of the camera.
    bool is_in_front(glm::vec3 world) const;
};

// The first live Camera on an active object, in scene order, or nullptr.
Camera* main_camera(const Engine& engine);

}  // namespace engine
