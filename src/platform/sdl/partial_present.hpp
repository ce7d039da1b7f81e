// partial_present.hpp: shows a frame by copying only the parts that changed from the back buffer
// to the window. Where an X11 GL driver offers GLX_MESA_copy_sub_buffer, the back buffer is never
// swapped: it always holds the whole last frame, a frame draws only what changed into it, and
// those rectangles go to the window. A software rasteriser then pays for a gliding stone's
// pixels rather than the window's.
#pragma once

#include <vector>

#include "platform/sdl/draw_list.hpp"

struct SDL_Window;

namespace engine::sdl {

// The copy of parts of the back buffer to an SDL window's X11 drawable.
class PartialPresenter {
public:
    // True when `window`'s display and GL offer the copy; otherwise frames are swapped whole.
    bool start(SDL_Window* window);
    void stop();
    bool active() const { return active_; }
    // Copies `boxes` (GL window coordinates, row 0 at the bottom) of the back buffer to the
    // window, after the GL commands so far.
    void present(const std::vector<PixelBox>& boxes) const;

private:
    bool active_ = false;
    void* display_ = nullptr;
    unsigned long drawable_ = 0;
};

}  // namespace engine::sdl
