// frame_plan.hpp: what one frame of the scene renderer draws, decided without GL. Each kept
// image (the scene image, the shadow map, the backdrop of the still draws and the pass of the
// moving ones over it) has a small record of what it shows, with its own rule for when it no
// longer serves; plan_frame reads them and says which draws stay still and which pass over,
// which boxes of each image are drawn again, and at what quality. The renderer carries the plan
// out with GL and then lets each record keep what it drew.
//
//   plan_frame(scene, abilities, records, plan);   // pure
//   ... GL work for plan ...
//   records.keep(plan, draws);                     // the images now show the plan's frame
#pragma once

#include <vector>

#include <glm/mat4x4.hpp>
#include <glm/vec2.hpp>

#include "platform/sdl/draw_list.hpp"

namespace engine::sdl {

// The shadow map's side in texels.
inline constexpr int kShadowMapSize = 1024;
// How far past a caster's box its shadow's soft edge and the map's filtering can reach, in world
// units (the penumbra, a texel of the map and the receivers' offset along their normals).
inline constexpr float kShadowReach = 0.1f;

// How good the kept scene image is: none yet, drawn for a moving scene, or drawn in full once it
// is still.
enum class ImageQuality { None, Moving, Full };

// What the kept scene image shows: the draws and the camera it was drawn for, and how well. It
// shows nothing after a new size; a new camera or other draws make the frame draw again.
class ShownImage {
public:
    ImageQuality quality() const { return quality_; }
    // Nothing is shown yet, or it was shown through another camera.
    bool view_differs(const glm::mat4& view_projection) const {
        return quality_ == ImageQuality::None || view_projection != view_projection_;
    }
    const DrawList& draws() const { return draws_; }
    // It shows a whole picture of nothing but the background (a scene without a camera or
    // without draws), which may stay up while the next scene's backdrop is drawn.
    bool shows_bare_background() const {
        return quality_ != ImageQuality::None && draws_.opaque.empty() &&
               draws_.transparent.empty();
    }
    // Keeps `draws` (swapped in: `draws` gets the old list's storage).
    void keep(DrawList& draws, const glm::mat4& view_projection, ImageQuality quality);
    void forget() { quality_ = ImageQuality::None; }

private:
    DrawList draws_;
    glm::mat4 view_projection_{0.0f};
    ImageQuality quality_ = ImageQuality::None;
};

// What the shadow map holds: the casters and the light's view it was drawn for. Before it is
// first drawn, or for another light's view, it serves for nothing and is drawn whole; otherwise
// only the texels under casters that left it or joined it are drawn again.
class ShadowMapRecord {
public:
    bool drawn() const { return drawn_; }
    const std::vector<DrawItem>& casters() const { return casters_; }
    // The texels of the map (GL window coordinates of a kShadowMapSize square) to draw again so
    // that it holds `casters` under `light`: none when it holds them already, all of it when it
    // holds nothing for this light or when `mends` is false.
    PixelBoxes mends(const std::vector<DrawItem>& casters, const glm::mat4& light,
                     bool mends) const;
    // Keeps `casters` (swapped in).
    void keep(std::vector<DrawItem>& casters, const glm::mat4& light);

private:
    std::vector<DrawItem> casters_;
    glm::mat4 light_{0.0f};
    bool drawn_ = false;
};

// What the backdrop shows: the still draws, and the casters whose shadows fall in it, as one
// camera and light show them. It serves for nothing before it is drawn, after a new size, and for
// another camera or light; otherwise it is mended where a still draw left it or joined it and
// where a caster's shadow went or came, and drawn where it was left undrawn (a backdrop drawn a
// band a frame).
class BackdropRecord {
public:
    // The pixels of a backdrop of `size` to draw again so that it shows `still` with the shadows
    // of `casters`: all of it when it serves for nothing. `floor` is the scene's lowest height,
    // where shadows end.
    PixelBoxes mends(const std::vector<DrawItem>& still, const std::vector<DrawItem>& casters,
                     const glm::mat4& view_projection, const glm::mat4& light, float floor,
                     glm::ivec2 size) const;
    // The same pixels in two parts: `changes`, where what the backdrop holds so far differs
    // (none when it serves for nothing), and `undrawn`, what it has not drawn for this camera and
    // light (all of it when it serves for nothing).
    void split_mends(const std::vector<DrawItem>& still, const std::vector<DrawItem>& casters,
                     const glm::mat4& view_projection, const glm::mat4& light, float floor,
                     glm::ivec2 size, PixelBoxes& changes, PixelBoxes& undrawn) const;
    // It holds a drawing (whole or in part) for this camera and light.
    bool serves(const glm::mat4& view_projection, const glm::mat4& light) const {
        return drawn_ && view_projection == view_projection_ && light == light_;
    }
    // Keeps what the backdrop now shows after `mends` were drawn, `undrawn` left to draw:
    // without samples when `rough` (they stay rough), or with them; with `refined`, a band of
    // the rough part drawn again with samples.
    void keep(const std::vector<DrawItem>& still, const std::vector<DrawItem>& casters,
              const glm::mat4& view_projection, const glm::mat4& light, const PixelBoxes& mends,
              bool rough, const PixelBox& refined, const PixelBoxes& undrawn);
    void forget() {
        drawn_ = false;
        rough_.clear();
        undrawn_.clear();
    }
    // Where the backdrop was drawn without its samples and has not been drawn with them since.
    const PixelBoxes& rough() const { return rough_; }
    // Where the backdrop being drawn a band a frame has not been drawn yet.
    const PixelBoxes& undrawn() const { return undrawn_; }

private:
    // Adds where what the backdrop holds differs from `still` and the shadows of `casters`.
    void add_changes(const std::vector<DrawItem>& still, const std::vector<DrawItem>& casters,
                     const glm::mat4& view_projection, float floor, glm::ivec2 size,
                     PixelBoxes& changes) const;

