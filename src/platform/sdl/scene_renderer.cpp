// scene_renderer.cpp: the 3-D scene's drawing: unit meshes uploaded once, a shadow map from the
// key light, then the lit scene, opaque draws first and the semi-transparent ones blended.
#include "platform/sdl/scene_renderer.hpp"

#include <array>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <string>

#include <epoxy/gl.h>
#include <glm/geometric.hpp>
#include <glm/gtc/type_ptr.hpp>

#include "platform/camera.hpp"
#include "platform/engine.hpp"
#include "platform/sdl/draw_list.hpp"
#include "platform/sdl/meshes.hpp"
#include "platform/sdl/shaders.hpp"

namespace engine::sdl {

namespace {

// The shadow map's side in texels.
constexpr GLsizei kShadowMapSize = 2048;
// The radius of a shadow's soft edge, in world units.
constexpr float kPenumbra = 0.035f;
// Toward the warm key light: high, from the left and from beyond the board, so that shadows
// fall toward the viewer and to the right, where they can be seen.
const glm::vec3 kToKeyLight = glm::normalize(glm::vec3(-0.45f, 1.0f, 0.55f));
// The frame behind the scene: a dark, warm brown.
constexpr float kBackground[3] = {0.09f, 0.065f, 0.05f};

// Where one unit mesh lies in the shared vertex and index buffers.
struct MeshRange {
    GLsizei index_count = 0;
    std::size_t first_index = 0;
    GLint base_vertex = 0;
};

// The uniform locations of the scene program (the depth program uses the placing ones).
struct Uniforms {
    GLint model = -1;
    GLint normal_matrix = -1;
    GLint view_projection = -1;
    GLint light_view_projection = -1;
    GLint inner_scale = -1;
    GLint colour = -1;
    GLint finish = -1;
    GLint glows = -1;
    GLint to_light = -1;
    GLint eye = -1;
    GLint shadow_map = -1;
    GLint shadow_spread = -1;

    void find(GLuint program) {
        model = glGetUniformLocation(program, "u_model");
        normal_matrix = glGetUniformLocation(program, "u_normal_matrix");
        view_projection = glGetUniformLocation(program, "u_view_projection");
        light_view_projection = glGetUniformLocation(program, "u_light_view_projection");
        inner_scale = glGetUniformLocation(program, "u_inner_scale");
        colour = glGetUniformLocation(program, "u_colour");
        finish = glGetUniformLocation(program, "u_finish");
        glows = glGetUniformLocation(program, "u_glows");
        to_light = glGetUniformLocation(program, "u_to_light");
        eye = glGetUniformLocation(program, "u_eye");
        shadow_map = glGetUniformLocation(program, "u_shadow_map");
        shadow_spread = glGetUniformLocation(program, "u_shadow_spread");
    }
};

GLint finish_code(Finish finish) {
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

}  // namespace

// The GL objects, and the draw list kept from frame to frame.
struct SceneRenderer::State {
    GLuint vertex_array = 0;
    GLuint vertex_buffer = 0;
    GLuint index_buffer = 0;
    std::array<MeshRange, kMeshKindCount> meshes{};
    GLuint scene_program = 0;
    GLuint depth_program = 0;
    Uniforms scene;
    Uniforms depth;
    GLuint shadow_framebuffer = 0;
    GLuint shadow_map = 0;
    DrawList draws;

