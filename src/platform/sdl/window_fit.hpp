// window_fit.hpp: the size a window opens at when its size is the default one: no larger than
// the part of the display that windows may use (less the docks and panels), with room left for
// the window manager's title bar and borders, so that the whole window shows.
#pragma once

#include <glm/vec2.hpp>

namespace engine::sdl {

// Room kept free around a window for a title bar and borders, in window units: a title bar and
// its frame take from about 20 to 40 units, the side borders a few each.
inline constexpr glm::ivec2 kDecorationRoom{32, 64};

// `wanted` where it fits in `usable` less kDecorationRoom; else the largest size of the same
// shape that does (rounded down, at least 1 by 1). An area too small to leave that room is
// filled whole; an unknown one (a side of 0 or less) leaves `wanted` as it is.
glm::ivec2 fit_window_to_area(glm::ivec2 wanted, glm::ivec2 usable);

}  // namespace engine::sdl
