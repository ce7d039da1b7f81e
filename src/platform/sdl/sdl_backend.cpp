// sdl_backend.cpp: the real backend's window, input, frame pacing, drawing and screenshots.
#include "platform/sdl/sdl_backend.hpp"

#include <SDL2/SDL.h>
#include <imgui.h>
#include <imgui_impl_opengl3.h>
#include <imgui_impl_sdl.h>
#include <stb_image_write.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <cmath>
#include <limits>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/camera.hpp"
#include "platform/look.hpp"
#include "platform/sdl/browser_page.hpp"
#include "platform/sdl/content_scale.hpp"
#include "platform/sdl/gl_dialect.hpp"
#include "platform/sdl/imgui_widgets.hpp"
#include "platform/sdl/partial_present.hpp"
#include "platform/sdl/scene_renderer.hpp"
#include "platform/sdl/window_fit.hpp"
#include "platform/sdl/x11_window.hpp"

namespace engine::sdl {

namespace {

constexpr const char* kWindowTitle = "Alquerque 3D";
// The longest frame the engine is stepped by: a stall (a dragged window, a debugger) does not
// make the game jump.
constexpr double kLongestStep = 0.1;
// After this many idle frames in a row the loop waits for events instead of polling ...
constexpr int kIdleFramesBeforeWaiting = 30;
// ... for at most this long, so that the engine's tasks (the playlist's 1 s check) keep time.
constexpr int kIdleWaitMilliseconds = 100;
// In a browser's page, an idle loop sleeps until the engine's next task is due (a hair after it,
// so that the task is due when the loop wakes), at most this long: an update that keeps time by
// itself still gets a frame a second.
constexpr double kLongestPageWait = 1.0;
constexpr double kTaskWakeMargin = 0.002;
// The frame rate kept when vsync does not pace the frames.
constexpr double kCappedFramesPerSecond = 60.0;
// The scene renderer readies a board's drawing (see SceneRenderer::warm_up) for this long once
// the first frame is shown, and, if that was not enough, for this long in each frame after it
// while no scene is drawn.
constexpr double kFirstFrameWarmUpSeconds = 0.5;
constexpr double kWarmUpSecondsPerFrame = 0.004;
// How long the demo advert stays up unless the player closes it first.
constexpr double kAdvertSeconds = 5.0;

double now_seconds() {
    return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

// A fingerprint (FNV-1a over the bytes) of what ImGui draws with besides the vertices: the
// display size, the indices and the commands. Equal fingerprints (and vertex counts) let a frame
// compare the vertices alone.
std::uint64_t draw_data_layout(const ImDrawData& data) {
    std::uint64_t hash = 0xcbf29ce484222325ULL;
    const auto mix_bytes = [&](const void* bytes, std::size_t count) {
        const auto* byte = static_cast<const unsigned char*>(bytes);
        for (std::size_t k = 0; k < count; ++k) {
            hash = (hash ^ byte[k]) * 0x100000001b3ULL;
        }
    };
    mix_bytes(&data.DisplaySize, sizeof(data.DisplaySize));
    for (int l = 0; l < data.CmdListsCount; ++l) {
        const ImDrawList& list = *data.CmdLists[l];
        mix_bytes(list.IdxBuffer.Data,
                  static_cast<std::size_t>(list.IdxBuffer.Size) * sizeof(ImDrawIdx));
        for (const ImDrawCmd& command : list.CmdBuffer) {
            mix_bytes(&command.ClipRect, sizeof(command.ClipRect));
            mix_bytes(&command.TextureId, sizeof(command.TextureId));
            mix_bytes(&command.ElemCount, sizeof(command.ElemCount));
            mix_bytes(&command.IdxOffset, sizeof(command.IdxOffset));
            mix_bytes(&command.VtxOffset, sizeof(command.VtxOffset));
        }
    }
    return hash;
}

}  // namespace

// How a frame's widgets differ from those the back buffer shows: their layout (then every pixel
// may differ), or the boxes around the vertices that changed (none when they draw alike).
struct WidgetChanges {
    bool layout_changed = false;
    PixelBoxes boxes;

    bool any() const { return layout_changed || !boxes.empty(); }
};

// The widgets as the back buffer shows them: each draw list's vertices and the layout's
// fingerprint.
struct WidgetsShown {
    std::vector<std::vector<ImDrawVert>> vertices;
    std::uint64_t layout = 0;
    bool valid = false;

    // Where `data` draws otherwise than what is shown, in GL window coordinates of a
    // framebuffer of `size`: around every vertex that changed, where it was and where it is;
    // or that the layout changed.
    WidgetChanges changes(const ImDrawData& data, glm::ivec2 size) const {
        WidgetChanges changed;
        if (!valid || draw_data_layout(data) != layout ||
            static_cast<std::size_t>(data.CmdListsCount) != vertices.size()) {
            changed.layout_changed = true;
            return changed;
        }
        glm::vec2 low(std::numeric_limits<float>::max());
        glm::vec2 high(std::numeric_limits<float>::lowest());
        for (int l = 0; l < data.CmdListsCount; ++l) {
            const ImVector<ImDrawVert>& now = data.CmdLists[l]->VtxBuffer;
            const std::vector<ImDrawVert>& before = vertices[static_cast<std::size_t>(l)];
            if (static_cast<std::size_t>(now.Size) != before.size()) {
                changed.layout_changed = true;
                return changed;
            }
            for (std::size_t k = 0; k < before.size(); ++k) {
                const ImDrawVert& a = before[k];
                const ImDrawVert& b = now[static_cast<int>(k)];
                if (a.pos.x != b.pos.x || a.pos.y != b.pos.y || a.uv.x != b.uv.x ||
                    a.uv.y != b.uv.y || a.col != b.col) {
                    for (const ImVec2& at : {a.pos, b.pos}) {
                        low = glm::min(low, glm::vec2(at.x, at.y));
                        high = glm::max(high, glm::vec2(at.x, at.y));
                    }
                }
            }
        }
        if (low.x <= high.x) {
            // ImGui's rows run down from the top; a pixel to spare for its antialiased edges.
            const glm::vec2 limit(size);
            const glm::vec2 from = glm::clamp(glm::floor(low) - 2.0f, glm::vec2(0.0f), limit);
            const glm::vec2 to = glm::clamp(glm::ceil(high) + 2.0f, glm::vec2(0.0f), limit);
            changed.boxes.add({{static_cast<int>(from.x), size.y - static_cast<int>(to.y)},
                               {static_cast<int>(to.x), size.y - static_cast<int>(from.y)}});
        }
        return changed;
    }

