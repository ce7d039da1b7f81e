// partial_present.cpp: the X11 side of the partial present, through libepoxy's GLX.
#include "platform/sdl/partial_present.hpp"

#include <SDL2/SDL.h>
#include <SDL2/SDL_syswm.h>
// After the game's own headers and SDL: Xlib defines macros (None, Bool, Status) that clash.
#include <epoxy/glx.h>

namespace engine::sdl {

bool PartialPresenter::start(SDL_Window* window) {
    stop();
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (window == nullptr || SDL_GetWindowWMInfo(window, &info) != SDL_TRUE ||
        info.subsystem != SDL_SYSWM_X11 || info.info.x11.display == nullptr) {
        return false;
    }
    Display* display = info.info.x11.display;
    if (glXGetCurrentContext() == nullptr ||
        !epoxy_has_glx_extension(display, DefaultScreen(display), "GLX_MESA_copy_sub_buffer")) {
        return false;
    }
    display_ = display;
    drawable_ = info.info.x11.window;
    active_ = true;
    return true;
}

void PartialPresenter::stop() {
    active_ = false;
    display_ = nullptr;
    drawable_ = 0;
}

void PartialPresenter::present(const std::vector<PixelBox>& boxes) const {
    if (!active_) {
        return;
    }
    auto* display = static_cast<Display*>(display_);
    for (const PixelBox& box : boxes) {
        if (!box.empty()) {
            glXCopySubBufferMESA(display, static_cast<GLXDrawable>(drawable_), box.min.x, box.min.y,
                                 box.max.x - box.min.x, box.max.y - box.min.y);
        }
    }
}

}  // namespace engine::sdl
