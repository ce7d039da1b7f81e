// physics.hpp: rays, the sphere and box colliders, and the ray cast used for picking.
//
// Colliders are components; their shape sits at the owning object's world position plus a
// centre offset. ray_cast looks only at colliders that are alive and on active objects.
//
// A ray that starts inside a collider hits it at distance 0, at the ray's origin: the pointer
// is "already on" that object. (This keeps both shapes consistent and never misses a shape
// that encloses the origin.)
#pragma once

#include <optional>

#include <glm/vec3.hpp>

#include "engine/object.hpp"

namespace engine {

class Engine;

// A half line. ray_cast normalizes the direction; a zero direction hits nothing.
struct Ray {
    glm::vec3 origin{0.0f};
    glm::vec3 direction{0.0f, 0.0f, 1.0f};

    glm::vec3 point_at(float distance) const { return origin + direction * distance; }
};

// Base of the collider shapes.
class Collider : public Component {
public:
    // World-space centre offset from the object's position.
    glm::vec3 center{0.0f};

    // The distance along `ray` (whose direction must be unit length) at which it enters this
    // shape, 0 when the origin is inside, or nothing when it misses or the shape is behind.
    virtual std::optional<float> intersect(const Ray& ray) const = 0;
    // The shape's centre in world space.
    glm::vec3 world_center() const;
};

class SphereCollider : public Collider {
public:
    SphereCollider() = default;
    explicit SphereCollider(float r, glm::vec3 offset = glm::vec3(0.0f)) : radius(r) {
        center = offset;
    }
    float radius = 0.5f;
    std::optional<float> intersect(const Ray& ray) const override;
};

// An axis-aligned box.
class BoxCollider : public Collider {
public:
    BoxCollider() = default;
    explicit BoxCollider(glm::vec3 half, glm::vec3 offset = glm::vec3(0.0f)) : half_extents(half) {
        center = offset;
    }
    glm::vec3 half_extents{0.5f};
    std::optional<float> intersect(const Ray& ray) const override;
};

// The nearest hit of a ray cast. The pointers are valid for the current frame only.
struct RayHit {
    glm::vec3 point{0.0f};
    float distance = 0.0f;
    GameObject* object = nullptr;
    Collider* collider = nullptr;
};

// The nearest collider of an active, live object that the ray meets within max_distance
// (inclusive). Of equal distances the first in scene order wins.
std::optional<RayHit> ray_cast(const Engine& engine, const Ray& ray, float max_distance);

}  // namespace engine
