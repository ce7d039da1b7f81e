// draw_list_test.cpp: what the scene renderer draws for a scene, without GL: which looks are
// drawn, where and how large, the order of semi-transparent draws, the lines as quads, and a
// shadow map that frames the board and its stones at every window shape.
#include <gtest/gtest.h>

#include <glm/geometric.hpp>
#include <glm/gtc/matrix_transform.hpp>
#include <glm/vec4.hpp>

#include "engine/camera.hpp"
#include "engine/engine.hpp"
#include "platform/headless/backend.hpp"
#include "engine/look.hpp"
#include "platform/sdl/draw_list.hpp"
#include "scenes/board_scenes.hpp"

namespace engine::sdl {
namespace {

constexpr float kTolerance = 1e-5f;

void expect_near(glm::vec3 actual, glm::vec3 expected, const std::string& what) {
    for (int axis = 0; axis < 3; ++axis) {
        EXPECT_NEAR(actual[axis], expected[axis], kTolerance) << what << " axis " << axis;
    }
}

class DrawListTest : public ::testing::Test {
protected:
    GameObject& object_with(std::string name, glm::vec3 at, const Look& look) {
        GameObject& object = engine_.create_object(std::move(name));
        object.set_position(at);
        Look& added = object.add_component<Look>(look.shape, look.size, look.colour, look.finish);
        added.offset = look.offset;
        added.segments = look.segments;
        return object;
    }

    DrawList gather(glm::vec3 eye = glm::vec3(0.0f)) {
        DrawList list;
        gather_draw_list(engine_, eye, list);
        return list;
    }

