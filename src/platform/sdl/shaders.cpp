// shaders.cpp: the GLSL sources of the scene renderer and their compile and link checks.
#include "platform/sdl/shaders.hpp"

#include <vector>

namespace engine::sdl {

// Holds the GLSL that draws the scene, its shadow depth and the screen copy, and turns a vertex
// and a fragment source into one linked program. The sources are written for desktop GLSL 3.30,
// and compile() passes each through gl_dialect::shader_source before the driver sees it. The
// vertex outputs meet the scene fragment shader's inputs by name and type, so a change to one side
// has to be made on the other. build_program() compiles, links and checks each step; on failure it
// deletes what it made and returns 0. It needs a current GL context.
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

namespace {

// The scene's fragment shader after its first lines, which say the GLSL version and define
// FINISH (0 matte, 1 wood, 2 glossy): each finish gets a program of its own, so that no
// fragment pays for another finish's work.
const char* const kSceneFragmentBody = R"(
in vec3 v_world;
in vec3 v_normal;
in vec4 v_shadow;

out vec4 out_colour;

uniform vec4 u_colour;
uniform bool u_glows;
uniform vec3 u_to_light;       // unit, toward the key light
uniform vec3 u_eye;
uniform sampler2DShadow u_shadow_map;
uniform vec2 u_shadow_spread;  // the penumbra's radius in shadow-map coordinates
uniform vec3 u_background;     // squared, as the lighting works
uniform vec2 u_haze;           // from the eye: where the scene starts to fade into the
                               // background, and where it is gone

// Lighting works on squared colours (a gamma of 2) and takes the root at the end.
const vec3 kKeyLight = vec3(1.00, 0.87, 0.70) * 2.2;
const vec3 kFillAbove = vec3(0.34, 0.34, 0.38);
const vec3 kFillBelow = vec3(0.12, 0.10, 0.08);
const vec3 kRoomAbove = vec3(0.95, 0.88, 0.78);
const vec3 kRoomBelow = vec3(0.10, 0.08, 0.06);

// Four taps on the penumbra's rim.
const vec2 kRim[4] = vec2[](vec2(-0.7, -0.7), vec2(0.7, -0.7), vec2(-0.7, 0.7), vec2(0.7, 0.7));

#if FINISH == 1
// Wood: growth rings around an axis along X, bent by slow waves, and fine streaks along the
// grain. Sines only: cheap on a software rasteriser.
vec3 wood(vec3 base, vec3 p) {
    float bend = sin(p.x * 0.9 + 1.7 * sin(p.z * 1.3 + p.y)) + 0.5 * sin(p.x * 2.3 - p.z * 0.7);
    float rings = fract(length(p.yz - vec2(-2.0, 0.3)) * 3.2 + bend * 0.45);
    float late = smoothstep(0.55, 0.75, rings) * (1.0 - smoothstep(0.85, 1.0, rings));
    float streak = sin(p.z * 97.0 + p.y * 61.0 + bend * 5.0) * sin(p.z * 37.0 + bend * 3.0);
    return base * (1.04 - 0.16 * late + 0.05 * streak);
}
#endif

// How much of the key light reaches this point: the share of the four rim taps around it that
// see the light, each tap already filtered between four texels.
float key_light_share() {
    vec3 at = v_shadow.xyz * 0.5 + 0.5;
    float lit = 0.0;
    for (int k = 0; k < 4; ++k) {
        lit += textureLod(u_shadow_map, vec3(at.xy + kRim[k] * u_shadow_spread, at.z), 0.0);
    }
    return at.z >= 1.0 ? 1.0 : 0.25 * lit;
}

void main() {
    vec3 n = normalize(v_normal);
    vec3 l = u_to_light;
    vec3 base = u_colour.rgb * u_colour.rgb;
#if FINISH == 1
    base = wood(base, v_world);
#endif
    float facing = max(dot(n, l), 0.0);
    vec3 key = kKeyLight * (u_glows ? 1.0 : key_light_share());
    vec3 colour = base * (mix(kFillBelow, kFillAbove, 0.5 + 0.5 * n.y) + key * facing);
#if FINISH != 0
    vec3 v = normalize(u_eye - v_world);
    float h1 = max(dot(n, normalize(l + v)), 0.0) * step(0.0, dot(n, l));
    float h2 = h1 * h1;
    float h4 = h2 * h2;
    float h8 = h4 * h4;
    float h16 = h8 * h8;
    float h32 = h16 * h16;
#endif
#if FINISH == 2
    float h128 = h32 * h32 * h32 * h32;
    float grazing = 1.0 - max(dot(n, v), 0.0);
    float grazing2 = grazing * grazing;
    float fresnel = 0.04 + 0.96 * grazing2 * grazing2 * grazing;
    vec3 room = mix(kRoomBelow, kRoomAbove, smoothstep(-0.2, 0.9, reflect(-v, n).y));
    colour += key * (1.4 * h128 + 0.06 * h16);
    colour += room * fresnel * 0.7;
#elif FINISH == 1
    colour += key * 0.06 * h32;
#endif
    if (u_glows) {
        colour += base * 0.35;
    }
    float haze = smoothstep(u_haze.x, u_haze.y, distance(v_world, u_eye));
    colour = mix(colour, u_background, haze);
    // A soft shoulder: lit white stays below full white, so that highlights still show on it.
    vec3 mapped = colour * (1.0 + colour * 0.0625) / (1.0 + colour);
    out_colour = vec4(sqrt(mix(1.35 * mapped, colour, haze)), u_colour.a);
}
)";

}  // namespace

