// scene_renderer.hpp: draws what the scene objects' looks describe, through OpenGL 3.3 core
// (libepoxy) on the desktop and OpenGL ES 3.0 (WebGL2) in the browser, one source for both by
// way of gl_dialect.hpp, from the engine's main camera. It draws the 3-D scene only; the
// widgets are drawn over it by the widget layer.
//
// One warm key light casts soft shadows (a shadow map, filtered over several taps); a soft fill
// lights the rest. Wood shows a grain, Glossy a sharp highlight and a bright rim, Matte neither.
// Rings mark things (the picked stone): they glow a little and no shadow darkens them. Where
// the faces of two looks coincide, the look deeper in the scene tree shows.
//
// The scene is drawn into an image of its own, which the caller copies to its framebuffer where
// it needs it: what the frame changed, and wherever else it draws anew over the scene. What
// stays still is kept as a backdrop: while a stone moves, a frame restores the pixels where it
// was and draws it where it is, so that it costs its own pixels rather than the whole scene's.
// When the camera moves the scene is drawn whole, at the options' moving_resolution share of the
// window's size (the full size by default). The first still frame draws it in full,
// multisampled where the driver can; further still frames only copy it.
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
    // of the window's width and height and stretched. Whole by default: a smaller share makes
    // such a frame cheaper, but its edges blur and stair-step for as long as the move lasts.
    float moving_resolution = 1.0f;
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
    // Gathers every active object with a look, as the main camera sees it in a framebuffer of
    // `framebuffer_size` pixels (without a main camera, nothing), and plans the frame against
    // what the kept images show. True when the kept image changes: something visible moved,
    // came or went, or the still scene is to be drawn sharp.
    bool prepare(const Engine& engine, glm::ivec2 framebuffer_size);
    // Carries out the prepared frame: brings the kept image up to date (or, where the driver
    // could not make one, draws the scene whole into the framebuffer bound now). Returns the
    // pixels it changed (GL window coordinates): none, some boxes or all of it.
    const PixelBoxes& render();
    // Copies `boxes` of the kept image into the framebuffer bound now, which has the prepared
    // size.
    void copy_to_target(const PixelBoxes& boxes);
    // True while the kept image was drawn for a moving scene (at the moving resolution, without
    // samples, what moves without its shadow), parts of the backdrop without their samples, or
    // a new scene's backdrop not yet drawn whole: the next frame draws again, though nothing
    // moves any more, so that the still scene shows in full. prepare() says so too.
    bool wants_another_frame() const;
    // True after a frame that drew a band of a new scene's backdrop: the image still shows the
    // whole picture from before the scene (see FramePlan's Build), not yet this scene.
    bool shows_earlier_picture() const;
    // Readies, in steps, what the first frames of a scene would otherwise stop for: the kept
    // images at `framebuffer_size`, and every program drawn once in each way that a frame draws
    // it, so that a driver that compiles its shaders on first use (Mesa's llvmpipe) does it now.
    // Runs steps until `seconds` have passed (at least one); where the GL commands run in
    // another process (a browser's), each step waits until its work is done there, so that the
    // time is what the steps cost and no later frame waits for them. The steps draw a few small
    // made-up things into the renderer's own images and the last one pixel of the framebuffer
    // bound now; the next frame must be drawn whole (the kept images are forgotten). It waits
    // while the engine has a main camera (a scene shows: its own frames ready everything). True
    // when a step ran.
    bool warm_up(const Engine& engine, glm::ivec2 framebuffer_size, double seconds);
    // Every step of the warm-up has run (or there is no renderer to warm).
    bool warmed_up() const;
    // After the context lost every GL object (a browser dropped it and gave it back): forgets
    // the objects without deleting them (their names mean nothing now), with every kept image
    // and plan, and builds them all again with the options init() was given. False, as init(),
    // when that fails, or when init() never succeeded.
    bool rebuild(const Engine& engine);
    // Frees the GL objects; safe without init. Call it while the context is current: the
    // destructor leaves GL alone.
    void shutdown();

private:
    struct State;
    std::unique_ptr<State> state_;
    PixelBoxes changed_;
};

}  // namespace engine::sdl