    void keep(const ImDrawData& data) {
        vertices.resize(static_cast<std::size_t>(data.CmdListsCount));
        for (int l = 0; l < data.CmdListsCount; ++l) {
            const ImVector<ImDrawVert>& now = data.CmdLists[l]->VtxBuffer;
            vertices[static_cast<std::size_t>(l)].assign(now.begin(), now.end());
        }
        layout = draw_data_layout(data);
        valid = true;
    }
};

namespace {

// The font atlas as a texture of one channel, its coverage, that samples as white with that
// alpha: what ImGui's own texture holds in four channels, in a quarter of the memory (at 4K its
// four channels took 33 MB). It becomes the atlas's texture.
GLuint make_alpha_font_texture(ImFontAtlas& atlas) {
    unsigned char* pixels = nullptr;
    int width = 0;
    int height = 0;
    atlas.GetTexDataAsAlpha8(&pixels, &width, &height);
    GLint bound = 0;
    glGetIntegerv(GL_TEXTURE_BINDING_2D, &bound);
    GLuint texture = 0;
    glGenTextures(1, &texture);
    glBindTexture(GL_TEXTURE_2D, texture);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_SWIZZLE_R, GL_ONE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_SWIZZLE_G, GL_ONE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_SWIZZLE_B, GL_ONE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_SWIZZLE_A, GL_RED);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glPixelStorei(GL_UNPACK_ROW_LENGTH, 0);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_R8, width, height, 0, GL_RED, GL_UNSIGNED_BYTE, pixels);
    glBindTexture(GL_TEXTURE_2D, static_cast<GLuint>(bound));
    atlas.SetTexID(reinterpret_cast<ImTextureID>(static_cast<std::intptr_t>(texture)));
    return texture;
}

// Draws ImGui's draw data only inside `box` (GL window coordinates of a framebuffer
// `framebuffer_height` high), by narrowing every command's clip rectangle for the one call.
void render_draw_data_in(ImDrawData& data, const PixelBox& box, int framebuffer_height) {
    const ImVec4 keep(
        static_cast<float>(box.min.x), static_cast<float>(framebuffer_height - box.max.y),
        static_cast<float>(box.max.x), static_cast<float>(framebuffer_height - box.min.y));
    std::vector<ImVec4> clips;
    for (int l = 0; l < data.CmdListsCount; ++l) {
        for (ImDrawCmd& command : data.CmdLists[l]->CmdBuffer) {
            clips.push_back(command.ClipRect);
            command.ClipRect = {
                std::max(command.ClipRect.x, keep.x), std::max(command.ClipRect.y, keep.y),
                std::min(command.ClipRect.z, keep.z), std::min(command.ClipRect.w, keep.w)};
        }
    }
    ImGui_ImplOpenGL3_RenderDrawData(&data);
    std::size_t next = 0;
    for (int l = 0; l < data.CmdListsCount; ++l) {
        for (ImDrawCmd& command : data.CmdLists[l]->CmdBuffer) {
            command.ClipRect = clips[next++];
        }
    }
}

// SDL tries every video driver it has, down to an offscreen one that shows nothing, and trying
// Wayland without a Wayland display prints to stderr. Unless the environment chooses, only the
// displays that the environment names are tried: X11 first, as SDL would.
void choose_video_driver() {
    const auto named = [](const char* name) {
        const char* value = SDL_getenv(name);
        return value != nullptr && value[0] != '\0';
    };
    if (named("SDL_VIDEODRIVER")) {
        return;
    }
    std::string drivers;
    if (named("DISPLAY")) {
        drivers = "x11";
    }
    if (named("WAYLAND_DISPLAY")) {
        drivers += drivers.empty() ? "wayland" : ",wayland";
    }
    if (!drivers.empty()) {
        SDL_SetHint(SDL_HINT_VIDEODRIVER, drivers.c_str());
    }
}

// The engine's screen size for a window's size: never empty, so that layouts never divide by
// zero (a window can be squeezed to nothing).
glm::vec2 screen_size_of(glm::ivec2 window_size) {
    return glm::max(glm::vec2(window_size), glm::vec2(1.0f));
}

// The game's key for an SDL key; Android's back key is Escape, the way back.
std::optional<Key> game_key(SDL_Keycode key) {
    switch (key) {
        case SDLK_ESCAPE:
        case SDLK_AC_BACK:
            return Key::Escape;
        case SDLK_TAB:
            return Key::Tab;
        case SDLK_LEFT:
            return Key::Left;
        case SDLK_RIGHT:
            return Key::Right;
        case SDLK_UP:
            return Key::Up;
        case SDLK_DOWN:
            return Key::Down;
        case SDLK_RETURN:
        case SDLK_KP_ENTER:
            return Key::Enter;
        case SDLK_SPACE:
            return Key::Space;
        case SDLK_t:
            return Key::T;
        case SDLK_h:
            return Key::H;
        default:
            return std::nullopt;
    }
}

// Whether the renderer's name is one of Mesa's software rasterisers or the browsers'
// (SwiftShader).
bool is_software_renderer(const std::string& renderer) {
    for (const char* name :
         {"llvmpipe", "softpipe", "swrast", "Software Rasterizer", "SwiftShader"}) {
        if (renderer.find(name) != std::string::npos) {
            return true;
        }
    }
    return false;
}

// The host's report of the safe insets, in points (report_safe_insets).
std::optional<Insets>& reported_safe_insets() {
    static std::optional<Insets> reported;
    return reported;
}

// Whether the engine's pointer differs in anything the frame's input could have set.
bool pointer_differs(const PointerState& a, const PointerState& b) {
    return a.position != b.position || a.down != b.down || a.pressed != b.pressed ||
           a.released != b.released;
}

}  // namespace

