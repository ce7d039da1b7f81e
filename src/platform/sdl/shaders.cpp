// shaders.cpp: the GLSL sources of the scene renderer and their compile and link checks.
#include "platform/sdl/shaders.hpp"

#include <vector>

namespace engine::sdl {

const char* const kSceneVertexShader = R"(#version 330 core
layout(location = 0) in vec3 a_position;
layout(location = 1) in vec3 a_normal;
layout(location = 2) in float a_inner;

uniform mat4 u_model;
uniform mat3 u_normal_matrix;
uniform mat4 u_view_projection;
uniform mat4 u_light_view_projection;
uniform float u_inner_scale;

out vec3 v_world;
out vec3 v_normal;
out vec4 v_shadow;

// The shadow map is read a little off the surface, along its normal, so that a surface does
// not shadow itself.
const float kNormalOffset = 0.015;

void main() {
    vec3 local = a_position;
    local.xz *= mix(1.0, u_inner_scale, a_inner);
    vec4 world = u_model * vec4(local, 1.0);
    vec3 normal = normalize(u_normal_matrix * a_normal);
    v_world = world.xyz;
    v_normal = normal;
    v_shadow = u_light_view_projection * vec4(world.xyz + normal * kNormalOffset, 1.0);
    gl_Position = u_view_projection * world;
}
)";

const char* const kSceneFragmentShader = R"(#version 330 core
in vec3 v_world;
in vec3 v_normal;
in vec4 v_shadow;

out vec4 out_colour;

uniform vec4 u_colour;
uniform int u_finish;          // 0 matte, 1 wood, 2 glossy
uniform bool u_glows;
uniform vec3 u_to_light;       // unit, toward the key light
uniform vec3 u_eye;
uniform sampler2DShadow u_shadow_map;
uniform vec2 u_shadow_spread;  // the penumbra's radius in shadow-map coordinates

const vec3 kKeyLight = vec3(1.00, 0.86, 0.68) * 2.4;
const vec3 kFillAbove = vec3(0.30, 0.30, 0.32);
const vec3 kFillBelow = vec3(0.13, 0.10, 0.08);
const vec3 kRoomAbove = vec3(0.95, 0.88, 0.78);
const vec3 kRoomBelow = vec3(0.10, 0.08, 0.06);

const vec2 kTaps[12] = vec2[](
    vec2(-0.326, -0.406), vec2(-0.840, -0.074), vec2(-0.696, 0.457), vec2(-0.203, 0.621),
    vec2(0.962, -0.195), vec2(0.473, -0.480), vec2(0.519, 0.767), vec2(0.185, -0.893),
    vec2(0.507, 0.064), vec2(0.896, 0.412), vec2(-0.322, -0.933), vec2(-0.792, -0.598));

float hash(vec3 p) {
    p = fract(p * 0.3183099 + 0.1);
    p *= 17.0;
    return fract(p.x * p.y * p.z * (p.x + p.y + p.z));
}

// Smooth value noise in [0, 1].
float noise(vec3 p) {
    vec3 i = floor(p);
    vec3 f = fract(p);
    f = f * f * (3.0 - 2.0 * f);
    return mix(mix(mix(hash(i), hash(i + vec3(1, 0, 0)), f.x),
                   mix(hash(i + vec3(0, 1, 0)), hash(i + vec3(1, 1, 0)), f.x), f.y),
               mix(mix(hash(i + vec3(0, 0, 1)), hash(i + vec3(1, 0, 1)), f.x),
                   mix(hash(i + vec3(0, 1, 1)), hash(i + vec3(1, 1, 1)), f.x), f.y), f.z);
}

// Wood: growth rings around an axis along X, bent by noise, and fine streaks along the grain.
vec3 wood(vec3 base, vec3 p) {
    float bend = noise(p * vec3(0.45, 1.8, 1.8));
    float rings = fract(length(p.yz - vec2(-2.0, 0.3)) * 3.2 + bend * 1.7);
    float late = smoothstep(0.55, 0.75, rings) * (1.0 - smoothstep(0.85, 1.0, rings));
    float streak = noise(p * vec3(0.6, 28.0, 28.0));
    return base * (1.04 - 0.16 * late + 0.10 * (streak - 0.5));
}

