// scene_renderer.cpp: the 3-D scene's drawing. Unit meshes are uploaded once. A frame renders a
// shadow map from the key light (only when a caster moved), brings the kept scene image up to
// date (opaque draws first, the semi-transparent ones blended) and copies it to the caller's
// framebuffer. Only the pixels that changed are drawn again: the backdrop of what stays still
// is mended where something left it, came to rest in it or changed its shadow, and what moves is
// drawn over it. A frame in which nothing changed only copies the kept image.
#include "platform/sdl/scene_renderer.hpp"

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include <glm/geometric.hpp>
#include <glm/gtc/type_ptr.hpp>

#include "platform/camera.hpp"
#include "platform/engine.hpp"
#include "platform/sdl/draw_list.hpp"
#include "platform/sdl/gl_dialect.hpp"
#include "platform/sdl/meshes.hpp"
#include "platform/sdl/shaders.hpp"

namespace engine::sdl {

namespace {

// The shadow map's side in texels.
constexpr GLsizei kShadowMapSize = 1024;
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
// How far past a caster's box its shadow's soft edge and the map's filtering can reach, in world
// units (the penumbra, a texel of the map and the receivers' offset along their normals).
constexpr float kShadowReach = 0.1f;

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

// The scene image kept from frame to frame: a texture with a depth buffer that the scene can be
// drawn into, and, where the driver offers it, a multisampled framebuffer whose samples are
// resolved into that texture. Each frame copies the texture to the caller's framebuffer.
struct SceneImage {
    glm::ivec2 size{0};
    GLuint texture = 0;
    GLuint depth_buffer = 0;
    GLuint framebuffer = 0;
    GLuint multisampled_colour = 0;
    GLuint multisampled_depth = 0;
    GLuint multisampled_framebuffer = 0;  // 0 without multisampling

    // Makes the buffers for `size`, multisampled with `samples` a pixel when it is over 0 and
    // the driver can; false with the framebuffer's status when even the plain one fails.
    bool make(glm::ivec2 image_size, GLint samples, GLenum& status) {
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
        depth_buffer = make_depth_buffer(0);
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
            glGenRenderbuffers(1, &multisampled_colour);
            glBindRenderbuffer(GL_RENDERBUFFER, multisampled_colour);
            glRenderbufferStorageMultisample(GL_RENDERBUFFER, samples, GL_RGBA8, size.x, size.y);
            multisampled_depth = make_depth_buffer(samples);
            glGenFramebuffers(1, &multisampled_framebuffer);
            glBindFramebuffer(GL_FRAMEBUFFER, multisampled_framebuffer);
            glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER,
                                      multisampled_colour);
            glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER,
                                      multisampled_depth);
            if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE) {
                release_multisampled();
            }
        }
        return true;
    }

    GLuint make_depth_buffer(GLint samples) const {
        GLuint buffer = 0;
        glGenRenderbuffers(1, &buffer);
        glBindRenderbuffer(GL_RENDERBUFFER, buffer);
        glRenderbufferStorageMultisample(GL_RENDERBUFFER, samples, GL_DEPTH_COMPONENT24, size.x,
                                         size.y);
        glBindRenderbuffer(GL_RENDERBUFFER, 0);
        return buffer;
    }

    void release_multisampled() {
        glDeleteFramebuffers(1, &multisampled_framebuffer);
        glDeleteRenderbuffers(1, &multisampled_colour);
        glDeleteRenderbuffers(1, &multisampled_depth);
        multisampled_framebuffer = multisampled_colour = multisampled_depth = 0;
    }

    void release() {
        release_multisampled();
        glDeleteFramebuffers(1, &framebuffer);
        glDeleteRenderbuffers(1, &depth_buffer);
        glDeleteTextures(1, &texture);
        *this = SceneImage{};
    }
};

// How good the kept image is: none yet, drawn for a moving scene, or drawn in full once it is
// still.
enum class ImageQuality { None, Moving, Full };

// What a pass of the scene is drawn with.
struct FrameView {
    glm::mat4 view_projection{1.0f};
    glm::mat4 light_view_projection{1.0f};
    glm::vec3 eye{0.0f};
    float eye_to_target = 1.0f;
};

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

