// shaders.hpp: the GLSL programs of the scene renderer (the lit scene and the shadow map's
// depth pass) and building them with their status checked.
#pragma once

#include <string>

#include "platform/sdl/gl_dialect.hpp"

namespace engine::sdl {

// Both passes place vertices with this shader.
extern const char* const kSceneVertexShader;
// Lights the scene with a warm key light casting soft shadows and a soft fill, for one finish
// (0 matte, 1 wood, 2 glossy).
std::string scene_fragment_shader(int finish);
// Writes depth only, for the shadow map.
extern const char* const kDepthFragmentShader;
// Copy a kept image to the whole framebuffer: one triangle over the screen. The image fills the
// part `u_image_scale` of its texture (all of it: pixel for pixel; less: stretched, smoothly).
extern const char* const kCopyVertexShader;
extern const char* const kCopyFragmentShader;

// Compiles and links a program. On failure returns 0 and sets `error` to one line that says
// which step failed and the first line of the driver's message.
GLuint build_program(const char* vertex_source, const char* fragment_source, std::string& error);

}  // namespace engine::sdl