    Engine engine_;
};

TEST_F(DrawListTest, DrawsOnlyLiveLooksOfShownObjects) {
    const Look box(Shape::Box, glm::vec3(1.0f), Colour(1.0f));
    object_with("Shown", {0, 0, 0}, box);
    GameObject& hidden_parent = object_with("HiddenParent", {1, 0, 0}, box);
    GameObject& child = hidden_parent.add_child("Child");
    child.add_component<Look>(box.shape, box.size, box.colour);
    hidden_parent.set_active(false);
    engine_.destroy(object_with("Destroyed", {2, 0, 0}, box));
    GameObject& stripped = object_with("LookDestroyed", {3, 0, 0}, box);
    engine_.destroy(*stripped.get_component<Look>());
    object_with("Invisible", {4, 0, 0}, Look(Shape::Box, glm::vec3(1.0f), Colour(1, 1, 1, 0)));

    const DrawList list = gather();
    ASSERT_EQ(list.opaque.size(), 1u);
    EXPECT_TRUE(list.transparent.empty());
    expect_near(glm::vec3(list.opaque[0].model[3]), glm::vec3(0.0f), "the shown box");
}

// Each shape stands at position + offset, filling the extents its size gives.
struct PlacementCase {
    const char* name;
    Shape shape;
    glm::vec3 size;
    MeshKind mesh;
    glm::vec3 extents;
    float inner_scale;
    bool glows;
};

const PlacementCase kPlacements[] = {
    {"Box", Shape::Box, {2.0f, 0.5f, 4.0f}, MeshKind::Box, {2.0f, 0.5f, 4.0f}, 1.0f, false},
    {"Cylinder",
     Shape::Cylinder,
     {0.8f, 0.2f, 9.0f},
     MeshKind::Cylinder,
     {0.8f, 0.2f, 0.8f},
     1.0f,
     false},
    {"Sphere", Shape::Sphere, {0.6f, 9.0f, 9.0f}, MeshKind::Sphere, glm::vec3(0.6f), 1.0f, false},
    {"Bead", Shape::Bead, {0.7f, 0.4f, 0.7f}, MeshKind::Bead, {0.7f, 0.4f, 0.7f}, 1.0f, false},
    {"Ring",
     Shape::Ring,
     {0.95f, 0.03f, 0.76f},
     MeshKind::Ring,
     {0.95f, 0.03f, 0.95f},
     0.8f / kRingMeshInnerDiameter,
     true},
};

class PlacementTest : public DrawListTest, public ::testing::WithParamInterface<PlacementCase> {};

TEST_P(PlacementTest, StandsAtItsOffsetWithTheExtentsOfItsSize) {
    const PlacementCase& c = GetParam();
    Look look(c.shape, c.size, Colour(0.5f, 0.4f, 0.3f, 1.0f), Finish::Glossy);
    look.offset = {0.0f, -0.25f, 0.5f};
    GameObject& parent = object_with("Parent", {1.0f, 0.0f, 0.0f}, Look());
    parent.get_component<Look>()->colour.a = 0.0f;
    GameObject& object = parent.add_child("Object");
    object.set_position({1.0f, 2.0f, 3.0f});
    Look& added = object.add_component<Look>(look.shape, look.size, look.colour, look.finish);
    added.offset = look.offset;

    const DrawList list = gather();
    ASSERT_EQ(list.opaque.size(), 1u);
    const DrawItem& item = list.opaque[0];
    EXPECT_EQ(item.mesh, c.mesh);
    EXPECT_EQ(item.finish, Finish::Glossy);
    EXPECT_NEAR(item.inner_scale, c.inner_scale, kTolerance);
    EXPECT_EQ(item.glows, c.glows);
    EXPECT_EQ(item.layer, 1) << "a child of a root";
    const Bounds bounds = item_bounds(item);
    expect_near(0.5f * (bounds.min + bounds.max), {1.0f, 1.75f, 3.5f}, "centre");
    expect_near(bounds.max - bounds.min, c.extents, "extents");
    // Normals stay perpendicular to the scaled surface: the top of a flattened shape faces up.
    expect_near(glm::normalize(item.normal_matrix * glm::vec3(0, 1, 0)), {0, 1, 0}, "top normal");
}

INSTANTIATE_TEST_SUITE_P(Shapes, PlacementTest, ::testing::ValuesIn(kPlacements),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(DrawListTest, LeavesOutShapesFlattenedToNothing) {
    object_with("NoWidth", {0, 0, 0}, Look(Shape::Box, {0.0f, 1.0f, 1.0f}, Colour(1.0f)));
    object_with("NoHeight", {0, 0, 0}, Look(Shape::Bead, {1.0f, 0.0f, 1.0f}, Colour(1.0f)));
    Look lines(Shape::Lines, glm::vec3(0.0f), Colour(1.0f));
    lines.segments = {{{0, 0, 0}, {1, 0, 0}}};
    object_with("NoLineWidth", {0, 0, 0}, lines);
    EXPECT_TRUE(gather().opaque.empty());
}

// Every segment is a flat quad from end to end, half a width longer at each end, `size.x` wide,
// facing up, casting no shadow; a segment of no length is left out.
TEST_F(DrawListTest, LinesAreFlatQuadsAlongTheirSegments) {
    Look lines(Shape::Lines, glm::vec3(0.05f), Colour(0.2f, 0.1f, 0.1f, 1.0f));
    lines.offset = {0.0f, 0.5f, 0.0f};
    lines.segments = {{{0, 0, 0}, {4, 0, 0}}, {{0, 0, 0}, {3, 0, -3}}, {{1, 0, 1}, {1, 0, 1}}};
    object_with("Lines", {1.0f, 0.0f, 2.0f}, lines);

    const DrawList list = gather();
    ASSERT_EQ(list.opaque.size(), 2u);
    for (std::size_t s = 0; s < 2; ++s) {
        const DrawItem& item = list.opaque[s];
        const std::string what = "segment " + std::to_string(s);
        EXPECT_EQ(item.mesh, MeshKind::Quad) << what;
        EXPECT_FALSE(item.casts_shadow) << what;
        const glm::vec3 from = glm::vec3(1.0f, 0.5f, 2.0f) + lines.segments[s].from;
        const glm::vec3 to = glm::vec3(1.0f, 0.5f, 2.0f) + lines.segments[s].to;
        const glm::vec3 along = glm::normalize(to - from);
        expect_near(glm::vec3(item.model * glm::vec4(-0.5f, 0, 0, 1)), from - 0.025f * along,
                    what + " start");
        expect_near(glm::vec3(item.model * glm::vec4(0.5f, 0, 0, 1)), to + 0.025f * along,
                    what + " end");
        EXPECT_NEAR(glm::length(glm::vec3(item.model[2])), 0.05f, kTolerance) << what;
        expect_near(glm::normalize(item.normal_matrix * glm::vec3(0, 1, 0)), {0, 1, 0},
                    what + " facing");
    }
}

TEST_F(DrawListTest, SemiTransparentLooksFollowTheOpaqueOnesFromFarToNear) {
    const Colour glass(1.0f, 1.0f, 1.0f, 0.5f);
    object_with("NearGlass", {0, 0, 2}, Look(Shape::Sphere, glm::vec3(1.0f), glass));
    object_with("SolidA", {0, 0, 5}, Look(Shape::Box, glm::vec3(1.0f), Colour(1.0f)));
    object_with("FarGlass", {0, 0, 9}, Look(Shape::Sphere, glm::vec3(1.0f), glass));
    object_with("SolidB", {0, 0, 1}, Look(Shape::Box, glm::vec3(1.0f), Colour(1.0f)));
    object_with("MiddleGlass", {0, 0, 4}, Look(Shape::Sphere, glm::vec3(1.0f), glass));

    const DrawList list = gather(glm::vec3(0.0f));
    ASSERT_EQ(list.opaque.size(), 2u);
    EXPECT_FLOAT_EQ(list.opaque[0].model[3].z, 5.0f) << "opaque draws keep scene order";
    EXPECT_FLOAT_EQ(list.opaque[1].model[3].z, 1.0f);
    ASSERT_EQ(list.transparent.size(), 3u);
    EXPECT_FLOAT_EQ(list.transparent[0].model[3].z, 9.0f);
    EXPECT_FLOAT_EQ(list.transparent[1].model[3].z, 4.0f);
    EXPECT_FLOAT_EQ(list.transparent[2].model[3].z, 2.0f);
}

// The board scenes at the window shapes the camera supports: every shadow caster on or beside
// the board lies inside the light's view, and the board fills a good part of the shadow map:
// framed around the whole 40-unit table, the board would span about 0.28 of the map's 2 clip
// units, and its shadows would blur.
struct FramingCase {
    const char* name;
    const char* scene;
    glm::vec2 screen;
};

const FramingCase kFramings[] = {
    {"Game12Landscape", "_SCENE_", {1280, 720}},
    {"Game12Portrait", "_SCENE_", {720, 1280}},
    {"Game15Wide", "Bead_15", {2560, 1080}},
    {"Game15Portrait", "Bead_15", {720, 1280}},
};

class ShadowFramingTest : public ::testing::TestWithParam<FramingCase> {};

TEST_P(ShadowFramingTest, HoldsTheBoardAndEveryStone) {
    headless::HeadlessBackend backend;
    Engine& engine = backend.engine();
    engine.set_screen_size(GetParam().screen);
    alq::register_board_scenes(engine);
    ASSERT_TRUE(engine.load_scene_now(GetParam().scene));
    backend.step_frames(60);
    const Camera* camera = main_camera(engine);
    ASSERT_NE(camera, nullptr);
    const glm::mat4 view_projection =
        camera->projection(GetParam().screen.x / GetParam().screen.y) * camera->view();
    DrawList list;
    gather_draw_list(engine, camera->position(), list);
    const glm::mat4 light = shadow_view_projection(list.bounds, view_projection, kToKeyLight);

    const float table_width = 40.0f;
    float widest = 0.0f;
    for (const DrawItem& item : list.opaque) {
        const Bounds box = item_bounds(item);
        if (box.max.x - box.min.x >= table_width) {
            continue;
        }
        glm::vec2 low(1e9f);
        glm::vec2 high(-1e9f);
        for (int c = 0; c < 8; ++c) {
            const glm::vec4 clip = light * glm::vec4(box.corner(c), 1.0f);
            for (int axis = 0; axis < 3; ++axis) {
                ASSERT_LE(std::abs(clip[axis]), 1.0f)
                    << "a draw at " << box.min.x << ", " << box.min.z << " leaves axis " << axis;
            }
            low = glm::min(low, glm::vec2(clip));
            high = glm::max(high, glm::vec2(clip));
        }
        widest = std::max(widest, std::max(high.x - low.x, high.y - low.y));
    }
    EXPECT_GT(widest, 0.35f) << "the board spans too little of the shadow map";

    // The table under everything receives shadows but casts none; the board, its trays and
    // every stone cast.
    std::vector<DrawItem> casters;
    gather_shadow_casters(list, light, casters);
    int table_draws = 0;
    int casting_draws = 0;
    for (const DrawItem& item : list.opaque) {
        const Bounds box = item_bounds(item);
        table_draws += box.max.x - box.min.x >= table_width;
        casting_draws += item.casts_shadow;
    }
    ASSERT_EQ(table_draws, 1);
    EXPECT_EQ(casters.size(), static_cast<std::size_t>(casting_draws - 1));
    for (const DrawItem& caster : casters) {
        const Bounds box = item_bounds(caster);
        EXPECT_LT(box.max.x - box.min.x, table_width) << "the table casts a shadow";
    }
}

INSTANTIATE_TEST_SUITE_P(Scenes, ShadowFramingTest, ::testing::ValuesIn(kFramings),
                         [](const auto& info) { return std::string(info.param.name); });

// Boxes that overlap become one, also through a box that joins them later; boxes apart stay
// apart; past the most boxes, the nearest two become one.
TEST(PixelBoxesTest, MergesWhatOverlapsAndKeepsTheRestApart) {
    PixelBoxes boxes;
    boxes.add({{0, 0}, {10, 10}});
    boxes.add({{20, 0}, {30, 10}});
    boxes.add({{5, 5}, {6, 6}});
    boxes.add({{4, 4}, {4, 9}});  // empty: ignored
    ASSERT_EQ(boxes.boxes().size(), 2u);
    boxes.add({{8, 2}, {22, 4}});  // bridges the two
    ASSERT_EQ(boxes.boxes().size(), 1u);
    EXPECT_EQ(boxes.boxes()[0], (PixelBox{{0, 0}, {30, 10}}));

    PixelBoxes many;
    const int count = static_cast<int>(PixelBoxes::kMostBoxes);
    for (int k = 0; k < count; ++k) {
        many.add({{100 * k, 0}, {100 * k + 5, 5}});
    }
    many.add({{100 * count, 0}, {100 * count + 5, 5}});
    many.add({{100 * count + 10, 0}, {100 * count + 15, 5}});  // beside the last
    ASSERT_EQ(many.boxes().size(), PixelBoxes::kMostBoxes);
    EXPECT_EQ(many.boxes().back(), (PixelBox{{100 * count, 0}, {100 * count + 15, 5}}));
}

// A draw's pixels hold the window positions of its corners; one that reaches behind the eye
// takes the whole framebuffer; and a shadow's pixels reach where the light's ray from the top
// of the draw meets the floor.
TEST(PixelBoxesTest, CoveredPixelsHoldTheDrawAndItsShadow) {
    const glm::ivec2 size(640, 360);
    const glm::mat4 camera = glm::perspective(0.8f, 640.0f / 360.0f, 0.1f, 50.0f) *
                             glm::lookAt(glm::vec3(0, 6, 6), glm::vec3(0), glm::vec3(0, 1, 0));
    auto window_of = [&](glm::vec3 world) {
        const glm::vec4 clip = camera * glm::vec4(world, 1.0f);
        return (glm::vec2(clip) / clip.w * 0.5f + 0.5f) * glm::vec2(size);
    };
    auto inside = [](glm::vec2 point, const PixelBox& box) {
        return point.x >= static_cast<float>(box.min.x) &&
               point.x <= static_cast<float>(box.max.x) &&
               point.y >= static_cast<float>(box.min.y) && point.y <= static_cast<float>(box.max.y);
    };
    DrawItem stone;
    stone.model =
        glm::scale(glm::translate(glm::mat4(1.0f), glm::vec3(1.0f, 0.5f, 0.0f)), glm::vec3(0.5f));
    const PixelBox covered = covered_pixels(stone, camera, size);
    for (int c = 0; c < 8; ++c) {
        EXPECT_TRUE(inside(window_of(item_bounds(stone).corner(c)), covered)) << "corner " << c;
    }
    EXPECT_LT((covered.max.x - covered.min.x) * (covered.max.y - covered.min.y), 640 * 360 / 20);

    DrawItem behind = stone;
    behind.model = glm::scale(glm::translate(glm::mat4(1.0f), glm::vec3(0, 6, 6)), glm::vec3(1));
    EXPECT_EQ(covered_pixels(behind, camera, size), PixelBox::whole(size));

    const glm::vec3 to_light = glm::normalize(glm::vec3(-0.45f, 1.0f, 0.55f));
    const PixelBox shadow = shadow_pixels(stone, to_light, -3.0f, 0.1f, camera, size);
    const glm::vec3 top = item_bounds(stone).corner(2);  // low x, high y, low z
    const glm::vec3 on_floor = top - to_light * ((top.y + 3.0f) / to_light.y);
    EXPECT_TRUE(inside(window_of(on_floor), shadow));
    EXPECT_FALSE(inside(window_of(on_floor), covered)) << "the sweep should reach past the draw";
}

}  // namespace
}  // namespace engine::sdl
