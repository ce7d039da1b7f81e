// scene_renderer_test.cpp: the scene renderer in a real OpenGL 3.3 core context (run under Xvfb
// with Mesa's software GL). A renderer that mends only what changed from frame to frame, and
// copies only that to a target that keeps the last frame, must show what one that draws every
// frame whole shows: no trail where a stone was, no stale shadow,
// nothing missing where a stone came to rest, through picks, glides, a capture whose stone
// fades on its way to the tray, and a turn of the camera.
#include <gtest/gtest.h>

#include <SDL.h>
#include <epoxy/gl.h>

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "app/script.hpp"
#include "engine/camera.hpp"
#include "engine/engine.hpp"
#include "platform/headless/backend.hpp"
#include "platform/sdl/draw_list.hpp"
#include "platform/sdl/scene_renderer.hpp"
#include "scenes/menu_scene.hpp"
#include "gl_context.hpp"

namespace engine::sdl {
namespace {

constexpr int kWidth = 640;
constexpr int kHeight = 360;
// The pixels in which a multisampled mended frame may differ from a whole draw (see
// TwoRenderers::frame).
constexpr int kLoneEdgePixels = 4;

// A framebuffer of its own for one renderer to draw into, and its pixels read back.
class Target {
public:
    // Renders into the target; after the first frame, `mended` copies only what the renderer
    // changed, since the target keeps what it was given.
    void draw(SceneRenderer& renderer, const Engine& engine, bool mended) {
        colour_.bind();
        renderer.prepare(engine, {kWidth, kHeight});
        PixelBoxes copied = renderer.render();
        if (!mended || !drawn_) {
            copied.clear();
            copied.add(PixelBox::whole({kWidth, kHeight}));
        }
        colour_.bind();
        renderer.copy_to_target(copied);
        drawn_ = true;
    }
    std::vector<unsigned char> pixels() const { return colour_.pixels(); }

private:
    ColourTarget colour_{kWidth, kHeight};
    bool drawn_ = false;
};

// How many pixels differ between two images by more than rounding, and where the first is.
struct Difference {
    int pixels = 0;
    int first_x = -1;
    int first_y = -1;
};

// Compares two images of kWidth x kHeight, outside the boxes `exempt`.
Difference compare(const std::vector<unsigned char>& a, const std::vector<unsigned char>& b,
                   const std::vector<PixelBox>& exempt) {
    Difference difference;
    for (std::size_t p = 0; p + 3 < a.size(); p += 4) {
        const glm::ivec2 at(static_cast<int>(p / 4) % kWidth, static_cast<int>(p / 4) / kWidth);
        const bool exempted = std::any_of(exempt.begin(), exempt.end(), [&](const PixelBox& box) {
            return at.x >= box.min.x && at.x < box.max.x && at.y >= box.min.y && at.y < box.max.y;
        });
        for (std::size_t c = 0; c < 3 && !exempted; ++c) {
            if (std::abs(int{a[p + c]} - int{b[p + c]}) > 2) {
                if (difference.pixels++ == 0) {
                    difference.first_x = at.x;
                    difference.first_y = at.y;
                }
                break;
            }
        }
    }
    return difference;
}

// Where the semi-transparent draws of the frame lie: drawn over the resolved backdrop, their
// edges have no multisampling.
std::vector<PixelBox> semi_transparent_boxes(const Engine& engine) {
    std::vector<PixelBox> boxes;
    const Camera* camera = main_camera(engine);
    if (camera == nullptr) {
        return boxes;
    }
    DrawList list;
    gather_draw_list(engine, camera->position(), list);
    const glm::mat4 view_projection =
        camera->projection(static_cast<float>(kWidth) / static_cast<float>(kHeight)) *
        camera->view();
    for (const DrawItem& item : list.transparent) {
        boxes.push_back(covered_pixels(item, view_projection, {kWidth, kHeight}));
    }
    return boxes;
}

// The headless backend, whose every frame is also drawn by two renderers: the one under test and
// a reference. With multisampling only still frames are compared (the reference draws moving
// frames without it), and not where semi-transparent draws lie.
class TwoRenderers final : public Backend {
public:
    TwoRenderers(const SceneRendererOptions& tested, const SceneRendererOptions& reference,
                 bool multisampled)
        : only_still_frames_(multisampled) {
        headless_.set_screen_size({static_cast<float>(kWidth), static_cast<float>(kHeight)});
        alq::register_all_scenes(headless_.engine());
        tested_ok_ = tested_.init(headless_.engine(), tested);
        reference_ok_ = reference_.init(headless_.engine(), reference);
    }
    ~TwoRenderers() override {
        tested_.shutdown();
        reference_.shutdown();
    }

    bool start() override { return tested_ok_ && reference_ok_; }
    void stop() override {}
    Engine& engine() override { return headless_.engine(); }

    // Before these frames the tested renderer rebuilds everything, as after a lost context.
    void rebuild_before(std::vector<int> frames) { rebuild_before_ = std::move(frames); }

