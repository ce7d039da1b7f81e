// sdl_backend_window.cpp: the real backend's window and its GL context: the video driver, the
// window's size on the display, and fullscreen (by the window itself where no window manager
// offers it).
#include "platform/sdl/sdl_backend_window.hpp"

#include <SDL2/SDL.h>

#include <algorithm>
#include <optional>
#include <string>

#include "platform/sdl/gl_dialect.hpp"
#include "platform/sdl/window_fit.hpp"

namespace engine::sdl {

namespace {

constexpr const char* kWindowTitle = "Alquerque 3D";

// Whether the renderer's name is one of Mesa's software rasterisers or the browsers'
// (SwiftShader).
bool is_software_renderer(const std::string& renderer) {
    for (const char* name :
         {"llvmpipe", "softpipe", "swrast", "Software Rasterizer", "SwiftShader"}) {
        if (renderer.find(name) != std::string::npos) {
            return true;
        }
    }
    return false;
}

}  // namespace

// SDL tries every video driver it has, down to an offscreen one that shows nothing, and trying
// Wayland without a Wayland display prints to stderr. Unless the environment chooses, only the
// displays that the environment names are tried: X11 first, as SDL would.
void choose_video_driver() {
    const auto named = [](const char* name) {
        const char* value = SDL_getenv(name);
        return value != nullptr && value[0] != '\0';
    };
    if (named("SDL_VIDEODRIVER")) {
        return;
    }
    std::string drivers;
    if (named("DISPLAY")) {
        drivers = "x11";
    }
    if (named("WAYLAND_DISPLAY")) {
        drivers += drivers.empty() ? "wayland" : ",wayland";
    }
    if (!drivers.empty()) {
        SDL_SetHint(SDL_HINT_VIDEODRIVER, drivers.c_str());
    }
}

glm::ivec2 SdlBackend::Window::size_now() const {
    if (const std::optional<glm::ivec2> size = x11.size()) {
        return *size;
    }
    int width = 0;
    int height = 0;
    SDL_GetWindowSize(window, &width, &height);
    return {width, height};
}

// Opens a window of `flags` with an OpenGL 3.3 core context of `samples` samples a pixel
// (0: no multisampling), and makes the context current. False, with nothing left open, when
// the display has no such window.
bool SdlBackend::Window::open_gl_window(glm::ivec2 size, Uint32 flags, int samples) {
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, gl_dialect::kContextMajor);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, gl_dialect::kContextMinor);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, gl_dialect::kEmbedded
                                                         ? SDL_GL_CONTEXT_PROFILE_ES
                                                         : SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_MULTISAMPLEBUFFERS, samples > 0 ? 1 : 0);
    SDL_GL_SetAttribute(SDL_GL_MULTISAMPLESAMPLES, samples);
    window = SDL_CreateWindow(kWindowTitle, SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, size.x,
                              size.y, flags);
    context = window != nullptr ? SDL_GL_CreateContext(window) : nullptr;
    if (context == nullptr || SDL_GL_MakeCurrent(window, context) != 0 ||
        !gl_dialect::context_suffices()) {
        close_gl_window();
        return false;
    }
    return true;
}

void SdlBackend::Window::close_gl_window() {
    if (context != nullptr) {
        SDL_GL_DeleteContext(context);
        context = nullptr;
    }
    if (window != nullptr) {
        SDL_DestroyWindow(window);
        window = nullptr;
    }
}

