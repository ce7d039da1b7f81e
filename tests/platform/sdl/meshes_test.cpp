// meshes_test.cpp: the unit meshes: they fill the unit cube as their looks assume, their
// normals are unit length, and every triangle faces the way its normals say (back faces are
// culled, so a triangle wound the wrong way would leave a hole).
#include <gtest/gtest.h>

#include <glm/geometric.hpp>
#include <glm/vec2.hpp>

#include "platform/sdl/meshes.hpp"

namespace engine::sdl {
namespace {

struct MeshCase {
    const char* name;
    MeshKind kind;
    glm::vec3 min;
    glm::vec3 max;
};

// The quad is the one flat mesh: its y range is 0 to 0, while the others span the whole cube.
const MeshCase kMeshes[] = {
    {"Box", MeshKind::Box, glm::vec3(-0.5f), glm::vec3(0.5f)},
    {"Cylinder", MeshKind::Cylinder, glm::vec3(-0.5f), glm::vec3(0.5f)},
    {"Sphere", MeshKind::Sphere, glm::vec3(-0.5f), glm::vec3(0.5f)},
    {"Bead", MeshKind::Bead, glm::vec3(-0.5f), glm::vec3(0.5f)},
    {"Ring", MeshKind::Ring, glm::vec3(-0.5f), glm::vec3(0.5f)},
    {"Quad", MeshKind::Quad, {-0.5f, 0.0f, -0.5f}, {0.5f, 0.0f, 0.5f}},
};

class MeshTest : public ::testing::TestWithParam<MeshCase> {};

TEST_P(MeshTest, FillsTheUnitCubeWithUnitNormals) {
    const MeshData mesh = make_mesh(GetParam().kind);
    ASSERT_FALSE(mesh.vertices.empty());
    // The bounds start inside out, so the first vertex replaces both. An empty mesh would leave
    // them that way, hence the ASSERT above.
    glm::vec3 low(1e9f);
    glm::vec3 high(-1e9f);
    for (const MeshVertex& vertex : mesh.vertices) {
        low = glm::min(low, vertex.position);
        high = glm::max(high, vertex.position);
        EXPECT_NEAR(glm::length(vertex.normal), 1.0f, 1e-4f);
    }
    for (int axis = 0; axis < 3; ++axis) {
        // The bounds must be met, not just kept within: a look's size is its full extent, so a
        // smaller mesh would be drawn too small.
        EXPECT_NEAR(low[axis], GetParam().min[axis], 1e-4f) << "axis " << axis;
        EXPECT_NEAR(high[axis], GetParam().max[axis], 1e-4f) << "axis " << axis;
    }
}

TEST_P(MeshTest, EveryTriangleFacesAlongItsNormals) {
    const MeshData mesh = make_mesh(GetParam().kind);
    // The loop reads three indices at a time and would run past the end on a remainder.
    ASSERT_EQ(mesh.indices.size() % 3, 0u);
    for (std::size_t t = 0; t < mesh.indices.size(); t += 3) {
        const std::uint32_t i[3] = {mesh.indices[t], mesh.indices[t + 1], mesh.indices[t + 2]};
        for (std::uint32_t index : i) {
            ASSERT_LT(index, mesh.vertices.size());
        }
        const MeshVertex& a = mesh.vertices[i[0]];
        const MeshVertex& b = mesh.vertices[i[1]];
        const MeshVertex& c = mesh.vertices[i[2]];
        // The cross product points to the side from which a, b, c run counter-clockwise; its
        // length is twice the triangle's area.
        const glm::vec3 face = glm::cross(b.position - a.position, c.position - a.position);
        // This must come before the normalize below, which would divide by zero for a triangle
        // without area.
        ASSERT_GT(glm::length(face), 1e-7f) << "triangle " << t / 3 << " has no area";
        const glm::vec3 normals = a.normal + b.normal + c.normal;
        // A dot product above 0.5 keeps the face within 60 degrees of the summed normals. The
        // slack is for curved shapes, whose flat triangles only approximate the surface.
        EXPECT_GT(glm::dot(glm::normalize(face), glm::normalize(normals)), 0.5f)
            << "triangle " << t / 3 << " is wound against its normals";
    }
}

INSTANTIATE_TEST_SUITE_P(Meshes, MeshTest, ::testing::ValuesIn(kMeshes),
                         [](const auto& info) { return std::string(info.param.name); });

// Only the ring's inner edge moves with the look's inner diameter.
TEST(RingMesh, MarksExactlyItsInnerEdge) {
    const MeshData mesh = make_mesh(MeshKind::Ring);
    int inner = 0;
    for (const MeshVertex& vertex : mesh.vertices) {
        const float radius = glm::length(glm::vec2(vertex.position.x, vertex.position.z));
        if (vertex.inner > 0.0f) {
            ++inner;
            // A look 0.95 wide with an inner diameter of 0.76 needs a hole 0.8 of its width, so
            // the draw list scales this edge by 0.8 / `kRingMeshInnerDiameter`.
            EXPECT_NEAR(radius, 0.5f * kRingMeshInnerDiameter, 1e-4f);
        } else {
            // Unmarked vertices must all lie on the outer edge, so the ring has no radius in
            // between.
            EXPECT_NEAR(radius, 0.5f, 1e-4f);
        }
    }
    // Without this, a mesh with no marked vertices could pass the loop.
    EXPECT_GT(inner, 0);
}

}  // namespace
}  // namespace engine::sdl
