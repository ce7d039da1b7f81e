// mark_contrast_test.cpp: the board's marks (the move hints, the captured point, the last move
// and the Expert's suggestion), drawn by the scene renderer in a real OpenGL 3.3 core context
// (run under Xvfb with Mesa's software GL), keep a contrast of at least 3:1 against the board
// in full colour and as people with each of the three common colour deficiencies see them.
// The deficiencies are simulated with the matrices of Machado, Oliveira and Fernandes, "A
// Physiologically-based Model for Simulation of Color Vision Deficiency" (IEEE TVCG, 2009),
// at severity 1.0, on linear RGB.
#include <gtest/gtest.h>

#include <SDL.h>
#include <epoxy/gl.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <optional>
#include <string>
#include <vector>

#include "engine/engine.hpp"
#include "platform/headless/backend.hpp"
#include "platform/sdl/scene_renderer.hpp"
#include "match/geometry.hpp"
#include "scenes/board_marks.hpp"
#include "scenes/menu_scene.hpp"
#include "gl_context.hpp"

namespace engine::sdl {
namespace {

constexpr int kWidth = 960;
constexpr int kHeight = 540;
// The height of the board's playing surface, where the marks lie.
constexpr float kSurfaceHeight = 0.4f;
// A pixel belongs to a mark where drawing the mark changed one of its channels by this much.
constexpr float kMarkChange = 0.15f;

using Matrix = std::array<std::array<float, 3>, 3>;

// A way of seeing colour: the matrix that takes linear RGB to what it looks like.
struct Vision {
    const char* name;
    Matrix matrix;
};

const Vision kVisions[] = {
    {"full colour", {{{1.0f, 0.0f, 0.0f}, {0.0f, 1.0f, 0.0f}, {0.0f, 0.0f, 1.0f}}}},
    {"protanopia",
     {{{0.152286f, 1.052583f, -0.204868f},
       {0.114503f, 0.786281f, 0.099216f},
       {-0.003882f, -0.048116f, 1.051998f}}}},
    {"deuteranopia",
     {{{0.367322f, 0.860646f, -0.227968f},
       {0.280085f, 0.672501f, 0.047413f},
       {-0.011820f, 0.042940f, 0.968881f}}}},
    {"tritanopia",
     {{{1.255528f, -0.076749f, -0.178779f},
       {-0.078411f, 0.930809f, 0.147602f},
       {0.004733f, 0.691367f, 0.303900f}}}},
};

// An sRGB channel (0..255) as linear light.
float linear(unsigned char channel) {
    const float c = static_cast<float>(channel) / 255.0f;
    return c <= 0.04045f ? c / 12.92f : std::pow((c + 0.055f) / 1.055f, 2.4f);
}

// The relative luminance of a pixel as `vision` sees it.
float luminance(const unsigned char* rgba, const Vision& vision) {
    const float rgb[3] = {linear(rgba[0]), linear(rgba[1]), linear(rgba[2])};
    float seen[3];
    for (int row = 0; row < 3; ++row) {
        seen[row] = 0.0f;
        for (int column = 0; column < 3; ++column) {
            seen[row] += vision.matrix[row][column] * rgb[column];
        }
        seen[row] = std::clamp(seen[row], 0.0f, 1.0f);
    }
    return 0.2126f * seen[0] + 0.7152f * seen[1] + 0.0722f * seen[2];
}

// The contrast ratio of two luminances, 1 to 21.
float contrast(float a, float b) {
    return (std::max(a, b) + 0.05f) / (std::min(a, b) + 0.05f);
}

// A GL context, and a framebuffer of its own for the renderer to draw into, read back as RGBA
// rows.
class OffscreenGl {
public:
    OffscreenGl() {
        if (context_.error().empty()) {
            target_.emplace(kWidth, kHeight);
        }
    }

    const std::string& error() const { return context_.error(); }

