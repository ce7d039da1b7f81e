// x11_window.cpp: the window's X11 geometry, the window manager check and the X error handlers,
// through Xlib (the same libX11 that SDL loads).
#include "platform/sdl/x11_window.hpp"

#include <SDL2/SDL.h>
#include <SDL2/SDL_syswm.h>
// After SDL: Xlib defines macros (None, Bool, Status) that clash with other headers.
#include <X11/Xatom.h>
#include <X11/Xlib.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <utility>

namespace engine::sdl {

namespace {

// X errors past this many are counted but not logged: a storm of them (a window resized
// continuously) would flood the log.
constexpr std::uint64_t kLoggedErrors = 20;

struct Handlers {
    Log* log = nullptr;
    std::function<void()> on_lost;
    std::uint64_t errors = 0;
};

Handlers& handlers() {
    static Handlers state;
    return state;
}

// Logs the error and goes on: the request that failed is lost, and the caller's checks
// (x11_errors_seen) decide what to draw again.
int log_x_error(Display* display, XErrorEvent* event) {
    Handlers& state = handlers();
    ++state.errors;
    if (state.log != nullptr && state.errors <= kLoggedErrors) {
        char text[160] = {};
        XGetErrorText(display, event->error_code, text, sizeof(text));
        state.log->write("window: X error, ignored: " + std::string(text) + " (request " +
                         std::to_string(event->request_code) + "." +
                         std::to_string(event->minor_code) + ")");
        if (state.errors == kLoggedErrors) {
            state.log->write("window: further X errors are not logged");
        }
    }
    return 0;
}

// The connection is gone: nothing of the window can be used again, not even to close it. The
// caller's last words, then out, without the exit handlers (the GL driver's would talk to the
// dead display).
[[noreturn]] int end_on_lost_display(Display*) {
    Handlers& state = handlers();
    if (state.on_lost) {
        std::function<void()> last_words = std::move(state.on_lost);
        state.on_lost = nullptr;
        last_words();
    }
    std::fflush(nullptr);
    std::_Exit(1);
}

}  // namespace

bool X11Window::attach(SDL_Window* window) {
    detach();
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (window == nullptr || SDL_GetWindowWMInfo(window, &info) != SDL_TRUE ||
        info.subsystem != SDL_SYSWM_X11 || info.info.x11.display == nullptr) {
        return false;
    }
    display_ = info.info.x11.display;
    window_ = info.info.x11.window;
    refresh();
    return true;
}

void X11Window::detach() {
    display_ = nullptr;
    window_ = 0;
    size_.reset();
}

void X11Window::refresh() {
    if (display_ == nullptr) {
        return;
    }
    ::Window root = 0;
    int x = 0;
    int y = 0;
    unsigned width = 0;
    unsigned height = 0;
    unsigned border = 0;
    unsigned depth = 0;
    if (XGetGeometry(static_cast<Display*>(display_), window_, &root, &x, &y, &width, &height,
                     &border, &depth) != 0) {
        size_ = glm::ivec2(static_cast<int>(width), static_cast<int>(height));
    }
}

bool X11Window::note_event(const void* message) {
    const auto* wm = static_cast<const SDL_SysWMmsg*>(message);
    if (display_ == nullptr || wm == nullptr || wm->subsystem != SDL_SYSWM_X11) {
        return false;
    }
    const XEvent& event = wm->msg.x11.event;
    if (event.type != ConfigureNotify || event.xconfigure.window != window_) {
        return false;
    }
    const glm::ivec2 size(event.xconfigure.width, event.xconfigure.height);
    const bool changed = size_ != size;
    size_ = size;
    return changed;
}

bool X11Window::window_manager_running() const {
    if (display_ == nullptr) {
        return false;
    }
    auto* display = static_cast<Display*>(display_);
    const Atom check = XInternAtom(display, "_NET_SUPPORTING_WM_CHECK", True);
    if (check == 0) {
        return false;
    }
    // The window that a property names, or 0.
    const auto named_window = [&](::Window on) -> ::Window {
        Atom type = 0;
        int format = 0;
        unsigned long items = 0;
        unsigned long after = 0;
        unsigned char* data = nullptr;
        ::Window named = 0;
        if (XGetWindowProperty(display, on, check, 0, 1, False, XA_WINDOW, &type, &format, &items,
                               &after, &data) == Success &&
            data != nullptr && type == XA_WINDOW && format == 32 && items == 1) {
            named = static_cast<::Window>(*reinterpret_cast<unsigned long*>(data));
        }
        if (data != nullptr) {
            XFree(data);
        }
        return named;
    };
    const ::Window child = named_window(DefaultRootWindow(display));
    // A window manager that ended leaves the property naming a window that is gone: asking it
    // fails (a logged error), and names nothing.
    return child != 0 && named_window(child) == child;
}

void install_x11_error_handlers(Log* log, std::function<void()> on_lost) {
    Handlers& state = handlers();
    state.log = log;
    state.on_lost = std::move(on_lost);
    // Every time: SDL puts its own handler back when its video stops.
    XSetErrorHandler(log_x_error);
    XSetIOErrorHandler(end_on_lost_display);
}

void release_x11_error_handlers() {
    Handlers& state = handlers();
    state.log = nullptr;
    state.on_lost = nullptr;
}

std::uint64_t x11_errors_seen() {
    return handlers().errors;
}

}  // namespace engine::sdl
