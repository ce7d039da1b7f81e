// x11_window.hpp: the X11 side of the real window, where SDL's own view is not enough: the
// window's size as the X server has it (what the GL driver draws into), whether a window manager
// runs, and the process's X error handlers. An X error is logged and counted instead of ending
// the game; a lost connection to the display ends it through the caller's last words.
//
//   X11Window x11;
//   if (x11.attach(window)) { ... x11.size() ... x11.window_manager_running() ... }
//   install_x11_error_handlers(&log, [] { std::cerr << "lost the display\n"; });
#pragma once

#include <cstdint>
#include <functional>
#include <optional>

#include <glm/vec2.hpp>

#include "engine/log.hpp"

struct SDL_Window;

namespace engine::sdl {

// The X11 display and window behind an SDL window. Inert when the window is not an X11 one.
class X11Window {
public:
    // Binds to `window`'s X11 display and window; false when it has none.
    bool attach(SDL_Window* window);
    void detach();
    bool attached() const { return display_ != nullptr; }

    // The window's size as the X server last said: asked when attached and on refresh(), then
    // followed through the window's ConfigureNotify events (see note_event), so a frame costs no
    // round trip. nullopt when not attached. SDL's own size can run ahead of it: a fullscreen
    // request changes SDL's size at once, and the window follows only when (and if) a window
    // manager acts on it.
    std::optional<glm::ivec2> size() const { return size_; }
    // Asks the X server for the window's size now.
    void refresh();
    // Takes the size from an SDL_SysWMmsg (SDL_SYSWMEVENT, which the caller enables) when it is
    // the window's ConfigureNotify; true when the size changed.
    bool note_event(const void* message);
    // A window manager runs on the window's screen (one that would act on a fullscreen
    // request): the root window names a live check window that names itself.
    bool window_manager_running() const;

private:
    void* display_ = nullptr;
    unsigned long window_ = 0;
    std::optional<glm::ivec2> size_;
};

// Installs the process's X error handlers. An X error becomes one line in `log` and counts in
// x11_errors_seen(); Xlib's default handler, which exits, is never reached. When the connection
// to the display is lost, `on_lost` runs and the process exits with code 1. `log` must outlive
// the handlers' use of it: release them before it goes.
void install_x11_error_handlers(Log* log, std::function<void()> on_lost);
// The handlers stay (an error while the display closes is still only counted) but forget the
// log and the last words.
void release_x11_error_handlers();
// How many X errors the handler has seen since the process started.
std::uint64_t x11_errors_seen();

}  // namespace engine::sdl
