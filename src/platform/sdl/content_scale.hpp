// content_scale.hpp: how many of a window's units make a point on its display, so that the
// widgets can be sized in points (see engine/widgets.hpp).
#pragma once

#include <optional>

struct SDL_Window;

namespace engine::sdl {

// Window units per point for a display of `dots_per_inch` (96 is 1): in steps of a quarter
// from 120 on, and 1 below, since ordinary screens report from about 90 to 115. A reading that
// is not a number gives 1.
float scale_of_dpi(float dots_per_inch);

// The scale that ALQUERQUE_UI_SCALE's text names (a number from 0.5 to 8), or nothing.
std::optional<float> scale_override(const char* text);

// The window's units per point:
//   1. the override, when one is given;
//   2. 1 when the window's drawable has more pixels than its units (the system scales its
//      units already: Wayland, macOS);
//   3. else the display's DPI (SDL_GetDisplayDPI, or failing that the X server's screen, as
//      Xvfb's -dpi sets it) by scale_of_dpi.
float window_units_per_point(SDL_Window* window, std::optional<float> override_scale);

}  // namespace engine::sdl
