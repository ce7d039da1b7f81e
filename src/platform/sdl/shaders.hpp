// shaders.hpp: the GLSL programs of the scene renderer (the lit scene and the shadow map's
// depth pass) and building them with their status checked.
#pragma once

#include <string>

#include <epoxy/gl.h>

namespace engine::sdl {

// Both passes place vertices with this shader.
extern const char* const kSceneVertexShader;
// Lights the scene: a warm key light with soft shadows, a soft fill, and the finishes.
extern const char* const kSceneFragmentShader;
// Writes depth only, for the shadow map.
extern const char* const kDepthFragmentShader;

// Compiles and links a program. On failure returns 0 and sets `error` to one line that says
// which step failed and the first line of the driver's message.
GLuint build_program(const char* vertex_source, const char* fragment_source, std::string& error);

}  // namespace engine::sdl