void set_scissor(const PixelBox& box) {
    glScissor(box.min.x, box.min.y, box.max.x - box.min.x, box.max.y - box.min.y);
}

}  // namespace

// The GL objects, and what the kept shadow map and scene image show.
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

    DrawList draws;
    std::vector<DrawItem> casters;
    // What the shadow map holds: redrawn only when a caster or the light's view changes.
    std::vector<DrawItem> mapped_casters;
    glm::mat4 mapped_light{0.0f};
    bool map_is_current = false;
    // What the scene image shows. While a draw or the camera changes from frame to frame, it is
    // drawn without multisampling (a software rasteriser pays dearly for it); the first still
    // frame draws it in full, and later still frames only copy it.
    SceneImage image;
    DrawList shown_draws;
    glm::mat4 shown_view_projection{0.0f};
    ImageQuality quality = ImageQuality::None;
    // The part of the image's texture that the kept image fills, in each direction.
    glm::vec2 image_scale{1.0f};
    // Set once the image could not be made: the scene is then drawn straight into the target.
    bool draws_direct = false;

    // The backdrop: the opaque draws that stay still, at full size with their depth, as this
    // camera, light and shadow map show them; multisampled where the driver can, and resolved
    // (colour and depth) into its texture and depth buffer wherever it is drawn.
    SceneImage backdrop;
    std::vector<DrawItem> backdrop_items;
    std::vector<DrawItem> backdrop_casters;
    glm::mat4 backdrop_view_projection{0.0f};
    glm::mat4 backdrop_light{0.0f};
    bool backdrop_is_current = false;
    // While the image is the backdrop with the draws over it (`overlays`, the semi-transparent
    // ones among them) drawn in `overlay_boxes`, a frame restores only where those were and are.
    bool image_over_backdrop = false;
    PixelBoxes overlay_boxes;
    // The frame's scratch lists, kept for their storage.
    std::vector<DrawItem> still;
    std::vector<DrawItem> overlays;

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
    // Brings the shadow map to `casters` as `light_view_projection` sees them, drawing again
    // only the texels that change.
    void render_shadow_map(const glm::mat4& light_view_projection);
    // Sets each finish's program up for `view`.
    void use_view(const FrameView& view);
    // Into the bound framebuffer, whose viewport is set: `opaque` by finish, then `transparent`
    // from far to near, blended, without writing depth. With `clip`, the caller has set the
    // scissor to it and draws that cannot reach it are skipped.
    void render_scene(const std::vector<DrawItem>& opaque,
                      const std::vector<DrawItem>& transparent, const FrameView& view,
                      const PixelBox* clip);
    // Brings the backdrop to show `still` as `view` and the current shadow map show them,
    // drawing again only where it changes; returns those pixels.
    PixelBoxes update_backdrop(const FrameView& view, float floor);
    // Restores `boxes` of the image from the backdrop and draws the overlays in them.
    void draw_over_backdrop(const PixelBoxes& boxes, const FrameView& view);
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
    quality = ImageQuality::None;
    backdrop_is_current = false;
    image_over_backdrop = false;
    GLenum status = 0;
    if (options.mends && !backdrop.make(size, samples, status)) {
        backdrop.release();
        engine.debug_log("scene renderer: no backdrop (status " + std::to_string(status) +
                         "); moving frames draw the whole scene");
    }
    if (image.make(size, backdrop.framebuffer != 0 ? 0 : samples, status)) {
        return true;
    }
    backdrop.release();
    image.release();
    draws_direct = true;
    engine.debug_log("scene renderer: the scene image's framebuffer is incomplete (status " +
                     std::to_string(status) + "); drawing straight to the window");
    return false;
}

