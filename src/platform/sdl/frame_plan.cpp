// frame_plan.cpp: the records of the kept images and the frame's plan. Plain data and glm.
#include "platform/sdl/frame_plan.hpp"

#include <algorithm>
#include <utility>

namespace engine::sdl {

namespace {

bool contains(const std::vector<DrawItem>& items, const DrawItem& item) {
    return std::find(items.begin(), items.end(), item) != items.end();
}

// Adds to `boxes` the pixels (found by `pixels_of`) of every draw that is in one of the two lists
// and not in the other: where something left or arrived.
template <class PixelsOf>
void add_differences(const std::vector<DrawItem>& before, const std::vector<DrawItem>& now,
                     PixelsOf pixels_of, PixelBoxes& boxes) {
    for (const auto& pair : {std::pair{&before, &now}, std::pair{&now, &before}}) {
        for (const DrawItem& item : *pair.first) {
            if (!contains(*pair.second, item)) {
                boxes.add(pixels_of(item));
            }
        }
    }
}

// The pixels in the boxes.
long pixel_count(const PixelBoxes& boxes) {
    long count = 0;
    for (const PixelBox& box : boxes.boxes()) {
        count += static_cast<long>(box.max.x - box.min.x) * (box.max.y - box.min.y);
    }
    return count;
}

// The band that a still frame draws again with samples: the first rough box when it has at most
// `most_pixels` pixels, else its lowest rows that hold that many (at least one row).
PixelBox first_band(const PixelBoxes& rough, long most_pixels) {
    PixelBox band = rough.boxes().front();
    const long width = std::max(band.max.x - band.min.x, 1);
    const int rows = static_cast<int>(std::max(most_pixels / width, 1L));
    band.max.y = std::min(band.max.y, band.min.y + rows);
    return band;
}

// The rough boxes without their first band (first_band's).
PixelBoxes without_first_band(const PixelBoxes& rough, const PixelBox& band) {
    PixelBoxes left;
    for (std::size_t k = 0; k < rough.boxes().size(); ++k) {
        PixelBox box = rough.boxes()[k];
        if (k == 0) {
            box.min.y = band.max.y;
        }
        if (!box.empty()) {
            left.add(box);
        }
    }
    return left;
}

// The parts of `boxes` outside `undrawn`, as far as it cuts them across: a box that an undrawn
// box spans from side to side keeps its rows below and above it; another stays whole.
PixelBoxes outside(const PixelBoxes& boxes, const PixelBoxes& undrawn) {
    std::vector<PixelBox> pieces = boxes.boxes();
    for (const PixelBox& cut : undrawn.boxes()) {
        std::vector<PixelBox> left;
        for (const PixelBox& piece : pieces) {
            if (!piece.overlaps(cut) || cut.min.x > piece.min.x || cut.max.x < piece.max.x) {
                left.push_back(piece);
                continue;
            }
            PixelBox below = piece;
            below.max.y = std::min(piece.max.y, cut.min.y);
            PixelBox above = piece;
            above.min.y = std::max(piece.min.y, cut.max.y);
            for (const PixelBox& part : {below, above}) {
                if (!part.empty()) {
                    left.push_back(part);
                }
            }
        }
        pieces = std::move(left);
    }
    PixelBoxes result;
    for (const PixelBox& piece : pieces) {
        result.add(piece);
    }
    return result;
}

}  // namespace

void ShownImage::keep(DrawList& draws, const glm::mat4& view_projection, ImageQuality quality) {
    std::swap(draws_, draws);
    view_projection_ = view_projection;
    quality_ = quality;
}

PixelBoxes ShadowMapRecord::mends(const std::vector<DrawItem>& casters, const glm::mat4& light,
                                  bool mends) const {
    const glm::ivec2 size(kShadowMapSize);
    PixelBoxes changed;
    if (drawn_ && casters == casters_ && light == light_) {
        return changed;
    }
    if (!mends || !drawn_ || light != light_) {
        changed.add(PixelBox::whole(size));
        return changed;
    }
    add_differences(
        casters_, casters,
        [&](const DrawItem& caster) { return covered_pixels(caster, light, size); }, changed);
    return changed;
}

void ShadowMapRecord::keep(std::vector<DrawItem>& casters, const glm::mat4& light) {
    casters_.swap(casters);
    light_ = light;
    drawn_ = true;
}

void BackdropRecord::add_changes(const std::vector<DrawItem>& still,
                                 const std::vector<DrawItem>& casters,
                                 const glm::mat4& view_projection, float floor, glm::ivec2 size,
                                 PixelBoxes& changes) const {
    add_differences(
        still_, still,
        [&](const DrawItem& item) { return covered_pixels(item, view_projection, size); }, changes);
    add_differences(
        casters_, casters,
        [&](const DrawItem& caster) {
            return shadow_pixels(caster, kToKeyLight, floor, kShadowReach, view_projection, size);
        },
        changes);
}

PixelBoxes BackdropRecord::mends(const std::vector<DrawItem>& still,
                                 const std::vector<DrawItem>& casters,
                                 const glm::mat4& view_projection, const glm::mat4& light,
                                 float floor, glm::ivec2 size) const {
    PixelBoxes changed;
    split_mends(still, casters, view_projection, light, floor, size, changed, changed);
    return changed;
}

void BackdropRecord::split_mends(const std::vector<DrawItem>& still,
                                 const std::vector<DrawItem>& casters,
                                 const glm::mat4& view_projection, const glm::mat4& light,
                                 float floor, glm::ivec2 size, PixelBoxes& changes,
                                 PixelBoxes& undrawn) const {
    if (!serves(view_projection, light)) {
        undrawn.add(PixelBox::whole(size));
        return;
    }
    // What is still to be drawn is drawn whole anyway: only what was drawn is mended.
    PixelBoxes changed;
    add_changes(still, casters, view_projection, floor, size, changed);
    changes.add(outside(changed, undrawn_));
    undrawn.add(undrawn_);
}

void BackdropRecord::keep(const std::vector<DrawItem>& still, const std::vector<DrawItem>& casters,
                          const glm::mat4& view_projection, const glm::mat4& light,
                          const PixelBoxes& mends, bool rough, const PixelBox& refined,
                          const PixelBoxes& undrawn) {
    undrawn_ = undrawn;
    if (rough) {
        rough_.add(mends);
    } else if (!refined.empty() && !rough_.empty()) {
        rough_ = without_first_band(rough_, refined);
    }
    still_ = still;
    casters_ = casters;
    view_projection_ = view_projection;
    light_ = light;
    drawn_ = true;
}

PixelBoxes OverPassRecord::restored(const PixelBoxes& backdrop_mends, const PixelBoxes& now,
                                    glm::ivec2 size) const {
    PixelBoxes boxes;
    if (valid_) {
        boxes = backdrop_mends;
        boxes.add(boxes_);
    } else {
        boxes.add(PixelBox::whole(size));
    }
    boxes.add(now);
    return boxes;
}

void KeptImages::resized() {
    shown.forget();
    backdrop.forget();
    over_pass.forget();
}

void plan_frame(const FrameScene& scene, const RendererAbilities& abilities, const KeptImages& kept,
                FramePlan& plan) {
    const DrawList& draws = *scene.draws;
    const glm::ivec2 size = scene.size;
    plan.shadow_mends.clear();
    plan.still.clear();
    plan.over.clear();
    plan.backdrop_mends.clear();
    plan.over_boxes.clear();
    plan.restored.clear();
    plan.changed.clear();
    plan.backdrop_undrawn.clear();
    plan.backdrop_rough = false;
    plan.backdrop_bare = false;
    plan.refined = PixelBox{};
    plan.multisampled = false;
    plan.drawn_size = size;
    // Step 1.
    const bool has_image = abilities.has_image;
    const bool view_changed = kept.shown.view_differs(scene.view_projection);
    const bool changed = view_changed || draws != kept.shown.draws();
    // The first still frame, or one with parts of the backdrop left rough or undrawn.
    const bool settling = has_image && !changed &&
                          (kept.shown.quality() == ImageQuality::Moving ||
                           !kept.backdrop.rough().empty() || !kept.backdrop.undrawn().empty());
    if (has_image && !changed && !settling) {
        plan.work = ImageWork::Keep;
        plan.quality = kept.shown.quality();
        return;
    }
    plan.quality = changed ? ImageQuality::Moving : ImageQuality::Full;

    // Step 2.
    plan.light_view_projection =
        shadow_view_projection(draws.bounds, scene.view_projection, kToKeyLight);
    gather_shadow_casters(draws, plan.light_view_projection, plan.casters);
    if (has_image && changed && kept.shadow_map.drawn()) {
        // While things move, what moved since the map was drawn casts no shadow: the map of the
        // still casters stays good, and the first still frame draws every shadow again.
        std::erase_if(plan.casters, [&](const DrawItem& caster) {
            return !contains(kept.shadow_map.casters(), caster);
        });
    }
    plan.shadow_mends =
        kept.shadow_map.mends(plan.casters, plan.light_view_projection, abilities.mends);

    // Step 3.
    const bool has_backdrop = has_image && abilities.has_backdrop;
    plan.multisampled = settling && abilities.image_multisampled;
    if (!has_image) {
        plan.work = ImageWork::Direct;
        plan.changed.add(PixelBox::whole(size));
        return;
    }
    // A backdrop drawn a band a frame goes on only for the camera it was begun for.
    const bool builds = has_backdrop && view_changed && abilities.built_pixels_per_frame > 0 &&
                        kept.shown.shows_bare_background() &&
                        (kept.backdrop.undrawn().empty() ||
                         kept.backdrop.serves(scene.view_projection, plan.light_view_projection));
    if (!has_backdrop || (view_changed && !builds) || plan.multisampled) {
        plan.work = ImageWork::Whole;
        if (changed) {
            plan.drawn_size =
                glm::max(glm::ivec2(glm::vec2(size) * abilities.moving_resolution), glm::ivec2(1));
        }
        plan.changed.add(PixelBox::whole(size));
        return;
    }
    plan.work = ImageWork::Mend;
    for (const DrawItem& item : draws.opaque) {
        const bool stays = settling || builds || contains(kept.shown.draws().opaque, item);
        (stays ? plan.still : plan.over).push_back(item);
    }
    const long band = abilities.sampled_pixels_per_frame;
    bool draws_a_band = false;
    if (builds) {
        // What the backdrop holds so far is mended where it changed, and a band of the rest
        // drawn; with samples to give, without them, as any large mend.
        PixelBoxes undrawn;
        kept.backdrop.split_mends(plan.still, plan.casters, scene.view_projection,
                                  plan.light_view_projection, draws.bounds.min.y, size,
                                  plan.backdrop_mends, undrawn);
        if (!undrawn.empty()) {
            const PixelBox built = first_band(undrawn, abilities.built_pixels_per_frame);
            plan.backdrop_mends.add(built);
            plan.backdrop_undrawn = without_first_band(undrawn, built);
            draws_a_band = true;
        }
        plan.backdrop_rough = band > 0;
    } else {
        plan.backdrop_mends =
            kept.backdrop.mends(plan.still, plan.casters, scene.view_projection,
                                plan.light_view_projection, draws.bounds.min.y, size);
        plan.backdrop_rough = band > 0 && pixel_count(plan.backdrop_mends) > band;
    }
    // A backdrop of nothing but the background (the menu's) has no edges for samples to smooth.
    plan.backdrop_bare = plan.still.empty();
    plan.backdrop_rough = plan.backdrop_rough && !plan.backdrop_bare;
    if (!plan.backdrop_rough && settling && !kept.backdrop.rough().empty()) {
        plan.refined = first_band(kept.backdrop.rough(), band);
        plan.backdrop_mends.add(plan.refined);
    }
    for (const std::vector<DrawItem>* items : {&std::as_const(plan.over), &draws.transparent}) {
        for (const DrawItem& item : *items) {
            plan.over_boxes.add(covered_pixels(item, scene.view_projection, size));
        }
    }
    // The frame that finds the backdrop whole shows it: the last band and the whole image's
    // restore are not paid in one frame.
    if (builds && draws_a_band) {
        plan.work = ImageWork::Build;
        plan.quality = kept.shown.quality();
        return;
    }
    if (builds) {
        // The backdrop is whole at last: the image shows it from now on.
        plan.restored.add(PixelBox::whole(size));
    } else {
        plan.restored = kept.over_pass.restored(plan.backdrop_mends, plan.over_boxes, size);
    }
    plan.changed = plan.restored;
}

void keep_plan(FramePlan& plan, const FrameScene& scene, DrawList& draws, KeptImages& kept) {
    switch (plan.work) {
        case ImageWork::Keep:
            return;
        case ImageWork::Direct:
            break;
        case ImageWork::Whole:
            kept.over_pass.forget();
            break;
        case ImageWork::Mend:
        case ImageWork::Build:
            kept.backdrop.keep(plan.still, plan.casters, scene.view_projection,
                               plan.light_view_projection, plan.backdrop_mends, plan.backdrop_rough,
                               plan.refined, plan.backdrop_undrawn);
            if (plan.work == ImageWork::Build) {
                // The image still shows what it showed, and the pass over it as it was.
                kept.shadow_map.keep(plan.casters, plan.light_view_projection);
                return;
            }
            kept.over_pass.keep(plan.over_boxes);
            break;
    }
    kept.shadow_map.keep(plan.casters, plan.light_view_projection);
    if (plan.work != ImageWork::Direct) {
        kept.shown.keep(draws, scene.view_projection, plan.quality);
    }
}

}  // namespace engine::sdl
