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
}

std::optional<glm::ivec2> X11Window::size() const {
    return std::nullopt;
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
