// scene_renderer.cpp: the 3-D scene's drawing, as the frame plan (frame_plan.hpp) decides it.
// Unit meshes are uploaded once. A frame mends the shadow map from the key light under the
// casters that changed, and brings the kept scene image up to date (opaque draws first, the
// semi-transparent ones blended): drawn whole, or the backdrop of what stays still mended where
// something left it, came to rest in it or changed its shadow, with what moves drawn over it. A
// frame in which nothing changed draws nothing; the caller copies the image where it needs it.
#include "platform/sdl/scene_renderer.hpp"

#include <algorithm>
#include <array>
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include <glm/geometric.hpp>
#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/type_ptr.hpp>

#include "engine/camera.hpp"
#include "engine/engine.hpp"
#include "platform/sdl/draw_list.hpp"
#include "platform/sdl/frame_plan.hpp"
#include "platform/sdl/gl_dialect.hpp"
#include "platform/sdl/meshes.hpp"
#include "platform/sdl/shaders.hpp"

namespace engine::sdl {

namespace {

// The radius of a shadow's soft edge, in world units.
constexpr float kPenumbra = 0.03f;
// The frame behind the scene: a dark, warm brown.
constexpr float kBackground[3] = {0.09f, 0.065f, 0.05f};
// Between these multiples of the camera's distance to what it looks at, the far table fades
// into the background, so that no hard edge of it shows at any window shape.
constexpr float kHazeStarts = 1.2f;
constexpr float kHazeEnds = 2.0f;
// How far (in the driver's smallest depth steps) each level of the scene tree is drawn toward
// the eye, so that coinciding faces resolve in favour of the deeper look.
constexpr float kDepthStepsPerLayer = 4.0f;
// The shadow pass pushes the casters' depths away from the light, by this many times a face's
// depth slope across a texel and by this many of the driver's smallest depth steps, so that a
// lit face does not shadow itself in speckles where the map's texels straddle it.
constexpr float kShadowSlopeOffset = 1.5f;
constexpr float kShadowDepthSteps = 2.0f;

// Where one unit mesh lies in the shared vertex and index buffers.
struct MeshRange {
    GLsizei index_count = 0;
    std::size_t first_index = 0;
};

// The uniform locations of a program; -1 for those it does not use.
struct Uniforms {
    GLint model = -1;
    GLint normal_matrix = -1;
    GLint view_projection = -1;
    GLint light_view_projection = -1;
    GLint inner_scale = -1;
    GLint colour = -1;
    GLint glows = -1;
    GLint to_light = -1;
    GLint eye = -1;
    GLint shadow_map = -1;
    GLint shadow_spread = -1;
    GLint background = -1;
    GLint haze = -1;
    GLint image = -1;
    GLint image_scale = -1;
    GLint target_size = -1;

    void find(GLuint program) {
        model = glGetUniformLocation(program, "u_model");
        normal_matrix = glGetUniformLocation(program, "u_normal_matrix");
        view_projection = glGetUniformLocation(program, "u_view_projection");
        light_view_projection = glGetUniformLocation(program, "u_light_view_projection");
        inner_scale = glGetUniformLocation(program, "u_inner_scale");
        colour = glGetUniformLocation(program, "u_colour");
        glows = glGetUniformLocation(program, "u_glows");
        to_light = glGetUniformLocation(program, "u_to_light");
        eye = glGetUniformLocation(program, "u_eye");
        shadow_map = glGetUniformLocation(program, "u_shadow_map");
        shadow_spread = glGetUniformLocation(program, "u_shadow_spread");
        background = glGetUniformLocation(program, "u_background");
        haze = glGetUniformLocation(program, "u_haze");
        image = glGetUniformLocation(program, "u_image");
        image_scale = glGetUniformLocation(program, "u_image_scale");
        target_size = glGetUniformLocation(program, "u_target_size");
    }
};

// One linked program and where its uniforms are.
struct Program {
    GLuint id = 0;
    Uniforms uniforms;

    bool build(const char* vertex, const char* fragment, std::string& error) {
        id = build_program(vertex, fragment, error);
        uniforms.find(id);
        return id != 0;
    }
};

constexpr std::size_t kFinishCount = 3;

// The finishes in drawing order: the stones nearest the eye first, the table last, so that the
// depth test spares most hidden fragments their shading.
constexpr std::array<Finish, kFinishCount> kDrawOrder = {Finish::Glossy, Finish::Wood,
                                                         Finish::Matte};

// A finish's program, which its shader knows by the same number.
std::size_t finish_index(Finish finish) {
    switch (finish) {
        case Finish::Matte:
            return 0;
        case Finish::Wood:
            return 1;
        case Finish::Glossy:
            return 2;
    }
    return 0;
}

// The most pixels, in each direction, of the backdrop's multisampled buffers: they hold one tile
// of a mend at a time, drawn and resolved before the next, rather than a copy of the whole
// window at four samples a pixel (32 bytes a pixel, colour and depth).
constexpr glm::ivec2 kSampleTile{256, 256};

// The scene image kept from frame to frame: a texture with a depth buffer that the scene can be
// drawn into, and, where the driver offers it, a multisampled framebuffer whose samples are
// resolved into that texture. Each frame copies the texture to the caller's framebuffer.
struct SceneImage {
    glm::ivec2 size{0};
    GLuint texture = 0;
    GLuint depth_buffer = 0;
    GLuint framebuffer = 0;
    // The multisampled buffers cover the image whole, or, when smaller, one tile of it.
    glm::ivec2 samples_size{0};
    GLuint multisampled_colour = 0;
    GLuint multisampled_depth = 0;
    GLuint multisampled_framebuffer = 0;  // 0 without multisampling
    // A tile's samples are resolved here, in place, then copied to the tile's place in the
    // image: a resolve that moves pixels is not to be relied on (OpenGL ES forbids it, and
    // llvmpipe reads the source at the destination's place). 0 while the samples cover the
    // image whole.
    GLuint tile_colour = 0;
    GLuint tile_depth = 0;
    GLuint tile_framebuffer = 0;