// The finish selects the preprocessor blocks in the shared body: 1 brings in the wood grain and a
// faint highlight, 2 the sharp highlight and the room's reflection, and 0 leaves all of these out.
// Every finish ends in the same tone curve: a colour of 1.0 without haze becomes 1.35 * 1.0625 / 2
// = 0.717, and its root, 0.847, is written. Full haze bypasses the curve, so a distant surface
// ends exactly on the root of u_background.
std::string scene_fragment_shader(int finish) {
    // GLSL wants the version line ahead of everything else, and FINISH has to be defined before
    // the body's first #if, so the body can only come last.
    return "#version 330 core\n#define FINISH " + std::to_string(finish) + "\n" +
           kSceneFragmentBody;
}

// An empty main is enough, because GL stores the fragment's own depth when the shader does not
// write one. The outputs of the scene's vertex shader simply go unread here.
const char* const kDepthFragmentShader = R"(#version 330 core
void main() {}
)";

// The corners come from gl_VertexID alone, so a draw of three vertices needs no vertex buffer. Ids
// 0, 1 and 2 give corners (0,0), (2,0) and (0,2), hence positions (-1,-1), (3,-1) and (-1,3): one
// triangle that reaches past the screen and covers all of it.
const char* const kCopyVertexShader = R"(#version 330 core
void main() {
    vec2 corner = vec2(float((gl_VertexID << 1) & 2), float(gl_VertexID & 2));
    gl_Position = vec4(corner * 2.0 - 1.0, 0.0, 1.0);
}
)";

// gl_FragCoord lies at pixel centres, so for a target 800 wide the first pixel reads at 0.5 / 800.
// With a scale of 1 and a texture of the target's size, that is exactly a texel's centre.
// u_target_size must therefore be in framebuffer pixels.
const char* const kCopyFragmentShader = R"(#version 330 core
uniform sampler2D u_image;
uniform vec2 u_image_scale;
uniform vec2 u_target_size;
out vec4 out_colour;
void main() {
    out_colour = texture(u_image, gl_FragCoord.xy / u_target_size * u_image_scale);
}
)";

namespace {

// The first line of a shader's or program's info log.
std::string first_log_line(GLuint object, bool is_program) {
    // Starts at 0 so that a query that sets nothing reads as an empty log.
    GLint length = 0;
    if (is_program) {
        glGetProgramiv(object, GL_INFO_LOG_LENGTH, &length);
    } else {
        glGetShaderiv(object, GL_INFO_LOG_LENGTH, &length);
    }
    // The length counts the closing null, so 1 also means an empty log.
    if (length <= 1) {
        return "no message";
    }
    std::vector<char> text(static_cast<std::size_t>(length));
    if (is_program) {
        glGetProgramInfoLog(object, length, nullptr, text.data());
    } else {
        glGetShaderInfoLog(object, length, nullptr, text.data());
    }
    // Stops at the first null, so unused room at the end of the buffer does not get into the
    // message.
    std::string line(text.data());
    // Without a newline, find() gives npos and substr() keeps the whole text.
    line = line.substr(0, line.find('\n'));
    // A log that opens with a newline leaves an empty first line.
    return line.empty() ? "no message" : line;
}

// Compiles a shader written for desktop GLSL 3.30 in the context's dialect.
GLuint compile(GLenum kind, const char* desktop_source, std::string& error) {
    // The converted text needs a name of its own: source points into it until glShaderSource has
    // copied it.
    const std::string text = gl_dialect::shader_source(desktop_source);
    const char* source = text.c_str();
    const GLuint shader = glCreateShader(kind);
    glShaderSource(shader, 1, &source, nullptr);
    glCompileShader(shader);
    GLint compiled = GL_FALSE;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &compiled);
    if (compiled != GL_TRUE) {
        // The log belongs to the shader object, so it is read before the object is deleted.
        error = std::string(kind == GL_VERTEX_SHADER ? "vertex" : "fragment") +
                " shader did not compile: " + first_log_line(shader, false);
        glDeleteShader(shader);
        // GL gives no shader the name 0, which leaves it free to mean failure.
        return 0;
    }
    return shader;
}

}  // namespace

// The vertex shader goes first, so when both sources are broken only its message is reported. On
// success error is left as the caller passed it.
GLuint build_program(const char* vertex_source, const char* fragment_source, std::string& error) {
    const GLuint vertex = compile(GL_VERTEX_SHADER, vertex_source, error);
    if (vertex == 0) {
        return 0;
    }
    const GLuint fragment = compile(GL_FRAGMENT_SHADER, fragment_source, error);
    if (fragment == 0) {
        // The vertex shader has already compiled by now and would leak if it were not deleted on
        // this way out.
        glDeleteShader(vertex);
        return 0;
    }
    const GLuint program = glCreateProgram();
    glAttachShader(program, vertex);
    glAttachShader(program, fragment);
    glLinkProgram(program);
    // Deleting an attached shader only marks it; GL frees it along with the program. Doing this
    // before the link check covers both outcomes.
    glDeleteShader(vertex);
    glDeleteShader(fragment);
    GLint linked = GL_FALSE;
    glGetProgramiv(program, GL_LINK_STATUS, &linked);
    if (linked != GL_TRUE) {
        // As with a shader, the log has to be fetched while the program still exists.
        error = "program did not link: " + first_log_line(program, true);
        glDeleteProgram(program);
        return 0;
    }
    return program;
}

}  // namespace engine::sdl
