// frame_plan_test.cpp: the scene renderer's frame plan, without GL: a still scene settles and
// then costs nothing, a moving stone is drawn over the backdrop where it was and is (and casts no
// shadow while it moves), the camera moving draws whole and small, what the driver lacks changes
// the way, a large mend of a multisampled backdrop gets its samples back a band a frame, a board
// opened from the menu is drawn a band a frame behind the menu's picture, and every visible
// property of a look makes a frame draw.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include <glm/gtc/matrix_transform.hpp>

#include "engine/engine.hpp"
#include "engine/look.hpp"
#include "platform/sdl/frame_plan.hpp"

namespace engine::sdl {
namespace {

constexpr glm::ivec2 kSize{640, 360};
// A renderer that draws moving frames at half size, so that they tell from still ones.
constexpr RendererAbilities kHalfWhileMoving{.moving_resolution = 0.5f};

bool is_whole(const PixelBoxes& boxes) {
    return boxes.boxes().size() == 1 && boxes.boxes()[0] == PixelBox::whole(kSize);
}

// True when some box of `boxes` holds all of `box`.
bool holds(const PixelBoxes& boxes, const PixelBox& box) {
    for (const PixelBox& held : boxes.boxes()) {
        if (held.min.x <= box.min.x && held.min.y <= box.min.y && held.max.x >= box.max.x &&
            held.max.y >= box.max.y) {
            return true;
        }
    }
    return false;
}

// A table under a board with two stones, seen from above and in front, as the board scenes are.
class FramePlanTest : public ::testing::Test {
protected:
    FramePlanTest() {
        engine_.create_object("Table").add_component<Look>(
            Shape::Box, glm::vec3(40.0f, 0.2f, 40.0f), Colour{0.2f, 0.3f, 0.2f, 1.0f});
        GameObject& board = engine_.create_object("Board");
        board.set_position({0.0f, 0.25f, 0.0f});
        board.add_component<Look>(Shape::Box, glm::vec3(4.0f, 0.3f, 4.0f),
                                  Colour{0.5f, 0.3f, 0.2f, 1.0f}, Finish::Wood);
        for (GameObject** stone : {&white_, &black_}) {
            *stone = &engine_.create_object("Stone");
            (*stone)->add_component<Look>(Shape::Bead, glm::vec3(0.7f, 0.4f, 0.7f),
                                          Colour{0.9f, 0.9f, 0.9f, 1.0f}, Finish::Glossy);
        }
        white_->set_position({-1.0f, 0.6f, -1.0f});
        black_->set_position({1.0f, 0.6f, 1.0f});
    }

    glm::mat4 view_projection() const {
        const float aspect = static_cast<float>(kSize.x) / static_cast<float>(kSize.y);
        return glm::perspective(glm::radians(40.0f), aspect, 0.1f, 100.0f) *
               glm::lookAt(eye_, glm::vec3(0.0f), glm::vec3(0.0f, 1.0f, 0.0f));
    }

    // Plans a frame of the engine's looks and keeps it, as the renderer does once it has drawn
    // it; returns the plan.
    FramePlan frame(const RendererAbilities& abilities = kHalfWhileMoving) {
        gather_draw_list(engine_, eye_, draws_);
        const FrameScene scene{kSize, view_projection(), &draws_};
        plan_frame(scene, abilities, kept_, plan_);
        FramePlan planned = plan_;
        keep_plan(plan_, scene, draws_, kept_);
        return planned;
    }

    // Plans a frame of a scene without a camera (the menu: no draws, no camera's view) and keeps
    // it; returns the plan.
    FramePlan menu_frame(const RendererAbilities& abilities) {
        DrawList nothing;
        const FrameScene scene{kSize, glm::mat4(1.0f), &nothing};
        plan_frame(scene, abilities, kept_, plan_);
        FramePlan planned = plan_;
        keep_plan(plan_, scene, nothing, kept_);
        return planned;
    }

    // Plans frames with `next` until one keeps the image (at most `most`); false if none does.
    static bool settles(const std::function<FramePlan()>& next, int most = 12) {
        for (int k = 0; k < most; ++k) {
            if (next().work == ImageWork::Keep) {
                return true;
            }
        }
        return false;
    }

    // The pixels a stone at `at` covers.
    PixelBox stone_pixels(glm::vec3 at) const {
        DrawItem stone;
        stone.mesh = MeshKind::Bead;
        stone.model = glm::scale(glm::translate(glm::mat4(1.0f), at), glm::vec3(0.7f, 0.4f, 0.7f));
        return covered_pixels(stone, view_projection(), kSize);
    }

