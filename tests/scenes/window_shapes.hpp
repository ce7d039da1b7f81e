// window_shapes.hpp: the window shapes that every board scene must serve, from portrait to very
// wide: 16:9, 9:16 and 21:9, and the tall shapes of a phone in split screen (9:21, 1:3, and
// 320x860, past which a tap once missed the board).
#pragma once

#include <array>
#include <string>

#include <glm/vec2.hpp>

namespace alq::testing {

inline const std::array<glm::vec2, 6> kWindowShapes{{{1280.0f, 720.0f},
                                                     {720.0f, 1280.0f},
                                                     {2520.0f, 1080.0f},
                                                     {360.0f, 840.0f},
                                                     {320.0f, 960.0f},
                                                     {320.0f, 860.0f}}};

// "WIDTHxHEIGHT", for a failure's trace.
inline std::string shape_name(glm::vec2 screen) {
    return std::to_string(static_cast<int>(screen.x)) + "x" +
           std::to_string(static_cast<int>(screen.y));
}

}  // namespace alq::testing
