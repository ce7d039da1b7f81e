// scene_renderer.hpp: draws what the scene objects' looks describe, through OpenGL 3.3 core
// (libepoxy), from the engine's main camera. It draws the 3-D scene only; the widgets are drawn
// over it by the widget layer.
//
// One warm key light casts soft shadows (a shadow map, filtered over several taps); a soft fill
// lights the rest. Wood shows a grain, Glossy a sharp highlight and a bright rim, Matte neither.
// Rings mark things (the picked stone): they glow a little and no shadow darkens them. Where
// the faces of two looks coincide, the look deeper in the scene tree shows.
//
// The scene is drawn into an image of its own and copied to the caller's framebuffer. What
// stays still is kept as a backdrop: while a stone moves, a frame restores the pixels where it
// was and draws it where it is, so that it costs its own pixels rather than the whole scene's.
// When the camera moves the scene is drawn whole at a reduced size. The first still frame draws
// it in full, multisampled where the driver can; further still frames only copy it.
#pragma once

#include <memory>

#include <glm/vec2.hpp>

#include "platform/sdl/draw_list.hpp"

namespace engine {
class Engine;
}

namespace engine::sdl {

// How the renderer trades work for looks; the defaults suit the game.
struct SceneRendererOptions {
    // Samples a pixel of the still scene, where the driver offers them; 0 for none.
    int samples = 4;
    // A frame draws again only what changed: the shadow map's texels and the scene's pixels
    // that something left, reached or shadowed. False draws the map and the scene whole
    // whenever anything in them changed.
    bool mends = true;
    // While the camera moves (or without a backdrop, anything), the scene is drawn at this share
    // of the window's width and height and stretched.
    float moving_resolution = 0.5f;
};

// Owns the GL objects of the 3-D scene (meshes made in code, shaders, the shadow map). All calls
// need the window's GL context current.
class SceneRenderer {
public:
    SceneRenderer();
    SceneRenderer(const SceneRenderer&) = delete;
    SceneRenderer& operator=(const SceneRenderer&) = delete;
    ~SceneRenderer();

    // Compiles shaders and builds meshes; false (with the reason logged as one line) when GL is
    // not usable. Never throws.
    bool init(const Engine& engine, const SceneRendererOptions& options = {});
    // Draws every active object with a look, as the main camera sees it, into the current
    // framebuffer of `framebuffer_size` pixels. Without a main camera it only clears. When
    // `target_holds_last_frame`, the framebuffer still shows what the last call drew into it,
    // and only what changed is copied there, and `also_copied` besides (where the caller draws
    // anew over the scene).
    void render(const Engine& engine, glm::ivec2 framebuffer_size,
                bool target_holds_last_frame = false, const PixelBoxes& also_copied = {});
    // Where the last render changed the framebuffer (GL window coordinates); all of it unless
    // the target held the last frame.
    const PixelBoxes& changed_pixels() const { return changed_; }
    // Readies, a step a call, what the first frames of a scene would otherwise stop for: the
    // kept images at `framebuffer_size`, and every program drawn once in each way that a frame
    // draws it, so that a driver that compiles its shaders on first use (Mesa's llvmpipe) does
    // it now. A step draws a few small made-up things into the renderer's own images and its
    // last step one pixel of the current framebuffer; draw the next frame whole. It waits while
    // the engine has a main camera (a scene shows: its own frames ready everything). True when
    // a step ran.
    bool warm_up(const Engine& engine, glm::ivec2 framebuffer_size);
    // Every step of the warm-up has run (or there is no renderer to warm).
    bool warmed_up() const;
    // True while the kept image was drawn small for a moving scene: the next frame must be drawn,
    // though nothing moves any more, so that the still scene shows sharp.
    bool wants_another_frame() const;
    // Frees the GL objects; safe without init. Call it while the context is current: the
    // destructor leaves GL alone.
    void shutdown();

private:
    struct State;
    std::unique_ptr<State> state_;
    PixelBoxes changed_;
};

}  // namespace engine::sdl