    // Makes the buffers for `size`, multisampled with `samples` a pixel, at most `sample_room`
    // pixels, when `samples` is over 0 and the driver can; false with the framebuffer's status
    // when even the plain one fails.
    bool make(glm::ivec2 image_size, GLint samples, glm::ivec2 sample_room, GLenum& status) {
        release();
        size = image_size;
        glGenTextures(1, &texture);
        glBindTexture(GL_TEXTURE_2D, texture);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, size.x, size.y, 0, GL_RGBA, GL_UNSIGNED_BYTE,
                     nullptr);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
        glBindTexture(GL_TEXTURE_2D, 0);
        depth_buffer = make_depth_buffer(0, size);
        glGenFramebuffers(1, &framebuffer);
        glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
        glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, texture, 0);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER,
                                  depth_buffer);
        status = glCheckFramebufferStatus(GL_FRAMEBUFFER);
        if (status != GL_FRAMEBUFFER_COMPLETE) {
            return false;
        }
        if (samples > 0) {
            samples_size = glm::min(size, sample_room);
            glGenRenderbuffers(1, &multisampled_colour);
            glBindRenderbuffer(GL_RENDERBUFFER, multisampled_colour);
            glRenderbufferStorageMultisample(GL_RENDERBUFFER, samples, GL_RGBA8, samples_size.x,
                                             samples_size.y);
            multisampled_depth = make_depth_buffer(samples, samples_size);
            glGenFramebuffers(1, &multisampled_framebuffer);
            glBindFramebuffer(GL_FRAMEBUFFER, multisampled_framebuffer);
            glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER,
                                      multisampled_colour);
            glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER,
                                      multisampled_depth);
            if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE ||
                (samples_size != size && !make_tile_framebuffer())) {
                release_multisampled();
            }
        }
        return true;
    }

    // The tile's own plain buffers, of samples_size; false when they are incomplete.
    bool make_tile_framebuffer() {
        glGenRenderbuffers(1, &tile_colour);
        glBindRenderbuffer(GL_RENDERBUFFER, tile_colour);
        glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, samples_size.x, samples_size.y);
        tile_depth = make_depth_buffer(0, samples_size);
        glGenFramebuffers(1, &tile_framebuffer);
        glBindFramebuffer(GL_FRAMEBUFFER, tile_framebuffer);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER,
                                  tile_colour);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, tile_depth);
        return glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
    }

    static GLuint make_depth_buffer(GLint samples, glm::ivec2 buffer_size) {
        GLuint buffer = 0;
        glGenRenderbuffers(1, &buffer);
        glBindRenderbuffer(GL_RENDERBUFFER, buffer);
        glRenderbufferStorageMultisample(GL_RENDERBUFFER, samples, GL_DEPTH_COMPONENT24,
                                         buffer_size.x, buffer_size.y);
        glBindRenderbuffer(GL_RENDERBUFFER, 0);
        return buffer;
    }

    void release_multisampled() {
        glDeleteFramebuffers(1, &multisampled_framebuffer);
        glDeleteRenderbuffers(1, &multisampled_colour);
        glDeleteRenderbuffers(1, &multisampled_depth);
        glDeleteFramebuffers(1, &tile_framebuffer);
        glDeleteRenderbuffers(1, &tile_colour);
        glDeleteRenderbuffers(1, &tile_depth);
        multisampled_framebuffer = multisampled_colour = multisampled_depth = 0;
        tile_framebuffer = tile_colour = tile_depth = 0;
        samples_size = glm::ivec2(0);
    }

    // Where the pixel `at` of the image lies in the multisampled buffers while they hold the
    // tile that begins at `at`: at `at` itself when they cover the image whole, else at their
    // corner.
    glm::ivec2 samples_origin(glm::ivec2 at) const {
        return samples_size == size ? at : glm::ivec2(0);
    }

    // Readies the multisampled framebuffer for drawing the image's pixels `tile` (at most
    // samples_size): a viewport that puts them where samples_origin says, and a scissor on them.
    void bind_samples_for(const PixelBox& tile) const {
        const glm::ivec2 origin = samples_origin(tile.min);
        glBindFramebuffer(GL_FRAMEBUFFER, multisampled_framebuffer);
        glViewport(origin.x - tile.min.x, origin.y - tile.min.y, size.x, size.y);
        const glm::ivec2 extent = tile.max - tile.min;
        glScissor(origin.x, origin.y, extent.x, extent.y);
    }

    // Resolves the samples of `tile`, as bind_samples_for placed it, into the image: the `mask`
    // of colour and depth; in place, through the tile's buffers when the samples hold a tile.
    void resolve_samples(const PixelBox& tile, GLbitfield mask) const {
        const glm::ivec2 origin = samples_origin(tile.min);
        const glm::ivec2 far = origin + (tile.max - tile.min);
        const GLuint resolved = tile_framebuffer != 0 ? tile_framebuffer : framebuffer;
        glBindFramebuffer(GL_READ_FRAMEBUFFER, multisampled_framebuffer);
        glBindFramebuffer(GL_DRAW_FRAMEBUFFER, resolved);
        glBlitFramebuffer(origin.x, origin.y, far.x, far.y, origin.x, origin.y, far.x, far.y, mask,
                          GL_NEAREST);
        if (tile_framebuffer != 0) {
            // The scissor clips a blit too: here it must let the tile's place through.
            glScissor(tile.min.x, tile.min.y, tile.max.x - tile.min.x, tile.max.y - tile.min.y);
            glBindFramebuffer(GL_READ_FRAMEBUFFER, tile_framebuffer);
            glBindFramebuffer(GL_DRAW_FRAMEBUFFER, framebuffer);
            glBlitFramebuffer(origin.x, origin.y, far.x, far.y, tile.min.x, tile.min.y, tile.max.x,
                              tile.max.y, mask, GL_NEAREST);
        }
    }

    void release() {
        release_multisampled();
        glDeleteFramebuffers(1, &framebuffer);
        glDeleteRenderbuffers(1, &depth_buffer);
        glDeleteTextures(1, &texture);
        *this = SceneImage{};
    }
};

