// layout_test.cpp: the game view at every window shape, in both views and both variants: its
// bars sit at the window's edges, and the board, the trays and the stones in them lie inside
// the area between the bars and fill it in the direction that limits them.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include "match/match_controller.hpp"
#include "engine/camera.hpp"
#include "platform/headless/backend.hpp"
#include "engine/look.hpp"
#include "engine/widgets.hpp"
#include "scenes/board_scenes.hpp"
#include "scenes/camera_rig.hpp"
#include "scenes/menu_scene.hpp"

namespace alq {
namespace {

struct Shape {
    const char* name;
    glm::vec2 pixels;
    float scale;  // pixels per point
};

// The first case is the one that a camera fit checking only the box's height gets wrong: a
// portrait window, where the width limits and such a fit cuts the trays at the sides.
const Shape kShapes[] = {
    {"9:16", {720.0f, 1280.0f}, 1.0f},
    {"9:19.5", {1170.0f, 2532.0f}, 3.0f},
    {"16:9", {1280.0f, 720.0f}, 1.0f},
    {"21:9", {2520.0f, 1080.0f}, 1.0f},
    {"4:3", {1024.0f, 768.0f}, 1.0f},
    {"9:21", {360.0f, 840.0f}, 1.0f},
    {"1:3", {320.0f, 960.0f}, 1.0f},
    {"16:9 at 200 %", {2560.0f, 1440.0f}, 2.0f},
    {"landscape phone", {2532.0f, 1170.0f}, 3.0f},
    {"small landscape phone", {1480.0f, 720.0f}, 2.0f},
};

struct Variant {
    const char* scene;
    bool fifteen;
};
const Variant kVariants[] = {{"_SCENE_", false}, {"Bead_15", true}};

// An axis-aligned box in screen pixels.
struct ScreenBox {
    glm::vec2 low{1e9f};
    glm::vec2 high{-1e9f};
    void add(glm::vec2 point) {
        low = glm::min(low, point);
        high = glm::max(high, point);
    }
};

class LayoutTable : public ::testing::Test {
protected:
    engine::Engine& engine() { return backend_.engine(); }

    void load(const Shape& shape, const Variant& variant, bool top_down) {
        register_board_scenes(engine());
        backend_.set_screen_size(shape.pixels);
        engine().set_ui_scale(shape.scale);
        ASSERT_TRUE(engine().load_scene_now(variant.scene));
        backend_.step();
        if (top_down) {
            engine().key_pressed(engine::Key::T);
            backend_.step_seconds(CameraRig::kSwitchSeconds + 0.1);
        }
    }

    engine::Rect rect_of(const char* name) {
        const engine::GameObject* object = engine().find(name);
        EXPECT_NE(object, nullptr) << name;
        const auto* widget = object != nullptr ? object->get_component<engine::Widget>() : nullptr;
        return widget != nullptr ? widget->screen_rect(engine().screen_size()) : engine::Rect{};
    }

    // The box of a shape of `size` centred at `centre`, as the camera shows it.
    void add_box(ScreenBox& box, glm::vec3 centre, glm::vec3 size) {
        const engine::Camera& camera = *engine::main_camera(engine());
        for (int c = 0; c < 8; ++c) {
            const glm::vec3 corner =
                centre + 0.5f * size *
                             glm::vec3((c & 1) != 0 ? 1.0f : -1.0f, (c & 2) != 0 ? 1.0f : -1.0f,
                                       (c & 4) != 0 ? 1.0f : -1.0f);
            ASSERT_TRUE(camera.is_in_front(corner));
            box.add(camera.world_to_screen_point(engine(), corner));
        }
    }

    void add_look(ScreenBox& box, const engine::GameObject& object) {
        const auto* look = object.get_component<engine::Look>();
        ASSERT_NE(look, nullptr) << object.name();
        add_box(box, object.position() + look->offset, look->size);
    }

    // The board's frame, both trays, every stone where it stands and a stone on every parking
    // place of the trays.
    template <class V>
    ScreenBox framed_box() {
        ScreenBox box;
        auto& match = *engine().find_first_of_kind<MatchController<V>>();
        const engine::GameObject& board = *match.the_board.get();
        add_look(box, board);
        for (const char* tray : {"Player1Tray", "Player2Tray"}) {
            add_look(box, *engine().find(tray));
        }
        glm::vec3 stone_size{0.0f};
        for (const engine::GameObject* group :
             {match.player_1_stones.get(), match.player_2_stones.get()}) {
            for (int s = 0; s < group->child_count(); ++s) {
                add_look(box, *group->child(s));
                stone_size = group->child(s)->get_component<engine::Look>()->size;
            }
        }
        for (const auto* slots : {&match.player_stones_1_pos, &match.player_stones_2_pos}) {
            for (const glm::vec3& slot : *slots) {
                add_box(box, slot, stone_size);
            }
        }
        return box;
    }