// How much of the key light reaches this point: the share of shadow-map taps around it that
// see the light (each tap already filtered between four texels).
float key_light_share() {
    vec3 at = v_shadow.xyz / v_shadow.w * 0.5 + 0.5;
    if (at.z >= 1.0 || any(lessThan(at.xy, vec2(0.0))) || any(greaterThan(at.xy, vec2(1.0)))) {
        return 1.0;
    }
    float lit = 0.0;
    for (int k = 0; k < 12; ++k) {
        lit += texture(u_shadow_map, vec3(at.xy + kTaps[k] * u_shadow_spread, at.z));
    }
    return lit / 12.0;
}

void main() {
    vec3 n = normalize(v_normal);
    vec3 v = normalize(u_eye - v_world);
    vec3 l = u_to_light;
    vec3 h = normalize(l + v);
    vec3 base = pow(u_colour.rgb, vec3(2.2));
    if (u_finish == 1) {
        base = wood(base, v_world);
    }
    float facing = max(dot(n, l), 0.0);
    float share = (u_glows || facing <= 0.0) ? 1.0 : key_light_share();
    vec3 key = kKeyLight * share;
    vec3 colour = base * (mix(kFillBelow, kFillAbove, 0.5 + 0.5 * n.y) + key * facing);
    float highlight = max(dot(n, h), 0.0) * step(0.0, dot(n, l));
    if (u_finish == 2) {
        float fresnel = 0.04 + 0.96 * pow(1.0 - max(dot(n, v), 0.0), 5.0);
        vec3 room = mix(kRoomBelow, kRoomAbove, smoothstep(-0.2, 0.9, reflect(-v, n).y));
        colour += key * (1.4 * pow(highlight, 140.0) + 0.06 * pow(highlight, 12.0));
        colour += room * fresnel * 0.7;
    } else if (u_finish == 1) {
        colour += key * 0.06 * pow(highlight, 24.0);
    }
    if (u_glows) {
        colour += base * 0.5;
    }
    out_colour = vec4(pow(colour / (1.0 + 0.1 * colour), vec3(1.0 / 2.2)), u_colour.a);
}
)";

const char* const kDepthFragmentShader = R"(#version 330 core
void main() {}
)";

namespace {

// The first line of a shader's or program's info log.
std::string first_log_line(GLuint object, bool is_program) {
    GLint length = 0;
    if (is_program) {
        glGetProgramiv(object, GL_INFO_LOG_LENGTH, &length);
    } else {
        glGetShaderiv(object, GL_INFO_LOG_LENGTH, &length);
    }
    if (length <= 1) {
        return "no message";
    }
    std::vector<char> text(static_cast<std::size_t>(length));
    if (is_program) {
        glGetProgramInfoLog(object, length, nullptr, text.data());
    } else {
        glGetShaderInfoLog(object, length, nullptr, text.data());
    }
    std::string line(text.data());
    line = line.substr(0, line.find('\n'));
    return line.empty() ? "no message" : line;
}

GLuint compile(GLenum kind, const char* source, std::string& error) {
    const GLuint shader = glCreateShader(kind);
    glShaderSource(shader, 1, &source, nullptr);
    glCompileShader(shader);
    GLint compiled = GL_FALSE;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &compiled);
    if (compiled != GL_TRUE) {
        error = std::string(kind == GL_VERTEX_SHADER ? "vertex" : "fragment") +
                " shader did not compile: " + first_log_line(shader, false);
        glDeleteShader(shader);
        return 0;
    }
    return shader;
}

}  // namespace

GLuint build_program(const char* vertex_source, const char* fragment_source, std::string& error) {
    const GLuint vertex = compile(GL_VERTEX_SHADER, vertex_source, error);
    if (vertex == 0) {
        return 0;
    }
    const GLuint fragment = compile(GL_FRAGMENT_SHADER, fragment_source, error);
    if (fragment == 0) {
        glDeleteShader(vertex);
        return 0;
    }
    const GLuint program = glCreateProgram();
    glAttachShader(program, vertex);
    glAttachShader(program, fragment);
    glLinkProgram(program);
    glDeleteShader(vertex);
    glDeleteShader(fragment);
    GLint linked = GL_FALSE;
    glGetProgramiv(program, GL_LINK_STATUS, &linked);
    if (linked != GL_TRUE) {
        error = "program did not link: " + first_log_line(program, true);
        glDeleteProgram(program);
        return 0;
    }
    return program;
}

}  // namespace engine::sdl
