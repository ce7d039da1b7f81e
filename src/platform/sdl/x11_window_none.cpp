// x11_window_none.cpp: the X11 side of the window where there is no X11 (the browser): never
// attached, no window manager to ask, and no X errors to handle.
#include "platform/sdl/x11_window.hpp"

namespace engine::sdl {

bool X11Window::attach(SDL_Window*) {
    detach();
    return false;
}

void X11Window::detach() {
    display_ = nullptr;
    window_ = 0;
    size_.reset();
}

void X11Window::refresh() {}

bool X11Window::note_event(const void*) {
    return false;
}

bool X11Window::window_manager_running() const {
    return false;
}

void install_x11_error_handlers(Log*, std::function<void()>) {}

void release_x11_error_handlers() {}

std::uint64_t x11_errors_seen() {
    return 0;
}

}  // namespace engine::sdl
