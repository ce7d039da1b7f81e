// partial_present_none.cpp: the partial present where there is no X11 (the browser): it never
// starts, so every frame is swapped whole.
#include "platform/sdl/partial_present.hpp"

namespace engine::sdl {

bool PartialPresenter::start(SDL_Window*) {
    stop();
    return false;
}

void PartialPresenter::stop() {
    active_ = false;
    display_ = nullptr;
    drawable_ = 0;
}

void PartialPresenter::present(const std::vector<PixelBox>&) const {}

}  // namespace engine::sdl