    // Step 1. Every unit mesh goes into one vertex and one index buffer, behind one vertex array.
    void upload_meshes();
    // Step 2. The depth texture that the shadow pass renders into and the scene pass compares
    //         against; false when its framebuffer is incomplete.
    bool make_shadow_map(GLenum& status);
    void draw(const DrawItem& item, const Uniforms& uniforms) const;
    void release();
};

void SceneRenderer::State::upload_meshes() {
    std::vector<MeshVertex> vertices;
    std::vector<std::uint32_t> indices;
    for (int kind = 0; kind < kMeshKindCount; ++kind) {
        const MeshData mesh = make_mesh(static_cast<MeshKind>(kind));
        meshes[static_cast<std::size_t>(kind)] = {static_cast<GLsizei>(mesh.indices.size()),
                                                  indices.size(),
                                                  static_cast<GLint>(vertices.size())};
        vertices.insert(vertices.end(), mesh.vertices.begin(), mesh.vertices.end());
        indices.insert(indices.end(), mesh.indices.begin(), mesh.indices.end());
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

    GLint previous = 0;
    glGetIntegerv(GL_DRAW_FRAMEBUFFER_BINDING, &previous);
    glGenFramebuffers(1, &shadow_framebuffer);
    glBindFramebuffer(GL_FRAMEBUFFER, shadow_framebuffer);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, shadow_map, 0);
    glDrawBuffer(GL_NONE);
    glReadBuffer(GL_NONE);
    status = glCheckFramebufferStatus(GL_FRAMEBUFFER);
    glBindFramebuffer(GL_FRAMEBUFFER, static_cast<GLuint>(previous));
    return status == GL_FRAMEBUFFER_COMPLETE;
}

void SceneRenderer::State::draw(const DrawItem& item, const Uniforms& uniforms) const {
    const MeshRange& mesh = meshes[static_cast<std::size_t>(item.mesh)];
    glUniformMatrix4fv(uniforms.model, 1, GL_FALSE, glm::value_ptr(item.model));
    glUniformMatrix3fv(uniforms.normal_matrix, 1, GL_FALSE, glm::value_ptr(item.normal_matrix));
    glUniform1f(uniforms.inner_scale, item.inner_scale);
    glUniform4fv(uniforms.colour, 1, glm::value_ptr(item.colour));
    glUniform1i(uniforms.finish, finish_code(item.finish));
    glUniform1i(uniforms.glows, item.glows ? 1 : 0);
    glDrawElementsBaseVertex(
        GL_TRIANGLES, mesh.index_count, GL_UNSIGNED_INT,
        reinterpret_cast<const void*>(mesh.first_index * sizeof(std::uint32_t)), mesh.base_vertex);
}

void SceneRenderer::State::release() {
    glDeleteFramebuffers(1, &shadow_framebuffer);
    glDeleteTextures(1, &shadow_map);
    glDeleteProgram(scene_program);
    glDeleteProgram(depth_program);
    glDeleteBuffers(1, &vertex_buffer);
    glDeleteBuffers(1, &index_buffer);
    glDeleteVertexArrays(1, &vertex_array);
}

SceneRenderer::SceneRenderer() = default;
SceneRenderer::~SceneRenderer() = default;

// Step 1. The context must be desktop GL 3.3 or later.
// Step 2. Both programs compile and link.
// Step 3. The meshes are uploaded and the shadow map made; its framebuffer must be complete.
bool SceneRenderer::init(const Engine& engine) {
    shutdown();
    // Step 1.
    if (!epoxy_is_desktop_gl() || epoxy_gl_version() < 33) {
        engine.debug_log("scene renderer: needs desktop OpenGL 3.3, the context has " +
                         std::to_string(epoxy_gl_version() / 10) + "." +
                         std::to_string(epoxy_gl_version() % 10));
        return false;
    }
    auto state = std::make_unique<State>();
    // Step 2.
    std::string error;
    state->scene_program = build_program(kSceneVertexShader, kSceneFragmentShader, error);
    if (state->scene_program != 0) {
        state->depth_program = build_program(kSceneVertexShader, kDepthFragmentShader, error);
    }
    if (state->depth_program == 0) {
        engine.debug_log("scene renderer: " + error);
        state->release();
        return false;
    }
    state->scene.find(state->scene_program);
    state->depth.find(state->depth_program);
    // Step 3.
    state->upload_meshes();
    GLenum status = 0;
    if (!state->make_shadow_map(status)) {
        engine.debug_log("scene renderer: the shadow map's framebuffer is incomplete (status " +
                         std::to_string(status) + ")");
        state->release();
        return false;
    }
    state_ = std::move(state);
    return true;
}

// Step 1. Clear the target; without a renderer or a camera that is all.
// Step 2. Gather the draws and frame the light's view around what the camera sees.
// Step 3. The shadow pass: depth of every opaque caster, seen from the key light.
// Step 4. The scene pass into the caller's framebuffer: opaque, then semi-transparent.
// Step 5. Leave the state as found: the widget layer draws next.
void SceneRenderer::render(const Engine& engine, glm::ivec2 framebuffer_size) {
    if (framebuffer_size.x <= 0 || framebuffer_size.y <= 0) {
        return;
    }
    // Step 1.
    GLint target = 0;
    glGetIntegerv(GL_DRAW_FRAMEBUFFER_BINDING, &target);
    glViewport(0, 0, framebuffer_size.x, framebuffer_size.y);
    glClearColor(kBackground[0], kBackground[1], kBackground[2], 1.0f);
    glDepthMask(GL_TRUE);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    const Camera* camera = main_camera(engine);
    if (!state_ || camera == nullptr) {
        return;
    }
    State& state = *state_;

    // Step 2.
    const float aspect =
        static_cast<float>(framebuffer_size.x) / static_cast<float>(framebuffer_size.y);
    const glm::mat4 view_projection = camera->projection(aspect) * camera->view();
    const glm::vec3 eye = camera->position();
    gather_draw_list(engine, eye, state.draws);
    const glm::mat4 light_view_projection =
        shadow_view_projection(state.draws.bounds, view_projection, kToKeyLight);
    const glm::vec2 world_to_map =
        0.5f * glm::vec2(glm::length(glm::vec3(light_view_projection[0][0],
                                               light_view_projection[1][0],
                                               light_view_projection[2][0])),
                         glm::length(glm::vec3(light_view_projection[0][1],
                                               light_view_projection[1][1],
                                               light_view_projection[2][1])));
    glBindVertexArray(state.vertex_array);
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LESS);
    glDisable(GL_BLEND);

