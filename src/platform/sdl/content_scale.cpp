// content_scale.cpp: the window's units per point, from the display's DPI.
#include "platform/sdl/content_scale.hpp"

#include <SDL2/SDL.h>
#include <SDL2/SDL_syswm.h>
// An SDL without X11 (the browser's) has no X server to ask.
#ifdef SDL_VIDEO_DRIVER_X11
#include <X11/Xlib.h>
#endif

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <string>

namespace engine::sdl {

namespace {

// The X server's own idea of its horizontal DPI (its screen's pixels over its millimetres), for
// a window on X11; 0 elsewhere or when unknown.
float x11_screen_dpi([[maybe_unused]] SDL_Window* window) {
#ifndef SDL_VIDEO_DRIVER_X11
    return 0.0f;
#else
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (SDL_GetWindowWMInfo(window, &info) != SDL_TRUE || info.subsystem != SDL_SYSWM_X11 ||
        info.info.x11.display == nullptr) {
        return 0.0f;
    }
    Display* display = info.info.x11.display;
    const int screen = DefaultScreen(display);
    const int millimetres = DisplayWidthMM(display, screen);
    return millimetres > 0 ? static_cast<float>(DisplayWidth(display, screen)) * 25.4f /
                                 static_cast<float>(millimetres)
                           : 0.0f;
#endif
}

}  // namespace

float scale_of_dpi(float dots_per_inch) {
    if (!(dots_per_inch >= 120.0f) || !std::isfinite(dots_per_inch)) {
        return 1.0f;
    }
    const float quarters = std::round(dots_per_inch / 96.0f * 4.0f) / 4.0f;
    return std::clamp(quarters, 1.25f, 8.0f);
}

std::optional<float> scale_override(const char* text) {
    if (text == nullptr || *text < '0' || *text > '9') {
        return std::nullopt;
    }
    char* end = nullptr;
    const float value = std::strtof(text, &end);
    if (end == text || *end != '\0' || !(value >= 0.5f && value <= 8.0f)) {
        return std::nullopt;
    }
    return value;
}

float window_units_per_point(SDL_Window* window, std::optional<float> override_scale) {
    // 1.
    if (override_scale) {
        return *override_scale;
    }
    // 2.
    int units_wide = 0;
    int units_high = 0;
    int pixels_wide = 0;
    int pixels_high = 0;
    SDL_GetWindowSize(window, &units_wide, &units_high);
    SDL_GL_GetDrawableSize(window, &pixels_wide, &pixels_high);
    if (units_wide > 0 && pixels_wide > units_wide + units_wide / 100) {
        return 1.0f;
    }
    // 3.
    float diagonal = 0.0f;
    float horizontal = 0.0f;
    float vertical = 0.0f;
    const int display = SDL_GetWindowDisplayIndex(window);
    if (display < 0 || SDL_GetDisplayDPI(display, &diagonal, &horizontal, &vertical) != 0) {
        horizontal = x11_screen_dpi(window);
    }
    return scale_of_dpi(horizontal);
}

}  // namespace engine::sdl