// What start() opens, in the order it opens it; stop() closes what is open in reverse.
struct SdlBackend::Window {
    bool sdl_started = false;
    SDL_Window* window = nullptr;
    SDL_GLContext context = nullptr;
    bool imgui_context = false;
    bool imgui_sdl = false;
    bool imgui_gl = false;
    bool renderer_started = false;
    // A frame has been drawn and presented since the window opened.
    bool presented = false;
    // The shortest frame the loop keeps to (vsync paces it too, where it works).
    double frame_period = 1.0 / kCappedFramesPerSecond;
    // The finger that drives the pointer, while one is down.
    bool finger_down = false;
    SDL_FingerID finger = 0;
    PointerLook pointer;
    SceneRenderer renderer;
    WidgetPainter painter;
    // The widgets' font atlas as one channel (make_alpha_font_texture), where the context has
    // swizzles; 0 while ImGui's own four-channel texture serves.
    GLuint font_texture = 0;
    // Shows only the changed parts of a frame, where the window can; the back buffer then
    // always holds the whole last frame.
    PartialPresenter presenter;
    // The last frame drawn was shown through the presenter, not swapped.
    bool shown_partially = false;
    // What the back buffer holds: the widgets and the size it was drawn at; a frame after an
    // expose or a resize draws everything.
    WidgetsShown widgets_shown;
    glm::ivec2 shown_size{0};
    bool needs_whole_frame = true;
    // The prepared frame: the framebuffer's size and how its widgets differ from those shown.
    glm::ivec2 drawable_size{0};
    WidgetChanges widget_changes;
    // The back buffer may not match the window (an X error lost a present): the next frame is
    // swapped before it is drawn, and drawn whole.
    bool buffer_stale = false;
    // The X11 window behind SDL's, when there is one, and the X errors already seen.
    X11Window x11;
    std::uint64_t x_errors = 0;
    // The window covers its display by itself (fullscreen where no window manager runs), and
    // where it was before.
    bool covering = false;
    SDL_Rect windowed{0, 0, 0, 0};
    // The window's size (window units) that the engine was last stepped at.
    glm::ivec2 stepped_size{0};
    // The game runs in a browser's page, which it listens to; there the graphics context may
    // be lost (nothing is drawn until it is back), and the losses seen so far.
    bool in_page = false;
    bool graphics_lost = false;
    int context_losses = 0;

    bool open_gl_window(glm::ivec2 size, Uint32 flags, int samples);
    void close_gl_window();
    // The window's size in window units as the display has it now: the X server's where there
    // is one (SDL's own runs ahead of it while a fullscreen request waits for the window
    // manager, and stays wrong where none runs), else SDL's.
    glm::ivec2 size_now() const;
};

glm::ivec2 SdlBackend::Window::size_now() const {
    if (const std::optional<glm::ivec2> size = x11.size()) {
        return *size;
    }
    int width = 0;
    int height = 0;
    SDL_GetWindowSize(window, &width, &height);
    return {width, height};
}

// Opens a window of `flags` with an OpenGL 3.3 core context of `samples` samples a pixel
// (0: no multisampling), and makes the context current. False, with nothing left open, when
// the display has no such window.
bool SdlBackend::Window::open_gl_window(glm::ivec2 size, Uint32 flags, int samples) {
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, gl_dialect::kContextMajor);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, gl_dialect::kContextMinor);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, gl_dialect::kEmbedded
                                                         ? SDL_GL_CONTEXT_PROFILE_ES
                                                         : SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_MULTISAMPLEBUFFERS, samples > 0 ? 1 : 0);
    SDL_GL_SetAttribute(SDL_GL_MULTISAMPLESAMPLES, samples);
    window = SDL_CreateWindow(kWindowTitle, SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, size.x,
                              size.y, flags);
    context = window != nullptr ? SDL_GL_CreateContext(window) : nullptr;
    if (context == nullptr || SDL_GL_MakeCurrent(window, context) != 0 ||
        !gl_dialect::context_suffices()) {
        close_gl_window();
        return false;
    }
    return true;
}

void SdlBackend::Window::close_gl_window() {
    if (context != nullptr) {
        SDL_GL_DeleteContext(context);
        context = nullptr;
    }
    if (window != nullptr) {
        SDL_DestroyWindow(window);
        window = nullptr;
    }
}

SdlBackend::SdlBackend(SdlConfig config)
    : config_(config),
      clips_(default_sounds_folder(),
             config.log_to_stderr ? static_cast<Log&>(stderr_log_) : static_cast<Log&>(null_log_)) {
    engine_.set_log(config.log_to_stderr ? static_cast<Log*>(&stderr_log_) : &null_log_);
    engine_.set_clips(&clips_);
    if (config.demo_ads) {
        engine_.set_ad_client(&demo_ads_);
    }
    engine_.set_screen_size(glm::vec2(config.window_size));
    engine_.set_can_quit(!kRunsInPage);
    if (!config_.ui_scale) {
        config_.ui_scale = scale_override(std::getenv("ALQUERQUE_UI_SCALE"));
    }
}

SdlBackend::~SdlBackend() {
    stop();
}

