// scene_renderer.cpp: the 3-D scene's drawing (a first version that only clears the frame).
#include "platform/sdl/scene_renderer.hpp"

#include <epoxy/gl.h>

#include "platform/engine.hpp"

namespace engine::sdl {

struct SceneRenderer::State {};

SceneRenderer::SceneRenderer() = default;
SceneRenderer::~SceneRenderer() = default;

bool SceneRenderer::init(const Engine&) {
    state_ = std::make_unique<State>();
    return true;
}

void SceneRenderer::render(const Engine&, glm::ivec2 framebuffer_size) {
    glViewport(0, 0, framebuffer_size.x, framebuffer_size.y);
    glClearColor(0.16f, 0.22f, 0.18f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
}

void SceneRenderer::shutdown() { state_.reset(); }

}  // namespace engine::sdl
