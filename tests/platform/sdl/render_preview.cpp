// render_preview.cpp: draws one board scene with the scene renderer in an SDL window with an
// OpenGL 3.3 core context (any X server, Xvfb included), writes the frame as a PNG and times
// the renderer. A tool for looking at the scene, not a test.
//
//   alq_render_preview SCENE WIDTHxHEIGHT OUT.png [--pick] [--frames N] [--samples N]
//
// --pick marks a white stone next to the centre as picked; --frames times N frames (default 100)
// and prints the median and the slowest; --glide moves a stone a little in every timed frame, as
// a gliding stone does, so that no frame can reuse the last; --samples asks the window for that
// many samples a pixel (default 4, 0 for none).
#include <SDL.h>
#include <sys/resource.h>
#include <epoxy/gl.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include <stb/stb_image_write.h>

#include "match/match_controller.hpp"
#include "engine/engine.hpp"
#include "engine/log.hpp"
#include "platform/sdl/scene_renderer.hpp"
#include "scenes/board_scenes.hpp"

namespace {

// The CPU time of every thread of the process so far (the software rasteriser's included).
double cpu_milliseconds() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return 1e3 * static_cast<double>(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) +
           1e-3 * static_cast<double>(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec);
}

struct Options {
    std::string scene;
    int width = 0;
    int height = 0;
    std::string out;
    bool pick = false;
    bool glide = false;
    int frames = 100;
    int samples = 4;
};

bool parse(int argc, char** argv, Options& options) {
    if (argc < 4 || std::sscanf(argv[2], "%dx%d", &options.width, &options.height) != 2 ||
        options.width <= 0 || options.height <= 0) {
        return false;
    }
    options.scene = argv[1];
    options.out = argv[3];
    for (int a = 4; a < argc; ++a) {
        const std::string_view word = argv[a];
        if (word == "--pick") {
            options.pick = true;
        } else if (word == "--glide") {
            options.glide = true;
        } else if (word == "--frames" && a + 1 < argc) {
            options.frames = std::max(1, std::atoi(argv[++a]));
        } else if (word == "--samples" && a + 1 < argc) {
            options.samples = std::max(0, std::atoi(argv[++a]));
        } else {
            return false;
        }
    }
    return true;
}

// Picks the white stone one row nearer the viewer than the centre point, as a tap would.
template <class V>
bool pick_stone(engine::Engine& engine) {
    bool picked = false;
    engine.for_each_object([&](engine::GameObject& object) {
        if (auto* match = object.get_component<alq::MatchController<V>>()) {
            auto* stone = match->stones_on_board[V::rows / 2 + 1][V::columns / 2];
            match->selected_stone = stone;
            picked = stone != nullptr;
            return false;
        }
        return true;
    });
    return picked;
}

// A window with a 3.3 core context, multisampled when the driver offers it.
SDL_Window* open_window(int width, int height, int wanted_samples) {
    for (const int samples : {wanted_samples, 0}) {
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
        SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
        SDL_GL_SetAttribute(SDL_GL_MULTISAMPLEBUFFERS, samples > 0 ? 1 : 0);
        SDL_GL_SetAttribute(SDL_GL_MULTISAMPLESAMPLES, samples);
        SDL_Window* window =
            SDL_CreateWindow("render preview", SDL_WINDOWPOS_UNDEFINED, SDL_WINDOWPOS_UNDEFINED,
                             width, height, SDL_WINDOW_OPENGL);
        if (window != nullptr) {
            return window;
        }
    }
    return nullptr;
}

bool write_png(const std::string& path, int width, int height) {
    std::vector<unsigned char> pixels(static_cast<std::size_t>(width) * height * 3);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadBuffer(GL_BACK);
    glReadPixels(0, 0, width, height, GL_RGB, GL_UNSIGNED_BYTE, pixels.data());
    const int row = width * 3;
    return stbi_write_png(path.c_str(), width, height, 3,
                          pixels.data() + static_cast<std::size_t>(height - 1) * row, -row) != 0;
}

}  // namespace

int main(int argc, char** argv) {
    Options options;
    if (!parse(argc, argv, options)) {
        std::fprintf(stderr,
                     "usage: alq_render_preview SCENE WIDTHxHEIGHT OUT.png [--pick] [--glide] "
                     "[--frames N] [--samples N]\n");
        return 2;
    }
    if (SDL_Init(SDL_INIT_VIDEO) != 0) {
        std::fprintf(stderr, "SDL_Init: %s\n", SDL_GetError());
        return 1;
    }
    SDL_Window* window = open_window(options.width, options.height, options.samples);
    SDL_GLContext context = window != nullptr ? SDL_GL_CreateContext(window) : nullptr;
    if (context == nullptr) {
        std::fprintf(stderr, "no GL 3.3 core window: %s\n", SDL_GetError());
        SDL_Quit();
        return 1;
    }
    int width = 0;
    int height = 0;
    SDL_GL_GetDrawableSize(window, &width, &height);
    int samples = 0;
    SDL_GL_GetAttribute(SDL_GL_MULTISAMPLESAMPLES, &samples);
    std::printf("renderer %s, %dx%d, %d samples\n",
                reinterpret_cast<const char*>(glGetString(GL_RENDERER)), width, height, samples);

    engine::StderrLog log;
    engine::Engine engine;
    engine.set_log(&log);
    engine.set_screen_size({static_cast<float>(width), static_cast<float>(height)});
    alq::register_board_scenes(engine);
    int status = 1;
    engine::sdl::SceneRenderer renderer;
    if (engine.load_scene_now(options.scene) && renderer.init(engine)) {
        for (int frame = 0; frame < 120; ++frame) {
            engine.step(1.0 / 60.0);
        }
        if (options.pick) {
            const bool picked = options.scene.rfind("Bead_15", 0) == 0
                                    ? pick_stone<alq::Game15>(engine)
                                    : pick_stone<alq::Game12>(engine);
            std::printf("picked a stone: %s\n", picked ? "yes" : "no");
            engine.step(1.0 / 60.0);
        }
        std::vector<double> times;
        const double cpu_before = cpu_milliseconds();
        engine::GameObject* glider = engine.find("WhiteStone0");
        for (int frame = 0; frame < options.frames; ++frame) {
            if (options.glide && glider != nullptr) {
                glider->set_position(glider->position() + glm::vec3(0.002f, 0.0f, 0.0f));
            }
            glFinish();
            const auto begin = std::chrono::steady_clock::now();
            renderer.prepare(engine, {width, height});
            renderer.render();
            engine::sdl::PixelBoxes whole;
            whole.add(engine::sdl::PixelBox::whole({width, height}));
            renderer.copy_to_target(whole);
            glFinish();
            times.push_back(
                std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - begin)
                    .count());
        }
        const double cpu_per_frame = (cpu_milliseconds() - cpu_before) / options.frames;
        std::sort(times.begin(), times.end());
        std::printf("render ms: median %.2f, slowest %.2f over %d frames; cpu ms a frame %.1f\n",
                    times[times.size() / 2], times.back(), options.frames, cpu_per_frame);
        status = write_png(options.out, width, height) ? 0 : 1;
        renderer.shutdown();
    }
    SDL_GL_DeleteContext(context);
    SDL_DestroyWindow(window);
    SDL_Quit();
    return status;
}
