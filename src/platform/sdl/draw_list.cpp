// draw_list.cpp: turning looks into placed unit meshes, and framing the shadow map.
#include "platform/sdl/draw_list.hpp"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstddef>

#include <glm/geometric.hpp>
#include <glm/gtc/matrix_inverse.hpp>
#include <glm/gtc/matrix_transform.hpp>
#include <glm/mat4x4.hpp>
#include <glm/vec4.hpp>

#include "engine/engine.hpp"

namespace engine::sdl {

namespace {

// Shorter segments than this are not drawn.
constexpr float kShortestSegment = 1e-5f;

// Writing each test as "> 0" turns away NaN as well as zero and negative sizes, and isfinite turns
// away infinity, so the model matrix built from the scale can be inverted in item_from.
bool all_positive(glm::vec3 scale) {
    return scale.x > 0.0f && scale.y > 0.0f && scale.z > 0.0f && std::isfinite(scale.x) &&
           std::isfinite(scale.y) && std::isfinite(scale.z);
}

// `model` must be invertible, since the normal matrix is an inverse transpose: that keeps normals
// perpendicular to stretched faces, so a scale of (2, 1, 1) scales normals by (0.5, 1, 1). The
// ring, shadow and layer fields keep their defaults here, and add_look sets them afterwards.
DrawItem item_from(const Look& look, MeshKind mesh, const glm::mat4& model) {
    DrawItem item;
    item.mesh = mesh;
    item.model = model;
    item.normal_matrix = glm::inverseTranspose(glm::mat3(model));
    item.colour = look.colour;
    item.finish = look.finish;
    return item;
}

// The unit quad laid along one segment, `width` wide, facing as near to up as it can. It
// reaches half a width past each end, so that lines meeting at a point join without a notch.
// Returns false for a segment too short to draw.
bool segment_model(glm::vec3 from, glm::vec3 to, float width, glm::mat4& model) {
    const glm::vec3 along = to - from;
    const float length = glm::length(along);
    // This must come before the division by `length`; on false, `model` is left untouched.
    if (length < kShortestSegment) {
        return false;
    }
    const glm::vec3 direction = along / length;
    // Up minus its part along the segment is perpendicular to the segment. A level segment has
    // direction.y = 0 and faces exactly up.
    glm::vec3 facing = glm::vec3(0.0f, 1.0f, 0.0f) - direction * direction.y;
    // For a vertical segment the subtraction leaves nothing to normalise, so Z takes the place of
    // up.
    if (glm::length(facing) < 1e-4f) {
        facing = glm::vec3(0.0f, 0.0f, 1.0f) - direction * direction.z;
    }
    facing = glm::normalize(facing);
    const glm::vec3 across = glm::cross(direction, facing);
    // The columns are the quad's length, its normal and its width. From (0, 0, 0) to (2, 0, 0)
    // with width 0.1, the first column is 2.1 long and the centre is at x = 1, so the quad runs
    // from -0.05 to 2.05.
    model = glm::mat4(glm::vec4(direction * (length + width), 0.0f), glm::vec4(facing, 0.0f),
                      glm::vec4(across * width, 0.0f), glm::vec4(0.5f * (from + to), 1.0f));
    return true;
}

// Counts the steps up to the root: a root gives 0, its child 1. add_look stores the result as the
// draw's layer.
int depth_in_tree(const GameObject& object) {
    int depth = 0;
    for (const GameObject* parent = object.parent(); parent != nullptr; parent = parent->parent()) {
        ++depth;
    }
    return depth;
}

// Adds the draws of one look at `centre` (its object's position plus its offset).
void add_look(const Look& look, glm::vec3 centre, int layer, std::vector<DrawItem>& out) {
    // `out` may already hold other looks' draws; the loop at the end sets the layer only from this
    // index on.
    const std::size_t first = out.size();
    const glm::vec3 size = look.size;
    const glm::mat4 at = glm::translate(glm::mat4(1.0f), centre);
    // The pointer returned is into `out`, so it is good only until the next push_back; it is null
    // when the size was refused and nothing was added.
    auto add_scaled = [&](MeshKind mesh, glm::vec3 scale) -> DrawItem* {
        if (!all_positive(scale)) {
            return nullptr;
        }
        out.push_back(item_from(look, mesh, glm::scale(at, scale)));
        return &out.back();
    };
    switch (look.shape) {
        case Shape::Box:
            add_scaled(MeshKind::Box, size);
            break;
        case Shape::Cylinder:
            // The round shapes take their width and depth from size.x alone; a sphere takes its
            // height from it too.
            add_scaled(MeshKind::Cylinder, {size.x, size.y, size.x});
            break;
        case Shape::Sphere:
            add_scaled(MeshKind::Sphere, glm::vec3(size.x));
            break;
        case Shape::Bead:
            add_scaled(MeshKind::Bead, {size.x, size.y, size.x});
            break;
        case Shape::Ring:
            if (DrawItem* ring = add_scaled(MeshKind::Ring, {size.x, size.y, size.x})) {
                // size.x is known to be above zero here, because add_scaled returned a draw. A
                // ring with size.x = 2 and size.z = 1.5 has an inner edge at 0.75 of the outer
                // one; the clamp keeps the hole from reaching the rim. Dividing by the mesh's own
                // inner diameter turns that fraction into a scale for the mesh.
                const float inner = std::clamp(size.z / size.x, 0.0f, 0.999f);
                ring->inner_scale = inner / kRingMeshInnerDiameter;
                ring->glows = true;
            }
            break;
        case Shape::Lines:
            // Lines use size.x as their width and ignore the other two sizes, so all_positive
            // would be too strict a test here.
            if (!(size.x > 0.0f) || !std::isfinite(size.x)) {
                break;
            }
            for (const Segment& segment : look.segments) {
                glm::mat4 model;
                if (segment_model(centre + segment.from, centre + segment.to, size.x, model)) {
                    out.push_back(item_from(look, MeshKind::Quad, model));
                    out.back().casts_shadow = false;
                }
            }
            break;
    }
    for (std::size_t k = first; k < out.size(); ++k) {
        out[k].layer = layer;
    }
}

}  // namespace

void Bounds::add(glm::vec3 point) {
    min = glm::min(min, point);
    max = glm::max(max, point);
}

// An empty box has to be skipped: its corners are the largest and lowest floats, and adding them
// as points would stretch this box over the whole float range.
void Bounds::add(const Bounds& other) {
    if (!other.empty()) {
        add(other.min);
        add(other.max);
    }
}

Bounds item_bounds(const DrawItem& item) {
    const glm::vec3 centre(item.model[3]);
    const glm::vec3 half =
        0.5f * (glm::abs(glm::vec3(item.model[0])) + glm::abs(glm::vec3(item.model[1])) +
                glm::abs(glm::vec3(item.model[2])));
    Bounds bounds;
    bounds.add(centre - half);
    bounds.add(centre + half);
    return bounds;
}

// A draw wholly off the left edge is clipped to a box with both x ends at 0. Without the check,
// that empty box would drag the union to the framebuffer's edge.
void PixelBox::add(const PixelBox& other) {
    if (!other.empty()) {
        min = glm::min(min, other.min);
        max = glm::max(max, other.max);
    }
}

namespace {

// Empty boxes are caught first, since subtracting the corners of a default one would overflow int.
long area(const PixelBox& box) {
    return box.empty() ? 0
                       : static_cast<long>(box.max.x - box.min.x) *
                             static_cast<long>(box.max.y - box.min.y);
}

}  // namespace

// Between calls no two stored boxes overlap and there are at most kMostBoxes of them; both the
// merging and the choice of pair below rely on it.
void PixelBoxes::add(const PixelBox& box) {
    if (box.empty()) {
        return;
    }
    PixelBox merged = box;
    // A merged box can reach boxes that the first one did not: look again until none is left.
    for (bool grew = true; grew;) {
        // Take stored boxes A (x 4..6, y 4..6) and B (x 0..2, y 1..8), and a new box (x 1..5, y
        // 0..2). The first pass goes by A, then takes in B and grows to x 0..5, y 0..8, which now
        // overlaps A; the second pass takes A. Each repeat has removed a box, so the loop ends.
        grew = false;
        for (std::size_t k = 0; k < boxes_.size();) {
            if (boxes_[k].overlaps(merged)) {
                merged.add(boxes_[k]);
                // Erasing moves the next box into place k, so k must not advance on this branch.
                boxes_.erase(boxes_.begin() + static_cast<std::ptrdiff_t>(k));
                grew = true;
            } else {
                ++k;
            }
        }
    }
    boxes_.push_back(merged);
    if (boxes_.size() <= kMostBoxes) {
        return;
    }
    // One box too many: the two whose union adds the fewest pixels become one.
    std::size_t first = 0;
    std::size_t second = 1;
    long least = std::numeric_limits<long>::max();
    for (std::size_t i = 0; i < boxes_.size(); ++i) {
        for (std::size_t j = i + 1; j < boxes_.size(); ++j) {
            PixelBox both = boxes_[i];
            both.add(boxes_[j]);
            // The stored boxes are disjoint, so this is the count of pixels in the union that
            // neither box had. Two 2x2 boxes with a 2-pixel gap between them in a row give 12 - 4
            // - 4 = 4.
            const long added = area(both) - area(boxes_[i]) - area(boxes_[j]);
            if (added < least) {
                least = added;
                first = i;
                second = j;
            }
        }
    }
    PixelBox both = boxes_[first];
    both.add(boxes_[second]);
    // `second` is always above `first`, so it goes first; the other order would shift it down by
    // one.
    boxes_.erase(boxes_.begin() + static_cast<std::ptrdiff_t>(second));
    boxes_.erase(boxes_.begin() + static_cast<std::ptrdiff_t>(first));
    // The union may overlap other boxes, so it goes through the full merge again. Seven boxes
    // remain out of nine, so this call ends with eight at most and does not recurse further.
    add(both);
}

// `other` must be a different object, because each add changes boxes_ while this loop walks
// other.boxes_.
void PixelBoxes::add(const PixelBoxes& other) {
    for (const PixelBox& box : other.boxes_) {
        add(box);
    }
}

namespace {

// Step 1. Each point goes to clip space; one at or behind the eye (w not above zero), or not a
//         number, has no place on the screen, so the whole framebuffer is taken.
// Step 2. The points' window positions, widened to whole pixels and one more on each side
//         (rasterisation and filtering reach a little past the exact edge), clipped.
template <std::size_t N>
PixelBox pixels_of(const std::array<glm::vec3, N>& points, const glm::mat4& view_projection,
                   glm::ivec2 size) {
    // Step 1.
    glm::vec2 low(std::numeric_limits<float>::max());
    // lowest() is the most negative float; min() would be the smallest positive one and would miss
    // negative positions.
    glm::vec2 high(std::numeric_limits<float>::lowest());
    for (const glm::vec3& point : points) {
        const glm::vec4 clip = view_projection * glm::vec4(point, 1.0f);
        // The negated test also catches a NaN w. Dividing by a negative w would mirror the point
        // to the wrong side of the screen.
        if (!(clip.w > 1e-6f)) {
            return PixelBox::whole(size);
        }
        // Dividing by w gives -1..1, which is mapped to 0..1 and then to pixels: clip x = 1 with w
        // = 2 gives 0.5, then 0.75, which is pixel 600 of 800.
        const glm::vec2 window = (glm::vec2(clip) / clip.w * 0.5f + 0.5f) * glm::vec2(size);
        if (!std::isfinite(window.x) || !std::isfinite(window.y)) {
            return PixelBox::whole(size);
        }
        low = glm::min(low, window);
        high = glm::max(high, window);
    }
    // Step 2.
    const glm::vec2 limit(size);
    // Low 10.3 becomes 9 and high 20.2 becomes 22. Clamping comes before the conversion to int,
    // which is undefined for floats out of int's range.
    low = glm::clamp(glm::floor(low) - 1.0f, glm::vec2(0.0f), limit);
    high = glm::clamp(glm::ceil(high) + 1.0f, glm::vec2(0.0f), limit);
    return {glm::ivec2(low), glm::ivec2(high)};
}

}  // namespace

// Eight corners are enough: when all of them lie in front of the eye, everything inside the box
// projects within the rectangle around them.
PixelBox covered_pixels(const DrawItem& item, const glm::mat4& view_projection, glm::ivec2 size) {
    const Bounds box = item_bounds(item);
    std::array<glm::vec3, 8> corners;
    for (int c = 0; c < 8; ++c) {
        corners[static_cast<std::size_t>(c)] = box.corner(c);
    }
    return pixels_of(corners, view_projection, size);
}

PixelBox shadow_pixels(const DrawItem& caster, glm::vec3 to_light, float floor, float margin,
                       const glm::mat4& view_projection, glm::ivec2 size) {
    // A light at or below the horizon would throw shadows without end or upward, and the division
    // by to_light.y below needs it well above zero.
    if (!(to_light.y > 1e-3f)) {
        return PixelBox::whole(size);
    }
    Bounds box = item_bounds(caster);
    box.min -= glm::vec3(margin);
    box.max += glm::vec3(margin);
    std::array<glm::vec3, 16> points;
    for (int c = 0; c < 8; ++c) {
        const glm::vec3 corner = box.corner(c);
        // The margin can push the lower corners beneath the floor; those stay where they are
        // instead of being moved back up toward the light.
        const float drop = std::max(corner.y - floor, 0.0f);
        points[static_cast<std::size_t>(c)] = corner;
        // Only the ratio to to_light.y counts, so to_light need not have unit length. With
        // to_light (-0.45, 1, 0.55) and a drop of 2, the corner lands 0.9 further in x and 1.1
        // back in z. The box corners and their landing points together enclose the whole sweep.
        points[static_cast<std::size_t>(c) + 8] = corner - to_light * (drop / to_light.y);
    }
    return pixels_of(points, view_projection, size);
}

void DrawList::clear() {
    opaque.clear();
    transparent.clear();
    bounds = Bounds{};
}

void gather_draw_list(const Engine& engine, glm::vec3 eye, DrawList& list) {
    list.clear();
    engine.for_each_object([&](GameObject& object) {
        if (!object.active_in_hierarchy()) {
            return true;
        }
        for (const auto& component : object.components()) {
            const auto* look = dynamic_cast<const Look*>(component.get());
            if (look == nullptr || !look->is_alive() || !(look->colour.a > 0.0f)) {
                continue;
            }
            add_look(*look, object.position() + look->offset, depth_in_tree(object),
                     look->colour.a < 1.0f ? list.transparent : list.opaque);
        }
        return true;
    });
    for (const auto* draws : {&list.opaque, &list.transparent}) {
        for (const DrawItem& item : *draws) {
            list.bounds.add(item_bounds(item));
        }
    }
    auto eye_distance = [&](const DrawItem& item) {
        return glm::length(glm::vec3(item.model[3]) - eye);
    };
    std::stable_sort(
        list.transparent.begin(), list.transparent.end(),
        [&](const DrawItem& a, const DrawItem& b) { return eye_distance(a) > eye_distance(b); });
}

// Step 1. Where the camera's corner rays cross the scene's lowest and highest planes (or, where
//         they miss, how far they reach) bounds what the camera can see of the scene.
// Step 2. The shadows that matter fall in that box cut by the scene's bounds.
// Step 3. The light looks at the box's centre; the orthographic square frames the box, and the
//         depth range takes in the whole scene so that no caster is clipped away.
glm::mat4 shadow_view_projection(const Bounds& scene, const glm::mat4& camera_view_projection,
                                 glm::vec3 to_light) {
    if (scene.empty()) {
        return glm::mat4(1.0f);
    }
    // Step 1.
    const glm::mat4 clip_to_world = glm::inverse(camera_view_projection);
    auto unproject = [&](float x, float y, float z) {
        const glm::vec4 world = clip_to_world * glm::vec4(x, y, z, 1.0f);
        return glm::vec3(world) / world.w;
    };
    Bounds seen;
    for (const glm::vec2 corner :
         {glm::vec2(-1, -1), glm::vec2(1, -1), glm::vec2(1, 1), glm::vec2(-1, 1)}) {
        const glm::vec3 near_point = unproject(corner.x, corner.y, -1.0f);
        const glm::vec3 far_point = unproject(corner.x, corner.y, 1.0f);
        seen.add(near_point);
        const glm::vec3 along = far_point - near_point;
        bool crossed = false;
        for (const float height : {scene.min.y, scene.max.y}) {
            if (std::abs(along.y) > 1e-6f) {
                const float t = (height - near_point.y) / along.y;
                if (t >= 0.0f && t <= 1.0f) {
                    seen.add(near_point + t * along);
                    crossed = true;
                }
            }
        }
        if (!crossed) {
            seen.add(far_point);
        }
    }
    // Step 2.
    Bounds focus;
    focus.min = glm::max(seen.min, scene.min);
    focus.max = glm::min(seen.max, scene.max);
    focus.min.y = scene.min.y;
    focus.max.y = scene.max.y;
    if (focus.empty()) {
        focus = scene;
    }
    // Step 3.
    const glm::vec3 light = glm::normalize(to_light);
    const glm::vec3 centre = 0.5f * (focus.min + focus.max);
    const glm::vec3 up = std::abs(light.y) > 0.99f ? glm::vec3(0, 0, 1) : glm::vec3(0, 1, 0);
    const float reach = glm::length(scene.max - scene.min) + 1.0f;
    const glm::mat4 view = glm::lookAt(centre + light * reach, centre, up);
    Bounds framed;
    Bounds depth;
    for (int c = 0; c < 8; ++c) {
        framed.add(glm::vec3(view * glm::vec4(focus.corner(c), 1.0f)));
        depth.add(glm::vec3(view * glm::vec4(scene.corner(c), 1.0f)));
    }
    constexpr float kMargin = 0.25f;
    const glm::mat4 projection =
        glm::ortho(framed.min.x - kMargin, framed.max.x + kMargin, framed.min.y - kMargin,
                   framed.max.y + kMargin, -depth.max.z - kMargin, -depth.min.z + kMargin);
    return projection * view;
}

void gather_shadow_casters(const DrawList& list, const glm::mat4& light_view_projection,
                           std::vector<DrawItem>& casters) {
    casters.clear();
    for (const DrawItem& item : list.opaque) {
        if (!item.casts_shadow) {
            continue;
        }
        const Bounds box = item_bounds(item);
        glm::vec2 low(std::numeric_limits<float>::max());
        glm::vec2 high(std::numeric_limits<float>::lowest());
        for (int c = 0; c < 8; ++c) {
            const glm::vec2 clip(light_view_projection * glm::vec4(box.corner(c), 1.0f));
            low = glm::min(low, clip);
            high = glm::max(high, clip);
        }
        const bool covers_frame =
            low.x <= -1.0f && low.y <= -1.0f && high.x >= 1.0f && high.y >= 1.0f;
        if (!covers_frame) {
            casters.push_back(item);
        }
    }
}

}  // namespace engine::sdl