// What a pass of the scene is drawn with.
struct FrameView {
    glm::mat4 view_projection{1.0f};
    glm::mat4 light_view_projection{1.0f};
    glm::vec3 eye{0.0f};
    float eye_to_target = 1.0f;
};

void set_scissor(const PixelBox& box) {
    glScissor(box.min.x, box.min.y, box.max.x - box.min.x, box.max.y - box.min.y);
}

// The warm-up draws at the first layers of the scene tree: a driver may compile the depth
// offset of each into its code, and the game's scenes use the first three.
constexpr int kWarmedLayers = 4;
// The warm-up's made-up draws: one of each finish at each warmed layer.
constexpr int kWarmUpItems = static_cast<int>(kFinishCount) * kWarmedLayers;
// The warm-up's steps: the buffers; the shadow map; four blits (the backdrop's copy into the
// image and its resolve, colour and depth); each made-up draw into the multisampled backdrop,
// into the image and, blended, into the image; the image's copy into the target.
constexpr int kFirstWarmUpDraw = 6;
constexpr int kWarmUpSteps = kFirstWarmUpDraw + 3 * kWarmUpItems + 1;

// The warm-up's made-up scene: a small box of each finish at each warmed layer, at the origin,
// seen by a camera three units away and lit as a frame lights its scene: a few pixels of a
// framebuffer of `size`.
struct WarmUpScene {
    FrameView view;
    std::vector<DrawItem> items;
    PixelBox pixels;
    PixelBox light_texels;

    explicit WarmUpScene(glm::ivec2 size) {
        const float aspect = static_cast<float>(size.x) / static_cast<float>(size.y);
        view.eye = {0.0f, 2.0f, 2.0f};
        view.eye_to_target = glm::length(view.eye);
        view.view_projection = glm::perspective(0.8f, aspect, 0.1f, 20.0f) *
                               glm::lookAt(view.eye, glm::vec3(0.0f), glm::vec3(0.0f, 1.0f, 0.0f));
        Bounds bounds;
        for (const Finish finish : kDrawOrder) {
            for (int layer = 0; layer < kWarmedLayers; ++layer) {
                DrawItem item;
                item.model = glm::scale(glm::mat4(1.0f), glm::vec3(0.02f));
                item.finish = finish;
                item.layer = layer;
                item.colour = {0.5f, 0.4f, 0.3f, 1.0f};
                items.push_back(item);
                bounds.add(item_bounds(item));
                pixels.add(covered_pixels(item, view.view_projection, size));
            }
        }
        view.light_view_projection =
            shadow_view_projection(bounds, view.view_projection, kToKeyLight);
        for (const DrawItem& item : items) {
            light_texels.add(
                covered_pixels(item, view.light_view_projection, glm::ivec2(kShadowMapSize)));
        }
    }
};

}  // namespace

// The GL objects, the records of what the kept images show, and the prepared frame.
struct SceneRenderer::State {
    GLuint vertex_array = 0;
    GLuint vertex_buffer = 0;
    GLuint index_buffer = 0;
    std::array<MeshRange, kMeshKindCount> meshes{};
    std::array<Program, kFinishCount> scene{};  // by finish_index
    Program depth;
    Program copy;
    GLuint shadow_framebuffer = 0;
    GLuint shadow_map = 0;
    GLint samples = 0;
    SceneRendererOptions options;

    // The scene image, copied to the target; while a draw or the camera changes from frame to
    // frame it is drawn without multisampling (a software rasteriser pays dearly for it).
    SceneImage image;
    // The part of the image's texture that the kept image fills, in each direction.
    glm::vec2 image_scale{1.0f};
    // Set once the image could not be made: the scene is then drawn straight into the target.
    bool draws_direct = false;
    // The backdrop: the opaque draws that stay still, at full size with their depth, as this
    // camera, light and shadow map show them; multisampled where the driver can, and resolved
    // (colour and depth) into its texture and depth buffer wherever it is drawn.
    SceneImage backdrop;

    // What the shadow map, the image, the backdrop and the pass over it show.
    KeptImages kept;
    // The prepared frame: its draws, how the camera sees them, and the plan.
    DrawList draws;
    FrameScene frame;
    FrameView view;
    FramePlan plan;
    bool prepared = false;
    // How many of the warm-up's steps have run.
    int warm_up_steps_done = 0;