void SdlBackend::fit_window_to_display() {
    // The window opens centred on the first display (SDL_WINDOWPOS_CENTERED).
    SDL_Rect usable{};
    if (SDL_GetDisplayUsableBounds(0, &usable) != 0) {
        engine_.debug_log(std::string("window: the display's usable area is unknown: ") +
                          SDL_GetError());
        return;
    }
    const glm::ivec2 fitted = fit_window_to_area(config_.window_size, {usable.w, usable.h});
    if (fitted != config_.window_size) {
        engine_.debug_log("window: " + std::to_string(fitted.x) + "x" + std::to_string(fitted.y) +
                          " to fit the display's usable " + std::to_string(usable.w) + "x" +
                          std::to_string(usable.h));
        config_.window_size = fitted;
        engine_.set_screen_size(glm::vec2(fitted));
    }
}

// Step 1. SDL's video, on the display that the environment names: without it there is no
//         display. X errors are logged from here on. A default size is fitted to the display.
// Step 2. The window and its OpenGL 3.3 core context, with 4x multisampling if the display
//         offers it, else without. A software renderer gets none: there it would double the
//         time to the first frame and the cost of every frame. Which renderer it is shows
//         only once a context exists, so a hidden first window finds out.
// Step 3. Vsync if available, else the 60 fps cap alone.
// Step 4. ImGui with the game's fonts, and the scene renderer.
// Audio opens after the first frame is on screen (see frame()).
bool SdlBackend::start() {
    stop();
    window_ = std::make_unique<Window>();
    Window& w = *window_;
    const auto fail = [&](StartFailure why, std::string message) {
        start_failure_ = why;
        start_error_ = std::move(message);
        engine_.debug_log(start_error_);
        stop();
        return false;
    };
    // Step 1.
    SDL_SetHint(SDL_HINT_MOUSE_FOCUS_CLICKTHROUGH, "1");
    SDL_SetHint(SDL_HINT_VIDEO_MINIMIZE_ON_FOCUS_LOSS, "0");
    choose_video_driver();
    // Before SDL's video starts too: SDL's own handler, put in place as it starts, passes errors
    // on to the one it found.
    install_x11_error_handlers(&engine_.log(), config_.on_display_lost);
    if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_TIMER | SDL_INIT_EVENTS) != 0) {
        return fail(StartFailure::NoDisplay, std::string("no display: ") + SDL_GetError());
    }
    w.sdl_started = true;
    install_x11_error_handlers(&engine_.log(), config_.on_display_lost);
    if (config_.fit_to_display && !kRunsInPage) {
        fit_window_to_display();
    }

    // Step 2.
    const Uint32 flags =
        SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI | SDL_WINDOW_HIDDEN;
    if (!w.open_gl_window(config_.window_size, flags, 0)) {
        return fail(StartFailure::NoWindow, std::string("no window with an ") +
                                                gl_dialect::kContextName +
                                                " context: " + SDL_GetError());
    }
    const std::string renderer = gl_dialect::renderer_name();
    if (is_software_renderer(renderer)) {
        engine_.debug_log("window: no multisampling on the software renderer " + renderer);
    } else {
        w.close_gl_window();
        const bool multisampled = w.open_gl_window(config_.window_size, flags, 4);
        if (!multisampled && !w.open_gl_window(config_.window_size, flags, 0)) {
            return fail(StartFailure::NoWindow, std::string("no window with an ") +
                                                    gl_dialect::kContextName +
                                                    " context: " + SDL_GetError());
        }
        engine_.debug_log(multisampled ? "window: 4x multisampling" : "window: no multisampling");
    }
    if (w.x11.attach(w.window)) {
        // The window's ConfigureNotify events carry its size as the X server has it.
        SDL_EventState(SDL_SYSWMEVENT, SDL_ENABLE);
    }
    if (config_.whole_frames) {
        engine_.debug_log("window: every frame is drawn whole and swapped");
    } else if (is_software_renderer(renderer) && w.presenter.start(w.window)) {
        // A software rasteriser pays for every pixel it copies: show only what changed.
        engine_.debug_log("window: frames show only what changed (GLX_MESA_copy_sub_buffer)");
    }
    if (config_.fullscreen) {
        set_fullscreen(true);
    }
    SDL_ShowWindow(w.window);

    // Step 3.
    if (SDL_GL_SetSwapInterval(1) == 0) {
        SDL_DisplayMode mode;
        const int display = SDL_GetWindowDisplayIndex(w.window);
        if (display >= 0 && SDL_GetCurrentDisplayMode(display, &mode) == 0 &&
            mode.refresh_rate > 0) {
            w.frame_period = 1.0 / std::max(mode.refresh_rate, 30);
        }
        engine_.debug_log("window: vsync");
    } else {
        SDL_GL_SetSwapInterval(0);
        engine_.debug_log("window: no vsync, frames capped at 60 a second");
    }

    // Step 4.
    IMGUI_CHECKVERSION();
    ImGui::CreateContext();
    w.imgui_context = true;
    ImGuiIO& io = ImGui::GetIO();
    io.IniFilename = nullptr;
    io.LogFilename = nullptr;
    io.ConfigFlags |= ImGuiConfigFlags_NoMouseCursorChange;
    w.imgui_sdl = ImGui_ImplSDL2_InitForOpenGL(w.window, w.context);
    w.imgui_gl = w.imgui_sdl && ImGui_ImplOpenGL3_Init(gl_dialect::kImGuiGlslVersion);
    if (!w.imgui_gl) {
        return fail(StartFailure::NoWindow, "the widget layer could not start");
    }
    w.painter.load_fonts(engine_.log());
    if (!w.renderer.init(engine_)) {
        return fail(StartFailure::NoWindow, "the scene renderer could not start");
    }
    w.renderer_started = true;
    w.in_page = listen_to_page();

    w.stepped_size = w.size_now();
    engine_.set_screen_size(screen_size_of(w.stepped_size));
    engine_.set_ui_scale(window_units_per_point(w.window, config_.ui_scale));
    w.x_errors = x11_errors_seen();
    start_failure_ = StartFailure::None;
    start_error_.clear();
    idle_streak_ = 0;
    previous_step_time_ = -1.0;
    return true;
}