    Engine engine_;
    GameObject* white_ = nullptr;
    GameObject* black_ = nullptr;
    glm::vec3 eye_{0.0f, 6.0f, -7.0f};
    DrawList draws_;
    KeptImages kept_;
    FramePlan plan_;
};

TEST_F(FramePlanTest, AStillSceneSettlesInFullThenKeepsItsImage) {
    const FramePlan first = frame();
    EXPECT_EQ(first.work, ImageWork::Whole) << "nothing is shown yet";
    EXPECT_EQ(first.quality, ImageQuality::Moving);
    EXPECT_EQ(first.drawn_size, kSize / 2);
    EXPECT_TRUE(is_whole(first.changed));
    EXPECT_FALSE(first.shadow_mends.empty());

    const FramePlan settling = frame();
    EXPECT_EQ(settling.work, ImageWork::Mend) << "the first still frame draws the backdrop";
    EXPECT_EQ(settling.quality, ImageQuality::Full);
    EXPECT_EQ(settling.drawn_size, kSize);
    EXPECT_EQ(settling.still.size(), draws_.opaque.size());
    EXPECT_TRUE(settling.over.empty());
    EXPECT_TRUE(is_whole(settling.backdrop_mends));
    EXPECT_TRUE(is_whole(settling.changed));
    EXPECT_TRUE(settling.shadow_mends.empty()) << "the map already holds every caster";

    const FramePlan still = frame();
    EXPECT_EQ(still.work, ImageWork::Keep);
    EXPECT_EQ(still.quality, ImageQuality::Full);
    EXPECT_TRUE(still.changed.empty());
}

TEST_F(FramePlanTest, AMovingStoneIsDrawnOverTheBackdropWhereItWasAndIs) {
    frame();
    const std::size_t every_caster = frame().casters.size();
    const glm::vec3 was = white_->position();
    white_->set_position(was + glm::vec3(0.3f, 0.0f, 0.0f));
    const FramePlan moving = frame();
    ASSERT_EQ(moving.work, ImageWork::Mend);
    EXPECT_EQ(moving.quality, ImageQuality::Moving);
    ASSERT_EQ(moving.over.size(), 1u);
    EXPECT_EQ(glm::vec3(moving.over[0].model[3]), white_->position());
    EXPECT_EQ(moving.still.size(), draws_.opaque.size() - 1);
    EXPECT_EQ(moving.casters.size(), every_caster - 1) << "what moves casts no shadow";
    EXPECT_FALSE(moving.shadow_mends.empty()) << "the moving stone leaves the shadow map";
    EXPECT_FALSE(is_whole(moving.shadow_mends));
    EXPECT_TRUE(holds(moving.backdrop_mends, stone_pixels(was))) << "where it stood";
    EXPECT_FALSE(is_whole(moving.backdrop_mends));
    EXPECT_TRUE(holds(moving.restored, stone_pixels(white_->position())));
    EXPECT_FALSE(is_whole(moving.changed));

    const glm::vec3 passed = white_->position();
    white_->set_position(passed + glm::vec3(0.3f, 0.0f, 0.0f));
    const FramePlan next = frame();
    ASSERT_EQ(next.work, ImageWork::Mend);
    EXPECT_TRUE(next.backdrop_mends.empty()) << "nothing still changed";
    EXPECT_TRUE(next.shadow_mends.empty());
    EXPECT_TRUE(holds(next.restored, stone_pixels(passed))) << "where the pass was";
    EXPECT_TRUE(holds(next.restored, stone_pixels(white_->position()))) << "where it is";

    const FramePlan arrived = frame();
    ASSERT_EQ(arrived.work, ImageWork::Mend);
    EXPECT_EQ(arrived.quality, ImageQuality::Full);
    EXPECT_TRUE(arrived.over.empty()) << "the stone rests in the backdrop again";
    EXPECT_FALSE(arrived.shadow_mends.empty()) << "and casts its shadow again";
    EXPECT_TRUE(holds(arrived.backdrop_mends, stone_pixels(white_->position())));
    EXPECT_EQ(frame().work, ImageWork::Keep);
}

TEST_F(FramePlanTest, ACameraThatMovesDrawsWholeAndSmallUntilItStops) {
    frame();
    frame();
    eye_.x += 0.5f;
    const FramePlan turning = frame();
    EXPECT_EQ(turning.work, ImageWork::Whole);
    EXPECT_EQ(turning.drawn_size, kSize / 2);
    EXPECT_TRUE(is_whole(turning.changed));
    const FramePlan stopped = frame();
    EXPECT_EQ(stopped.work, ImageWork::Mend);
    EXPECT_TRUE(is_whole(stopped.backdrop_mends)) << "drawn for the old camera";
    EXPECT_EQ(stopped.quality, ImageQuality::Full);
}

TEST_F(FramePlanTest, ANewSizeServesForNothingKept) {
    frame();
    frame();
    kept_.resized();
    const FramePlan resized = frame();
    EXPECT_EQ(resized.work, ImageWork::Whole);
    EXPECT_TRUE(resized.shadow_mends.empty()) << "the shadow map does not depend on the size";
}

// Frames through a renderer of limited abilities: still, then a stone moving, then still twice.
TEST_F(FramePlanTest, WhatTheDriverLacksChangesTheWay) {
    struct Case {
        const char* name;
        RendererAbilities abilities;
        std::vector<ImageWork> works;
        bool settles_multisampled;
    };
    const std::vector<Case> cases = {
        {"a backdrop",
         kHalfWhileMoving,
         {ImageWork::Whole, ImageWork::Mend, ImageWork::Mend, ImageWork::Mend, ImageWork::Keep},
         false},
        {"no backdrop",
         {.has_backdrop = false, .moving_resolution = 0.5f},
         {ImageWork::Whole, ImageWork::Whole, ImageWork::Whole, ImageWork::Whole, ImageWork::Keep},
         false},
        {"no backdrop, a multisampled image",
         {.has_backdrop = false, .image_multisampled = true, .moving_resolution = 0.5f},
         {ImageWork::Whole, ImageWork::Whole, ImageWork::Whole, ImageWork::Whole, ImageWork::Keep},
         true},
        {"no image",
         {.has_image = false, .moving_resolution = 0.5f},
         {ImageWork::Direct, ImageWork::Direct, ImageWork::Direct, ImageWork::Direct,
          ImageWork::Direct},
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        kept_ = KeptImages{};
        white_->set_position({-1.0f, 0.6f, -1.0f});
        std::vector<FramePlan> plans;
        plans.push_back(frame(c.abilities));
        plans.push_back(frame(c.abilities));
        white_->set_position({-0.5f, 0.6f, -1.0f});
        plans.push_back(frame(c.abilities));
        plans.push_back(frame(c.abilities));
        plans.push_back(frame(c.abilities));
        for (std::size_t k = 0; k < plans.size(); ++k) {
            EXPECT_EQ(plans[k].work, c.works[k]) << "frame " << k;
        }
        EXPECT_EQ(plans[3].multisampled, c.settles_multisampled);
        EXPECT_FALSE(plans[2].multisampled) << "a moving frame has no samples";
        if (c.works[2] == ImageWork::Whole) {
            EXPECT_EQ(plans[2].drawn_size, kSize / 2);
            EXPECT_EQ(plans[3].drawn_size, kSize);
        }
    }
}

long pixels_in(const PixelBox& box) {
    return box.empty() ? 0 : static_cast<long>(box.max.x - box.min.x) * (box.max.y - box.min.y);
}

// A multisampled backdrop drawn whole (a board scene's first still frame) goes without samples,
// so that no frame pays for all of them at once; the still frames after it draw it again with
// them, at most a quarter of it a frame, until nothing is rough; a moving frame draws none of
// that, and a small mend keeps its samples.
TEST_F(FramePlanTest, ALargeMendGoesWithoutSamplesAndStillFramesGiveThemBack) {
    const long quarter = static_cast<long>(kSize.x) * kSize.y / 4;
    const RendererAbilities abilities{.sampled_pixels_per_frame = quarter};
    frame(abilities);
    const FramePlan settling = frame(abilities);
    ASSERT_EQ(settling.work, ImageWork::Mend);
    EXPECT_TRUE(settling.backdrop_rough);
    EXPECT_TRUE(is_whole(settling.backdrop_mends));
    EXPECT_TRUE(is_whole(kept_.backdrop.rough()));

    long refined = 0;
    int bands = 0;
    while (!kept_.backdrop.rough().empty() && bands < 10) {
        const FramePlan band = frame(abilities);
        ASSERT_EQ(band.work, ImageWork::Mend) << "band " << bands;
        EXPECT_FALSE(band.backdrop_rough);
        EXPECT_EQ(band.quality, ImageQuality::Full);
        EXPECT_GT(pixels_in(band.refined), 0);
        EXPECT_LE(pixels_in(band.refined), quarter);
        EXPECT_TRUE(holds(band.backdrop_mends, band.refined));
        EXPECT_TRUE(holds(band.changed, band.refined)) << "the image shows it";
        refined += pixels_in(band.refined);
        ++bands;
        if (bands == 1) {
            // A stone moves between the bands: that frame gives no samples back.
            white_->set_position({-0.5f, 0.6f, -1.0f});
            const FramePlan moving = frame(abilities);
            EXPECT_TRUE(moving.refined.empty());
            EXPECT_FALSE(moving.backdrop_rough) << "a stone's mend is small";
        }
    }
    EXPECT_EQ(bands, 4);
    EXPECT_EQ(refined, static_cast<long>(kSize.x) * kSize.y);
    EXPECT_EQ(frame(abilities).work, ImageWork::Keep);

    kept_.resized();
    frame(abilities);
    frame(abilities);
    EXPECT_FALSE(kept_.backdrop.rough().empty());
    kept_.resized();
    EXPECT_TRUE(kept_.backdrop.rough().empty()) << "a new size forgets the rough parts too";
}

long pixels_in(const PixelBoxes& boxes) {
    long count = 0;
    for (const PixelBox& box : boxes.boxes()) {
        count += pixels_in(box);
    }
    return count;
}

bool any_overlap(const PixelBoxes& a, const PixelBoxes& b) {
    for (const PixelBox& box : a.boxes()) {
        for (const PixelBox& other : b.boxes()) {
            if (box.overlaps(other)) {
                return true;
            }
        }
    }
    return false;
}

// A board opened from the menu: its backdrop is drawn a quarter of the window a frame while the
// image keeps the menu's bare background (no such frame changes it, so no half board shows),
// and the frame after the last band shows the board whole. With samples to give, the bands
// go without them and the still frames give them back. A stone that moves all the while is
// mended only where the backdrop was drawn, so the build still ends on time.
TEST_F(FramePlanTest, ABoardOpenedFromTheMenuIsDrawnABandAFrameBehindTheMenusPicture) {
    const long whole = static_cast<long>(kSize.x) * kSize.y;
    const long quarter = whole / 4;
    struct Case {
        const char* name;
        RendererAbilities abilities;
        bool stone_moves;
    };
    const std::vector<Case> cases = {
        {"a plain backdrop", {.built_pixels_per_frame = quarter}, false},
        {"a multisampled backdrop",
         {.sampled_pixels_per_frame = quarter, .built_pixels_per_frame = quarter},
         false},
        {"a stone moving all the while",
         {.sampled_pixels_per_frame = quarter, .built_pixels_per_frame = quarter},
         true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const RendererAbilities& abilities = c.abilities;
        kept_ = KeptImages{};
        white_->set_position({-1.0f, 0.6f, -1.0f});
        EXPECT_EQ(frame(abilities).work, ImageWork::Whole) << "nothing shown: no picture to keep";
        kept_ = KeptImages{};
        ASSERT_TRUE(settles([&] { return menu_frame(abilities); }));
        const bool multisampled = abilities.sampled_pixels_per_frame > 0;

        long built = 0;
        int bands = 0;
        FramePlan plan;
        for (;;) {
            if (c.stone_moves) {
                white_->set_position(white_->position() + glm::vec3(0.1f, 0.0f, 0.1f));
            }
            plan = frame(abilities);
            built += pixels_in(plan.backdrop_mends);
            if (plan.work != ImageWork::Build) {
                break;
            }
            ++bands;
            ASSERT_LT(bands, 8);
            EXPECT_TRUE(plan.changed.empty()) << "the image keeps the menu's picture";
            EXPECT_TRUE(kept_.shown.shows_bare_background());
            EXPECT_EQ(plan.backdrop_rough, multisampled);
            EXPECT_EQ(plan.still.size(), draws_.opaque.size());
            EXPECT_FALSE(any_overlap(plan.backdrop_mends, plan.backdrop_undrawn))
                << "nothing left undrawn is drawn before its band";
        }
        EXPECT_EQ(bands, 4);
        ASSERT_EQ(plan.work, ImageWork::Mend);
        EXPECT_TRUE(is_whole(plan.restored));
        EXPECT_TRUE(is_whole(plan.changed)) << "the board shows whole at once";
        EXPECT_TRUE(plan.over.empty());
        EXPECT_TRUE(kept_.backdrop.undrawn().empty());
        if (c.stone_moves) {
            EXPECT_GT(built, whole);
        } else {
            EXPECT_EQ(built, whole) << "each pixel drawn once";
        }
        EXPECT_EQ(pixels_in(kept_.backdrop.rough()), multisampled ? whole : 0)
            << "every band went without samples";
        EXPECT_TRUE(settles([&] { return frame(abilities); }));
        EXPECT_TRUE(kept_.backdrop.rough().empty());
    }
}

// The menu's backdrop holds nothing but the background: however large its mend, it goes without
// samples, which would give the same pixels, and leaves nothing rough to draw again, so the
// menu's picture is kept from its second frame on. A board's rough parts, once the menu shows
// again, are given back as background.
TEST_F(FramePlanTest, ABackdropOfNothingButTheBackgroundHasNoSamplesToGive) {
    const long quarter = static_cast<long>(kSize.x) * kSize.y / 4;
    const RendererAbilities abilities{.sampled_pixels_per_frame = quarter};
    EXPECT_EQ(menu_frame(abilities).work, ImageWork::Whole);
    const FramePlan settling = menu_frame(abilities);
    ASSERT_EQ(settling.work, ImageWork::Mend);
    EXPECT_TRUE(is_whole(settling.backdrop_mends));
    EXPECT_TRUE(settling.backdrop_bare);
    EXPECT_FALSE(settling.backdrop_rough);
    EXPECT_TRUE(kept_.backdrop.rough().empty());
    EXPECT_EQ(menu_frame(abilities).work, ImageWork::Keep);

    frame(abilities);
    EXPECT_FALSE(frame(abilities).backdrop_bare);
    ASSERT_FALSE(kept_.backdrop.rough().empty()) << "the board's first backdrop is rough";
    EXPECT_TRUE(settles([&] { return menu_frame(abilities); }));
    EXPECT_TRUE(kept_.backdrop.rough().empty());
}

// What ends a board's build early: a camera that moves on and a new size draw the image whole
// (a camera that keeps moving would else never show the board); a return to the menu shows its
// background again. A stone that moves does not end it. Each way comes to rest with nothing of
// the backdrop left undrawn.
TEST_F(FramePlanTest, ABuildEndsEarlyWhenTheCameraOrSizeChangesOrTheMenuReturns) {
    const RendererAbilities abilities{.built_pixels_per_frame = kSize.x * kSize.y / 4};
    struct Case {
        const char* name;
        std::function<FramePlan()> next;
        ImageWork work;
        bool on_the_menu;
    };
    const std::vector<Case> cases = {
        {"the camera moves on",
         [&] {
             eye_.x += 0.5f;
             return frame(abilities);
         },
         ImageWork::Whole, false},
        {"a new size",
         [&] {
             kept_.resized();
             return frame(abilities);
         },
         ImageWork::Whole, false},
        {"the menu again", [&] { return menu_frame(abilities); }, ImageWork::Mend, true},
        {"a stone moves",
         [&] {
             white_->set_position({-0.5f, 0.6f, -1.0f});
             return frame(abilities);
         },
         ImageWork::Build, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        kept_ = KeptImages{};
        eye_ = glm::vec3(0.0f, 6.0f, -7.0f);
        white_->set_position({-1.0f, 0.6f, -1.0f});
        ASSERT_TRUE(settles([&] { return menu_frame(abilities); }));
        ASSERT_EQ(frame(abilities).work, ImageWork::Build);
        const FramePlan next = c.next();
        EXPECT_EQ(next.work, c.work);
        if (c.work != ImageWork::Build) {
            EXPECT_TRUE(is_whole(next.changed));
        }
        EXPECT_TRUE(
            settles([&] { return c.on_the_menu ? menu_frame(abilities) : frame(abilities); }));
        EXPECT_TRUE(kept_.backdrop.undrawn().empty());
        if (c.on_the_menu) {
            EXPECT_TRUE(kept_.shown.shows_bare_background());
        }
    }
}

TEST_F(FramePlanTest, SemiTransparentDrawsPassOverTheBackdropEvenWhenStill) {
    GameObject& glass = engine_.create_object("Glass");
    glass.set_position({0.0f, 0.7f, 0.0f});
    glass.add_component<Look>(Shape::Ring, glm::vec3(0.9f, 0.03f, 0.7f),
                              Colour{1.0f, 1.0f, 1.0f, 0.5f});
    frame();
    const FramePlan settling = frame();
    ASSERT_EQ(settling.work, ImageWork::Mend);
    EXPECT_EQ(settling.still.size(), draws_.opaque.size());
    EXPECT_FALSE(settling.over_boxes.empty());
}

// What a look shows in any of its properties reaches the plan: a frame after the change draws.
TEST_F(FramePlanTest, EveryVisiblePropertyOfALookMakesAFrameDraw) {
    struct Case {
        const char* name;
        std::function<void(Look&)> change;
    };
    const std::vector<Case> cases = {
        {"size", [](Look& look) { look.size.x *= 1.3f; }},
        {"offset", [](Look& look) { look.offset.z += 0.2f; }},
        {"shape", [](Look& look) { look.shape = Shape::Cylinder; }},
        {"colour", [](Look& look) { look.colour.g *= 0.5f; }},
        {"finish", [](Look& look) { look.finish = Finish::Matte; }},
        {"segments",
         [](Look& look) {
             look.shape = Shape::Lines;
             look.size = glm::vec3(0.05f);
             look.segments = {{{0.0f, 0.0f, 0.0f}, {1.0f, 0.0f, 0.0f}}};
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        kept_ = KeptImages{};
        GameObject& object = engine_.create_object(c.name);
        object.set_position({0.0f, 0.8f, 0.0f});
        Look& look = object.add_component<Look>(Shape::Ring, glm::vec3(0.9f, 0.03f, 0.7f),
                                                Colour{0.9f, 0.7f, 0.2f, 1.0f}, Finish::Glossy);
        frame();
        frame();
        ASSERT_EQ(frame().work, ImageWork::Keep);
        c.change(look);
        EXPECT_NE(frame().work, ImageWork::Keep);
        engine_.destroy(object);
    }
}

// The shadow map's record: when it must be drawn whole, in part, or not at all.
TEST(ShadowMapRecordTest, DrawsAgainOnlyWhatChanged) {
    DrawItem caster;
    caster.model = glm::translate(glm::mat4(1.0f), glm::vec3(0.2f, 0.0f, 0.0f)) *
                   glm::scale(glm::mat4(1.0f), glm::vec3(0.1f));
    const glm::mat4 light(1.0f);
    const glm::mat4 other_light = glm::scale(glm::mat4(1.0f), glm::vec3(0.5f));
    std::vector<DrawItem> casters = {caster};
    const PixelBox whole = PixelBox::whole(glm::ivec2(kShadowMapSize));

    ShadowMapRecord record;
    ASSERT_EQ(record.mends(casters, light, true).boxes(), std::vector<PixelBox>{whole})
        << "nothing drawn yet";
    std::vector<DrawItem> kept = casters;
    record.keep(kept, light);
    EXPECT_TRUE(record.mends(casters, light, true).empty()) << "it holds them";
    EXPECT_EQ(record.mends(casters, other_light, true).boxes(), std::vector<PixelBox>{whole});
    const PixelBoxes left = record.mends({}, light, true);
    ASSERT_EQ(left.boxes().size(), 1u);
    EXPECT_EQ(left.boxes()[0], covered_pixels(caster, light, glm::ivec2(kShadowMapSize)));
    EXPECT_EQ(record.mends({}, light, false).boxes(), std::vector<PixelBox>{whole})
        << "a renderer that does not mend draws it whole";
}

// The pass over the backdrop restores all of the image after a whole draw.
TEST(OverPassRecordTest, RestoresWhereThePassWasAndIs) {
    const PixelBox was{{10, 10}, {20, 20}};
    const PixelBox is{{100, 100}, {120, 120}};
    const PixelBox mended{{200, 50}, {220, 60}};
    PixelBoxes now;
    now.add(is);
    PixelBoxes backdrop;
    backdrop.add(mended);
    OverPassRecord record;
    EXPECT_EQ(record.restored(backdrop, now, kSize).boxes(),
              std::vector<PixelBox>{PixelBox::whole(kSize)});
    PixelBoxes before;
    before.add(was);
    record.keep(before);
    const PixelBoxes restored = record.restored(backdrop, now, kSize);
    EXPECT_EQ(restored.boxes().size(), 3u);
    for (const PixelBox& box : {was, is, mended}) {
        EXPECT_TRUE(holds(restored, box));
    }
    record.forget();
    EXPECT_EQ(record.restored(backdrop, now, kSize).boxes(),
              std::vector<PixelBox>{PixelBox::whole(kSize)});
}

}  // namespace
}  // namespace engine::sdl
