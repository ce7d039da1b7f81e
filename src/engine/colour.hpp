// colour.hpp: the RGBA colour that widgets and looks share.
#pragma once

#include <glm/vec4.hpp>

namespace engine {

// RGBA, each channel in [0, 1].
using Colour = glm::vec4;

}  // namespace engine