    // The scene drawn whole into the framebuffer, and its pixels.
    std::vector<unsigned char> draw(SceneRenderer& renderer, const Engine& engine) {
        target_->bind();
        renderer.prepare(engine, {kWidth, kHeight});
        renderer.render();
        target_->bind();
        PixelBoxes whole;
        whole.add(PixelBox::whole({kWidth, kHeight}));
        renderer.copy_to_target(whole);
        return target_->pixels();
    }

private:
    GlContext context_{"mark contrast test"};
    std::optional<ColourTarget> target_;
};

// What one mark does to the picture: its pixels, and their mean luminance with and without it.
struct MarkSeen {
    int pixels = 0;
    float with_mark = 0.0f;
    float without = 0.0f;
};

MarkSeen see_mark(const std::vector<unsigned char>& marked, const std::vector<unsigned char>& bare,
                  const Vision& vision) {
    MarkSeen seen;
    for (std::size_t at = 0; at + 3 < marked.size(); at += 4) {
        int change = 0;
        for (int c = 0; c < 3; ++c) {
            change = std::max(change, std::abs(int{marked[at + c]} - int{bare[at + c]}));
        }
        if (static_cast<float>(change) < kMarkChange * 255.0f) {
            continue;
        }
        ++seen.pixels;
        seen.with_mark += luminance(&marked[at], vision);
        seen.without += luminance(&bare[at], vision);
    }
    if (seen.pixels > 0) {
        seen.with_mark /= static_cast<float>(seen.pixels);
        seen.without /= static_cast<float>(seen.pixels);
    }
    return seen;
}

// Every kind of mark, alone on the 12 game's empty centre point, against the same picture
// without it, in each way of seeing.
TEST(MarkContrast, EveryMarkStandsOutFromTheBoardInEveryVision) {
    OffscreenGl gl;
    if (!gl.error().empty()) {
        GTEST_FAIL() << gl.error();
    }
    headless::HeadlessBackend headless;
    headless.set_screen_size({static_cast<float>(kWidth), static_cast<float>(kHeight)});
    alq::register_all_scenes(headless.engine());
    ASSERT_TRUE(headless.engine().load_scene_now("_SCENE_Face_To_Face"));
    headless.step_frames(3);
    SceneRendererOptions options;
    options.samples = 0;
    options.mends = false;
    SceneRenderer renderer;
    ASSERT_TRUE(renderer.init(headless.engine(), options));

    GameObject* group = headless.engine().find(alq::board_marks::kGroup);
    ASSERT_NE(group, nullptr);
    const auto hide_all = [&] {
        for (int c = 0; c < group->child_count(); ++c) {
            group->child(c)->set_active(false);
        }
    };
    hide_all();
    const std::vector<unsigned char> bare = gl.draw(renderer, headless.engine());
    glm::vec3 centre = alq::world_of_cell<alq::Game12>(2, 2);
    centre.y = kSurfaceHeight;

    using namespace alq::board_marks;
    for (const std::string_view name : {kHintStep, kHintCapture, kHintTaken, kLastFrom, kLastTo,
                                        kLastTaken, kSuggestedFrom, kSuggestedTo}) {
        SCOPED_TRACE(std::string(name));
        GameObject* mark = nullptr;
        for (int c = 0; c < group->child_count() && mark == nullptr; ++c) {
            if (group->child(c)->name() == name) {
                mark = group->child(c);
            }
        }
        ASSERT_NE(mark, nullptr);
        hide_all();
        mark->set_position(centre);
        mark->set_active(true);
        const std::vector<unsigned char> marked = gl.draw(renderer, headless.engine());
        for (const Vision& vision : kVisions) {
            const MarkSeen seen = see_mark(marked, bare, vision);
            EXPECT_GT(seen.pixels, 40) << vision.name << ": the mark is hardly drawn";
            const float ratio = contrast(seen.with_mark, seen.without);
            EXPECT_GE(ratio, 3.0f) << vision.name << ": " << seen.pixels << " pixels, luminance "
                                   << seen.with_mark << " on " << seen.without;
            RecordProperty(std::string(name) + " " + vision.name, std::to_string(ratio));
        }
    }
    renderer.shutdown();
}

}  // namespace
}  // namespace engine::sdl
