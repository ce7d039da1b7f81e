// sdl_backend_frame.cpp: the real backend's frame loop: waiting while idle, gathering input,
// stepping the engine, readying the renderer for a board, drawing, keeping to the frame-rate cap;
// and in a browser's page, following the page (hidden, or its graphics context lost).
#include <SDL2/SDL.h>
#include <imgui_impl_opengl3.h>

#include <algorithm>
#include <optional>

#include "engine/engine.hpp"
#include "engine/insets.hpp"
#include "platform/sdl/browser_page.hpp"
#include "platform/sdl/content_scale.hpp"
#include "platform/sdl/gl_dialect.hpp"
#include "platform/sdl/sdl_backend.hpp"
#include "platform/sdl/sdl_backend_window.hpp"
#include "platform/sdl/x11_window.hpp"

namespace engine::sdl {

namespace {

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
// The scene renderer readies a board's drawing (see SceneRenderer::warm_up) for this long once
// the first frame is shown, and, if that was not enough, for this long in each frame after it
// while no scene is drawn.
constexpr double kFirstFrameWarmUpSeconds = 0.5;
constexpr double kWarmUpSecondsPerFrame = 0.004;

// The host's report of the safe insets, in points (report_safe_insets).
std::optional<Insets>& reported_safe_insets() {
    static std::optional<Insets> reported;
    return reported;
}

// No board shows (a menu, or no scene yet): the scene renderer is free to ready a board's
// drawing.
bool no_board_shows(const Engine& engine) {
    return engine.current_scene_kind() != SceneKind::Board;
}

// Whether the engine's pointer differs in anything the frame's input could have set.
bool pointer_differs(const PointerState& a, const PointerState& b) {
    return a.position != b.position || a.down != b.down || a.pressed != b.pressed ||
           a.released != b.released;
}

}  // namespace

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
        handle_event(event);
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
                         !w.renderer.warmed_up() && no_board_shows(engine_);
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
            if (w.renderer_started && no_board_shows(engine_)) {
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

void report_safe_insets(Insets points) {
    reported_safe_insets() = points;
}

}  // namespace engine::sdl