    // A program for each finish, the shadow map's depth program and the image copy; false
    // (with `error` set) when one does not build.
    bool build_programs(std::string& error);
    // Every unit mesh goes into one vertex and one index buffer, behind one vertex array.
    void upload_meshes();
    // The depth texture that the shadow pass renders into and the scene pass compares against;
    // false when its framebuffer is incomplete.
    bool make_shadow_map(GLenum& status);
    // True when the scene image has `size` (made anew when it had another); false, with the
    // reason logged once, when the driver cannot make one.
    bool ensure_image(const Engine& engine, glm::ivec2 size);
    // Draws the plan's casters into the shadow map again in the plan's boxes.
    void render_shadow_map();
    // Sets each finish's program up for `view`.
    void use_view(const FrameView& view);
    // Into the bound framebuffer, whose viewport is set: `opaque` by finish, then `transparent`
    // from far to near, blended, without writing depth. With `clip`, the caller has set the
    // scissor to it and draws that cannot reach it are skipped.
    void render_scene(const std::vector<DrawItem>& opaque, const std::vector<DrawItem>& transparent,
                      const FrameView& view, const PixelBox* clip);
    // Draws the whole scene into `framebuffer` at the plan's drawn size.
    void render_whole(GLuint framebuffer);
    // Draws the plan's still draws into the backdrop again in the plan's boxes, and resolves
    // them.
    void mend_backdrop();
    // Restores the plan's boxes of the image from the backdrop and draws the plan's draws over
    // it there.
    void draw_over_backdrop();
    // Runs the warm-up's step `step` (below kWarmUpSteps - 1, the copy) for a target of `size`
    // pixels, leaving the bound framebuffer bound.
    void warm_up_step(int step, const Engine& engine, glm::ivec2 size);
    // Returns once the GPU has done every command given so far.
    void wait_for_gpu() const;
    void draw(const DrawItem& item, const Uniforms& uniforms) const;
    void release();
};

bool SceneRenderer::State::build_programs(std::string& error) {
    for (std::size_t f = 0; f < kFinishCount; ++f) {
        const std::string fragment = scene_fragment_shader(static_cast<int>(f));
        if (!scene[f].build(kSceneVertexShader, fragment.c_str(), error)) {
            return false;
        }
    }
    return depth.build(kSceneVertexShader, kDepthFragmentShader, error) &&
           copy.build(kCopyVertexShader, kCopyFragmentShader, error);
}

void SceneRenderer::State::upload_meshes() {
    std::vector<MeshVertex> vertices;
    std::vector<std::uint32_t> indices;
    for (int kind = 0; kind < kMeshKindCount; ++kind) {
        const MeshData mesh = make_mesh(static_cast<MeshKind>(kind));
        meshes[static_cast<std::size_t>(kind)] = {static_cast<GLsizei>(mesh.indices.size()),
                                                  indices.size()};
        // The indices count from the buffer's first vertex: GLES has no base vertex to draw with.
        const auto base = static_cast<std::uint32_t>(vertices.size());
        vertices.insert(vertices.end(), mesh.vertices.begin(), mesh.vertices.end());
        for (const std::uint32_t index : mesh.indices) {
            indices.push_back(base + index);
        }
    }
    glGenVertexArrays(1, &vertex_array);
    glBindVertexArray(vertex_array);
    glGenBuffers(1, &vertex_buffer);
    glBindBuffer(GL_ARRAY_BUFFER, vertex_buffer);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertices.size() * sizeof(MeshVertex)),
                 vertices.data(), GL_STATIC_DRAW);
    glGenBuffers(1, &index_buffer);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, index_buffer);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER,
                 static_cast<GLsizeiptr>(indices.size() * sizeof(std::uint32_t)), indices.data(),
                 GL_STATIC_DRAW);
    constexpr auto stride = static_cast<GLsizei>(sizeof(MeshVertex));
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<const void*>(offsetof(MeshVertex, position)));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<const void*>(offsetof(MeshVertex, normal)));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 1, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<const void*>(offsetof(MeshVertex, inner)));
    glBindVertexArray(0);
}

bool SceneRenderer::State::make_shadow_map(GLenum& status) {
    glGenTextures(1, &shadow_map);
    glBindTexture(GL_TEXTURE_2D, shadow_map);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT24, kShadowMapSize, kShadowMapSize, 0,
                 GL_DEPTH_COMPONENT, GL_UNSIGNED_INT, nullptr);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_MODE, GL_COMPARE_REF_TO_TEXTURE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_FUNC, GL_LEQUAL);
    glBindTexture(GL_TEXTURE_2D, 0);
    glGenFramebuffers(1, &shadow_framebuffer);
    glBindFramebuffer(GL_FRAMEBUFFER, shadow_framebuffer);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, shadow_map, 0);
    gl_dialect::draw_no_colour();
    glReadBuffer(GL_NONE);
    status = glCheckFramebufferStatus(GL_FRAMEBUFFER);
    return status == GL_FRAMEBUFFER_COMPLETE;
}

// The backdrop holds the samples (where the driver offers them) and the image shows it resolved;
// without a backdrop the image has them. After a failure of the image the scene is drawn
// straight into the target from then on.
bool SceneRenderer::State::ensure_image(const Engine& engine, glm::ivec2 size) {
    if (draws_direct) {
        return false;
    }
    if (image.size == size && image.framebuffer != 0) {
        return true;
    }
    kept.resized();
    GLenum status = 0;
    if (options.mends && !backdrop.make(size, samples, kSampleTile, status)) {
        backdrop.release();
        engine.debug_log("scene renderer: no backdrop (status " + std::to_string(status) +
                         "); moving frames draw the whole scene");
    }
    if (image.make(size, backdrop.framebuffer != 0 ? 0 : samples, size, status)) {
        return true;
    }
    backdrop.release();
    image.release();
    draws_direct = true;
    engine.debug_log("scene renderer: the scene image's framebuffer is incomplete (status " +
                     std::to_string(status) + "); drawing straight to the window");
    return false;
}

