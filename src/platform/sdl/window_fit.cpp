// window_fit.cpp: a default window's size within its display's usable area.
#include "platform/sdl/window_fit.hpp"

#include <algorithm>
#include <cstdint>

namespace engine::sdl {

// 1. An unknown area or size changes nothing.
// 2. The room for the window: the area less the decorations', or the whole area where that
//    leaves nothing.
// 3. The side that runs out first sets the scale: the width when room.x / wanted.x is the
//    smaller ratio, compared in whole numbers.
glm::ivec2 fit_window_to_area(glm::ivec2 wanted, glm::ivec2 usable) {
    // 1.
    if (usable.x <= 0 || usable.y <= 0 || wanted.x <= 0 || wanted.y <= 0) {
        return wanted;
    }
    // 2.
    glm::ivec2 room = usable - kDecorationRoom;
    if (room.x <= 0 || room.y <= 0) {
        room = usable;
    }
    if (wanted.x <= room.x && wanted.y <= room.y) {
        return wanted;
    }
    // 3.
    const std::int64_t width_ratio = std::int64_t{room.x} * wanted.y;
    const std::int64_t height_ratio = std::int64_t{room.y} * wanted.x;
    if (width_ratio <= height_ratio) {
        const auto height = static_cast<int>(std::int64_t{wanted.y} * room.x / wanted.x);
        return {room.x, std::max(height, 1)};
    }
    const auto width = static_cast<int>(std::int64_t{wanted.x} * room.y / wanted.y);
    return {std::max(width, 1), room.y};
}

}  // namespace engine::sdl
