// window_shapes.hpp: the window shapes that every board scene must serve, from portrait to very
// wide: 16:9, 9:16 and 21:9.
#pragma once

#include <array>
#include <string>

#include <glm/vec2.hpp>

namespace alq::testing {

inline const std::array<glm::vec2, 3> kWindowShapes{
    {{1280.0f, 720.0f}, {720.0f, 1280.0f}, {2520.0f, 1080.0f}}};

// "WIDTHxHEIGHT", for a failure's trace.
inline std::string shape_name(glm::vec2 screen) {
    return std::to_string(static_cast<int>(screen.x)) + "x" +
           std::to_string(static_cast<int>(screen.y));
}

}  // namespace alq::testing
