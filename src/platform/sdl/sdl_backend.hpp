// sdl_backend.hpp: the real backend: an SDL2 window with an OpenGL 3.3 core context (OpenGL ES
// 3.0, WebGL2, in the browser; gl_dialect.hpp holds the difference), mouse and touch fed to the
// engine's pointer, keys to the engine, the 3-D scene drawn by the SceneRenderer, the widgets by
// Dear ImGui, sound through SDL2_mixer, and the demo advert's interstitial. In the shape of an
// ImGui backend: start (init), frame (new frame: input, step, draw, present), stop (shutdown).
//
//   engine::sdl::SdlBackend backend({.window_size = {1280, 720}});
//   alq::register_all_scenes(backend.engine());
//   if (!backend.start()) return failure;          // backend.start_failure() says why
//   backend.engine().load_scene_now("Menu");
//   while (backend.frame()) {}
//   backend.stop();
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <glm/vec2.hpp>

#include "engine/ads.hpp"
#include "engine/backend.hpp"
#include "engine/clips.hpp"
#include "engine/engine.hpp"
#include "engine/insets.hpp"
#include "engine/log.hpp"
#include "platform/sdl/pointer_feed.hpp"
#include "platform/sdl/sdl_audio.hpp"

// SDL's event, as SDL declares it: the backend's callers need no SDL header.
union SDL_Event;
struct SDL_TouchFingerEvent;

namespace engine::sdl {

// How the window opens.
struct SdlConfig {
    // In window units (what mouse events report); the framebuffer may hold more pixels.
    glm::ivec2 window_size{1280, 720};
    // window_size is a default, not a size asked for: on a display too small for it, the
    // window opens at the largest size of its shape that shows whole (window_fit.hpp).
    bool fit_to_display = false;
    bool fullscreen = false;
    // The local demo advert client instead of the desktop default (no advert ever ready).
    bool demo_ads = false;
    // The debug log goes to stderr; otherwise nowhere.
    bool log_to_stderr = false;
    // Keeps a copy of every frame drawn, for write_last_frame_png().
    bool keep_last_frame = false;
    // Every frame is drawn whole and swapped, as on a GPU, even where the window could show
    // only the changed parts of a frame.
    bool whole_frames = false;
    // Runs when the connection to the display is lost (the X server ended), just before the
    // process exits with code 1: nothing of the window can be used any more.
    std::function<void()> on_display_lost = nullptr;
    // The window's units per point, which sizes the widgets; by default the environment's
    // ALQUERQUE_UI_SCALE (from 0.5 to 8), else read from the display (content_scale.hpp).
    std::optional<float> ui_scale = std::nullopt;
    // A script drives the frames: an idle frame in a page waits no longer than a desktop
    // window's does, rather than sleep until the game's next timer (a person's game sleeps
    // there; a script's frames come one after another).
    bool scripted = false;
};

// Why start() failed.
enum class StartFailure {
    None,
    // There is no display to open a window on (SDL's video could not start).
    NoDisplay,
    // A display, but no window with the GL context it asks for, OpenGL 3.3 core or in the
    // browser OpenGL ES 3.0 (or its drawing could not start).
    NoWindow,
};

// What the last frame did, for the frame statistics.
struct FrameReport {
    // The frame's wall time less the time it deliberately waited (for events while idle, or
    // for the frame-rate cap). With vsync, the swap's own wait is included.
    double busy_seconds = 0.0;
    // The frame's whole wall time, waits included.
    double wall_seconds = 0.0;
    // Nothing happened: no window event of any kind, no pointer change, no key, no scene load,
    // no advert showing, and nothing visible changed: the scene renderer's draws and camera are
    // those it shows, and the widgets draw as the window shows them.
    bool idle = false;
    // The frame was drawn and shown (a frame in which nothing visible changed is not).
    bool drawn = false;
    // It was shown by copying its changed parts to the window rather than by a swap.
    bool partial = false;
};

// The real backend. Owns its engine, the debug log, the audio device, the clip catalogue over
// the game's sound files and the demo advert client.
class SdlBackend final : public Backend {
public:
    explicit SdlBackend(SdlConfig config = {});
    SdlBackend(const SdlBackend&) = delete;
    SdlBackend& operator=(const SdlBackend&) = delete;
    ~SdlBackend() override;