void SceneRenderer::State::render_shadow_map() {
    const glm::ivec2 size(kShadowMapSize);
    const glm::mat4& light = plan.light_view_projection;
    glBindFramebuffer(GL_FRAMEBUFFER, shadow_framebuffer);
    glViewport(0, 0, size.x, size.y);
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LESS);
    glDepthMask(GL_TRUE);
    glDisable(GL_CULL_FACE);
    glEnable(GL_POLYGON_OFFSET_FILL);
    glPolygonOffset(kShadowSlopeOffset, kShadowDepthSteps);
    glEnable(GL_SCISSOR_TEST);
    glUseProgram(depth.id);
    glUniformMatrix4fv(depth.uniforms.view_projection, 1, GL_FALSE, glm::value_ptr(light));
    for (const PixelBox& box : plan.shadow_mends.boxes()) {
        set_scissor(box);
        glClear(GL_DEPTH_BUFFER_BIT);
        for (const DrawItem& item : plan.casters) {
            if (covered_pixels(item, light, size).overlaps(box)) {
                draw(item, depth.uniforms);
            }
        }
    }
    glDisable(GL_SCISSOR_TEST);
    glDisable(GL_POLYGON_OFFSET_FILL);
}

void SceneRenderer::State::use_view(const FrameView& view) {
    const glm::mat4& light = view.light_view_projection;
    const glm::vec3 background(kBackground[0], kBackground[1], kBackground[2]);
    const glm::vec2 world_to_map =
        0.5f * glm::vec2(glm::length(glm::vec3(light[0][0], light[1][0], light[2][0])),
                         glm::length(glm::vec3(light[0][1], light[1][1], light[2][1])));
    for (const Program& program : scene) {
        const Uniforms& uniforms = program.uniforms;
        glUseProgram(program.id);
        glUniformMatrix4fv(uniforms.view_projection, 1, GL_FALSE,
                           glm::value_ptr(view.view_projection));
        glUniformMatrix4fv(uniforms.light_view_projection, 1, GL_FALSE, glm::value_ptr(light));
        glUniform3fv(uniforms.to_light, 1, glm::value_ptr(kToKeyLight));
        glUniform3fv(uniforms.eye, 1, glm::value_ptr(view.eye));
        glUniform2fv(uniforms.shadow_spread, 1, glm::value_ptr(world_to_map * kPenumbra));
        glUniform1i(uniforms.shadow_map, 0);
        glUniform3fv(uniforms.background, 1, glm::value_ptr(background * background));
        glUniform2f(uniforms.haze, kHazeStarts * view.eye_to_target,
                    kHazeEnds * view.eye_to_target);
    }
}

void SceneRenderer::State::render_scene(const std::vector<DrawItem>& opaque,
                                        const std::vector<DrawItem>& transparent,
                                        const FrameView& view, const PixelBox* clip) {
    GLint viewport[4] = {0, 0, 0, 0};
    glGetIntegerv(GL_VIEWPORT, viewport);
    const glm::ivec2 size(viewport[2], viewport[3]);
    const auto skipped = [&](const DrawItem& item) {
        return clip != nullptr && !covered_pixels(item, view.view_projection, size).overlaps(*clip);
    };
    gl_dialect::use_context_multisampling();
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LESS);
    glDepthMask(GL_TRUE);
    glEnable(GL_CULL_FACE);
    glCullFace(GL_BACK);
    glEnable(GL_POLYGON_OFFSET_FILL);
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, shadow_map);
    use_view(view);
    auto draw_in_layer = [&](const DrawItem& item, const Program& program) {
        glPolygonOffset(0.0f, -kDepthStepsPerLayer * static_cast<float>(item.layer));
        draw(item, program.uniforms);
    };
    for (const Finish finish : kDrawOrder) {
        const Program& program = scene[finish_index(finish)];
        glUseProgram(program.id);
        for (const DrawItem& item : opaque) {
            if (item.finish == finish && !skipped(item)) {
                draw_in_layer(item, program);
            }
        }
    }
    if (!transparent.empty()) {
        glEnable(GL_BLEND);
        glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
        glDepthMask(GL_FALSE);
        for (const DrawItem& item : transparent) {
            if (!skipped(item)) {
                const Program& program = scene[finish_index(item.finish)];
                glUseProgram(program.id);
                draw_in_layer(item, program);
            }
        }
        glDisable(GL_BLEND);
        glDepthMask(GL_TRUE);
    }
    glDisable(GL_POLYGON_OFFSET_FILL);
    glDisable(GL_CULL_FACE);
    glDisable(GL_DEPTH_TEST);
}

void SceneRenderer::State::render_whole(GLuint framebuffer) {
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
    glViewport(0, 0, plan.drawn_size.x, plan.drawn_size.y);
    glClearColor(kBackground[0], kBackground[1], kBackground[2], 1.0f);
    glDepthMask(GL_TRUE);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    render_scene(draws.opaque, draws.transparent, view, nullptr);
}

