// look.hpp: what a scene object looks like, for any renderer.
//
// A Look is a component that names a shape from a small closed set, its size, colour and
// finish. The shape stands at the owning object's world position plus `offset`, upright (its
// height along world Y); nothing is rotated or scaled. The headless backend ignores looks; the real
// one draws exactly them. Game code never draws.
#pragma once

#include <vector>

#include <glm/vec3.hpp>

#include "engine/colour.hpp"
#include "engine/object.hpp"

namespace engine {

// The shapes a renderer knows. `size` is read per shape:
//   Box      full extents along X, Y, Z, centred on the position;
//   Cylinder an upright cylinder or disc: diameter size.x, height size.y, centred;
//   Sphere   diameter size.x, centred;
//   Bead     a flattened sphere (a game stone): diameter size.x, height size.y, centred;
//   Ring     a flat annulus lying on the XZ plane: outer diameter size.x, thickness size.y,
//            inner diameter size.z, centred;
//   Lines    the segments below, offsets from the position, drawn size.x wide.
enum class Shape { Box, Cylinder, Sphere, Bead, Ring, Lines };

// How light plays on the surface.
enum class Finish { Matte, Wood, Glossy };

// One straight segment of a Lines look, as offsets from the object's position.
struct Segment {
    glm::vec3 from{0.0f};
    glm::vec3 to{0.0f};
};

// The look of one object.
class Look : public Component {
public:
    Look() = default;
    Look(Shape s, glm::vec3 extent, Colour tint, Finish surface = Finish::Matte)
        : shape(s), size(extent), colour(tint), finish(surface) {}

    Shape shape = Shape::Box;
    glm::vec3 size{1.0f};
    Colour colour{1.0f, 1.0f, 1.0f, 1.0f};
    Finish finish = Finish::Matte;
    glm::vec3 offset{0.0f};         // from the object's position to the shape's centre
    std::vector<Segment> segments;  // Lines only
};

}  // namespace engine
