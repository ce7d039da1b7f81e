// sdl_backend_window.hpp: what the real backend's files share (sdl_backend*.cpp, and only
// they): the window that start() opens, with its GL context, its renderer and widget painter and
// the state its frames keep, and the steady clock that paces them.
#pragma once

#include <SDL2/SDL.h>

#include <chrono>
#include <cstdint>

#include <glm/common.hpp>
#include <glm/vec2.hpp>

#include "platform/sdl/gl_dialect.hpp"
#include "platform/sdl/imgui_widgets.hpp"
#include "platform/sdl/partial_present.hpp"
#include "platform/sdl/scene_renderer.hpp"
#include "platform/sdl/sdl_backend.hpp"
#include "platform/sdl/widget_changes.hpp"
#include "platform/sdl/x11_window.hpp"

namespace engine::sdl {

// The frame rate kept when vsync does not pace the frames.
constexpr double kCappedFramesPerSecond = 60.0;

// Seconds on the steady clock, which the frames are paced and stepped by.
inline double now_seconds() {
    return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

// The engine's screen size for a window's size: never empty, so that layouts never divide by
// zero (a window can be squeezed to nothing).
inline glm::vec2 screen_size_of(glm::ivec2 window_size) {
    return glm::max(glm::vec2(window_size), glm::vec2(1.0f));
}

// SDL tries every video driver it has, down to an offscreen one that shows nothing; this names
// only the displays that the environment names, unless it chooses a driver itself.
void choose_video_driver();

// What start() opens, in the order it opens it; stop() closes what is open in reverse.
struct SdlBackend::Window {
    bool sdl_started = false;
    SDL_Window* window = nullptr;
    SDL_GLContext context = nullptr;
    bool imgui_context = false;
    bool imgui_sdl = false;
    bool imgui_gl = false;
    bool renderer_started = false;
    // A frame has been drawn and presented since the window opened.
    bool presented = false;
    // The shortest frame the loop keeps to (vsync paces it too, where it works).
    double frame_period = 1.0 / kCappedFramesPerSecond;
    // The finger that drives the pointer, while one is down.
    bool finger_down = false;
    SDL_FingerID finger = 0;
    PointerLook pointer;
    SceneRenderer renderer;
    WidgetPainter painter;
    // The widgets' font atlas as one channel (make_alpha_font_texture), where the context has
    // swizzles; 0 while ImGui's own four-channel texture serves.
    GLuint font_texture = 0;
    // Shows only the changed parts of a frame, where the window can; the back buffer then
    // always holds the whole last frame.
    PartialPresenter presenter;
    // The last frame drawn was shown through the presenter, not swapped.
    bool shown_partially = false;
    // What the back buffer holds: the widgets and the size it was drawn at; a frame after an
    // expose or a resize draws everything.
    WidgetsShown widgets_shown;
    glm::ivec2 shown_size{0};
    bool needs_whole_frame = true;
    // The prepared frame: the framebuffer's size and how its widgets differ from those shown.
    glm::ivec2 drawable_size{0};
    WidgetChanges widget_changes;
    // The back buffer may not match the window (an X error lost a present): the next frame is
    // swapped before it is drawn, and drawn whole.
    bool buffer_stale = false;
    // The X11 window behind SDL's, when there is one, and the X errors already seen.
    X11Window x11;
    std::uint64_t x_errors = 0;
    // The window covers its display by itself (fullscreen where no window manager runs), and
    // where it was before.
    bool covering = false;
    SDL_Rect windowed{0, 0, 0, 0};
    // The window's size (window units) that the engine was last stepped at.
    glm::ivec2 stepped_size{0};
    // The game runs in a browser's page, which it listens to; there the graphics context may
    // be lost (nothing is drawn until it is back), and the losses seen so far.
    bool in_page = false;
    bool graphics_lost = false;
    int context_losses = 0;

    bool open_gl_window(glm::ivec2 size, Uint32 flags, int samples);
    void close_gl_window();
    // The window's size in window units as the display has it now: the X server's where there
    // is one (SDL's own runs ahead of it while a fullscreen request waits for the window
    // manager, and stays wrong where none runs), else SDL's.
    glm::ivec2 size_now() const;
};

}  // namespace engine::sdl