    // Step 3.
    glBindFramebuffer(GL_FRAMEBUFFER, state.shadow_framebuffer);
    glViewport(0, 0, kShadowMapSize, kShadowMapSize);
    glClear(GL_DEPTH_BUFFER_BIT);
    glDisable(GL_CULL_FACE);
    glEnable(GL_POLYGON_OFFSET_FILL);
    glPolygonOffset(1.5f, 2.0f);
    glUseProgram(state.depth_program);
    glUniformMatrix4fv(state.depth.view_projection, 1, GL_FALSE,
                       glm::value_ptr(light_view_projection));
    for (const DrawItem& item : state.draws.opaque) {
        if (item.casts_shadow) {
            state.draw(item, state.depth);
        }
    }
    glDisable(GL_POLYGON_OFFSET_FILL);

    // Step 4.
    glBindFramebuffer(GL_FRAMEBUFFER, static_cast<GLuint>(target));
    glViewport(0, 0, framebuffer_size.x, framebuffer_size.y);
    glEnable(GL_MULTISAMPLE);
    glEnable(GL_CULL_FACE);
    glCullFace(GL_BACK);
    glUseProgram(state.scene_program);
    glUniformMatrix4fv(state.scene.view_projection, 1, GL_FALSE, glm::value_ptr(view_projection));
    glUniformMatrix4fv(state.scene.light_view_projection, 1, GL_FALSE,
                       glm::value_ptr(light_view_projection));
    glUniform3fv(state.scene.to_light, 1, glm::value_ptr(kToKeyLight));
    glUniform3fv(state.scene.eye, 1, glm::value_ptr(eye));
    glUniform2fv(state.scene.shadow_spread, 1, glm::value_ptr(world_to_map * kPenumbra));
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, state.shadow_map);
    glUniform1i(state.scene.shadow_map, 0);
    for (const DrawItem& item : state.draws.opaque) {
        state.draw(item, state.scene);
    }
    if (!state.draws.transparent.empty()) {
        glEnable(GL_BLEND);
        glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
        glDepthMask(GL_FALSE);
        for (const DrawItem& item : state.draws.transparent) {
            state.draw(item, state.scene);
        }
    }

    // Step 5.
    glDepthMask(GL_TRUE);
    glDisable(GL_BLEND);
    glDisable(GL_CULL_FACE);
    glDisable(GL_DEPTH_TEST);
    glBindTexture(GL_TEXTURE_2D, 0);
    glUseProgram(0);
    glBindVertexArray(0);
}

void SceneRenderer::shutdown() {
    if (state_) {
        state_->release();
        state_.reset();
    }
}

}  // namespace engine::sdl
