// sdl_backend.cpp: the real backend's life: what it owns, and start() and stop(), which open
// and close the window, its context, ImGui and the scene renderer in order. The rest is in
// sdl_backend_window.cpp (the window, fullscreen), sdl_backend_input.cpp (the events),
// sdl_backend_frame.cpp (the frame loop and the page), sdl_backend_draw.cpp (preparing, drawing
// and showing a frame), sdl_backend_advert.cpp and sdl_backend_screenshot.cpp.
#include "platform/sdl/sdl_backend.hpp"

#include <SDL2/SDL.h>
#include <imgui.h>
#include <imgui_impl_opengl3.h>
#include <imgui_impl_sdl.h>

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <string>

#include "platform/sdl/browser_page.hpp"
#include "platform/sdl/content_scale.hpp"
#include "platform/sdl/gl_dialect.hpp"
#include "platform/sdl/sdl_backend_window.hpp"
#include "platform/sdl/x11_window.hpp"

namespace engine::sdl {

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

// Step 1. SDL's video, on the display that the environment names: without it there is no
//         display. X errors are logged from here on. A default size is fitted to the display.
// Step 2. The window and its GL context, shown (open_window).
// Step 3. Its frame pacing (open_window).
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

    // Steps 2 and 3.
    if (!open_window()) {
        return fail(StartFailure::NoWindow, std::string("no window with an ") +
                                                gl_dialect::kContextName +
                                                " context: " + SDL_GetError());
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

}  // namespace engine::sdl