void SdlBackend::stop() {
    if (!window_) {
        return;
    }
    Window& w = *window_;
    engine_.set_audio_device(nullptr);
    audio_.close();
    if (w.context != nullptr) {
        SDL_GL_MakeCurrent(w.window, w.context);
    }
    w.presenter.stop();
    if (w.renderer_started) {
        w.renderer.shutdown();
    }
    if (w.font_texture != 0) {
        glDeleteTextures(1, &w.font_texture);
        w.font_texture = 0;
    }
    if (w.imgui_gl) {
        ImGui_ImplOpenGL3_Shutdown();
    }
    if (w.imgui_sdl) {
        ImGui_ImplSDL2_Shutdown();
    }
    if (w.imgui_context) {
        ImGui::DestroyContext();
    }
    w.close_gl_window();
    w.x11.detach();
    if (w.sdl_started) {
        SDL_Quit();
    }
    release_x11_error_handlers();
    window_.reset();
}

void SdlBackend::handle_event(const void* raw) {
    const SDL_Event& event = *static_cast<const SDL_Event*>(raw);
    Window& w = *window_;
    PointerLook& look = w.pointer;
    int width = 0;
    int height = 0;
    SDL_GetWindowSize(w.window, &width, &height);
    const auto finger_point = [&](const SDL_TouchFingerEvent& finger) {
        return glm::vec2(finger.x * static_cast<float>(width),
                         finger.y * static_cast<float>(height));
    };
    switch (event.type) {
        case SDL_QUIT:
            close_requested_ = true;
            break;
        case SDL_SYSWMEVENT:
            w.x11.note_event(event.syswm.msg);
            break;
        case SDL_WINDOWEVENT:
            if (event.window.event == SDL_WINDOWEVENT_CLOSE) {
                close_requested_ = true;
            } else if (event.window.event == SDL_WINDOWEVENT_LEAVE) {
                look.hovering = false;
            } else if (event.window.event == SDL_WINDOWEVENT_EXPOSED ||
                       event.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) {
                w.needs_whole_frame = true;
            }
            break;
        case SDL_KEYDOWN:
            if (event.key.repeat != 0) {
                break;
            }
            if (event.key.keysym.sym == SDLK_F11) {
                const bool fullscreen =
                    w.covering || (SDL_GetWindowFlags(w.window) & SDL_WINDOW_FULLSCREEN) != 0;
                set_fullscreen(!fullscreen);
            } else if (const std::optional<Key> key = game_key(event.key.keysym.sym)) {
                engine_.key_pressed(*key);
            }
            break;
        // A finger also makes SDL send mouse events (which == SDL_TOUCH_MOUSEID): the finger
        // events below already carry it.
        case SDL_MOUSEMOTION:
            if (event.motion.which != SDL_TOUCH_MOUSEID) {
                const glm::vec2 point(event.motion.x, event.motion.y);
                feed_.move(point);
                look.hovering = true;
                look.position = point;
            }
            break;
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP:
            if (event.button.which != SDL_TOUCH_MOUSEID && event.button.button == SDL_BUTTON_LEFT) {
                const glm::vec2 point(event.button.x, event.button.y);
                const bool down = event.type == SDL_MOUSEBUTTONDOWN;
                if (down) {
                    feed_.press(point);
                    look.held_from = point;
                } else {
                    feed_.release(point);
                }
                look.held = down;
                look.hovering = true;
                look.position = point;
                // A drag that leaves the window still ends in it.
                SDL_CaptureMouse(down ? SDL_TRUE : SDL_FALSE);
            }
            break;
        case SDL_FINGERDOWN:
            if (!w.finger_down) {
                w.finger_down = true;
                w.finger = event.tfinger.fingerId;
                const glm::vec2 point = finger_point(event.tfinger);
                feed_.press(point);
                look = {false, point, true, point};
            }
            break;
        case SDL_FINGERMOTION:
            if (w.finger_down && event.tfinger.fingerId == w.finger) {
                const glm::vec2 point = finger_point(event.tfinger);
                feed_.move(point);
                look.position = point;
            }
            break;
        case SDL_FINGERUP:
            if (w.finger_down && event.tfinger.fingerId == w.finger) {
                w.finger_down = false;
                const glm::vec2 point = finger_point(event.tfinger);
                feed_.release(point);
                look.position = point;
                look.held = false;
            }
            break;
        default:
            break;
    }
}

// Step 1. Putting the window back from covering its display: where it was.
// Step 2. Where no window manager runs (or only one that does not offer fullscreen, such as
//         twm), covering the display: the window moves to the display's corner and takes its
//         size.
// Step 3. Elsewhere, SDL's fullscreen request; the window manager resizes the window when it
//         acts on it, and the frames follow the window's own size until then.
void SdlBackend::set_fullscreen(bool fullscreen) {
    Window& w = *window_;
    w.needs_whole_frame = true;
    // Step 1.
    if (w.covering) {
        if (!fullscreen) {
            SDL_SetWindowSize(w.window, w.windowed.w, w.windowed.h);
            SDL_SetWindowPosition(w.window, w.windowed.x, w.windowed.y);
            w.covering = false;
            engine_.debug_log("window: back from covering the display");
        }
        return;
    }
    // Step 2.
    SDL_Rect bounds;
    const int display = SDL_GetWindowDisplayIndex(w.window);
    if (w.x11.attached() && !w.x11.window_manager_running() && display >= 0 &&
        SDL_GetDisplayBounds(display, &bounds) == 0) {
        if (fullscreen) {
            SDL_GetWindowPosition(w.window, &w.windowed.x, &w.windowed.y);
            SDL_GetWindowSize(w.window, &w.windowed.w, &w.windowed.h);
            SDL_SetWindowPosition(w.window, bounds.x, bounds.y);
            SDL_SetWindowSize(w.window, bounds.w, bounds.h);
            SDL_RaiseWindow(w.window);
            w.covering = true;
            engine_.debug_log(
                "window: no window manager offers fullscreen, the window covers the display (" +
                std::to_string(bounds.w) + "x" + std::to_string(bounds.h) + ")");
        }
        return;
    }
    // Step 3.
    if (SDL_SetWindowFullscreen(w.window, fullscreen ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0) != 0) {
        engine_.debug_log(std::string("window: fullscreen failed: ") + SDL_GetError());
    }
}

