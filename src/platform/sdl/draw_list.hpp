// draw_list.hpp: what one frame of the 3-D scene draws, gathered from the scene objects' looks,
// and the light's view that frames the shadows. Plain data and glm, no GL.
#pragma once

#include <cstddef>
#include <limits>
#include <vector>

#include <glm/geometric.hpp>
#include <glm/mat3x3.hpp>
#include <glm/mat4x4.hpp>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include "engine/colour.hpp"
#include "engine/look.hpp"
#include "platform/sdl/meshes.hpp"

namespace engine {
class Engine;
}

namespace engine::sdl {

// Toward the warm key light: high, from the left and from beyond the board, so that shadows
// fall toward the viewer and to the right, where they can be seen.
inline const glm::vec3 kToKeyLight = glm::normalize(glm::vec3(-0.45f, 1.0f, 0.55f));

// One draw: a unit mesh placed in the world.
struct DrawItem {
    MeshKind mesh = MeshKind::Box;
    glm::mat4 model{1.0f};          // unit mesh to world
    glm::mat3 normal_matrix{1.0f};  // the inverse transpose of the model's linear part
    Colour colour{1.0f};
    Finish finish = Finish::Matte;
    float inner_scale = 1.0f;  // Ring: what the inner edge of the unit ring is scaled by
    bool glows = false;        // Rings mark things: a little emissive, never darkened by shadow
    bool casts_shadow = true;  // lines lie flat on what they mark and cast none
    // How deep its object sits in the scene tree (0 for a root). Where faces of two looks
    // coincide, the deeper one's is drawn: a board's inlaid surface over its frame.
    int layer = 0;

    bool operator==(const DrawItem&) const = default;
};

// An axis-aligned box in the world; empty until something is added.
struct Bounds {
    glm::vec3 min{std::numeric_limits<float>::max()};
    glm::vec3 max{std::numeric_limits<float>::lowest()};

    bool empty() const { return min.x > max.x || min.y > max.y || min.z > max.z; }
    void add(glm::vec3 point);
    void add(const Bounds& other);
    // One of the 8 corners: bits 0, 1 and 2 of `index` pick the high end along X, Y and Z.
    glm::vec3 corner(int index) const {
        return {(index & 1) != 0 ? max.x : min.x, (index & 2) != 0 ? max.y : min.y,
                (index & 4) != 0 ? max.z : min.z};
    }

    bool operator==(const Bounds&) const = default;
};

// The world box that a placed unit mesh fills.
Bounds item_bounds(const DrawItem& item);

// A rectangle of a framebuffer's pixels in GL's window coordinates (row 0 at the bottom), from
// `min` (included) to `max` (excluded); empty until something is added.
struct PixelBox {
    glm::ivec2 min{std::numeric_limits<int>::max()};
    glm::ivec2 max{std::numeric_limits<int>::min()};

    bool empty() const { return min.x >= max.x || min.y >= max.y; }
    bool overlaps(const PixelBox& other) const {
        return !empty() && !other.empty() && min.x < other.max.x && other.min.x < max.x &&
               min.y < other.max.y && other.min.y < max.y;
    }
    void add(const PixelBox& other);
    // The whole of a framebuffer of `size` pixels.
    static PixelBox whole(glm::ivec2 size) { return {glm::ivec2(0), size}; }

    bool operator==(const PixelBox&) const = default;
};

// Where in a framebuffer something must be drawn again: a few boxes, none overlapping another.
class PixelBoxes {
public:
    // Adds `box`, merged with every box it overlaps (and those with the boxes they then
    // overlap); past `kMostBoxes` boxes, the two whose union adds the fewest pixels merge.
    void add(const PixelBox& box);
    void add(const PixelBoxes& other);
    void clear() { boxes_.clear(); }
    bool empty() const { return boxes_.empty(); }
    const std::vector<PixelBox>& boxes() const { return boxes_; }

    static constexpr std::size_t kMostBoxes = 8;

private:
    std::vector<PixelBox> boxes_;
};

// The pixels of a framebuffer of `size` that a draw can cover as `view_projection` shows it,
// with a pixel to spare on each side, clipped to the framebuffer; the whole framebuffer when
// part of the draw lies at or behind the eye.
PixelBox covered_pixels(const DrawItem& item, const glm::mat4& view_projection, glm::ivec2 size);

// The pixels where a caster's shadow can fall, as covered_pixels finds them: its box widened by
// `margin` (the shadow's soft edge and filtering), swept away from the light (along -to_light)
// down to the height `floor`, below which nothing in the scene lies.
PixelBox shadow_pixels(const DrawItem& caster, glm::vec3 to_light, float floor, float margin,
                       const glm::mat4& view_projection, glm::ivec2 size);

// A frame's draws: opaque ones in scene order, then the semi-transparent ones from far to near.
struct DrawList {
    std::vector<DrawItem> opaque;
    std::vector<DrawItem> transparent;
    Bounds bounds;  // of every draw

    void clear();
    bool operator==(const DrawList&) const = default;
};

// Gathers the looks of every live object that is active in the hierarchy into `list` (emptied
// first; its storage is kept from frame to frame). `eye` orders the semi-transparent draws.
// A look whose size would flatten its shape to nothing, or whose colour is fully transparent,
// is not drawn.
void gather_draw_list(const Engine& engine, glm::vec3 eye, DrawList& list);

// The light's view and orthographic projection for the shadow map: a directional light shining
// along -to_light, framing the part of `scene` that the camera can see (the shadows on screen)
// in its square, with every caster of `scene` within its depth range.
glm::mat4 shadow_view_projection(const Bounds& scene, const glm::mat4& camera_view_projection,
                                 glm::vec3 to_light);

// The opaque draws that go into the shadow map of `light_view_projection`, in list order, into
// `casters` (emptied first). A draw that covers the light's whole frame is the ground the scene
// stands on: whatever it would shadow lies beneath it, out of sight, so it casts nothing.
void gather_shadow_casters(const DrawList& list, const glm::mat4& light_view_projection,
                           std::vector<DrawItem>& casters);

}  // namespace engine::sdl
