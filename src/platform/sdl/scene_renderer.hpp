// scene_renderer.hpp: draws what the scene objects' looks describe, through OpenGL 3.3 core
// (libepoxy), from the engine's main camera. It draws the 3-D scene only; the widgets are drawn
// over it by the widget layer.
#pragma once

#include <memory>

#include <glm/vec2.hpp>

namespace engine {
class Engine;
}

namespace engine::sdl {

// Owns the GL objects of the 3-D scene (meshes made in code, shaders, the shadow map). All calls
// need the window's GL context current.
class SceneRenderer {
public:
    SceneRenderer();
    SceneRenderer(const SceneRenderer&) = delete;
    SceneRenderer& operator=(const SceneRenderer&) = delete;
    ~SceneRenderer();

    // Compiles shaders and builds meshes; false (with the reason logged) when GL is not usable.
    bool init(const Engine& engine);
    // Draws every active object with a look, as the main camera sees it, into the current
    // framebuffer of `framebuffer_size` pixels. Without a main camera it only clears.
    void render(const Engine& engine, glm::ivec2 framebuffer_size);
    // Frees the GL objects; safe without init.
    void shutdown();

private:
    struct State;
    std::unique_ptr<State> state_;
};

}  // namespace engine::sdl