    // Opens the window and its GL context (4x multisampling when the display offers it),
    // ImGui, the renderer and the audio (silent when there is no audio device).
    bool start() override;
    // One frame: wait for events when nothing has moved for a while, gather input, step the
    // engine by the measured time (at most 0.1 s), draw the scene, the widgets and the advert
    // overlay, present, and keep to the frame-rate cap. False once the window was closed or
    // the game asked to quit.
    bool frame() override;
    void stop() override;
    Engine& engine() override { return engine_; }

    StartFailure start_failure() const { return start_failure_; }
    // One line saying why start() failed.
    const std::string& start_error() const { return start_error_; }

    const FrameReport& last_frame() const { return last_frame_; }
    // The demo advert client (in use only with SdlConfig::demo_ads).
    DemoAdClient& demo_ads() { return demo_ads_; }

    // Draws the frame again, whole: what a screenshot keeps then owes nothing to what earlier
    // frames left in the back buffer. Needs a started window.
    void draw_whole_frame();
    // The last frame drawn, as rows of RGB bytes from the bottom up; empty before one is drawn
    // or without SdlConfig::keep_last_frame.
    const std::vector<std::uint8_t>& last_frame_pixels() const { return last_frame_pixels_; }
    // Writes the last frame drawn as a PNG. Needs SdlConfig::keep_last_frame and a frame.
    bool write_last_frame_png(const std::string& path, std::string& error) const;

private:
    struct Window;

    // Handles one SDL event: the pointer, the keys (F11 toggles fullscreen, the game's keys go
    // to the engine), the window closing.
    void handle_event(const SDL_Event& event);
    // The mouse's motion and left button; the mouse events that a finger makes are left to the
    // finger's own.
    void handle_mouse_event(const SDL_Event& event);
    // A finger down, moving or up.
    void handle_finger_event(const SDL_TouchFingerEvent& finger);
    // Opens the window with its GL context, shows it and sets its frame pacing. False, with
    // SDL's error set, when the display has no such window.
    bool open_window();
    // Shrinks a default window size that the display's usable area cannot show whole, with
    // room for the window manager's decorations.
    void fit_window_to_display();
    // Makes the window fullscreen or puts it back. Where no window manager runs, nothing would
    // act on SDL's fullscreen request, so the window itself covers its display.
    void set_fullscreen(bool fullscreen);
    // The demo advert: its countdown, and its dismissal once the time is up.
    int advert_seconds_left();
    // Builds the frame's widgets and advert and plans its scene, without drawing; true when
    // something visible changed since the frame the window shows: the scene's draws or camera,
    // or the widgets' vertices or layout.
    bool prepare_frame();
    // Draws the prepared frame into the back buffer and shows it: only where the scene or the
    // widgets changed, when the window can show parts of a frame and the widgets keep their
    // layout.
    void draw();
    // Lets the scene renderer ready a board's drawing for about `seconds`; the next frame is
    // then drawn whole.
    void warm_up_renderer(double seconds);
    // In a browser's page: holds the audio and sleeps while the page is hidden, and stops the
    // drawing while the graphics context is lost, making every GL object again once it is back.
    void follow_page();
    // Makes every GL object again after the context lost them all.
    void rebuild_graphics();
    // In a page, how long an idle loop sleeps: until the engine's next task is due.
    double page_wait_seconds() const;

    SdlConfig config_;
    // Declared before the engine so that they outlive it (outputs stop their voices as the
    // engine frees them).
    NullLog null_log_;
    StderrLog stderr_log_;
    DemoAdClient demo_ads_;
    SdlAudioDevice audio_;
    ClipCatalogue clips_;
    Engine engine_;

    std::unique_ptr<Window> window_;
    StartFailure start_failure_ = StartFailure::None;
    std::string start_error_;
    PointerFeed feed_;
    // The engine's pointer as the last frame's step left it.
    PointerState settled_pointer_;
    FrameReport last_frame_;
    bool close_requested_ = false;
    int idle_streak_ = 0;
    // Seconds on the steady clock; the first frame has none before it.
    double previous_step_time_ = -1.0;
    int advert_shown_count_ = 0;
    double advert_started_time_ = 0.0;
    std::vector<std::uint8_t> last_frame_pixels_;
    glm::ivec2 last_frame_size_{0};
};

// The screen's safe insets in points as the window's host reports them (a browser page reads its
// CSS env(safe-area-inset-*)); from then on every frame gives them to the engine, in screen
// units. Until a host reports them, the engine keeps its own (none, or a script's).
void report_safe_insets(Insets points);

}  // namespace engine::sdl