int SdlBackend::advert_seconds_left() {
    if (!config_.demo_ads || !demo_ads_.interstitial_showing()) {
        return 0;
    }
    const double now = now_seconds();
    if (demo_ads_.shown_count() != advert_shown_count_) {
        advert_shown_count_ = demo_ads_.shown_count();
        advert_started_time_ = now;
    }
    const double left = kAdvertSeconds - (now - advert_started_time_);
    if (left <= 0.0) {
        demo_ads_.dismiss();
        return 0;
    }
    return static_cast<int>(std::ceil(left));
}

// Step 1. The frame's size: the window's own (see Window::size_now) in framebuffer pixels. A
//         window squeezed to nothing prepares nothing, and draws nothing.
// Step 2. The widgets and the advert become ImGui's draw data (nothing is drawn yet), compared
//         with what the back buffer shows.
// Step 3. The scene renderer gathers its draws and plans the frame against its kept images.
bool SdlBackend::prepare_frame() {
    Window& w = *window_;
    // Step 1.
    int sdl_width = 0;
    int sdl_height = 0;
    int sdl_pixels_wide = 0;
    int sdl_pixels_high = 0;
    SDL_GetWindowSize(w.window, &sdl_width, &sdl_height);
    SDL_GL_GetDrawableSize(w.window, &sdl_pixels_wide, &sdl_pixels_high);
    const glm::vec2 pixel_ratio =
        sdl_width > 0 && sdl_height > 0 && sdl_pixels_wide > 0 && sdl_pixels_high > 0
            ? glm::vec2(static_cast<float>(sdl_pixels_wide) / static_cast<float>(sdl_width),
                        static_cast<float>(sdl_pixels_high) / static_cast<float>(sdl_height))
            : glm::vec2(1.0f);
    const glm::ivec2 size(glm::round(glm::vec2(w.size_now()) * pixel_ratio));
    w.drawable_size = size;
    if (size.x < 1 || size.y < 1) {
        return false;
    }
    const glm::vec2 framebuffer{static_cast<float>(size.x), static_cast<float>(size.y)};
    const bool advert_up = config_.demo_ads && demo_ads_.interstitial_showing();

    // Step 2. The first call makes ImGui's GL objects, the font texture among them.
    ImGui_ImplOpenGL3_NewFrame();
    ImFontAtlas& atlas = *ImGui::GetIO().Fonts;
    const bool fonts_changed = w.painter.prepare_fonts(
        engine_, pixel_ratio, advert_up ? std::optional<glm::vec2>(framebuffer) : std::nullopt);
    if (fonts_changed || (gl_dialect::kSwizzles && w.font_texture == 0)) {
        ImGui_ImplOpenGL3_DestroyFontsTexture();
        if (gl_dialect::kSwizzles) {
            glDeleteTextures(1, &w.font_texture);
            w.font_texture = make_alpha_font_texture(atlas);
        } else {
            ImGui_ImplOpenGL3_CreateFontsTexture();
        }
        w.needs_whole_frame = w.needs_whole_frame || fonts_changed;
    }
    // The atlas lives on the GPU now; its CPU copy is made again only when it grows.
    if (atlas.TexPixelsAlpha8 != nullptr || atlas.TexPixelsRGBA32 != nullptr) {
        atlas.ClearTexData();
    }
    ImGui_ImplSDL2_NewFrame();
    // ImGui draws in framebuffer pixels, one to one.
    ImGuiIO& io = ImGui::GetIO();
    io.DisplaySize = {framebuffer.x, framebuffer.y};
    io.DisplayFramebufferScale = {1.0f, 1.0f};
    ImGui::NewFrame();
    w.painter.draw_widgets(engine_, pixel_ratio, w.pointer);
    if (advert_up) {
        w.painter.draw_advert(framebuffer, advert_seconds_left());
    }
    ImGui::Render();
    w.widget_changes = w.widgets_shown.changes(*ImGui::GetDrawData(), size);

    // Step 3.
    const bool scene_changes = w.renderer_started && w.renderer.prepare(engine_, size);
    return scene_changes || w.widget_changes.any();
}

