// smoothing.hpp: one critically damped smoothing step toward a target (the standard
// "smooth damp" of game engines).
#pragma once

#include <limits>

#include <glm/vec3.hpp>

namespace engine {

// Moves `current` one step of `delta_time` toward `target`, carrying `velocity` between steps.
// omega = 2 / smooth_time, x = omega * dt, multiplier 1 / (1 + x + 0.48 x^2 + 0.235 x^3). The
// offset is first clamped to max_speed * smooth_time; a step that would pass the target stops
// on it with zero velocity. smooth_time is at least 1e-4; a delta_time <= 0 changes nothing.
glm::vec3 smooth_damp(glm::vec3 current, glm::vec3 target, glm::vec3& velocity, float smooth_time,
                      float delta_time, float max_speed = std::numeric_limits<float>::infinity());

}  // namespace engine