// Each box is cleared and drawn again whole. With samples, it is drawn a tile at a time into
// the multisampled buffers and each tile resolved into the backdrop before the next: nothing
// outside the tile being drawn is ever read from them.
void SceneRenderer::State::mend_backdrop() {
    const glm::ivec2 size = backdrop.size;
    const bool sampled =
        !plan.backdrop_rough && !plan.backdrop_bare && backdrop.multisampled_framebuffer != 0;
    const auto clear = [] {
        glClearColor(kBackground[0], kBackground[1], kBackground[2], 1.0f);
        glDepthMask(GL_TRUE);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    };
    glEnable(GL_SCISSOR_TEST);
    for (const PixelBox& box : plan.backdrop_mends.boxes()) {
        if (!sampled) {
            glBindFramebuffer(GL_FRAMEBUFFER, backdrop.framebuffer);
            glViewport(0, 0, size.x, size.y);
            set_scissor(box);
            clear();
            render_scene(plan.still, {}, view, &box);
            continue;
        }
        const glm::ivec2 room = backdrop.samples_size;
        for (int y = box.min.y; y < box.max.y; y += room.y) {
            for (int x = box.min.x; x < box.max.x; x += room.x) {
                const PixelBox tile{{x, y}, glm::min(glm::ivec2(x, y) + room, box.max)};
                backdrop.bind_samples_for(tile);
                clear();
                render_scene(plan.still, {}, view, &tile);
                backdrop.resolve_samples(tile, GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
            }
        }
    }
    glDisable(GL_SCISSOR_TEST);
}

void SceneRenderer::State::draw_over_backdrop() {
    glBindFramebuffer(GL_READ_FRAMEBUFFER, backdrop.framebuffer);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, image.framebuffer);
    glViewport(0, 0, image.size.x, image.size.y);
    glEnable(GL_SCISSOR_TEST);
    for (const PixelBox& box : plan.restored.boxes()) {
        // The scissor clips the blit too.
        set_scissor(box);
        glBlitFramebuffer(box.min.x, box.min.y, box.max.x, box.max.y, box.min.x, box.min.y,
                          box.max.x, box.max.y, GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT,
                          GL_NEAREST);
        render_scene(plan.over, draws.transparent, view, &box);
    }
    glDisable(GL_SCISSOR_TEST);
}

// Each step takes a path that a frame takes, with the made-up scene's draws:
//   0: the image and the backdrop at the target's size;
//   1: the shadow map;
//   2 to 5: the backdrop copied into the image, colour and depth, as a frame restores the
//      image from it, and the backdrop's samples resolved, colour and depth (a driver makes
//      each blit on its own);
//   then each made-up draw: into the multisampled backdrop; into the image, as what moves is
//      drawn; into the image semi-transparent, blended; each after a box of the backdrop is
//      cleared, with samples and without.
void SceneRenderer::State::warm_up_step(int step, const Engine& engine, glm::ivec2 size) {
    if (step == 0) {
        ensure_image(engine, size);
        return;
    }
    if (image.framebuffer == 0 || image.size != size) {
        return;
    }
    const WarmUpScene scene(size);
    GLint target = 0;
    glGetIntegerv(GL_DRAW_FRAMEBUFFER_BINDING, &target);
    glBindVertexArray(vertex_array);
    const PixelBox& box = scene.pixels;
    if (step == 1) {
        plan.light_view_projection = scene.view.light_view_projection;
        plan.casters = scene.items;
        plan.shadow_mends.clear();
        plan.shadow_mends.add(scene.light_texels);
        render_shadow_map();
    } else if (step < kFirstWarmUpDraw && backdrop.framebuffer != 0) {
        // The plain copies first: the first blit also readies what every blit needs.
        const int blit = step - 2;
        const bool resolve = blit >= 2;
        const GLbitfield mask = blit % 2 == 0 ? GL_COLOR_BUFFER_BIT : GL_DEPTH_BUFFER_BIT;
        if (resolve && backdrop.multisampled_framebuffer != 0) {
            backdrop.resolve_samples(box, mask);
        } else if (!resolve) {
            glBindFramebuffer(GL_READ_FRAMEBUFFER, backdrop.framebuffer);
            glBindFramebuffer(GL_DRAW_FRAMEBUFFER, image.framebuffer);
            glEnable(GL_SCISSOR_TEST);
            set_scissor(box);
            glBlitFramebuffer(box.min.x, box.min.y, box.max.x, box.max.y, box.min.x, box.min.y,
                              box.max.x, box.max.y, mask, GL_NEAREST);
            glDisable(GL_SCISSOR_TEST);
        }
    } else if (step >= kFirstWarmUpDraw && backdrop.framebuffer != 0) {
        const int draw = step - kFirstWarmUpDraw;
        const int pass = draw / kWarmUpItems;
        DrawItem item = scene.items[static_cast<std::size_t>(draw % kWarmUpItems)];
        const bool sampled = pass != 1 && backdrop.multisampled_framebuffer != 0;
        const auto bind_plain = [&](GLuint framebuffer) {
            glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
            glViewport(0, 0, size.x, size.y);
            set_scissor(box);
        };
        glEnable(GL_SCISSOR_TEST);
        // A box is cleared before the backdrop's draws, with or without samples.
        if (sampled) {
            backdrop.bind_samples_for(box);
        } else {
            bind_plain(backdrop.framebuffer);
        }
        glClearColor(kBackground[0], kBackground[1], kBackground[2], 1.0f);
        glDepthMask(GL_TRUE);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        if (pass != 0) {
            bind_plain(image.framebuffer);
        }
        if (pass == 2) {
            item.colour.a = 0.5f;
            render_scene({}, {item}, scene.view, &box);
        } else {
            render_scene({item}, {}, scene.view, &box);
        }
        glDisable(GL_SCISSOR_TEST);
    }
    glBindFramebuffer(GL_FRAMEBUFFER, static_cast<GLuint>(target));
    glViewport(0, 0, size.x, size.y);
    glBindTexture(GL_TEXTURE_2D, 0);
    glUseProgram(0);
    glBindVertexArray(0);
}

// A read of one pixel waits for the commands before it, where a glFinish may not: a browser's
// WebGL `finish` returns at once while its GPU process still compiles the programs that the
// draws before it used for the first time.
void SceneRenderer::State::wait_for_gpu() const {
    if (image.framebuffer == 0) {
        return;
    }
    GLint read = 0;
    glGetIntegerv(GL_READ_FRAMEBUFFER_BINDING, &read);
    glBindFramebuffer(GL_READ_FRAMEBUFFER, image.framebuffer);
    std::array<unsigned char, 4> pixel{};
    glReadPixels(0, 0, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, pixel.data());
    glBindFramebuffer(GL_READ_FRAMEBUFFER, static_cast<GLuint>(read));
}

