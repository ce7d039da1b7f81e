// meshes.cpp: building the unit meshes: boxes from faces, round shapes by sweeping a profile
// around the Y axis.
#include "platform/sdl/meshes.hpp"

#include <cmath>
#include <numbers>

#include <glm/geometric.hpp>
#include <glm/vec2.hpp>

namespace engine::sdl {

namespace {

// Around the Y axis, round meshes have this many sides; a sphere or bead profile this many bands.
constexpr int kSides = 32;
constexpr int kBands = 12;

// The exponents of the bead's outline, (2r)^p + (2|y|)^q = 1: a little fuller than an
// ellipsoid, so that a flattened bead keeps a rounded rim and a gently domed face.
constexpr float kBeadRadialPower = 2.2f;
constexpr float kBeadHeightPower = 2.0f;

// One point of a profile in the (radius, height) half plane, with its normal there.
struct ProfilePoint {
    float radius;
    float height;
    glm::vec2 normal;  // (radial, up)
    float inner = 0.0f;
};

// Adds the square face of the unit cube (or the unit quad) with normal `normal`, centred at
// `centre`, spanned by `u` and `v` where u x v = normal.
void add_face(MeshData& mesh, glm::vec3 centre, glm::vec3 normal, glm::vec3 u, glm::vec3 v) {
    const auto base = static_cast<std::uint32_t>(mesh.vertices.size());
    const glm::vec2 corners[4] = {{-0.5f, -0.5f}, {0.5f, -0.5f}, {0.5f, 0.5f}, {-0.5f, 0.5f}};
    for (const glm::vec2& corner : corners) {
        mesh.vertices.push_back({centre + corner.x * u + corner.y * v, normal, 0.0f});
    }
    for (std::uint32_t k : {0u, 1u, 2u, 0u, 2u, 3u}) {
        mesh.indices.push_back(base + k);
    }
}

// Sweeps one smooth strip of a profile around the Y axis. The strip runs so that its normal
// lies to its left in the (radius, height) plane: down the outside, outward along a top face.
// Triangles that would collapse onto the axis are left out.
void sweep(MeshData& mesh, const std::vector<ProfilePoint>& strip) {
    const auto base = static_cast<std::uint32_t>(mesh.vertices.size());
    const auto columns = static_cast<std::uint32_t>(kSides + 1);
    for (const ProfilePoint& point : strip) {
        for (int side = 0; side <= kSides; ++side) {
            const float angle = 2.0f * std::numbers::pi_v<float> * static_cast<float>(side) /
                                static_cast<float>(kSides);
            const glm::vec3 around{std::cos(angle), 0.0f, std::sin(angle)};
            const glm::vec3 normal =
                glm::normalize(point.normal.x * around + glm::vec3(0.0f, point.normal.y, 0.0f));
            mesh.vertices.push_back(
                {point.radius * around + glm::vec3(0.0f, point.height, 0.0f), normal, point.inner});
        }
    }
    for (std::uint32_t row = 0; row + 1 < strip.size(); ++row) {
        for (std::uint32_t side = 0; side < static_cast<std::uint32_t>(kSides); ++side) {
            const std::uint32_t a = base + row * columns + side;
            const std::uint32_t b = a + columns;
            if (strip[row].radius > 0.0f) {
                mesh.indices.insert(mesh.indices.end(), {a, a + 1, b});
            }
            if (strip[row + 1].radius > 0.0f) {
                mesh.indices.insert(mesh.indices.end(), {b, a + 1, b + 1});
            }
        }
    }
}

MeshData make_box() {
    MeshData mesh;
    const glm::vec3 x{1, 0, 0};
    const glm::vec3 y{0, 1, 0};
    const glm::vec3 z{0, 0, 1};
    add_face(mesh, 0.5f * x, x, y, z);
    add_face(mesh, -0.5f * x, -x, z, y);
    add_face(mesh, 0.5f * y, y, z, x);
    add_face(mesh, -0.5f * y, -y, x, z);
    add_face(mesh, 0.5f * z, z, x, y);
    add_face(mesh, -0.5f * z, -z, y, x);
    return mesh;
}

MeshData make_quad() {
    MeshData mesh;
    add_face(mesh, glm::vec3(0.0f), {0, 1, 0}, {0, 0, 1}, {1, 0, 0});
    return mesh;
}

MeshData make_cylinder() {
    MeshData mesh;
    sweep(mesh, {{0.0f, 0.5f, {0, 1}}, {0.5f, 0.5f, {0, 1}}});
    sweep(mesh, {{0.5f, 0.5f, {1, 0}}, {0.5f, -0.5f, {1, 0}}});
    sweep(mesh, {{0.5f, -0.5f, {0, -1}}, {0.0f, -0.5f, {0, -1}}});
    return mesh;
}

// A solid of revolution with outline (2r)^p + (2|y|)^q = 1, from the top pole to the bottom
// one; p = q = 2 is the sphere. The normal is the outline's gradient.
MeshData make_round(float p, float q) {
    std::vector<ProfilePoint> strip;
    for (int band = 0; band <= kBands; ++band) {
        const float polar =
            std::numbers::pi_v<float> * static_cast<float>(band) / static_cast<float>(kBands);
        const float s = band == kBands ? 0.0f : std::sin(polar);
        const float c = std::cos(polar);
        const float across = std::pow(std::abs(s), 2.0f / p);
        const float up = std::pow(std::abs(c), 2.0f / q);
        const float sign = c < 0.0f ? -1.0f : 1.0f;
        const glm::vec2 gradient{p * std::pow(across, p - 1.0f), sign * q * std::pow(up, q - 1.0f)};
        strip.push_back({0.5f * across, 0.5f * sign * up, glm::normalize(gradient)});
    }
    MeshData mesh;
    sweep(mesh, strip);
    return mesh;
}

MeshData make_ring() {
    MeshData mesh;
    constexpr float outer = 0.5f;
    constexpr float inner = 0.5f * kRingMeshInnerDiameter;
    sweep(mesh, {{inner, 0.5f, {0, 1}, 1.0f}, {outer, 0.5f, {0, 1}}});
    sweep(mesh, {{outer, 0.5f, {1, 0}}, {outer, -0.5f, {1, 0}}});
    sweep(mesh, {{outer, -0.5f, {0, -1}}, {inner, -0.5f, {0, -1}, 1.0f}});
    sweep(mesh, {{inner, -0.5f, {-1, 0}, 1.0f}, {inner, 0.5f, {-1, 0}, 1.0f}});
    return mesh;
}

}  // namespace

MeshData make_mesh(MeshKind kind) {
    switch (kind) {
        case MeshKind::Box:
            return make_box();
        case MeshKind::Cylinder:
            return make_cylinder();
        case MeshKind::Sphere:
            return make_round(2.0f, 2.0f);
        case MeshKind::Bead:
            return make_round(kBeadRadialPower, kBeadHeightPower);
        case MeshKind::Ring:
            return make_ring();
        case MeshKind::Quad:
            return make_quad();
    }
    return {};
}

}  // namespace engine::sdl
