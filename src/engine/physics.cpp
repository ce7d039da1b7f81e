// physics.cpp: ray against sphere (glm::intersectRaySphere) and box (slab method), and the
// scene-wide nearest-hit ray cast.
#define GLM_ENABLE_EXPERIMENTAL
#include "engine/physics.hpp"

#include <algorithm>
#include <cmath>
#include <limits>
#include <memory>

#include <glm/geometric.hpp>
#include <glm/gtx/intersect.hpp>
#include <glm/gtx/norm.hpp>

#include "engine/engine.hpp"

namespace engine {

glm::vec3 Collider::world_center() const {
    const GameObject* owner = game_object();
    return (owner != nullptr ? owner->position() : glm::vec3(0.0f)) + center;
}

// Inside (or on the surface) counts as a hit at 0; otherwise glm gives the entry distance.
std::optional<float> SphereCollider::intersect(const Ray& ray) const {
    const glm::vec3 c = world_center();
    if (radius <= 0.0f) {
        return std::nullopt;
    }
    if (glm::length2(ray.origin - c) <= radius * radius) {
        return 0.0f;
    }
    float distance = 0.0f;
    if (glm::intersectRaySphere(ray.origin, ray.direction, c, radius * radius, distance) &&
        distance >= 0.0f) {
        return distance;
    }
    return std::nullopt;
}

// Slab method: the ray is inside the box between the largest entry and the smallest exit over
// the three axes. A ray parallel to an axis must lie within that slab.
std::optional<float> BoxCollider::intersect(const Ray& ray) const {
    const glm::vec3 low = world_center() - half_extents;
    const glm::vec3 high = world_center() + half_extents;
    float enter = -std::numeric_limits<float>::infinity();
    float exit = std::numeric_limits<float>::infinity();
    for (int axis = 0; axis < 3; ++axis) {
        const float o = ray.origin[axis];
        const float d = ray.direction[axis];
        if (std::abs(d) < 1e-12f) {
            if (o < low[axis] || o > high[axis]) {
                return std::nullopt;
            }
            continue;
        }
        float t0 = (low[axis] - o) / d;
        float t1 = (high[axis] - o) / d;
        if (t0 > t1) {
            std::swap(t0, t1);
        }
        enter = std::max(enter, t0);
        exit = std::min(exit, t1);
        if (enter > exit) {
            return std::nullopt;
        }
    }
    if (exit < 0.0f) {
        return std::nullopt;
    }
    return std::max(enter, 0.0f);
}

std::optional<RayHit> ray_cast(const Engine& engine, const Ray& ray, float max_distance) {
    const float length = glm::length(ray.direction);
    if (!(length > 0.0f) || !std::isfinite(length)) {
        return std::nullopt;
    }
    const Ray unit{ray.origin, ray.direction / length};
    std::optional<RayHit> best;
    engine.for_each_object([&](GameObject& object) {
        if (!object.active_in_hierarchy()) {
            return true;
        }
        for (const auto& component : object.components()) {
            auto* collider = dynamic_cast<Collider*>(component.get());
            if (collider == nullptr || !collider->is_alive()) {
                continue;
            }
            const std::optional<float> distance = collider->intersect(unit);
            if (distance && *distance <= max_distance && (!best || *distance < best->distance)) {
                best = RayHit{unit.point_at(*distance), *distance, &object, collider};
            }
        }
        return true;
    });
    return best;
}

}  // namespace engine