    // One headless frame, drawn by both; their images are compared when the frame counts.
    bool frame() override {
        const bool go_on = headless_.frame();
        const bool rebuilt = std::find(rebuild_before_.begin(), rebuild_before_.end(),
                                       frames_ + 1) != rebuild_before_.end();
        if (rebuilt && !tested_.rebuild(headless_.engine())) {
            ADD_FAILURE() << "frame " << frames_ + 1 << ": the rebuild failed";
        }
        tested_target_.draw(tested_, headless_.engine(), true);
        reference_target_.draw(reference_, headless_.engine(), false);
        ++frames_;
        // A rebuilt renderer's first frame is a new renderer's first: while something moves it
        // is drawn without a backdrop, what moves without its shadow, and says so. A board that
        // follows a scene without a camera shows the picture before it until its backdrop is
        // drawn, and then settles a frame after the whole draw: until it says it has.
        behind_ = tested_.shows_earlier_picture() || (behind_ && tested_.wants_another_frame());
        const bool provisional =
            behind_ || ((only_still_frames_ || rebuilt) && tested_.wants_another_frame());
        if (!provisional) {
            ++compared_;
            const Difference difference =
                compare(tested_target_.pixels(), reference_target_.pixels(),
                        only_still_frames_ ? semi_transparent_boxes(headless_.engine())
                                           : std::vector<PixelBox>{});
            // Multisampled, the mended backdrop resolves its samples a tile at a time, and a
            // sample that lies on an edge may round the other way than in a whole draw: a few
            // lone pixels. A mend that went wrong differs over a whole patch.
            const int allowed = only_still_frames_ ? kLoneEdgePixels : 0;
            if (difference.pixels > allowed) {
                ++differing_frames_;
                ADD_FAILURE() << "frame " << frames_ << ": " << difference.pixels
                              << " pixels differ, the first at (" << difference.first_x << ", "
                              << difference.first_y << ")";
            }
        }
        return go_on && differing_frames_ < 3;
    }

    int compared() const { return compared_; }

private:
    headless::HeadlessBackend headless_;
    SceneRenderer tested_;
    SceneRenderer reference_;
    bool tested_ok_ = false;
    bool reference_ok_ = false;
    Target tested_target_;
    Target reference_target_;
    bool only_still_frames_;
    std::vector<int> rebuild_before_;
    int frames_ = 0;
    int compared_ = 0;
    int differing_frames_ = 0;
    // The tested renderer is behind the reference after showing an earlier picture.
    bool behind_ = false;
};

// White steps into the centre; black jumps it (the white stone fades into its tray); the view
// turns to the one from above and back; white picks a stone and changes its mind.
constexpr const char* kPlay = R"(scene _SCENE_Face_To_Face face_to_face=1
frames 3
cell 3 2
frames 3
cell 2 2
settle
frames 2
cell 1 2
frames 2
cell 3 2
settle
frames 40
key t
settle
frames 2
key t
settle
frames 2
cell 3 1
frames 2
cell 3 3
settle
frames 2
)";

class SceneRendererTest : public ::testing::Test {
protected:
    void SetUp() override {
        if (!context_.error().empty()) {
            GTEST_FAIL() << context_.error();
        }
    }

    // Plays kPlay through a renderer that mends (rebuilt before the frames `rebuilds`) and one
    // that draws whole, both with `samples` a pixel and at full size; the count of frames
    // compared.
    int play(int samples, std::vector<int> rebuilds = {}) {
        SceneRendererOptions whole;
        whole.samples = samples;
        whole.mends = false;
        whole.moving_resolution = 1.0f;
        SceneRendererOptions mended = whole;
        mended.mends = true;
        TwoRenderers renderers(mended, whole, samples > 0);
        renderers.rebuild_before(std::move(rebuilds));
        std::istringstream script(kPlay);
        std::ostringstream out;
        std::ostringstream err;
        EXPECT_TRUE(renderers.start());
        const int code = alq::app::run_script(script, "play", out, err, &renderers);
        EXPECT_EQ(code, 0) << err.str();
        return renderers.compared();
    }

    GlContext context_{"scene renderer test"};
};

TEST_F(SceneRendererTest, MendingWhatChangedShowsWhatAWholeDrawShows) {
    EXPECT_GT(play(0), 150);
}

TEST_F(SceneRendererTest, MultisampledStillFramesMatchTooOnceTheSceneIsStill) {
    EXPECT_GT(play(4), 40);
}

// Rebuilt, as after a lost context, while stones glide, while the view turns and while all is
// still, the renderer goes on showing what a whole draw shows (from its first frame on, or, when
// that one says it is provisional, from the next): nothing it kept from before is taken for what
// the new objects hold.
TEST_F(SceneRendererTest, ARebuiltRendererShowsWhatAWholeDrawShows) {
    EXPECT_GT(play(0, {5, 12, 40, 75}), 150);
}

}  // namespace
}  // namespace engine::sdl