void SceneRenderer::State::draw(const DrawItem& item, const Uniforms& uniforms) const {
    const MeshRange& mesh = meshes[static_cast<std::size_t>(item.mesh)];
    glUniformMatrix4fv(uniforms.model, 1, GL_FALSE, glm::value_ptr(item.model));
    glUniformMatrix3fv(uniforms.normal_matrix, 1, GL_FALSE, glm::value_ptr(item.normal_matrix));
    glUniform1f(uniforms.inner_scale, item.inner_scale);
    glUniform4fv(uniforms.colour, 1, glm::value_ptr(item.colour));
    glUniform1i(uniforms.glows, item.glows ? 1 : 0);
    glDrawElements(GL_TRIANGLES, mesh.index_count, GL_UNSIGNED_INT,
                   reinterpret_cast<const void*>(mesh.first_index * sizeof(std::uint32_t)));
}

void SceneRenderer::State::release() {
    image.release();
    backdrop.release();
    glDeleteFramebuffers(1, &shadow_framebuffer);
    glDeleteTextures(1, &shadow_map);
    for (const Program& program : scene) {
        glDeleteProgram(program.id);
    }
    glDeleteProgram(depth.id);
    glDeleteProgram(copy.id);
    glDeleteBuffers(1, &vertex_buffer);
    glDeleteBuffers(1, &index_buffer);
    glDeleteVertexArrays(1, &vertex_array);
}

SceneRenderer::SceneRenderer() = default;
SceneRenderer::~SceneRenderer() = default;

// Step 1. The context must be desktop GL 3.3 or later.
// Step 2. Every program compiles and links.
// Step 3. The meshes are uploaded and the shadow map made; its framebuffer must be complete.
bool SceneRenderer::init(const Engine& engine, const SceneRendererOptions& options) {
    shutdown();
    // Step 1.
    if (!gl_dialect::context_suffices()) {
        engine.debug_log(std::string("scene renderer: needs ") + gl_dialect::kContextName +
                         ", the context has " + std::to_string(gl_dialect::context_version() / 10) +
                         "." + std::to_string(gl_dialect::context_version() % 10));
        return false;
    }
    GLint previous_framebuffer = 0;
    glGetIntegerv(GL_DRAW_FRAMEBUFFER_BINDING, &previous_framebuffer);
    auto state = std::make_unique<State>();
    state->options = options;
    // Step 2.
    std::string error;
    if (!state->build_programs(error)) {
        engine.debug_log("scene renderer: " + error);
        state->release();
        return false;
    }
    // Step 3.
    state->upload_meshes();
    GLenum status = 0;
    const bool complete = state->make_shadow_map(status);
    glBindFramebuffer(GL_FRAMEBUFFER, static_cast<GLuint>(previous_framebuffer));
    if (!complete) {
        engine.debug_log("scene renderer: the shadow map's framebuffer is incomplete (status " +
                         std::to_string(status) + ")");
        state->release();
        return false;
    }
    GLint most_samples = 0;
    glGetIntegerv(GL_MAX_SAMPLES, &most_samples);
    state->samples = most_samples >= 2 && options.samples >= 2
                         ? std::min(static_cast<GLint>(options.samples), most_samples)
                         : 0;
    state_ = std::move(state);
    return true;
}

// Step 1. Make the image for this size (a new size makes every kept image but the shadow map
//         serve for nothing).
// Step 2. Gather the draws as the main camera sees them; without a camera there are none and
//         the image shows the background.
// Step 3. Plan the frame against what the kept images show.
bool SceneRenderer::prepare(const Engine& engine, glm::ivec2 framebuffer_size) {
    if (!state_ || framebuffer_size.x <= 0 || framebuffer_size.y <= 0) {
        if (state_) {
            state_->prepared = false;
        }
        return false;
    }
    State& state = *state_;
    // Step 1.
    RendererAbilities abilities;
    abilities.has_image = state.ensure_image(engine, framebuffer_size);
    abilities.has_backdrop = abilities.has_image && state.backdrop.framebuffer != 0;
    abilities.image_multisampled = state.image.multisampled_framebuffer != 0;
    abilities.sampled_pixels_per_frame =
        state.backdrop.multisampled_framebuffer != 0 ? kSampledPixelsPerFrame : 0;
    abilities.built_pixels_per_frame = abilities.has_backdrop ? kBuiltPixelsPerFrame : 0;
    abilities.mends = state.options.mends;
    abilities.moving_resolution = state.options.moving_resolution;
    // Step 2.
    FrameView& view = state.view;
    view = FrameView{};
    state.draws.clear();
    if (const Camera* camera = main_camera(engine)) {
        const float aspect =
            static_cast<float>(framebuffer_size.x) / static_cast<float>(framebuffer_size.y);
        view.view_projection = camera->projection(aspect) * camera->view();
        view.eye = camera->position();
        view.eye_to_target = glm::distance(view.eye, camera->look_at);
        gather_draw_list(engine, view.eye, state.draws);
    }
    // Step 3.
    state.frame = {framebuffer_size, view.view_projection, &state.draws};
    plan_frame(state.frame, abilities, state.kept, state.plan);
    view.light_view_projection = state.plan.light_view_projection;
    state.prepared = true;
    return state.plan.work != ImageWork::Keep;
}