    ScreenBox framed_box(bool fifteen) {
        return fifteen ? framed_box<Game15>() : framed_box<Game12>();
    }

    // The area between the bars, found from the bars' own rects, after checking that they sit
    // at the window's edges: the title bar, the status line under it and the pause button at
    // the top, the counts bar across the bottom; in a short window (a phone turned to
    // landscape) the title bar with the status line in it down the left edge, and the counts
    // bar with the pause button in it down the right edge.
    engine::Rect area_between_bars() {
        const glm::vec2 screen = engine().screen_size();
        const engine::Rect title = rect_of("TitleTiles");
        const engine::Rect status = rect_of("StatusLine");
        const engine::Rect pause = rect_of("PauseButton");
        const engine::Rect counts = rect_of("TitleTiles2");
        const engine::Widget& bar = *engine().find("TitleTiles")->get_component<engine::Widget>();
        if (bar.canvas()->is_short(screen)) {
            EXPECT_EQ(title.position, glm::vec2(0.0f));
            EXPECT_FLOAT_EQ(title.size.y, screen.y);
            EXPECT_FLOAT_EQ(counts.max().x, screen.x);
            EXPECT_FLOAT_EQ(counts.position.y, 0.0f);
            EXPECT_FLOAT_EQ(counts.size.y, screen.y);
            EXPECT_GE(status.position.x, 0.0f);
            EXPECT_LE(status.max().x, title.max().x) << "the status line leaves its bar";
            EXPECT_GE(pause.position.x, counts.position.x) << "the pause button leaves its bar";
            EXPECT_LE(pause.max().x, screen.x);
            return {{title.max().x, 0.0f}, {counts.position.x - title.max().x, screen.y}};
        }
        EXPECT_GE(status.position.y, title.max().y);
        EXPECT_LT(status.position.y, title.max().y + 0.02f * screen.y);
        EXPECT_FLOAT_EQ(title.position.y, 0.0f);
        EXPECT_NEAR(title.center().x, 0.5f * screen.x, 0.5f);
        EXPECT_LT(pause.position.y, 0.05f * screen.y);
        EXPECT_GT(pause.max().x, 0.9f * screen.x);
        EXPECT_LE(pause.max().x, screen.x);
        EXPECT_LE(title.max().x, pause.position.x) << "the title bar runs under the pause button";
        EXPECT_FLOAT_EQ(counts.max().y, screen.y);
        EXPECT_FLOAT_EQ(counts.position.x, 0.0f);
        EXPECT_FLOAT_EQ(counts.size.x, screen.x);
        const float top = std::max({title.max().y, status.max().y, pause.max().y});
        return {{0.0f, top}, {screen.x, counts.position.y - top}};
    }

    // Runs `check(shape, variant)` at every shape, in both variants and both views, each
    // loaded afresh.
    template <class Check>
    void for_every_case(Check check) {
        for (const Shape& shape : kShapes) {
            for (const Variant& variant : kVariants) {
                for (const bool top_down : {false, true}) {
                    SCOPED_TRACE(std::string(shape.name) + " " + variant.scene +
                                 (top_down ? " from above" : " in 3-D"));
                    load(shape, variant, top_down);
                    check(shape, variant);
                }
            }
        }
    }