// Step 1. The frame is drawn and shown whole unless the window shows parts of frames, the back
//         buffer holds the last frame at this size and the widgets keep their layout. At a new
//         size, or after an X error, a swap first lets the GL driver take up the window's size
//         (copying parts of a back buffer of another size fails with an X error), so that the
//         first frame at it is drawn whole into a back buffer of its size.
// Step 2. The scene renderer brings its image up to date. What changed is where it did, joined
//         with where the widgets did: the scene image is copied there and the widgets are drawn
//         over it, clipped to it.
// Step 3. Keep the frame for a screenshot, then show it: what changed, or a swap.
void SdlBackend::draw() {
    Window& w = *window_;
    const glm::ivec2 size = w.drawable_size;
    if (size.x < 1 || size.y < 1) {
        w.needs_whole_frame = true;
        return;
    }
    ImDrawData& widgets = *ImGui::GetDrawData();

    // Step 1.
    const bool resized = size != w.shown_size;
    if (w.presenter.active() && (resized || w.buffer_stale)) {
        // Shows the last frame again (or nothing, the first time); the back buffer it leaves
        // holds nothing to build on.
        SDL_GL_SwapWindow(w.window);
    }
    const bool whole = !w.presenter.active() || w.needs_whole_frame || resized || w.buffer_stale ||
                       w.widget_changes.layout_changed;
    w.buffer_stale = false;

    // Step 2. Without a scene image the renderer draws straight into the window's framebuffer.
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    PixelBoxes changed = w.renderer.render();
    if (whole) {
        changed.clear();
        changed.add(PixelBox::whole(size));
    } else {
        changed.add(w.widget_changes.boxes);
    }
    w.renderer.copy_to_target(changed);
    if (whole) {
        ImGui_ImplOpenGL3_RenderDrawData(&widgets);
    } else {
        for (const PixelBox& box : changed.boxes()) {
            render_draw_data_in(widgets, box, size.y);
        }
    }
    w.needs_whole_frame = false;
    w.shown_size = size;
    w.widgets_shown.keep(widgets);

    // Step 3.
    if (config_.keep_last_frame) {
        last_frame_size_ = size;
        last_frame_pixels_.resize(static_cast<std::size_t>(size.x) *
                                  static_cast<std::size_t>(size.y) * 3);
        glBindFramebuffer(GL_READ_FRAMEBUFFER, 0);
        glReadBuffer(GL_BACK);
        glPixelStorei(GL_PACK_ALIGNMENT, 1);
        glReadPixels(0, 0, size.x, size.y, GL_RGB, GL_UNSIGNED_BYTE, last_frame_pixels_.data());
    }
    w.shown_partially = w.presenter.active();
    if (w.presenter.active()) {
        w.presenter.present(changed.boxes());
    } else {
        SDL_GL_SwapWindow(w.window);
    }
}

// Step 1. Wait for events (at most 100 ms) once nothing has happened for a while; in a browser's
//         page, for the page's next event or until the engine's next task is due. There, too,
//         follow the page: hidden, it sleeps until shown; without a graphics context nothing is
//         drawn.
// Step 2. Gather the window's events (key presses go to the engine as they come); hand the
//         pointer what this frame may take.
// Step 3. Step the engine at the window's size, by the wall time since the last step, at most
//         0.1 s (in a page, 0.1 s more than it slept).
// Step 4. While the menu shows, ready the scene renderer for a board (the first frame does most
//         of it, once it is shown). Prepare the frame: the widgets' draw data and the scene
//         renderer's plan say whether anything visible changed. The frame is idle when nothing
//         came in, nothing visible changed and no work asked for the next frame. Draw and
//         present when something visible changed or the window needs it.
// Step 5. Keep to the frame-rate cap.
bool SdlBackend::frame() {
    if (!window_) {
        return false;
    }
    Window& w = *window_;
    const double frame_begin = now_seconds();
    // Step 1.
    double waited = 0.0;
    if (idle_streak_ >= kIdleFramesBeforeWaiting) {
        if (!w.in_page || !wait_in_page(page_wait_seconds())) {
            SDL_WaitEventTimeout(nullptr, kIdleWaitMilliseconds);
        }
        waited = now_seconds() - frame_begin;
    }
    if (w.in_page) {
        follow_page();
        waited = now_seconds() - frame_begin;
    }
    const double work_begin = frame_begin + waited;

    // Step 2.
    bool had_event = false;
    SDL_Event event;
    while (SDL_PollEvent(&event) != 0) {
        // The X server's own events (SDL_SYSWMEVENT) count only through the size they carry.
        had_event = had_event || event.type != SDL_SYSWMEVENT;
        handle_event(&event);
    }
    feed_.apply_frame(engine_.pointer());
    // Against the pointer as the last frame left it, so that input put on the engine's pointer
    // from elsewhere (a script) counts too.
    const bool pointer_changed = pointer_differs(settled_pointer_, engine_.pointer());

    // Step 3. Errors that earlier presents caused came in with the events: such a frame asks
    // the X server for the window's size again and is drawn again whole.
    const bool x_error = x11_errors_seen() != w.x_errors;
    if (x_error) {
        w.x_errors = x11_errors_seen();
        w.buffer_stale = true;
        w.needs_whole_frame = true;
        w.x11.refresh();
    }
    const glm::ivec2 window_size = w.size_now();
    const bool size_changed = window_size != w.stepped_size;
    w.stepped_size = window_size;
    engine_.set_screen_size(screen_size_of(window_size));
    engine_.set_ui_scale(window_units_per_point(w.window, config_.ui_scale));
    if (const std::optional<Insets>& points = reported_safe_insets()) {
        const float scale = engine_.ui_scale();
        engine_.set_safe_insets({points->top * scale, points->right * scale, points->bottom * scale,
                                 points->left * scale});
    }
    const double step_time = now_seconds();
    // A page's deliberate sleep is no stall: the step covers it.
    const double longest_step = w.in_page ? kLongestStep + waited : kLongestStep;
    const double dt = previous_step_time_ < 0.0
                          ? 1.0 / kCappedFramesPerSecond
                          : std::clamp(step_time - previous_step_time_, 0.0, longest_step);
    previous_step_time_ = step_time;
    advert_seconds_left();
    const long loads_before = engine_.scene_load_count();
    engine_.step(dt);
    settled_pointer_ = engine_.pointer();
    for (const std::string& text : engine_.take_announcements()) {
        say_in_page(text);
    }

    // Step 4.
    // Without a context nothing is prepared or drawn.
    const bool warming = !w.graphics_lost && w.presented && w.renderer_started &&
                         !w.renderer.warmed_up() && main_camera(engine_) == nullptr;
    if (warming) {
        warm_up_renderer(kWarmUpSecondsPerFrame);
    }
    const bool visible_change = !w.graphics_lost && prepare_frame();
    const bool advert_up = config_.demo_ads && demo_ads_.interstitial_showing();
    const bool idle = !had_event && !size_changed && !x_error && !pointer_changed &&
                      feed_.empty() && engine_.keys_this_frame().empty() && !visible_change &&
                      !advert_up && engine_.scene_load_count() == loads_before && !warming &&
                      !engine_.next_frame_requested();
    // A frame without a visible change would draw what the window already shows.
    const bool drawn = !w.graphics_lost && (visible_change || w.needs_whole_frame ||
                                            w.drawable_size != w.shown_size || !w.presented);
    if (drawn) {
        draw();
        if (!w.presented) {
            // Opening the audio output can take a tenth of a second (longer when it fails):
            // the window shows the game first. The music's first clip starts a second in.
            w.presented = true;
            if (audio_.open(engine_.log())) {
                engine_.set_audio_device(&audio_);
            }
            // The menu shows: the scene renderer readies a board's drawing now, the rest (on a
            // slow machine) in the frames that follow.
            if (w.renderer_started && main_camera(engine_) == nullptr) {
                warm_up_renderer(kFirstFrameWarmUpSeconds);
            }
        }
    }

    // Step 5.
    idle_streak_ = idle ? idle_streak_ + 1 : 0;
    const double worked = now_seconds() - work_begin;
    double capped = 0.0;
    // In a page, the frame after this one sleeps there until something happens: no cap first.
    const bool page_sleeps_next = w.in_page && idle_streak_ >= kIdleFramesBeforeWaiting;
    if (worked < w.frame_period && !page_sleeps_next) {
        const double before_delay = now_seconds();
        SDL_Delay(static_cast<Uint32>((w.frame_period - worked) * 1000.0));
        capped = now_seconds() - before_delay;
    }
    const double frame_end = now_seconds();
    last_frame_ = {frame_end - frame_begin - waited - capped, frame_end - frame_begin, idle, drawn,
                   drawn && w.shown_partially};
    return !close_requested_ && !engine_.quit_requested();
}