// Step 1. A map drawn for another light's view, or none yet, is drawn whole (and any map when
//         the renderer does not mend).
// Step 2. Otherwise only the texels under casters that left it or joined it.
// Step 3. Each of those boxes is cleared and the casters that reach it drawn again.
void SceneRenderer::State::render_shadow_map(const glm::mat4& light_view_projection) {
    const glm::ivec2 size(kShadowMapSize);
    PixelBoxes changed;
    // Step 1.
    if (!options.mends || !map_is_current || light_view_projection != mapped_light) {
        changed.add(PixelBox::whole(size));
    } else {
        // Step 2.
        add_differences(
            mapped_casters, casters,
            [&](const DrawItem& caster) {
                return covered_pixels(caster, light_view_projection, size);
            },
            changed);
    }
    // Step 3.
    glBindFramebuffer(GL_FRAMEBUFFER, shadow_framebuffer);
    glViewport(0, 0, size.x, size.y);
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LESS);
    glDepthMask(GL_TRUE);
    glDisable(GL_CULL_FACE);
    glEnable(GL_POLYGON_OFFSET_FILL);
    glPolygonOffset(1.5f, 2.0f);
    glEnable(GL_SCISSOR_TEST);
    glUseProgram(depth.id);
    glUniformMatrix4fv(depth.uniforms.view_projection, 1, GL_FALSE,
                       glm::value_ptr(light_view_projection));
    for (const PixelBox& box : changed.boxes()) {
        set_scissor(box);
        glClear(GL_DEPTH_BUFFER_BIT);
        for (const DrawItem& item : casters) {
            if (covered_pixels(item, light_view_projection, size).overlaps(box)) {
                draw(item, depth.uniforms);
            }
        }
    }
    glDisable(GL_SCISSOR_TEST);
    glDisable(GL_POLYGON_OFFSET_FILL);
    mapped_casters.swap(casters);
    mapped_light = light_view_projection;
    map_is_current = true;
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

// Step 1. A backdrop drawn for another camera or light, or none yet, is drawn whole.
// Step 2. Otherwise only where it changes: where a draw left it or joined it, and where a
//         caster's shadow went or came with the shadow map.
// Step 3. Each of those boxes is cleared and the still draws that reach it drawn again, then
//         resolved.
PixelBoxes SceneRenderer::State::update_backdrop(const FrameView& view, float floor) {
    const glm::ivec2 size = backdrop.size;
    const glm::mat4& camera = view.view_projection;
    PixelBoxes changed;
    // Step 1.
    if (!backdrop_is_current || backdrop_view_projection != camera ||
        backdrop_light != view.light_view_projection) {
        changed.add(PixelBox::whole(size));
    } else {
        // Step 2.
        add_differences(
            backdrop_items, still,
            [&](const DrawItem& item) { return covered_pixels(item, camera, size); }, changed);
        add_differences(
            backdrop_casters, mapped_casters,
            [&](const DrawItem& caster) {
                return shadow_pixels(caster, kToKeyLight, floor, kShadowReach, camera, size);
            },
            changed);
    }
    // Step 3.
    const GLuint multisampled = backdrop.multisampled_framebuffer;
    glEnable(GL_SCISSOR_TEST);
    for (const PixelBox& box : changed.boxes()) {
        glBindFramebuffer(GL_FRAMEBUFFER, multisampled != 0 ? multisampled : backdrop.framebuffer);
        glViewport(0, 0, size.x, size.y);
        set_scissor(box);
        glClearColor(kBackground[0], kBackground[1], kBackground[2], 1.0f);
        glDepthMask(GL_TRUE);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        render_scene(still, {}, view, &box);
        if (multisampled != 0) {
            glBindFramebuffer(GL_READ_FRAMEBUFFER, multisampled);
            glBindFramebuffer(GL_DRAW_FRAMEBUFFER, backdrop.framebuffer);
            glBlitFramebuffer(box.min.x, box.min.y, box.max.x, box.max.y, box.min.x, box.min.y,
                              box.max.x, box.max.y, GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT,
                              GL_NEAREST);
        }
    }
    glDisable(GL_SCISSOR_TEST);
    backdrop_items = still;
    backdrop_casters = mapped_casters;
    backdrop_view_projection = camera;
    backdrop_light = view.light_view_projection;
    backdrop_is_current = true;
    return changed;
}

void SceneRenderer::State::draw_over_backdrop(const PixelBoxes& boxes, const FrameView& view) {
    glBindFramebuffer(GL_READ_FRAMEBUFFER, backdrop.framebuffer);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, image.framebuffer);
    glViewport(0, 0, image.size.x, image.size.y);
    glEnable(GL_SCISSOR_TEST);
    for (const PixelBox& box : boxes.boxes()) {
        // The scissor clips the blit too.
        set_scissor(box);
        glBlitFramebuffer(box.min.x, box.min.y, box.max.x, box.max.y, box.min.x, box.min.y,
                          box.max.x, box.max.y, GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT,
                          GL_NEAREST);
        render_scene(overlays, draws.transparent, view, &box);
    }
    glDisable(GL_SCISSOR_TEST);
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
                         ", the context has " +
                         std::to_string(gl_dialect::context_version() / 10) + "." +
                         std::to_string(gl_dialect::context_version() % 10));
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

