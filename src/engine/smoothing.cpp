// smoothing.cpp: the critically damped smoothing step.
#include "engine/smoothing.hpp"

#include <algorithm>
#include <cmath>

#include <glm/geometric.hpp>

namespace engine {

glm::vec3 smooth_damp(glm::vec3 current, glm::vec3 target, glm::vec3& velocity, float smooth_time,
                      float delta_time, float max_speed) {
    if (!(delta_time > 0.0f)) {
        return current;
    }
    smooth_time = std::max(0.0001f, smooth_time);
    const float omega = 2.0f / smooth_time;
    const float x = omega * delta_time;
    const float multiplier = 1.0f / (1.0f + x + 0.48f * x * x + 0.235f * x * x * x);

    // Step 1. Clamp the offset to the largest one reachable at max_speed.
    glm::vec3 change = current - target;
    const glm::vec3 original_target = target;
    const float max_change = max_speed * smooth_time;
    const float length = glm::length(change);
    if (std::isfinite(max_change) && length > max_change && length > 0.0f) {
        change *= max_change / length;
    }
    target = current - change;

    // Step 2. The damped spring step.
    const glm::vec3 temp = (velocity + omega * change) * delta_time;
    velocity = (velocity - omega * temp) * multiplier;
    glm::vec3 output = target + (change + temp) * multiplier;

    // Step 3. Never overshoot the target.
    if (glm::dot(original_target - current, output - original_target) > 0.0f) {
        output = original_target;
        velocity = glm::vec3(0.0f);
    }
    return output;
}

}  // namespace engine
