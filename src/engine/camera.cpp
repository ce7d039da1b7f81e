// camera.cpp: view and projection through glm, and screen <-> world mapping.
#include "engine/camera.hpp"

#include <cmath>

#include <glm/geometric.hpp>
#include <glm/gtc/matrix_transform.hpp>
#include <glm/trigonometric.hpp>

#include "engine/engine.hpp"

namespace engine {

namespace {

glm::vec4 viewport_of(const Engine& engine) {
    const glm::vec2 size = engine.screen_size();
    return {0.0f, 0.0f, size.x, size.y};
}

float aspect_of(const Engine& engine) {
    const glm::vec2 size = engine.screen_size();
    return size.y > 0.0f ? size.x / size.y : 1.0f;
}

}  // namespace

glm::vec3 Camera::position() const {
    const GameObject* owner = game_object();
    return owner != nullptr ? owner->position() : glm::vec3(0.0f);
}

// A degenerate setup (target on the camera, up along the view) falls back to sane axes.
glm::mat4 Camera::view() const {
    const glm::vec3 eye = position();
    glm::vec3 target = look_at;
    if (glm::length(target - eye) < 1e-6f) {
        target = eye + glm::vec3(0.0f, 0.0f, -1.0f);
    }
    glm::vec3 upward = up;
    const glm::vec3 forward = glm::normalize(target - eye);
    if (glm::length(glm::cross(forward, upward)) < 1e-6f) {
        upward = std::abs(forward.y) < 0.9f ? glm::vec3(0, 1, 0) : glm::vec3(0, 0, 1);
    }
    return glm::lookAt(eye, target, upward);
}

// The shift is applied after the perspective: every point moves by the same amount on screen.
glm::mat4 Camera::projection(float aspect) const {
    const glm::mat4 perspective =
        glm::perspective(glm::radians(fov_degrees), aspect, near_plane, far_plane);
    if (lens_shift == glm::vec2(0.0f)) {
        return perspective;
    }
    return glm::translate(glm::mat4(1.0f), glm::vec3(lens_shift, 0.0f)) * perspective;
}

// glm's window coordinates have y up; the screen's have y down.
Ray Camera::screen_point_to_ray(const Engine& engine, glm::vec2 screen) const {
    const glm::vec4 viewport = viewport_of(engine);
    const glm::mat4 v = view();
    const glm::mat4 p = projection(aspect_of(engine));
    const glm::vec2 window{screen.x, viewport.w - screen.y};
    const glm::vec3 near_point = glm::unProject(glm::vec3(window, 0.0f), v, p, viewport);
    const glm::vec3 far_point = glm::unProject(glm::vec3(window, 1.0f), v, p, viewport);
    return Ray{near_point, glm::normalize(far_point - near_point)};
}

glm::vec2 Camera::world_to_screen_point(const Engine& engine, glm::vec3 world) const {
    const glm::vec4 viewport = viewport_of(engine);
    const glm::vec3 window = glm::project(world, view(), projection(aspect_of(engine)), viewport);
    return {window.x, viewport.w - window.y};
}

bool Camera::is_in_front(glm::vec3 world) const {
    const glm::vec4 in_view = view() * glm::vec4(world, 1.0f);
    return in_view.z < 0.0f;
}

Camera* main_camera(const Engine& engine) {
    return engine.find_first_of_kind<Camera>();
}

}  // namespace engine
