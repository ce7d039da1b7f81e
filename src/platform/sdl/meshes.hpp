// meshes.hpp: the unit meshes of the scene renderer, made in code with their normals. Plain data,
// no GL: the renderer uploads them once.
#pragma once

#include <cstdint>
#include <vector>

#include <glm/vec3.hpp>

namespace engine::sdl {

// The meshes a look is drawn with. Every one fits the unit cube centred on the origin, its
// height along Y. A Lines look is drawn as one Quad per segment.
//   Box      the unit cube;
//   Cylinder diameter 1, height 1, with both caps;
//   Sphere   diameter 1;
//   Bead     a game stone: a full, rounded lens of diameter 1 and height 1 (scaled flat);
//   Ring     a flat annulus of outer diameter 1, inner diameter kRingMeshInnerDiameter and
//            thickness 1, whose inner edge vertices are marked: the renderer moves them to the
//            look's inner diameter;
//   Quad     the unit square in the XZ plane, facing up.
enum class MeshKind { Box, Cylinder, Sphere, Bead, Ring, Quad };
inline constexpr int kMeshKindCount = 6;

// The inner diameter of the unit ring as made.
inline constexpr float kRingMeshInnerDiameter = 0.5f;

// One vertex: position, unit normal, and 1 for a ring's inner edge (0 elsewhere).
struct MeshVertex {
    glm::vec3 position{0.0f};
    glm::vec3 normal{0.0f, 1.0f, 0.0f};
    float inner = 0.0f;
};

// An indexed triangle list; triangles wind counter-clockwise seen from outside.
struct MeshData {
    std::vector<MeshVertex> vertices;
    std::vector<std::uint32_t> indices;
};

// Builds the unit mesh of one kind.
MeshData make_mesh(MeshKind kind);

}  // namespace engine::sdl
