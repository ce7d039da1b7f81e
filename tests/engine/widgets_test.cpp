// widgets_test.cpp: slider values and listeners, canvas layout, and taps, presses, drags and
// releases on widgets.
#include <gtest/gtest.h>

#include <algorithm>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "engine/ads.hpp"
#include "engine/engine.hpp"
#include "platform/headless/backend.hpp"
#include "engine/widgets.hpp"
#include "test_support.hpp"

namespace engine::testing {
namespace {

using headless::HeadlessBackend;

// --- Slider -------------------------------------------------------------------------------

struct SliderCase {
    const char* name;
    float min, max;
    bool whole_numbers;
    float start;
    float set;
    float expected_value;
    int expected_calls;
};

class SliderValues : public ::testing::TestWithParam<SliderCase> {};

TEST_P(SliderValues, SetValueNotifiesOnlyOnChange) {
    const SliderCase c = GetParam();
    Slider slider;
    slider.min = c.min;
    slider.max = c.max;
    slider.whole_numbers = c.whole_numbers;
    slider.set_value_without_notify(c.start);
    std::vector<float> heard;
    slider.add_listener([&](float v) { heard.push_back(v); });
    slider.set_value(c.set);
    EXPECT_FLOAT_EQ(slider.value(), c.expected_value);
    ASSERT_EQ(static_cast<int>(heard.size()), c.expected_calls);
    if (c.expected_calls > 0) {
        EXPECT_FLOAT_EQ(heard[0], c.expected_value);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, SliderValues,
    ::testing::Values(SliderCase{"different", 0, 1, false, 0.3f, 0.7f, 0.7f, 1},
                      SliderCase{"same", 0, 1, false, 0.3f, 0.3f, 0.3f, 0},
                      SliderCase{"clamped_high", 0, 1, false, 0.3f, 5.0f, 1.0f, 1},
                      SliderCase{"clamped_to_same", 0, 1, false, 1.0f, 5.0f, 1.0f, 0},
                      SliderCase{"clamped_low", 0, 1, false, 0.3f, -2.0f, 0.0f, 1},
                      SliderCase{"rounded", 0, 3, true, 1.0f, 2.4f, 2.0f, 1},
                      SliderCase{"rounded_to_same", 0, 3, true, 2.0f, 1.6f, 2.0f, 0}),
    [](const auto& info) { return std::string(info.param.name); });

// The volume page's pattern: the listener first puts the slider back to the stored value,
// then stores the new one.
TEST(Slider, ReentrantListenerSeesTheInnerCallInFull) {
    Slider slider;
    float stored = 0.3f;
    slider.set_value_without_notify(0.3f);
    int calls = 0;
    slider.add_listener([&](float v) {
        calls++;
        slider.set_value(stored);
        stored = v;
    });
    slider.set_value(0.7f);
    EXPECT_FLOAT_EQ(stored, 0.7f);
    EXPECT_FLOAT_EQ(slider.value(), 0.3f);
    EXPECT_EQ(calls, 2);
}

TEST(Slider, ListenerAddedDuringNotificationHearsOnlyLaterChanges) {
    Slider slider;
    int late = 0;
    slider.add_listener([&](float) { slider.add_listener([&](float) { ++late; }); });
    slider.set_value(0.5f);
    EXPECT_EQ(late, 0);
    slider.set_value(0.6f);
    EXPECT_EQ(late, 1);
}

// --- Canvas layout ------------------------------------------------------------------------

TEST(Canvas, PortraitLayoutFitsAndCentresInALandscapeWindow) {
    Canvas canvas(glm::vec2(1080.0f, 1920.0f));
    const glm::vec2 screen(1280.0f, 720.0f);
    EXPECT_FLOAT_EQ(canvas.scale(screen), 0.375f);
    const Rect mapped = canvas.to_screen(Rect{{0.0f, 0.0f}, {1080.0f, 1920.0f}}, screen);
    EXPECT_FLOAT_EQ(mapped.position.x, 437.5f);
    EXPECT_FLOAT_EQ(mapped.position.y, 0.0f);
    EXPECT_FLOAT_EQ(mapped.size.x, 405.0f);
    EXPECT_FLOAT_EQ(mapped.size.y, 720.0f);
    const glm::vec2 back = canvas.to_reference({640.0f, 360.0f}, screen);
    EXPECT_FLOAT_EQ(back.x, 540.0f);
    EXPECT_FLOAT_EQ(back.y, 960.0f);
}

// A square layout of 1200 units whose units are at least half a point, in a phone's window of
// 390 x 844 points at 3 pixels a point (1170 x 2532 pixels): 1.5 pixels a unit, so the window is
// 780 x 1688 units and the layout fits neither across (too narrow) nor exactly down.
TEST(Canvas, AnchorsPlaceWidgetsInAWindowNarrowerThanTheLayout) {
    Canvas canvas(glm::vec2(1200.0f, 1200.0f));
    canvas.min_points_per_unit = 0.5f;
    canvas.ui_scale = 3.0f;
    const glm::vec2 screen(1170.0f, 2532.0f);
    ASSERT_FLOAT_EQ(canvas.scale(screen), 1.5f);
    struct Case {
        const char* name;
        Rect authored;
        Anchors anchors;
        Rect expected;  // in pixels
    };
    const Case cases[] = {
        // 40 units from the top right corner, as authored.
        {"top right",
         {{1060.0f, 40.0f}, {100.0f, 80.0f}},
         {Anchor::End, Anchor::Start},
         {{960.0f, 60.0f}, {150.0f, 120.0f}}},
        // Across the whole width at the bottom.
        {"bottom bar",
         {{0.0f, 1100.0f}, {1200.0f, 100.0f}},
         {Anchor::Stretch, Anchor::End},
         {{0.0f, 2382.0f}, {1170.0f, 150.0f}}},
        // A 600-unit button narrows by a quarter of the 600 units it is narrower than the
        // layout, to 582 units; down the window, which is taller than the layout, it keeps its
        // place from the middle.
        {"button",
         {{300.0f, 500.0f}, {600.0f, 96.0f}},
         {Anchor::Centre, Anchor::Centre},
         {{148.5f, 1116.0f}, {873.0f, 144.0f}}},
        // A panel wider than the window narrows to 780 - 48 - 30 units.
        {"wide panel",
         {{60.0f, 100.0f}, {1080.0f, 200.0f}},
         {Anchor::Centre, Anchor::Centre},
         {{58.5f, 516.0f}, {1053.0f, 300.0f}}},
        // In proportion to the window's height (1688 of 1200 units).
        {"scaled",
         {{0.0f, 600.0f}, {1200.0f, 300.0f}},
         {Anchor::Stretch, Anchor::Scale},
         {{0.0f, 1266.0f}, {1170.0f, 633.0f}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Rect mapped = canvas.to_screen(c.authored, screen, c.anchors);
        EXPECT_NEAR(mapped.position.x, c.expected.position.x, 0.01f);
        EXPECT_NEAR(mapped.position.y, c.expected.position.y, 0.01f);
        EXPECT_NEAR(mapped.size.x, c.expected.size.x, 0.01f);
        EXPECT_NEAR(mapped.size.y, c.expected.size.y, 0.01f);
    }
    // A small widget near a wide panel's edge stays on the panel, whatever the window's width.
    for (const float width : {1170.0f, 900.0f, 640.0f, 480.0f}) {
        SCOPED_TRACE(width);
        const glm::vec2 narrow(width, 2532.0f);
        const Rect panel = canvas.to_screen({{360.0f, 100.0f}, {480.0f, 56.0f}}, narrow);
        const Rect stone = canvas.to_screen({{376.0f, 108.0f}, {40.0f, 40.0f}}, narrow);
        EXPECT_GE(stone.position.x, panel.position.x);
        EXPECT_LE(stone.max().x, panel.max().x);
        EXPECT_GE(panel.position.x, 0.0f);
        EXPECT_LE(panel.max().x, width);
    }
}

// A square layout of 1200 units, at least half a point each, with a short band of 1200 x 700:
// the windows that are shorter than 82 % of the layout at that size and at least as wide as the
// band show the short arrangement at the least size; the others keep the scale held to 82 % of
// the layout's height.
TEST(Canvas, AShortWindowAsWideAsTheBandShowsTheShortArrangement) {
    struct Case {
        const char* name;
        glm::vec2 screen;
        float ui_scale;
        bool band;
        bool is_short;
        float scale;
    };
    const Case cases[] = {
        {"landscape phone, 844 x 390 points", {2532.0f, 1170.0f}, 3.0f, true, true, 1.5f},
        {"landscape phone, 740 x 360 points", {740.0f, 360.0f}, 1.0f, true, true, 0.5f},
        {"landscape tablet", {1180.0f, 820.0f}, 1.0f, true, false, 0.5f},
        {"short and narrower than the band: it scrolls", {560.0f, 400.0f}, 1.0f, true, false, 0.5f},
        {"no band: it scrolls", {2532.0f, 1170.0f}, 3.0f, false, false, 1.5f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Canvas canvas(glm::vec2(1200.0f, 1200.0f));
        canvas.min_points_per_unit = 0.5f;
        canvas.ui_scale = c.ui_scale;
        canvas.short_size = c.band ? glm::vec2(1200.0f, 700.0f) : glm::vec2(0.0f);
        EXPECT_EQ(canvas.is_short(c.screen), c.is_short);
        const float fit = std::min(c.screen.x, c.screen.y) / 1200.0f;
        EXPECT_FLOAT_EQ(canvas.scale(c.screen), std::max(fit, c.scale));
    }
}

// The canvas lays out in the safe area as if it were the window: a button anchored to the top
// right keeps its distance from the safe area's corner, and a widget that covers the window
// still covers all of it. Insets that leave no screen (or are not numbers) are kept sane.
TEST(Canvas, WidgetsStayInsideTheSafeArea) {
    struct Case {
        const char* name;
        Insets given;
        Insets kept;
    };
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const Case cases[] = {
        {"none", {}, {}},
        {"a notch and a home indicator",
         {141.0f, 0.0f, 102.0f, 0.0f},
         {141.0f, 0.0f, 102.0f, 0.0f}},
        {"turned to landscape", {0.0f, 141.0f, 63.0f, 141.0f}, {0.0f, 141.0f, 63.0f, 141.0f}},
        {"negative and not a number", {-50.0f, nan, 10.0f, 0.0f}, {0.0f, 0.0f, 10.0f, 0.0f}},
        {"more than the screen", {0.0f, 2000.0f, 0.0f, 2000.0f}, {0.0f, 540.0f, 0.0f, 540.0f}},
    };
    const glm::vec2 screen(1200.0f, 1200.0f);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        HeadlessBackend backend;
        Engine& engine = backend.engine();
        Button* corner = nullptr;
        Panel* backdrop = nullptr;
        engine.register_scene("S", [&](Engine& e) {
            GameObject& object = e.create_object("Canvas");
            object.add_component<Canvas>(glm::vec2(1200.0f, 1200.0f));
            corner = &object.add_child("Corner").add_component<Button>();
            corner->rect = {{1088.0f, 4.0f}, {96.0f, 88.0f}};
            corner->anchors = {Anchor::End, Anchor::Start};
            backdrop = &object.add_child("Backdrop").add_component<Panel>();
            backdrop->rect = {{0.0f, 0.0f}, {1200.0f, 1200.0f}};
            backdrop->anchors = {Anchor::Stretch, Anchor::Stretch};
            backdrop->covers_window = true;
        });
        backend.set_screen_size(screen);
        engine.set_safe_insets(c.given);
        ASSERT_TRUE(engine.load_scene_now("S"));
        EXPECT_EQ(engine.safe_insets(), c.kept);
        const Insets& kept = c.kept;
        const float s =
            std::min(screen.x - kept.left - kept.right, screen.y - kept.top - kept.bottom) /
            1200.0f;
        const Rect placed = corner->screen_rect(screen);
        EXPECT_NEAR(placed.max().x, screen.x - kept.right - 16.0f * s, 0.01f);
        EXPECT_NEAR(placed.position.y, kept.top + 4.0f * s, 0.01f);
        const Rect covered = backdrop->screen_rect(screen);
        EXPECT_EQ(covered.position, glm::vec2(0.0f));
        EXPECT_NEAR(covered.size.x, screen.x, 0.01f);
        EXPECT_NEAR(covered.size.y, screen.y, 0.01f);
    }
}

// A window shorter than the layout at the least unit size keeps the buttons' sizes and gaps and
// scrolls: it shows the top of its content first, a drag pressed on a button scrolls (by as
// much as the pointer moved, within the content) and clicks nothing, and a tap still clicks.
TEST(Canvas, AWindowTooShortForTheLayoutScrollsItsPage) {
    HeadlessBackend backend;
    Engine& engine = backend.engine();
    Button* first = nullptr;
    Button* last = nullptr;
    int clicks = 0;
    engine.register_scene("S", [&](Engine& e) {
        GameObject& object = e.create_object("Canvas");
        object.add_component<Canvas>(glm::vec2(1200.0f, 1200.0f)).min_points_per_unit = 0.5f;
        first = &object.add_child("First").add_component<Button>();
        first->rect = {{300.0f, 200.0f}, {600.0f, 96.0f}};
        first->add_handler([&] { ++clicks; });
        last = &object.add_child("Last").add_component<Button>();
        last->rect = {{300.0f, 1000.0f}, {600.0f, 96.0f}};
        last->add_handler([&] { ++clicks; });
    });
    backend.set_screen_size({640.0f, 160.0f});
    ASSERT_TRUE(engine.load_scene_now("S"));
    backend.step();
    const glm::vec2 screen(640.0f, 160.0f);
    // 0.5 pixels a unit: the content from 200 to 1096, less the margin of 24, from the top.
    EXPECT_FLOAT_EQ(first->screen_rect(screen).position.y, 24.0f * 0.5f);
    EXPECT_FLOAT_EQ(first->screen_rect(screen).size.y, 48.0f);
    EXPECT_FLOAT_EQ(last->screen_rect(screen).position.y, (1000.0f - 176.0f) * 0.5f);
    const glm::vec2 on_first = first->screen_rect(screen).center();
    engine.pointer().press_at(on_first);
    backend.step();
    engine.pointer().move_to(on_first - glm::vec2(0.0f, 100.0f));
    backend.step();
    engine.pointer().release_at(on_first - glm::vec2(0.0f, 100.0f));
    backend.step();
    EXPECT_EQ(clicks, 0) << "a drag clicked";
    EXPECT_FLOAT_EQ(last->screen_rect(screen).position.y, (1000.0f - 176.0f) * 0.5f - 100.0f);
    // The most it scrolls: the last button's bottom a margin above the window's bottom.
    engine.pointer().press_at(last->screen_rect(screen).center());
    backend.step();
    engine.pointer().move_to({320.0f, -5000.0f});
    backend.step();
    engine.pointer().release_at({320.0f, -5000.0f});
    backend.step();
    EXPECT_FLOAT_EQ(last->screen_rect(screen).max().y, 160.0f - 12.0f);
    backend.tap(last->screen_rect(screen).center());
    backend.step();
    EXPECT_EQ(clicks, 1) << "a tap on the last button, scrolled into the window";
    // The keyboard's focus, on the first button above the window, scrolls it into view.
    engine.key_pressed(Key::Tab);
    backend.step();
    ASSERT_TRUE(first->has_focus());
    EXPECT_GE(first->screen_rect(screen).position.y, 0.0f);
}

// In the short arrangement a widget with a short rect takes it, placed by its short anchors in
// the band centred in the window; a widget without one keeps its rect and anchors; and in a tall
// window the short rect is not used.
TEST(Canvas, AWidgetTakesItsShortRectOnlyInAShortWindow) {
    HeadlessBackend backend;
    Engine& engine = backend.engine();
    Button* in_band = nullptr;
    Button* bar = nullptr;
    engine.register_scene("S", [&](Engine& e) {
        GameObject& object = e.create_object("Canvas");
        Canvas& canvas = object.add_component<Canvas>(glm::vec2(1200.0f, 1200.0f));
        canvas.min_points_per_unit = 0.5f;
        canvas.short_size = {1200.0f, 700.0f};
        in_band = &object.add_child("InBand").add_component<Button>();
        in_band->rect = {{300.0f, 500.0f}, {600.0f, 96.0f}};
        in_band->short_rect = Rect{{620.0f, 230.0f}, {520.0f, 96.0f}};
        bar = &object.add_child("Bar").add_component<Button>();
        bar->rect = {{1088.0f, 4.0f}, {96.0f, 88.0f}};
        bar->anchors = {Anchor::End, Anchor::Start};
    });
    engine.set_ui_scale(3.0f);
    ASSERT_TRUE(engine.load_scene_now("S"));
    // 2532 x 1170 pixels at 1.5 pixels a unit: 1688 x 780 units, the band 244 units from the
    // left and 40 from the top.
    const glm::vec2 phone(2532.0f, 1170.0f);
    const Rect moved = in_band->screen_rect(phone);
    EXPECT_FLOAT_EQ(moved.position.x, (244.0f + 620.0f) * 1.5f);
    EXPECT_FLOAT_EQ(moved.position.y, (40.0f + 230.0f) * 1.5f);
    EXPECT_FLOAT_EQ(moved.size.y, 96.0f * 1.5f);
    in_band->short_anchors = {Anchor::Scale, Anchor::Follow};
    const Rect scaled = in_band->screen_rect(phone);
    EXPECT_FLOAT_EQ(scaled.position.x, 620.0f * (1688.0f / 1200.0f) * 1.5f);
    EXPECT_FLOAT_EQ(scaled.size.y, 96.0f * 1.5f);
    const Rect corner = bar->screen_rect(phone);
    EXPECT_FLOAT_EQ(corner.max().x, phone.x - 16.0f * 1.5f);
    EXPECT_FLOAT_EQ(corner.position.y, 4.0f * 1.5f);
    const glm::vec2 tall(1170.0f, 2532.0f);
    const Rect kept = in_band->screen_rect(tall);
    const Rect expected = in_band->canvas()->to_screen(in_band->rect, tall, in_band->anchors);
    EXPECT_EQ(kept.position, expected.position);
    EXPECT_EQ(kept.size, expected.size);
}

// --- Taps ---------------------------------------------------------------------------------

// Records, in its update, whether the board would see this frame's tap.
class BoardProbe : public Behaviour {
public:
    int board_taps = 0;
    void update() override { board_taps += engine().pointer().released_on_scene() ? 1 : 0; }
};

// A portrait canvas (1080 x 1920) in the 1280 x 720 window: scale 0.375, x offset 437.5.
// The button covers the reference rect (0, 0)-(1080, 200): screen x 437.5..842.5, y 0..75.
struct TapScene {
    HeadlessBackend backend;
    int clicks = 0;
    Button* button = nullptr;
    Panel* panel = nullptr;
    Slider* slider = nullptr;
    BoardProbe* probe = nullptr;

    TapScene() {
        Engine& e = backend.engine();
        e.register_scene("S", [this](Engine& engine) {
            GameObject& canvas = engine.create_object("Canvas");
            canvas.add_component<Canvas>(glm::vec2(1080.0f, 1920.0f));
            button = &canvas.add_child("Button").add_component<Button>();
            button->rect = Rect{{0.0f, 0.0f}, {1080.0f, 200.0f}};
            button->add_handler([this] { ++clicks; });
            slider = &canvas.add_child("Slider").add_component<Slider>();
            slider->rect = Rect{{100.0f, 1000.0f}, {880.0f, 100.0f}};
            panel = &canvas.add_child("Modal").add_component<Panel>();
            panel->rect = Rect{{0.0f, 1600.0f}, {1080.0f, 320.0f}};
            panel->blocks_pointer = true;
            probe = &engine.create_object("Board").add_component<BoardProbe>();
        });
        e.load_scene_now("S");
        backend.step();
    }
};

struct TapCase {
    const char* name;
    glm::vec2 point;
    bool hide_button;
    int expected_clicks;
    int expected_board_taps;
};

class WidgetTaps : public ::testing::TestWithParam<TapCase> {};

TEST_P(WidgetTaps, ReleaseGoesToTheWidgetUnderItOrToTheBoard) {
    const TapCase c = GetParam();
    TapScene scene;
    if (c.hide_button) {
        scene.button->game_object()->set_active(false);
    }
    scene.backend.tap(c.point);
    scene.backend.step();
    EXPECT_EQ(scene.clicks, c.expected_clicks);
    EXPECT_EQ(scene.probe->board_taps, c.expected_board_taps);
    // The next frame has no release at all.
    scene.backend.step();
    EXPECT_EQ(scene.probe->board_taps, c.expected_board_taps);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, WidgetTaps,
    ::testing::Values(TapCase{"on_visible_button", {640.0f, 30.0f}, false, 1, 0},
                      TapCase{"below_button", {640.0f, 100.0f}, false, 0, 1},
                      TapCase{"letterbox_beside_button", {200.0f, 30.0f}, false, 0, 1},
                      TapCase{"on_hidden_button", {640.0f, 30.0f}, true, 0, 1},
                      TapCase{"on_blocking_panel", {640.0f, 700.0f}, false, 0, 0}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(WidgetTaps, SliderTapTakesTheValueAtTheTapsX) {
    TapScene scene;
    std::vector<float> heard;
    scene.slider->add_listener([&](float v) { heard.push_back(v); });
    // The track's middle: reference x 540, y 1050 -> screen (640, 393.75).
    scene.backend.tap({640.0f, 393.75f});
    scene.backend.step();
    EXPECT_NEAR(scene.slider->value(), 0.5f, 1e-5f);
    EXPECT_EQ(heard.size(), 1u);
    EXPECT_EQ(scene.probe->board_taps, 0);
}

TEST(WidgetTaps, LaterWidgetInSceneOrderIsOnTop) {
    TapScene scene;
    int top_clicks = 0;
    Engine& e = scene.backend.engine();
    Button& top = e.find("Canvas")->add_child("Top").add_component<Button>();
    top.rect = Rect{{0.0f, 0.0f}, {540.0f, 200.0f}};
    top.add_handler([&] { ++top_clicks; });
    scene.backend.tap({500.0f, 30.0f});  // reference x 166: under both buttons
    scene.backend.step();
    EXPECT_EQ(top_clicks, 1);
    EXPECT_EQ(scene.clicks, 0);
}

// --- Press, drag and release --------------------------------------------------------------

// One frame of scripted pointer input, or (HideSlider) a change to the scene between frames.
struct GestureStep {
    enum Kind { Press, Move, Release, HideSlider } kind;
    glm::vec2 point{0.0f};
};

// Points in the TapScene's window: the slider's track runs over screen x 475..805 at
// y 375..412.5 (x 541 is 0.2, 640 is 0.5, 739 is 0.8); the button is at y 0..75; y 200 is
// the board.
constexpr float kTrackY = 393.75f;
constexpr float kButtonY = 30.0f;
constexpr float kBoardY = 200.0f;

struct GestureCase {
    const char* name;
    std::vector<GestureStep> steps;
    int expected_clicks;
    int expected_board_taps;
    std::vector<float> expected_heard;  // what the slider's listener heard, in order
};

class WidgetGestures : public ::testing::TestWithParam<GestureCase> {};

TEST_P(WidgetGestures, PressDecidesWhoseGestureItIs) {
    const GestureCase& c = GetParam();
    TapScene scene;
    std::vector<float> heard;
    scene.slider->add_listener([&](float v) { heard.push_back(v); });
    for (const GestureStep& step : c.steps) {
        switch (step.kind) {
            case GestureStep::Press:
                scene.backend.press(step.point);
                break;
            case GestureStep::Move:
                scene.backend.move(step.point);
                break;
            case GestureStep::Release:
                scene.backend.release(step.point);
                break;
            case GestureStep::HideSlider:
                scene.slider->game_object()->set_active(false);
                continue;
        }
        scene.backend.step();
    }
    EXPECT_EQ(scene.clicks, c.expected_clicks);
    EXPECT_EQ(scene.probe->board_taps, c.expected_board_taps);
    ASSERT_EQ(heard.size(), c.expected_heard.size());
    for (std::size_t i = 0; i < heard.size(); ++i) {
        EXPECT_NEAR(heard[i], c.expected_heard[i], 1e-5f) << "notification " << i;
    }
}

using G = GestureStep;

INSTANTIATE_TEST_SUITE_P(
    Cases, WidgetGestures,
    ::testing::Values(GestureCase{"slider_follows_the_drag_and_hears_only_changes",
                                  {{G::Press, {541.0f, kTrackY}},
                                   {G::Move, {640.0f, kTrackY}},
                                   {G::Move, {640.0f, kTrackY}},
                                   {G::Move, {739.0f, kBoardY}},
                                   {G::Release, {739.0f, kBoardY}}},
                                  0,
                                  0,
                                  {0.2f, 0.5f, 0.8f}},
                      GestureCase{"slider_drag_released_over_the_board_clamps",
                                  {{G::Press, {640.0f, kTrackY}},
                                   {G::Move, {1000.0f, kBoardY}},
                                   {G::Release, {1000.0f, kBoardY}}},
                                  0,
                                  0,
                                  {0.5f, 1.0f}},
                      GestureCase{"slider_drag_released_over_the_button",
                                  {{G::Press, {640.0f, kTrackY}}, {G::Release, {739.0f, kButtonY}}},
                                  0,
                                  0,
                                  {0.5f, 0.8f}},
                      GestureCase{"slider_hidden_mid_drag_stops_following",
                                  {{G::Press, {541.0f, kTrackY}},
                                   {G::HideSlider},
                                   {G::Move, {739.0f, kTrackY}},
                                   {G::Release, {739.0f, kBoardY}}},
                                  0,
                                  0,
                                  {0.2f}},
                      GestureCase{"button_pressed_and_released_on_it",
                                  {{G::Press, {640.0f, kButtonY}},
                                   {G::Move, {700.0f, kButtonY}},
                                   {G::Release, {700.0f, kButtonY}}},
                                  1,
                                  0,
                                  {}},
                      GestureCase{"button_pressed_then_released_on_the_board",
                                  {{G::Press, {640.0f, kButtonY}}, {G::Release, {640.0f, kBoardY}}},
                                  0,
                                  0,
                                  {}},
                      GestureCase{"button_pressed_left_and_came_back",
                                  {{G::Press, {640.0f, kButtonY}},
                                   {G::Move, {640.0f, kBoardY}},
                                   {G::Release, {640.0f, kButtonY}}},
                                  1,
                                  0,
                                  {}},
                      GestureCase{"board_pressed_then_released_on_the_button",
                                  {{G::Press, {640.0f, kBoardY}}, {G::Release, {640.0f, kButtonY}}},
                                  0,
                                  0,
                                  {}},
                      GestureCase{"board_pressed_then_released_on_the_slider",
                                  {{G::Press, {640.0f, kBoardY}}, {G::Release, {640.0f, kTrackY}}},
                                  0,
                                  0,
                                  {}},
                      GestureCase{"board_pressed_dragged_and_released_on_the_board",
                                  {{G::Press, {640.0f, kBoardY}},
                                   {G::Move, {700.0f, 250.0f}},
                                   {G::Release, {700.0f, 250.0f}}},
                                  0,
                                  1,
                                  {}}),
    [](const auto& info) { return std::string(info.param.name); });

// A backend that saw only the release (no press) still gets a tap.
TEST(WidgetGestures, ReleaseWithoutAPressCountsAsATap) {
    TapScene scene;
    PointerState& pointer = scene.backend.engine().pointer();
    pointer.release_at({640.0f, kButtonY});
    scene.backend.step();
    EXPECT_EQ(scene.clicks, 1);
    pointer.release_at({640.0f, kBoardY});
    scene.backend.step();
    EXPECT_EQ(scene.probe->board_taps, 1);
}

class Page : public Behaviour {
public:
    int opened = 0;
    void open() { ++opened; }
};

TEST(WidgetTaps, ButtonHelpersCallThroughWeakHandlesAndShowOrHide) {
    TapScene scene;
    Engine& e = scene.backend.engine();
    GameObject& options = e.create_object("Options");
    GameObject& main_page = e.create_object("Main");
    options.set_active(false);
    Page& page = e.create_object("PageLogic").add_component<Page>();
    scene.button->add_call(page, &Page::open);
    scene.button->add_set_active(options, true);
    scene.button->add_set_active(main_page, false);

    scene.backend.tap({640.0f, 30.0f});
    scene.backend.step();
    EXPECT_EQ(page.opened, 1);
    EXPECT_EQ(e.find("Options"), &options);
    EXPECT_EQ(e.find("Main"), nullptr);

    // A destroyed target is skipped; the other handlers still run.
    e.destroy(*page.game_object());
    scene.backend.step();
    scene.backend.tap({640.0f, 30.0f});
    scene.backend.step();
    EXPECT_EQ(scene.clicks, 2);
}

class VolumePage : public Behaviour {
public:
    std::vector<float> heard;
    void change_volume(float volume) { heard.push_back(volume); }
};

TEST(WidgetTaps, SliderCallGoesThroughAWeakHandle) {
    TapScene scene;
    Engine& e = scene.backend.engine();
    VolumePage& page = e.create_object("VolumeLogic").add_component<VolumePage>();
    Ref<VolumePage> handle(&page);
    scene.slider->add_call(page, &VolumePage::change_volume);
    scene.slider->set_value(0.25f);
    EXPECT_EQ(page.heard, (std::vector<float>{0.25f}));

    e.destroy(*page.game_object());
    scene.slider->set_value(0.75f);  // destroyed, not yet freed: skipped
    EXPECT_EQ(page.heard.size(), 1u);
    scene.backend.step();
    EXPECT_FALSE(handle);
    scene.slider->set_value(0.5f);  // freed: skipped
    EXPECT_FLOAT_EQ(scene.slider->value(), 0.5f);
}

TEST(WidgetTaps, DemoInterstitialTakesTheTapThatClosesIt) {
    TapScene scene;
    DemoAdClient demo;
    scene.backend.engine().set_ad_client(&demo);
    demo.initialize("1234567", false);
    demo.show(*demo.get_placement_content("video"));
    ASSERT_TRUE(demo.interstitial_showing());

    scene.backend.tap({640.0f, 30.0f});  // over the button
    scene.backend.step();
    EXPECT_FALSE(demo.interstitial_showing());
    EXPECT_EQ(scene.clicks, 0);
    EXPECT_EQ(scene.probe->board_taps, 0);
    scene.backend.tap({640.0f, 30.0f});
    scene.backend.step();
    EXPECT_EQ(scene.clicks, 1);

    // An interstitial raised mid-drag drops the drag: the release only closes it, and the
    // slider no longer follows the pointer afterwards.
    scene.backend.press({541.0f, 393.75f});
    scene.backend.step();
    ASSERT_NEAR(scene.slider->value(), 0.2f, 1e-5f);
    demo.show(*demo.get_placement_content("video"));
    scene.backend.release({739.0f, 393.75f});
    scene.backend.move({640.0f, 393.75f});
    scene.backend.step_frames(2);
    EXPECT_FALSE(demo.interstitial_showing());
    EXPECT_NEAR(scene.slider->value(), 0.2f, 1e-5f);
    EXPECT_EQ(scene.clicks, 1);
    EXPECT_EQ(scene.probe->board_taps, 0);
}

}  // namespace
}  // namespace engine::testing

namespace engine::testing {
namespace {

// Escape presses the last shown, interactable cancel button in scene order, and only that one;
// other keys press nothing.
TEST(Keys, EscapePressesTheTopmostShownCancelButton) {
    HeadlessBackend backend;
    std::vector<std::string> pressed;
    GameObject* covered_page = nullptr;
    backend.engine().register_scene("Pages", [&](Engine& e) {
        GameObject& canvas = e.create_object("Canvas");
        canvas.add_component<Canvas>(glm::vec2(100.0f, 100.0f));
        auto add = [&](GameObject& parent, const std::string& name, bool cancel) -> Button& {
            Button& button = parent.add_child(name).add_component<Button>();
            button.cancel = cancel;
            button.add_handler([&pressed, name] { pressed.push_back(name); });
            return button;
        };
        GameObject& first = canvas.add_child("First");
        add(first, "FirstBack", true);
        add(first, "NotCancel", false);
        GameObject& second = canvas.add_child("Second");
        add(second, "SecondBack", true);
        add(second, "Disabled", true).interactable = false;
        GameObject& hidden = canvas.add_child("Hidden");
        add(hidden, "HiddenBack", true);
        hidden.set_active(false);
        covered_page = &second;
    });
    ASSERT_TRUE(backend.engine().load_scene_now("Pages"));
    backend.engine().key_pressed(Key::Escape);
    backend.engine().key_pressed(Key::Enter);
    backend.step();
    EXPECT_EQ(pressed, (std::vector<std::string>{"SecondBack"}));
    covered_page->set_active(false);
    backend.engine().key_pressed(Key::Escape);
    backend.step();
    EXPECT_EQ(pressed, (std::vector<std::string>{"SecondBack", "FirstBack"}));
    backend.step();
    EXPECT_EQ(pressed.size(), 2u) << "a key is handled once";
}

}  // namespace
}  // namespace engine::testing
