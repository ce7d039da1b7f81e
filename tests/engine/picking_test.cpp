// picking_test.cpp: the camera's screen rays, the ray cast over colliders, and the smoothing
// step.
#include <gtest/gtest.h>

#include <cmath>
#include <optional>
#include <string>

#include <glm/geometric.hpp>

#include "engine/camera.hpp"
#include "engine/engine.hpp"
#include "platform/headless/backend.hpp"
#include "engine/physics.hpp"
#include "engine/smoothing.hpp"

namespace engine::testing {
namespace {

using headless::HeadlessBackend;

// --- Ray cast -----------------------------------------------------------------------------

// Along the -Z axis from the origin: "Near" sphere at 3 (surface at 2.5), "Mid" sphere at 5
// (4.5), "Far" box at 8 with half extent 1 (7).
struct RayCase {
    const char* name;
    // Hides the parent of "Near" rather than "Near" itself, so these cases also cover inherited
    // inactivity.
    bool hide_near;
    bool hide_mid;
    float max_distance;
    const char* expected;  // nullptr: no hit
    // Left at 0 in the cases with no hit, where the test returns before reading it.
    float expected_distance;
};

class RayCast : public ::testing::TestWithParam<RayCase> {};

TEST_P(RayCast, NearestActiveColliderWithinTheDistanceWins) {
    const RayCase c = GetParam();
    HeadlessBackend backend;
    Engine& e = backend.engine();
    // Scene order puts the far box first: order must not matter, distance does.
    GameObject& far = e.create_object("Far");
    far.set_position({0.0f, 0.0f, -8.0f});
    far.add_component<BoxCollider>(glm::vec3(1.0f));
    GameObject& mid = e.create_object("Mid");
    mid.set_position({0.0f, 0.0f, -5.0f});
    mid.add_component<SphereCollider>(0.5f);
    GameObject& holder = e.create_object("Holder");  // hiding the parent hides "Near"
    GameObject& near = holder.add_child("Near");
    near.set_position({0.0f, 0.0f, -3.0f});
    near.add_component<SphereCollider>(0.5f);
    holder.set_active(!c.hide_near);
    mid.set_active(!c.hide_mid);

    // The direction has length 2 on purpose: distances must come back in world units. "Near" is
    // expected at 2.5, where a result counted in multiples of the direction would be 1.25.
    const std::optional<RayHit> hit =
        ray_cast(e, Ray{{0.0f, 0.0f, 0.0f}, {0.0f, 0.0f, -2.0f}}, c.max_distance);
    // The miss cases end here, because the checks below dereference the hit and compare its name
    // with a non-null string.
    if (c.expected == nullptr) {
        EXPECT_FALSE(hit.has_value());
        return;
    }
    ASSERT_TRUE(hit.has_value());
    EXPECT_EQ(hit->object->name(), c.expected);
    EXPECT_NEAR(hit->distance, c.expected_distance, 1e-4f);
    // The ray leaves the origin along -Z, so the hit point's z is the negated distance.
    EXPECT_NEAR(hit->point.z, -c.expected_distance, 1e-4f);
}

// Hiding the closer spheres one by one moves the answer back to the next surface. The limit is
// inclusive: "Near" starts at 3 - 0.5 = 2.5, so a maximum of 2.5 hits and 2.4 misses. The box's
// front face is at 8 - 1 = 7, so 6.9 misses it, and both spheres must be hidden in that case or
// they would be hit first.
INSTANTIATE_TEST_SUITE_P(
    Cases, RayCast,
    ::testing::Values(RayCase{"all_active", false, false, 25.0f, "Near", 2.5f},
                      RayCase{"near_hidden", true, false, 25.0f, "Mid", 4.5f},
                      RayCase{"near_and_mid_hidden", true, true, 25.0f, "Far", 7.0f},
                      RayCase{"box_beyond_max", true, true, 6.9f, nullptr, 0.0f},
                      RayCase{"max_just_reaches", false, false, 2.5f, "Near", 2.5f},
                      RayCase{"max_short", false, false, 2.4f, nullptr, 0.0f}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(RayCastEdges, DestroyedColliderAndMissesAndRayStartingInside) {
    HeadlessBackend backend;
    Engine& e = backend.engine();
    GameObject& ball = e.create_object("Ball");
    ball.set_position({0.0f, 0.0f, -3.0f});
    SphereCollider& sphere = ball.add_component<SphereCollider>(0.5f);
    GameObject& board = e.create_object("Board");
    board.set_position({10.0f, 0.0f, 0.0f});
    // The half height of 0.1 and the centre offset of -0.1 put the top face at y = 0. If the
    // offset were ignored the top would be at 0.1, and the downward ray below would show it.
    board.add_component<BoxCollider>(glm::vec3(2.0f, 0.1f, 2.0f), glm::vec3(0.0f, -0.1f, 0.0f));

    // A ray aimed past the ball and a ray pointing away hit nothing.
    EXPECT_FALSE(ray_cast(e, Ray{{5.0f, 5.0f, 0.0f}, {0.0f, 0.0f, -1.0f}}, 25.0f));
    // The line of this ray does run through the ball, but 7 units behind the origin, so an
    // intersection at a negative distance must not count as a hit.
    EXPECT_FALSE(ray_cast(e, Ray{{0.0f, 0.0f, -10.0f}, {0.0f, 0.0f, -1.0f}}, 25.0f));
    // Starting inside: a hit at distance 0, at the origin.
    auto inside = ray_cast(e, Ray{{0.0f, 0.0f, -3.1f}, {0.0f, 1.0f, 0.0f}}, 25.0f);
    // The origin is 0.1 from the ball's centre, well within the radius of 0.5. Reporting the exit
    // point instead would give a distance of about 0.49.
    ASSERT_TRUE(inside);
    EXPECT_EQ(inside->object, &ball);
    EXPECT_FLOAT_EQ(inside->distance, 0.0f);
    // Straight down onto the board's top face (y = 0), with the centre offset applied.
    auto down = ray_cast(e, Ray{{11.0f, 10.0f, 1.0f}, {0.0f, -1.0f, 0.0f}}, 25.0f);
    // At x = 11 and z = 1 the ray is off the board's centre but over it: the board covers x from 8
    // to 12 and z from -2 to 2.
    ASSERT_TRUE(down);
    EXPECT_EQ(down->object, &board);
    EXPECT_NEAR(down->point.y, 0.0f, 1e-5f);
    // A destroyed collider is ignored at once.
    e.destroy(sphere);
    // This ray would meet the ball at 2.5. No engine step runs after the destroy, so the cast
    // itself has to pass over a component that is marked as destroyed while its object lives on.
    EXPECT_FALSE(ray_cast(e, Ray{{0.0f, 0.0f, 0.0f}, {0.0f, 0.0f, -1.0f}}, 25.0f));
}

// --- Camera -------------------------------------------------------------------------------

// The distance from point p to the line of the ray.
float distance_to_ray(const Ray& ray, glm::vec3 p) {
    const glm::vec3 d = glm::normalize(ray.direction);
    const glm::vec3 offset = p - ray.origin;
    // Subtracting the part of the offset that lies along the ray leaves the perpendicular part.
    // The ray counts as an endless line here, so a point behind the origin can also measure 0;
    // callers that care about direction must check it separately.
    return glm::length(offset - glm::dot(offset, d) * d);
}

struct CameraCase {
    const char* name;
    glm::vec2 screen;
    glm::vec3 eye;
    glm::vec3 target;
};

class CameraRays : public ::testing::TestWithParam<CameraCase> {};

TEST_P(CameraRays, RayThroughTheScreenCentrePassesThroughTheLookAtPoint) {
    const CameraCase c = GetParam();
    HeadlessBackend backend(headless::HeadlessConfig{1.0 / 60.0, c.screen});
    Engine& e = backend.engine();
    GameObject& rig = e.create_object("Main Camera");
    rig.set_position(c.eye);
    Camera& camera = rig.add_component<Camera>();
    // The rig gets a position but no rotation, so the view direction has to come from this point.
    camera.look_at = c.target;
    ASSERT_EQ(main_camera(e), &camera);

    const Ray centre = camera.screen_point_to_ray(e, c.screen * 0.5f);
    EXPECT_LT(distance_to_ray(centre, c.target), 1e-4f);
    // The distance check above would also pass for a ray pointing directly away from the target,
    // so the direction needs its own check.
    EXPECT_GT(glm::dot(centre.direction, c.target - c.eye), 0.0f);
    EXPECT_NEAR(glm::length(centre.direction), 1.0f, 1e-5f);

    // world -> screen -> ray goes back through the world point, and up is up on screen.
    const glm::vec3 elsewhere = c.target + glm::vec3(1.0f, 0.5f, -0.5f);
    // A point off the centre is needed for the round trip: a wrong field of view or aspect ratio
    // in one of the two conversions would not show at the screen's centre.
    const glm::vec2 screen_point = camera.world_to_screen_point(e, elsewhere);
    EXPECT_LT(distance_to_ray(camera.screen_point_to_ray(e, screen_point), elsewhere), 1e-3f);
    const glm::vec2 centre_point = camera.world_to_screen_point(e, c.target);
    EXPECT_NEAR(centre_point.x, c.screen.x * 0.5f, 1e-2f);
    EXPECT_NEAR(centre_point.y, c.screen.y * 0.5f, 1e-2f);
    // Screen y grows downwards, so a point higher in the world must have the smaller y.
    EXPECT_LT(camera.world_to_screen_point(e, c.target + glm::vec3(0, 0.5f, 0)).y, centre_point.y);
}

// The shapes cover a screen wider than high, one higher than wide and a very wide one. The last is
// also the case where eye and target differ in x, so the camera looks sideways as well as down.
INSTANTIATE_TEST_SUITE_P(
    Shapes, CameraRays,
    ::testing::Values(
        CameraCase{"landscape", {1280.0f, 720.0f}, {0.5f, 9.0f, 3.0f}, {0.5f, 0.0f, -2.5f}},
        CameraCase{"portrait", {720.0f, 1280.0f}, {0.5f, 12.0f, 4.0f}, {0.5f, 0.6f, -2.5f}},
        CameraCase{"ultrawide", {2520.0f, 1080.0f}, {-3.0f, 5.0f, 2.0f}, {0.0f, 0.0f, 0.0f}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(CameraPicking, TapWorldHitsTheColliderAtThatPoint) {
    HeadlessBackend backend;
    Engine& e = backend.engine();
    GameObject& rig = e.create_object("Main Camera");
    rig.set_position({0.5f, 9.0f, 3.0f});
    rig.add_component<Camera>().look_at = {0.5f, 0.0f, -2.5f};
    GameObject& stone = e.create_object("Stone");
    stone.set_position({1.5f, 0.6f, -3.5f});
    stone.add_component<SphereCollider>(0.3f);

    // Covers the whole path of a tap: the stone's position is projected to the screen, reaches the
    // engine's pointer, and is turned back into a ray that must hit the stone. The stone is about
    // 10.7 from the camera, within the cast's limit of 25.
    ASSERT_TRUE(backend.tap_world(stone.position()));
    backend.step();
    const Ray ray = main_camera(e)->screen_point_to_ray(e, e.pointer().position);
    auto hit = ray_cast(e, ray, 25.0f);
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->object, &stone);
    // Behind the camera there is no screen point.
    EXPECT_FALSE(backend.screen_point_of({0.5f, 9.0f, 10.0f}).has_value());
    e.destroy(rig);
    // Destroying the rig takes the camera away at once, with no step between, and without a camera
    // a world point cannot be turned into a tap.
    EXPECT_EQ(main_camera(e), nullptr);
    EXPECT_FALSE(backend.tap_world(stone.position()));
}

// --- Smoothing ----------------------------------------------------------------------------

struct SmoothCase {
    const char* name;
    float dt;
    // The share of the offset that is left after one step that starts with zero velocity.
    float factor;
};

class SmoothDamp : public ::testing::TestWithParam<SmoothCase> {};

TEST_P(SmoothDamp, OneStepFromRestScalesTheOffset) {
    const SmoothCase c = GetParam();
    glm::vec3 velocity(0.0f);
    const glm::vec3 target(1.0f, 2.0f, 3.0f);
    const glm::vec3 current = target + glm::vec3(2.0f, 0.0f, -1.0f);
    const glm::vec3 next = smooth_damp(current, target, velocity, 0.04f, c.dt);
    // The y offset is zero, so adding 1 to that divisor avoids 0 / 0. The x and z divisors stay 2
    // and -1: at 60 fps x goes from 3 to about 2.592, and 1.592 / 2 = 0.796.
    const glm::vec3 ratio = (next - target) / (current - target + glm::vec3(0, 1, 0));
    EXPECT_NEAR(ratio.x, c.factor, 5e-4f);
    // The z offset is negative, so this shows that approach from either side scales alike.
    EXPECT_NEAR(ratio.z, c.factor, 5e-4f);
    EXPECT_FLOAT_EQ(next.y, target.y);
}

// The factors hold for a step from rest and do not chain across rates: two such steps at 60 fps
// leave 0.796 * 0.796 = 0.634, not the 0.524 of one step at 30 fps.
INSTANTIATE_TEST_SUITE_P(Rates, SmoothDamp,
                         ::testing::Values(SmoothCase{"at_60_fps", 1.0f / 60.0f, 0.796f},
                                           SmoothCase{"at_30_fps", 1.0f / 30.0f, 0.524f}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(SmoothDampSteps, UnitOffsetFallsBelowTenMicronsAfter51StepsAt60Fps) {
    glm::vec3 position(1.0f, 0.0f, 0.0f);
    const glm::vec3 target(0.0f);
    int steps = 0;
    // The cap of 1000 ends the loop if the position never converges, and the count check then
    // fails.
    while (glm::length(position - target) >= 1e-5f && steps < 1000) {
        // Velocity is reset inside the loop, so each step multiplies the offset by about 0.796.
        // After 50 steps about 1.1e-5 is left, after 51 about 8.9e-6, which is where the expected
        // count comes from.
        glm::vec3 velocity(0.0f);
        position = smooth_damp(position, target, velocity, 0.04f, 1.0f / 60.0f);
        ++steps;
        if (steps == 50) {
            EXPECT_GE(glm::length(position - target), 1e-5f);
        }
    }
    EXPECT_EQ(steps, 51);
}

TEST(SmoothDampSteps, NeverOvershootsAndRespectsMaxSpeed) {
    // Here velocity lives outside the loop and carries over between steps, so momentum builds up
    // and an overshoot would be possible.
    glm::vec3 velocity(0.0f);
    glm::vec3 position(10.0f, 0.0f, 0.0f);
    for (int i = 0; i < 600; ++i) {
        const glm::vec3 before = position;
        position = smooth_damp(position, glm::vec3(0.0f), velocity, 0.3f, 1.0f / 60.0f, 5.0f);
        ASSERT_GE(position.x, 0.0f);
        // At the maximum speed of 5 per second a step of 1/60 s covers at most 0.0833; the 1e-4
        // allows for rounding.
        ASSERT_LE(before.x - position.x, 5.0f / 60.0f + 1e-4f);
    }
    EXPECT_NEAR(position.x, 0.0f, 1e-3f);
    // A zero time step changes nothing.
    EXPECT_EQ(smooth_damp(position, glm::vec3(5.0f), velocity, 0.3f, 0.0f), position);
}

}  // namespace
}  // namespace engine::testing