// Step 1. Mend the shadow map where the plan says.
// Step 2. Bring the image up to date: draw it whole (into the target without an image), or mend
//         the backdrop and draw over it; or draw a band of a new scene's backdrop, the image
//         kept as it is.
// Step 3. Resolve the samples of a multisampled whole draw into the image's texture, and let
//         each kept image's record keep what it now shows.
const PixelBoxes& SceneRenderer::render() {
    changed_.clear();
    if (!state_ || !state_->prepared) {
        return changed_;
    }
    State& state = *state_;
    state.prepared = false;
    const FramePlan& plan = state.plan;
    if (plan.work == ImageWork::Keep) {
        return changed_;
    }
    GLint target_binding = 0;
    glGetIntegerv(GL_DRAW_FRAMEBUFFER_BINDING, &target_binding);
    const auto target = static_cast<GLuint>(target_binding);
    glBindVertexArray(state.vertex_array);
    // Step 1.
    if (!plan.shadow_mends.empty()) {
        state.render_shadow_map();
    }
    // Step 2.
    switch (plan.work) {
        case ImageWork::Keep:
            break;
        case ImageWork::Direct:
            state.render_whole(target);
            break;
        case ImageWork::Whole:
            state.render_whole(plan.multisampled ? state.image.multisampled_framebuffer
                                                 : state.image.framebuffer);
            break;
        case ImageWork::Mend:
            state.mend_backdrop();
            state.draw_over_backdrop();
            break;
        case ImageWork::Build:
            state.mend_backdrop();
            break;
    }
    // Step 3.
    const glm::ivec2 size = state.frame.size;
    if (plan.multisampled) {
        glBindFramebuffer(GL_READ_FRAMEBUFFER, state.image.multisampled_framebuffer);
        glBindFramebuffer(GL_DRAW_FRAMEBUFFER, state.image.framebuffer);
        glBlitFramebuffer(0, 0, size.x, size.y, 0, 0, size.x, size.y, GL_COLOR_BUFFER_BIT,
                          GL_NEAREST);
    }
    if (plan.work != ImageWork::Direct && plan.work != ImageWork::Build) {
        state.image_scale = glm::vec2(plan.drawn_size) / glm::vec2(size);
    }
    changed_ = plan.changed;
    keep_plan(state.plan, state.frame, state.draws, state.kept);
    glBindFramebuffer(GL_FRAMEBUFFER, target);
    glViewport(0, 0, size.x, size.y);
    glUseProgram(0);
    glBindVertexArray(0);
    return changed_;
}

void SceneRenderer::copy_to_target(const PixelBoxes& boxes) {
    if (!state_ || state_->draws_direct || state_->image.framebuffer == 0) {
        return;
    }
    State& state = *state_;
    const glm::ivec2 size = state.image.size;
    glViewport(0, 0, size.x, size.y);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_BLEND);
    glDisable(GL_CULL_FACE);
    glBindVertexArray(state.vertex_array);
    glUseProgram(state.copy.id);
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, state.image.texture);
    glUniform1i(state.copy.uniforms.image, 0);
    glUniform2f(state.copy.uniforms.image_scale, state.image_scale.x, state.image_scale.y);
    glUniform2f(state.copy.uniforms.target_size, static_cast<float>(size.x),
                static_cast<float>(size.y));
    glEnable(GL_SCISSOR_TEST);
    for (const PixelBox& box : boxes.boxes()) {
        set_scissor(box);
        glDrawArrays(GL_TRIANGLES, 0, 3);
    }
    glDisable(GL_SCISSOR_TEST);
    glBindTexture(GL_TEXTURE_2D, 0);
    glUseProgram(0);
    glBindVertexArray(0);
}

bool SceneRenderer::wants_another_frame() const {
    return state_ != nullptr &&
           (state_->kept.shown.quality() == ImageQuality::Moving ||
            !state_->kept.backdrop.rough().empty() || !state_->kept.backdrop.undrawn().empty() ||
            shows_earlier_picture());
}

bool SceneRenderer::shows_earlier_picture() const {
    return state_ != nullptr && state_->plan.work == ImageWork::Build;
}

bool SceneRenderer::warm_up(const Engine& engine, glm::ivec2 framebuffer_size, double seconds) {
    if (warmed_up() || main_camera(engine) != nullptr || framebuffer_size.x <= 0 ||
        framebuffer_size.y <= 0) {
        return false;
    }
    State& state = *state_;
    const auto started = std::chrono::steady_clock::now();
    do {
        const int step = state.warm_up_steps_done++;
        if (step == kWarmUpSteps - 1) {
            // The copy into the target, at one pixel of it.
            if (state.ensure_image(engine, framebuffer_size)) {
                PixelBoxes pixel;
                pixel.add({glm::ivec2(0), glm::ivec2(1)});
                copy_to_target(pixel);
            }
        } else {
            state.warm_up_step(step, engine, framebuffer_size);
        }
        // Where the commands run elsewhere, the time counts what the step cost there, not only
        // what queueing it cost: else its work would hold up a later frame.
        if (gl_dialect::kCommandsRunElsewhere) {
            state.wait_for_gpu();
        }
        state.kept = KeptImages{};
        state.prepared = false;
    } while (!warmed_up() &&
             std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count() <
                 seconds);
    return true;
}

bool SceneRenderer::warmed_up() const {
    return state_ == nullptr || state_->warm_up_steps_done >= kWarmUpSteps;
}

bool SceneRenderer::rebuild(const Engine& engine) {
    if (!state_) {
        return false;
    }
    const SceneRendererOptions options = state_->options;
    state_.reset();
    changed_.clear();
    return init(engine, options);
}

void SceneRenderer::shutdown() {
    if (state_) {
        state_->release();
        state_.reset();
    }
}

}  // namespace engine::sdl