// Step 1. Without a renderer or a camera, clear the target and stop.
// Step 2. Gather the draws and compare them and the camera with the kept image's. A frame that
//         changes nothing, after the image was drawn in full, skips to step 6.
// Step 3. Frame the light's view around what the camera sees; redraw the shadow map when a
//         caster or that view changed. While things move, the ones that moved cast no shadow.
// Step 4. Bring the image up to date, in the first way that applies:
//         - without an image, draw the scene whole straight into the target;
//         - while the camera moves, or without a backdrop, draw it whole: at the moving
//           resolution while anything changes, in full on the first still frame;
//         - on the first still frame with multisampling, draw it whole in full, multisampled;
//         - otherwise mend the backdrop where it changed (everything still once the scene is
//           still, else what did not move since the last frame), and draw the rest over it where
//           it was and is.
// Step 5. Resolve the samples into the image's texture.
// Step 6. Copy the image to the target (where it changed, when the target holds the last
//         frame), and leave the state as found: the widgets draw next.
void SceneRenderer::render(const Engine& engine, glm::ivec2 framebuffer_size,
                           bool target_holds_last_frame, const PixelBoxes& also_copied) {
    changed_.clear();
    if (framebuffer_size.x <= 0 || framebuffer_size.y <= 0) {
        return;
    }
    changed_.add(PixelBox::whole(framebuffer_size));
    GLint target_binding = 0;
    glGetIntegerv(GL_DRAW_FRAMEBUFFER_BINDING, &target_binding);
    const auto target = static_cast<GLuint>(target_binding);
    const Camera* camera = main_camera(engine);
    // Step 1.
    if (!state_ || camera == nullptr) {
        glViewport(0, 0, framebuffer_size.x, framebuffer_size.y);
        glClearColor(kBackground[0], kBackground[1], kBackground[2], 1.0f);
        glDepthMask(GL_TRUE);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        return;
    }
    State& state = *state_;

    // Step 2.
    const float aspect =
        static_cast<float>(framebuffer_size.x) / static_cast<float>(framebuffer_size.y);
    FrameView view;
    view.view_projection = camera->projection(aspect) * camera->view();
    view.eye = camera->position();
    view.eye_to_target = glm::distance(view.eye, camera->look_at);
    gather_draw_list(engine, view.eye, state.draws);
    const bool has_image = state.ensure_image(engine, framebuffer_size);
    const bool view_changed = state.quality == ImageQuality::None ||
                              view.view_projection != state.shown_view_projection;
    const bool changed = view_changed || state.draws != state.shown_draws;
    const bool settling = has_image && !changed && state.quality == ImageQuality::Moving;
    glBindVertexArray(state.vertex_array);
    if (has_image && !changed && !settling && target_holds_last_frame) {
        changed_.clear();
    }
    if (!has_image || changed || settling) {
        // Step 3.
        view.light_view_projection =
            shadow_view_projection(state.draws.bounds, view.view_projection, kToKeyLight);
        gather_shadow_casters(state.draws, view.light_view_projection, state.casters);
        if (has_image && changed && state.map_is_current) {
            // While things move, what moved since the map was drawn casts no shadow: the map of
            // the still casters stays good, and the first still frame draws every shadow again.
            std::erase_if(state.casters, [&](const DrawItem& caster) {
                return !contains(state.mapped_casters, caster);
            });
        }
        if (!state.map_is_current || state.casters != state.mapped_casters ||
            view.light_view_projection != state.mapped_light) {
            state.render_shadow_map(view.light_view_projection);
        }

        // Step 4.
        const bool has_backdrop = has_image && state.backdrop.framebuffer != 0;
        const bool multisampled = settling && state.image.multisampled_framebuffer != 0;
        glm::ivec2 drawn_size = framebuffer_size;
        if (!has_backdrop || view_changed || multisampled) {
            if (has_image && changed) {
                drawn_size = glm::max(
                    glm::ivec2(glm::vec2(framebuffer_size) * state.options.moving_resolution),
                    glm::ivec2(1));
            }
            const GLuint drawn = !has_image    ? target
                                 : multisampled ? state.image.multisampled_framebuffer
                                                : state.image.framebuffer;
            glBindFramebuffer(GL_FRAMEBUFFER, drawn);
            glViewport(0, 0, drawn_size.x, drawn_size.y);
            glClearColor(kBackground[0], kBackground[1], kBackground[2], 1.0f);
            glDepthMask(GL_TRUE);
            glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
            state.render_scene(state.draws.opaque, state.draws.transparent, view, nullptr);
            state.image_over_backdrop = false;
        } else {
            state.still.clear();
            state.overlays.clear();
            for (const DrawItem& item : state.draws.opaque) {
                const bool stays = settling || contains(state.shown_draws.opaque, item);
                (stays ? state.still : state.overlays).push_back(item);
            }
            PixelBoxes redrawn = state.update_backdrop(view, state.draws.bounds.min.y);
            PixelBoxes overlay_boxes;
            for (const auto* items : {&state.overlays, &state.draws.transparent}) {
                for (const DrawItem& item : *items) {
                    overlay_boxes.add(
                        covered_pixels(item, view.view_projection, framebuffer_size));
                }
            }
            if (!state.image_over_backdrop) {
                redrawn.clear();
                redrawn.add(PixelBox::whole(framebuffer_size));
            }
            redrawn.add(state.overlay_boxes);
            redrawn.add(overlay_boxes);
            state.draw_over_backdrop(redrawn, view);
            state.overlay_boxes = std::move(overlay_boxes);
            state.image_over_backdrop = true;
            if (target_holds_last_frame) {
                changed_ = redrawn;
            }
        }
        // Step 5.
        if (multisampled) {
            glBindFramebuffer(GL_READ_FRAMEBUFFER, state.image.multisampled_framebuffer);
            glBindFramebuffer(GL_DRAW_FRAMEBUFFER, state.image.framebuffer);
            glBlitFramebuffer(0, 0, framebuffer_size.x, framebuffer_size.y, 0, 0,
                              framebuffer_size.x, framebuffer_size.y, GL_COLOR_BUFFER_BIT,
                              GL_NEAREST);
        }
        if (has_image) {
            state.quality = changed ? ImageQuality::Moving : ImageQuality::Full;
            std::swap(state.draws, state.shown_draws);
            state.shown_view_projection = view.view_projection;
            state.image_scale = glm::vec2(drawn_size) / glm::vec2(framebuffer_size);
        }
    }
    // Step 6.
    if (target_holds_last_frame) {
        changed_.add(also_copied);
    }
    glBindFramebuffer(GL_FRAMEBUFFER, target);
    glViewport(0, 0, framebuffer_size.x, framebuffer_size.y);
    if (has_image) {
        glDisable(GL_DEPTH_TEST);
        glDisable(GL_BLEND);
        glDisable(GL_CULL_FACE);
        glUseProgram(state.copy.id);
        glActiveTexture(GL_TEXTURE0);
        glBindTexture(GL_TEXTURE_2D, state.image.texture);
        glUniform1i(state.copy.uniforms.image, 0);
        glUniform2f(state.copy.uniforms.image_scale, state.image_scale.x, state.image_scale.y);
        glUniform2f(state.copy.uniforms.target_size, static_cast<float>(framebuffer_size.x),
                    static_cast<float>(framebuffer_size.y));
        glEnable(GL_SCISSOR_TEST);
        for (const PixelBox& box : changed_.boxes()) {
            set_scissor(box);
            glDrawArrays(GL_TRIANGLES, 0, 3);
        }
        glDisable(GL_SCISSOR_TEST);
    }
    glBindTexture(GL_TEXTURE_2D, 0);
    glUseProgram(0);
    glBindVertexArray(0);
}

bool SceneRenderer::wants_another_frame() const {
    return state_ != nullptr && state_->quality == ImageQuality::Moving;
}

void SceneRenderer::shutdown() {
    if (state_) {
        state_->release();
        state_.reset();
    }
}

}  // namespace engine::sdl