    engine::headless::HeadlessBackend backend_;
};

// The framed box lies inside the area between the bars and fills at least 85 % of it along the
// axis that limits it (the camera leaves 4 % of it as a margin).
TEST_F(LayoutTable, TheBoardAndTraysFillTheAreaBetweenTheBars) {
    for_every_case([&](const Shape&, const Variant& variant) {
        const engine::Rect area = area_between_bars();
        const ScreenBox box = framed_box(variant.fifteen);
        EXPECT_GE(box.low.x, area.position.x);
        EXPECT_LE(box.high.x, area.max().x);
        EXPECT_GE(box.low.y, area.position.y);
        EXPECT_LE(box.high.y, area.max().y);
        const glm::vec2 filled = (box.high - box.low) / area.size;
        EXPECT_GE(std::max(filled.x, filled.y), 0.85f)
            << "fills " << filled.x << " of the width, " << filled.y << " of the height";
    });
}

// The Hint button, like the bars, keeps to the window's edge at every shape, in both views and
// both variants: inside the screen, at least 44 points high, clear of the pause button and of
// the board, the trays and their stones, so that no tap meant for the board lands on it.
TEST_F(LayoutTable, TheHintButtonKeepsClearOfTheBoardAndThePauseButton) {
    for_every_case([&](const Shape& shape, const Variant& variant) {
        const engine::Rect hint = rect_of(board_scene::kHintButton.data());
        const engine::Rect pause = rect_of("PauseButton");
        EXPECT_GE(hint.position.x, 0.0f);
        EXPECT_GE(hint.position.y, 0.0f);
        EXPECT_LE(hint.max().x, shape.pixels.x);
        EXPECT_LE(hint.max().y, shape.pixels.y);
        EXPECT_GE(hint.size.y / shape.scale, 43.99f);
        const auto apart = [](glm::vec2 low_a, glm::vec2 high_a, glm::vec2 low_b,
                              glm::vec2 high_b) {
            return high_a.x <= low_b.x || high_b.x <= low_a.x || high_a.y <= low_b.y ||
                   high_b.y <= low_a.y;
        };
        EXPECT_TRUE(apart(hint.position, hint.max(), pause.position, pause.max()))
            << "the Hint button overlaps the pause button";
        const ScreenBox box = framed_box(variant.fifteen);
        EXPECT_TRUE(apart(hint.position, hint.max(), box.low, box.high))
            << "the Hint button stands over the board or a tray";
    });
}

// No shape shows the table's edge: the ray through each corner of the screen meets the table's
// top, and well inside it.
TEST_F(LayoutTable, TheTableReachesEveryCornerOfTheScreen) {
    for_every_case([&](const Shape& shape, const Variant&) {
        const engine::GameObject& table = *engine().find("Table");
        const auto& look = *table.get_component<engine::Look>();
        const glm::vec3 low = table.position() - 0.5f * look.size;
        const glm::vec3 high = table.position() + 0.5f * look.size;
        const engine::Camera& camera = *engine::main_camera(engine());
        for (const glm::vec2 corner : {glm::vec2(0.0f), glm::vec2(shape.pixels.x, 0.0f),
                                       glm::vec2(0.0f, shape.pixels.y), shape.pixels}) {
            const engine::Ray ray = camera.screen_point_to_ray(engine(), corner);
            ASSERT_LT(ray.direction.y, 0.0f) << "the corner looks over the horizon";
            const float along = (high.y - ray.origin.y) / ray.direction.y;
            const glm::vec3 hit = ray.point_at(along);
            EXPECT_LT(along, camera.far_plane);
            EXPECT_GT(hit.x, low.x + 1.0f);
            EXPECT_LT(hit.x, high.x - 1.0f);
            EXPECT_GT(hit.z, low.z + 1.0f);
            EXPECT_LT(hit.z, high.z - 1.0f);
        }
    });
}

// While the camera moves between the views, every frame keeps the box between the bars.
TEST_F(LayoutTable, TheSwitchBetweenTheViewsKeepsTheBoxBetweenTheBars) {
    for (const Shape& shape : {kShapes[0], kShapes[3], kShapes[6]}) {
        SCOPED_TRACE(shape.name);
        load(shape, kVariants[1], false);
        const engine::Rect area = area_between_bars();
        engine().key_pressed(engine::Key::T);
        backend_.step();
        auto& rig = *engine().find_first_of_kind<CameraRig>();
        int frames = 0;
        while (rig.switching() && frames < 60) {
            const ScreenBox box = framed_box(true);
            EXPECT_GE(box.low.y, area.position.y - 0.5f);
            EXPECT_LE(box.high.y, area.max().y + 0.5f);
            EXPECT_GE(box.low.x, -0.5f);
            EXPECT_LE(box.high.x, area.max().x + 0.5f);
            backend_.step();
            ++frames;
        }
        EXPECT_GT(frames, 10);
    }
}

// Every collider that a tap must reach (the points, the stones) lies within the pick ray's
// 25 units of the camera at every shape, the tallest included.
TEST_F(LayoutTable, TheCameraStaysWithinThePickRaysReach) {
    for (const Shape& shape : kShapes) {
        for (const Variant& variant : kVariants) {
            SCOPED_TRACE(std::string(shape.name) + " " + variant.scene);
            load(shape, variant, false);
            const glm::vec3 eye = engine::main_camera(engine())->position();
            const auto farthest = [&](auto& match) {
                float distance = 0.0f;
                for (const auto& edge : match.edges) {
                    distance = std::max(distance, glm::distance(eye, edge->position()));
                }
                for (const auto* slots : {&match.player_stones_1_pos, &match.player_stones_2_pos}) {
                    for (const glm::vec3& slot : *slots) {
                        distance = std::max(distance, glm::distance(eye, slot));
                    }
                }
                return distance;
            };
            const float distance =
                variant.fifteen ? farthest(*engine().find_first_of_kind<MatchController<Game15>>())
                                : farthest(*engine().find_first_of_kind<MatchController<Game12>>());
            EXPECT_LT(distance, MatchController<Game12>::kRayLength - 0.2f);
        }
    }
}

// The rules page covers the game's bars at every shape: an opaque backdrop over the whole
// window, so that a tap where the pause button was reaches nothing below.
TEST_F(LayoutTable, TheRulesPageCoversTheBars) {
    for (const Shape& shape : kShapes) {
        SCOPED_TRACE(shape.name);
        load(shape, kVariants[0], false);
        const glm::vec2 pause = rect_of("PauseButton").center();
        for (const char* button : {"PauseButton", "Rules"}) {
            backend_.tap(rect_of(button).center());
            backend_.step();
        }
        engine::GameObject* rules = engine().find("RulesUi");
        ASSERT_NE(rules, nullptr);
        const auto* backdrop = rules->get_component<engine::Panel>();
        ASSERT_NE(backdrop, nullptr);
        EXPECT_TRUE(backdrop->blocks_pointer);
        EXPECT_EQ(backdrop->colour.a, 1.0f) << "the bars show through";
        const engine::Rect covered = backdrop->screen_rect(shape.pixels);
        EXPECT_EQ(covered.position, glm::vec2(0.0f));
        EXPECT_EQ(covered.size, shape.pixels);
        backend_.tap(pause);
        backend_.step();
        EXPECT_NE(engine().find("RulesUi"), nullptr) << "the pause button took a tap";
        EXPECT_EQ(engine().find("PausePage"), nullptr);
    }
}

// Every text of every page, shown or hidden, in the menu and both board scenes, is at least 16
// points high and every button at least 44, at screens from a phone (upright or turned to
// landscape) to a small desktop window.
TEST(PointSizes, EveryTextIs16PointsAndEveryButton44) {
    const Shape screens[] = {{"phone", {1170.0f, 2532.0f}, 3.0f},
                             {"desktop", {1280.0f, 720.0f}, 1.0f},
                             {"small window", {800.0f, 600.0f}, 1.0f},
                             {"1:3", {320.0f, 960.0f}, 1.0f},
                             {"laptop at 150 %", {1920.0f, 1080.0f}, 1.5f},
                             {"landscape phone", {2532.0f, 1170.0f}, 3.0f},
                             {"small landscape phone", {1480.0f, 720.0f}, 2.0f},
                             {"landscape tablet", {2360.0f, 1640.0f}, 2.0f}};
    for (const Shape& screen : screens) {
        for (const char* scene : {"Menu", "_SCENE_", "Bead_15_Face_To_Face"}) {
            SCOPED_TRACE(std::string(screen.name) + " " + scene);
            engine::headless::HeadlessBackend backend;
            engine::Engine& engine = backend.engine();
            register_all_scenes(engine);
            backend.set_screen_size(screen.pixels);
            engine.set_ui_scale(screen.scale);
            ASSERT_TRUE(engine.load_scene_now(scene));
            backend.step();
            int texts = 0;
            engine.for_each_object([&](engine::GameObject& object) {
                for (const auto& component : object.components()) {
                    const auto* widget = dynamic_cast<const engine::Widget*>(component.get());
                    const engine::Canvas* canvas = widget != nullptr ? widget->canvas() : nullptr;
                    if (canvas == nullptr) {
                        continue;
                    }
                    const float points = canvas->scale(screen.pixels) / screen.scale;
                    if (const auto* text = dynamic_cast<const engine::Text*>(widget)) {
                        EXPECT_GE(text->font_size * points, 15.99f) << object.name();
                        ++texts;
                    } else if (const auto* button = dynamic_cast<const engine::Button*>(widget)) {
                        EXPECT_GE(button->font_size * points, 15.99f) << object.name();
                        EXPECT_GE(button->screen_rect(screen.pixels).size.y / screen.scale, 43.99f)
                            << object.name();
                        ++texts;
                    }
                }
                return true;
            });
            EXPECT_GT(texts, 10);
        }
    }
}

}  // namespace
}  // namespace alq