    PixelBoxes rough_;
    PixelBoxes undrawn_;
    std::vector<DrawItem> still_;
    std::vector<DrawItem> casters_;
    glm::mat4 view_projection_{0.0f};
    glm::mat4 light_{0.0f};
    bool drawn_ = false;
};

// The pass over the backdrop: where the last frame drew the moving and semi-transparent draws
// over it. It serves only while the image is the backdrop with that pass over it: after the
// image was drawn whole, all of it must be restored from the backdrop.
class OverPassRecord {
public:
    // The pixels of an image of `size` to restore from the backdrop and draw over again: those
    // the backdrop's mends changed, where the pass was and where it is now (`now`).
    PixelBoxes restored(const PixelBoxes& backdrop_mends, const PixelBoxes& now,
                        glm::ivec2 size) const;
    void keep(const PixelBoxes& boxes) {
        boxes_ = boxes;
        valid_ = true;
    }
    void forget() { valid_ = false; }

private:
    PixelBoxes boxes_;
    bool valid_ = false;
};

// The four records together.
struct KeptImages {
    ShownImage shown;
    ShadowMapRecord shadow_map;
    BackdropRecord backdrop;
    OverPassRecord over_pass;

    // A new size: nothing of the image, the backdrop or the pass over it serves any more (the
    // shadow map does not depend on the size).
    void resized();
};

// What the renderer has to work with, as its options and the driver allow.
struct RendererAbilities {
    // A kept scene image; without one the scene is drawn straight into the target.
    bool has_image = true;
    // A backdrop besides the image, so that a frame can mend.
    bool has_backdrop = true;
    // The image has samples of its own (only where there is no backdrop to hold them).
    bool image_multisampled = false;
    // With a multisampled backdrop: a mend of more pixels than this is drawn without samples
    // first (a software rasteriser pays several times over for them), and the still frames
    // after it draw it again with them, this many pixels a frame. 0: no limit.
    long sampled_pixels_per_frame = 0;
    // With a backdrop: while the image shows only the background (the menu), a new scene's
    // backdrop is drawn this many pixels a frame, the image kept as it is until the backdrop is
    // whole. 0: the new scene is drawn whole in its first frame.
    long built_pixels_per_frame = 0;
    // The shadow map is mended rather than drawn whole.
    bool mends = true;
    // The share of the size drawn while the camera moves or without a backdrop.
    float moving_resolution = 1.0f;
};

// The scene as the frame sees it.
struct FrameScene {
    glm::ivec2 size{0};
    glm::mat4 view_projection{1.0f};
    const DrawList* draws = nullptr;
};

// How the frame brings the scene image up to date.
enum class ImageWork {
    // Nothing changed and the image was drawn in full: it stays.
    Keep,
    // No image: the scene is drawn whole straight into the target.
    Direct,
    // The image is drawn whole, at `drawn_size` (and into its samples when `multisampled`).
    Whole,
    // The backdrop is mended in `backdrop_mends`, and `restored` is restored from it with `over`
    // and the semi-transparent draws drawn over it there.
    Mend,
    // The backdrop is drawn in `backdrop_mends`, a band of what it has left undrawn among them,
    // and the image stays as it is (it shows the last whole picture); the frame after the last
    // band restores the image from it whole (that frame is a Mend).
    Build,
};

// One frame's plan. Its lists keep their storage from frame to frame.
struct FramePlan {
    ImageWork work = ImageWork::Keep;
    // The image's quality once the frame is drawn.
    ImageQuality quality = ImageQuality::None;
    bool multisampled = false;
    glm::ivec2 drawn_size{0};
    // The light's view for this frame and the casters the shadow map is to hold, and the texels
    // to draw again for them (none: the map stays).
    glm::mat4 light_view_projection{1.0f};
    std::vector<DrawItem> casters;
    PixelBoxes shadow_mends;
    // Mend: the opaque draws kept in the backdrop, those drawn over it, and the boxes.
    std::vector<DrawItem> still;
    std::vector<DrawItem> over;
    PixelBoxes backdrop_mends;
    // The backdrop's mends are drawn without samples; or (when not empty) a band of its rough
    // part, among the mends, is drawn again with them.
    bool backdrop_rough = false;
    PixelBox refined;
    // No still draw lies in the backdrop: its mends are the background alone, drawn without
    // samples (which would give the same pixels at several times the cost) and not rough.
    bool backdrop_bare = false;
    // Build: what the backdrop has left undrawn after this frame.
    PixelBoxes backdrop_undrawn;
    PixelBoxes over_boxes;
    PixelBoxes restored;
    // Where the frame changes the scene image (or the target, drawn direct): nothing, some boxes
    // or all of it.
    PixelBoxes changed;
};

// Step 1. Compare the draws and the camera with the shown image's. A frame that changes nothing,
//         after the image was drawn in full, keeps everything.
// Step 2. Frame the light's view around what the camera sees; while things move, the casters
//         that moved cast no shadow; the map is mended toward the casters left.
// Step 3. Choose the image's work, in the first way that applies:
//         - without an image, draw the scene whole straight into the target;
//         - where the image shows only the background and a new camera looks at a scene, draw
//           the scene's backdrop a band a frame (with everything opaque in it), keeping the
//           image until the frame after the last band restores the image from it whole (a
//           camera that moves on before then draws whole, as below);
//         - while the camera moves, or without a backdrop, draw it whole: at the moving
//           resolution while anything changes, in full on the first still frame;
//         - on the first still frame with multisampling, draw it whole in full, multisampled;
//         - otherwise mend the backdrop where it changed (everything still once the scene is
//           still, else what did not move since the last frame), and draw the rest over it
//           where it was and is. A large mend of a multisampled backdrop goes without samples;
//           a still frame with rough parts left draws a band of them again with samples.
void plan_frame(const FrameScene& scene, const RendererAbilities& abilities, const KeptImages& kept,
                FramePlan& plan);

// The most pixels of a multisampled backdrop that the renderer draws with samples in a frame
// (a quarter of the window at 1280x720): about 5 ms on llvmpipe.
inline constexpr long kSampledPixelsPerFrame = 1L << 18;
// The most pixels of a new scene's backdrop drawn in a frame while the image shows the
// background (a quarter of the window at 1280x720): a browser's software WebGL takes some 45 ms
// to draw a board's whole backdrop.
inline constexpr long kBuiltPixelsPerFrame = 1L << 18;

// After the plan's GL work: each record keeps what its image now shows. `draws` is the frame's
// list (swapped into the shown image).
void keep_plan(FramePlan& plan, const FrameScene& scene, DrawList& draws, KeptImages& kept);

}  // namespace engine::sdl