// Step 1. The window and its OpenGL 3.3 core context (OpenGL ES 3.0 in a page), with 4x
//         multisampling if the display offers it, else without. A software renderer gets none:
//         there it would double the time to the first frame and the cost of every frame. Which
//         renderer it is shows only once a context exists, so a hidden first window finds out.
//         The window's X11 side, the partial present on a software renderer, fullscreen if
//         asked, then the window shows.
// Step 2. Vsync if available, else the 60 fps cap alone.
bool SdlBackend::open_window() {
    Window& w = *window_;
    // Step 1.
    const Uint32 flags =
        SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI | SDL_WINDOW_HIDDEN;
    if (!w.open_gl_window(config_.window_size, flags, 0)) {
        return false;
    }
    const std::string renderer = gl_dialect::renderer_name();
    if (is_software_renderer(renderer)) {
        engine_.debug_log("window: no multisampling on the software renderer " + renderer);
    } else {
        w.close_gl_window();
        const bool multisampled = w.open_gl_window(config_.window_size, flags, 4);
        if (!multisampled && !w.open_gl_window(config_.window_size, flags, 0)) {
            return false;
        }
        engine_.debug_log(multisampled ? "window: 4x multisampling" : "window: no multisampling");
    }
    if (w.x11.attach(w.window)) {
        // The window's ConfigureNotify events carry its size as the X server has it.
        SDL_EventState(SDL_SYSWMEVENT, SDL_ENABLE);
    }
    if (config_.whole_frames) {
        engine_.debug_log("window: every frame is drawn whole and swapped");
    } else if (is_software_renderer(renderer) && w.presenter.start(w.window)) {
        // A software rasteriser pays for every pixel it copies: show only what changed.
        engine_.debug_log("window: frames show only what changed (GLX_MESA_copy_sub_buffer)");
    }
    if (config_.fullscreen) {
        set_fullscreen(true);
    }
    SDL_ShowWindow(w.window);

    // Step 2.
    if (SDL_GL_SetSwapInterval(1) == 0) {
        SDL_DisplayMode mode;
        const int display = SDL_GetWindowDisplayIndex(w.window);
        if (display >= 0 && SDL_GetCurrentDisplayMode(display, &mode) == 0 &&
            mode.refresh_rate > 0) {
            w.frame_period = 1.0 / std::max(mode.refresh_rate, 30);
        }
        engine_.debug_log("window: vsync");
    } else {
        SDL_GL_SetSwapInterval(0);
        engine_.debug_log("window: no vsync, frames capped at 60 a second");
    }
    return true;
}

void SdlBackend::fit_window_to_display() {
    // The window opens centred on the first display (SDL_WINDOWPOS_CENTERED).
    SDL_Rect usable{};
    if (SDL_GetDisplayUsableBounds(0, &usable) != 0) {
        engine_.debug_log(std::string("window: the display's usable area is unknown: ") +
                          SDL_GetError());
        return;
    }
    const glm::ivec2 fitted = fit_window_to_area(config_.window_size, {usable.w, usable.h});
    if (fitted != config_.window_size) {
        engine_.debug_log("window: " + std::to_string(fitted.x) + "x" + std::to_string(fitted.y) +
                          " to fit the display's usable " + std::to_string(usable.w) + "x" +
                          std::to_string(usable.h));
        config_.window_size = fitted;
        engine_.set_screen_size(glm::vec2(fitted));
    }
}

// Step 1. Putting the window back from covering its display: where it was.
// Step 2. Where no window manager runs (or only one that does not offer fullscreen, such as
//         twm), covering the display: the window moves to the display's corner and takes its
//         size.
// Step 3. Elsewhere, SDL's fullscreen request; the window manager resizes the window when it
//         acts on it, and the frames follow the window's own size until then.
void SdlBackend::set_fullscreen(bool fullscreen) {
    Window& w = *window_;
    w.needs_whole_frame = true;
    // Step 1.
    if (w.covering) {
        if (!fullscreen) {
            SDL_SetWindowSize(w.window, w.windowed.w, w.windowed.h);
            SDL_SetWindowPosition(w.window, w.windowed.x, w.windowed.y);
            w.covering = false;
            engine_.debug_log("window: back from covering the display");
        }
        return;
    }
    // Step 2.
    SDL_Rect bounds;
    const int display = SDL_GetWindowDisplayIndex(w.window);
    if (w.x11.attached() && !w.x11.window_manager_running() && display >= 0 &&
        SDL_GetDisplayBounds(display, &bounds) == 0) {
        if (fullscreen) {
            SDL_GetWindowPosition(w.window, &w.windowed.x, &w.windowed.y);
            SDL_GetWindowSize(w.window, &w.windowed.w, &w.windowed.h);
            SDL_SetWindowPosition(w.window, bounds.x, bounds.y);
            SDL_SetWindowSize(w.window, bounds.w, bounds.h);
            SDL_RaiseWindow(w.window);
            w.covering = true;
            engine_.debug_log(
                "window: no window manager offers fullscreen, the window covers the display (" +
                std::to_string(bounds.w) + "x" + std::to_string(bounds.h) + ")");
        }
        return;
    }
    // Step 3.
    if (SDL_SetWindowFullscreen(w.window, fullscreen ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0) != 0) {
        engine_.debug_log(std::string("window: fullscreen failed: ") + SDL_GetError());
    }
}

}  // namespace engine::sdl