// Step 1. Hidden: the audio is held (the page's output too, so that the browser asks for no
//         sound) and the loop sleeps, drawing nothing, until the page shows again. The game
//         then goes on from where it was, its next step as short as a frame.
// Step 2. A loss of the graphics context: nothing is drawn until the browser gives it back;
//         then every GL object is made again.
void SdlBackend::follow_page() {
    Window& w = *window_;
    PageState page = look_at_page();
    // Step 1.
    if (page.hidden) {
        audio_.set_held(true);
        run_page_audio(false);
        engine_.debug_log("page hidden: audio paused");
        while (page.hidden) {
            wait_in_page(-1.0);
            page = look_at_page();
        }
        audio_.set_held(false);
        run_page_audio(true);
        engine_.debug_log("page shown: audio resumed");
        previous_step_time_ = -1.0;
        w.needs_whole_frame = true;
    }
    // Step 2.
    if (page.context_losses != w.context_losses) {
        w.context_losses = page.context_losses;
        if (!w.graphics_lost) {
            w.graphics_lost = true;
            engine_.debug_log("window: the graphics context is lost, nothing is drawn");
        }
    }
    if (w.graphics_lost && !page.context_lost) {
        rebuild_graphics();
    }
}

// Step 1. The page's GL layer takes up the context's extensions again.
// Step 2. ImGui's GL side starts again, and makes its device objects (the font atlas's texture
//         among them) in its next frame; the scene renderer forgets its objects, images and
//         plans and makes them again.
// Step 3. What the window showed is gone: the next frame is drawn whole.
void SdlBackend::rebuild_graphics() {
    Window& w = *window_;
    // Step 1.
    renew_page_graphics();
    // Step 2. A new start rather than new device objects alone: the backend also keeps the
    // sizes of its buffers, which new buffers do not have. Without it nothing can be drawn: the
    // frames stay undrawn, and the next one tries again.
    if (w.imgui_gl) {
        ImGui_ImplOpenGL3_Shutdown();
    }
    w.imgui_gl = ImGui_ImplOpenGL3_Init(gl_dialect::kImGuiGlslVersion);
    if (!w.imgui_gl) {
        engine_.debug_log("window: the widget layer could not start again, nothing is drawn");
        return;
    }
    if (w.renderer_started && !w.renderer.rebuild(engine_)) {
        w.renderer_started = false;
        engine_.debug_log(
            "window: the scene renderer could not start again, the scene is not drawn");
    }
    // Step 3.
    w.graphics_lost = false;
    w.widgets_shown = {};
    w.shown_size = {0, 0};
    w.needs_whole_frame = true;
    engine_.debug_log("window: the graphics context is back, everything is drawn again");
}

double SdlBackend::page_wait_seconds() const {
    const double longest = config_.scripted ? kIdleWaitMilliseconds / 1000.0 : kLongestPageWait;
    const std::optional<double> next = engine_.next_task_time();
    if (!next) {
        return longest;
    }
    const double since_step = previous_step_time_ < 0.0 ? 0.0 : now_seconds() - previous_step_time_;
    return std::clamp(*next - engine_.time() - since_step + kTaskWakeMargin, 0.0, longest);
}

void SdlBackend::warm_up_renderer(double seconds) {
    Window& w = *window_;
    int pixels_wide = 0;
    int pixels_high = 0;
    SDL_GL_GetDrawableSize(w.window, &pixels_wide, &pixels_high);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    if (w.renderer.warm_up(engine_, {pixels_wide, pixels_high}, seconds)) {
        w.needs_whole_frame = true;
    }
}

void SdlBackend::draw_whole_frame() {
    if (!window_) {
        return;
    }
    window_->needs_whole_frame = true;
    prepare_frame();
    draw();
}

bool SdlBackend::write_last_frame_png(const std::string& path, std::string& error) const {
    if (last_frame_pixels_.empty()) {
        error = "no frame was drawn";
        return false;
    }
    stbi_flip_vertically_on_write(1);
    const int row_bytes = last_frame_size_.x * 3;
    if (stbi_write_png(path.c_str(), last_frame_size_.x, last_frame_size_.y, 3,
                       last_frame_pixels_.data(), row_bytes) == 0) {
        error = "cannot write the file";
        return false;
    }
    return true;
}

void report_safe_insets(Insets points) {
    reported_safe_insets() = points;
}

}  // namespace engine::sdl
