// gl_dialect.hpp: where desktop OpenGL 3.3 core and OpenGL ES 3.0 (the browser's WebGL2) differ
// for the window backend, so that the renderer and its shaders are one source for both: the GL
// header, the context to ask for, the shaders' first lines, and the context's multisampling.
#pragma once

#include <cstdio>
#include <string>
#include <string_view>

#ifdef __EMSCRIPTEN__
#include <GLES3/gl3.h>
#include <emscripten.h>
#else
#include <epoxy/gl.h>
#endif

namespace engine::sdl::gl_dialect {

// The shaders are written for desktop GLSL 3.30 and open with this line; on GLES it is
// replaced by the ES version line and the precision of floats, ints and shadow samplers.
inline constexpr std::string_view kDesktopVersionLine = "#version 330 core\n";

#ifdef __EMSCRIPTEN__
inline constexpr bool kEmbedded = true;
inline constexpr int kContextMajor = 3;
inline constexpr int kContextMinor = 0;
inline constexpr const char* kContextName = "OpenGL ES 3.0";
inline constexpr std::string_view kVersionLines =
    "#version 300 es\n"
    "precision highp float;\n"
    "precision highp int;\n"
    "precision highp sampler2DShadow;\n";
inline constexpr const char* kImGuiGlslVersion = "#version 300 es";
#else
inline constexpr bool kEmbedded = false;
inline constexpr int kContextMajor = 3;
inline constexpr int kContextMinor = 3;
inline constexpr const char* kContextName = "OpenGL 3.3 core";
inline constexpr std::string_view kVersionLines = kDesktopVersionLine;
inline constexpr const char* kImGuiGlslVersion = "#version 330 core";
#endif
// Texture swizzles, which let one channel sample as four; WebGL 2 has none.
inline constexpr bool kSwizzles = !kEmbedded;
// A browser runs WebGL's commands in its GPU process: a call returns once the command is queued,
// and the work (a program's first draw compiles it there) waits for the next call that needs
// an answer, in whichever frame that comes.
inline constexpr bool kCommandsRunElsewhere = kEmbedded;

// The current context's version as 10 x major + minor ("OpenGL ES 3.0 ..." gives 30); 0
// without a context.
inline int context_version() {
#ifdef __EMSCRIPTEN__
    const auto* text = reinterpret_cast<const char*>(glGetString(GL_VERSION));
    int major = 0;
    int minor = 0;
    if (text == nullptr || std::sscanf(text, "OpenGL ES %d.%d", &major, &minor) != 2) {
        return 0;
    }
    return major * 10 + minor;
#else
    return epoxy_is_desktop_gl() ? epoxy_gl_version() : 0;
#endif
}

// The name of the renderer behind the current context: GL_RENDERER, or in a browser, which
// hides it there, the name its WEBGL_debug_renderer_info gives (empty where it tells none).
inline std::string renderer_name() {
#ifdef __EMSCRIPTEN__
    const char* name = emscripten_run_script_string(
        "(function () { var info = GLctx.getExtension('WEBGL_debug_renderer_info');"
        " return info ? String(GLctx.getParameter(info.UNMASKED_RENDERER_WEBGL)) : ''; })()");
#else
    const auto* name = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
#endif
    return name != nullptr ? name : "";
}

// Whether the current context is the one the renderer is written for, or a later one.
inline bool context_suffices() {
    return context_version() >= kContextMajor * 10 + kContextMinor;
}

// A shader's source in this dialect: its desktop version line replaced by this dialect's.
inline std::string shader_source(std::string_view desktop_source) {
    if (desktop_source.starts_with(kDesktopVersionLine)) {
        desktop_source.remove_prefix(kDesktopVersionLine.size());
    }
    std::string source(kVersionLines);
    source += desktop_source;
    return source;
}

// Multisampled drawing into the window's own framebuffer: switched on by a desktop context;
// a GLES context always draws with the samples it was made with.
inline void use_context_multisampling() {
#ifndef __EMSCRIPTEN__
    glEnable(GL_MULTISAMPLE);
#endif
}

// A framebuffer that writes no colour (the shadow map's): glDrawBuffers, which both have.
inline void draw_no_colour() {
    const GLenum none = GL_NONE;
    glDrawBuffers(1, &none);
}

}  // namespace engine::sdl::gl_dialect
