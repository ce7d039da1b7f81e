// keys_test.cpp: the keyboard focus over shown, hidden, inert and covered buttons, the claim of
// the navigation keys, one highlight between the focus and the pointer, and the tap that a
// behaviour queues for the next frame.
#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "engine/ads.hpp"
#include "engine/engine.hpp"
#include "platform/headless/backend.hpp"
#include "engine/widgets.hpp"

namespace engine::testing {
namespace {

using headless::HeadlessBackend;

// Keeps the navigation keys that the engine hands it.
class KeyClaimant : public Behaviour {
public:
    std::vector<Key>* heard = nullptr;
    void awake() override { engine().claim_navigation_keys(*this); }
    void update() override {
        heard->insert(heard->end(), engine().claimed_keys_this_frame().begin(),
                      engine().claimed_keys_this_frame().end());
    }
};

enum class Claim { None, Shown, Hidden };

// A page of buttons in scene order: A, Hidden (its object hidden), Inert (not interactable), B,
// Covered (under a blocking panel that comes later), C (the page's cancel button); and a
// claimant of the navigation keys, if any.
class KeysFixture {
public:
    explicit KeysFixture(Claim claim) {
        backend_.engine().register_scene("Keys", [this, claim](Engine& e) {
            GameObject& canvas = e.create_object("Canvas");
            canvas.add_component<Canvas>(glm::vec2(100.0f, 100.0f));
            auto add = [&](const std::string& name, float y) -> Button& {
                Button& button = canvas.add_child(name).add_component<Button>();
                button.rect = {{10.0f, y}, {80.0f, 8.0f}};
                button.label = name;
                button.add_handler([this, name] { pressed.push_back(name); });
                return button;
            };
            add("A", 0.0f);
            add("Hidden", 10.0f).game_object()->set_active(false);
            add("Inert", 20.0f).interactable = false;
            add("B", 30.0f);
            add("Covered", 50.0f);
            add("C", 80.0f).cancel = true;
            auto& cover = canvas.add_child("Cover").add_component<Panel>();
            cover.rect = {{0.0f, 45.0f}, {100.0f, 20.0f}};
            cover.blocks_pointer = true;
            if (claim != Claim::None) {
                GameObject& holder = e.create_object("Claimant");
                holder.add_component<KeyClaimant>().heard = &claimed;
                holder.set_active(claim == Claim::Shown);
            }
        });
        backend_.engine().load_scene_now("Keys");
    }

    Engine& engine() { return backend_.engine(); }
    // One frame per key, as a person types.
    void type(const std::vector<Key>& keys) {
        for (const Key key : keys) {
            engine().key_pressed(key);
            backend_.step();
        }
    }
    std::string focus_name() {
        const Button* focused = engine().focused_button();
        return focused != nullptr ? focused->game_object()->name() : "";
    }

    HeadlessBackend backend_;
    std::vector<std::string> pressed;
    std::vector<Key> claimed;
};

struct FocusCase {
    const char* name;
    Claim claim;
    std::vector<Key> keys;
    const char* focus;
    std::vector<std::string> pressed;
    std::size_t claimed;
};

class KeyboardFocus : public ::testing::TestWithParam<FocusCase> {};

TEST_P(KeyboardFocus, MovesOverTheButtonsATapCouldPress) {
    const FocusCase& c = GetParam();
    KeysFixture page(c.claim);
    page.type(c.keys);
    EXPECT_EQ(page.focus_name(), c.focus);
    EXPECT_EQ(page.pressed, c.pressed);
    EXPECT_EQ(page.claimed.size(), c.claimed);
    if (Button* focused = page.engine().focused_button()) {
        EXPECT_TRUE(focused->has_focus());
    }
}

using K = Key;
INSTANTIATE_TEST_SUITE_P(
    Cases, KeyboardFocus,
    ::testing::Values(
        FocusCase{"TabTakesTheFirst", Claim::None, {K::Tab}, "A", {}, 0},
        FocusCase{
            "TabSkipsHiddenInertAndCovered", Claim::None, {K::Tab, K::Tab, K::Tab}, "C", {}, 0},
        FocusCase{"TabWrapsAround", Claim::None, {K::Tab, K::Tab, K::Tab, K::Tab}, "A", {}, 0},
        FocusCase{"DownAndRightGoOn", Claim::None, {K::Down, K::Right}, "B", {}, 0},
        FocusCase{"UpFromNoFocusTakesTheLast", Claim::None, {K::Up}, "C", {}, 0},
        FocusCase{"LeftGoesBackAndWraps", Claim::None, {K::Tab, K::Left}, "C", {}, 0},
        FocusCase{"EnterPressesTheFocus", Claim::None, {K::Tab, K::Tab, K::Enter}, "B", {"B"}, 0},
        FocusCase{"SpacePressesTheFocus", Claim::None, {K::Down, K::Space}, "A", {"A"}, 0},
        FocusCase{"EnterWithoutFocusPressesNothing", Claim::None, {K::Enter, K::Space}, "", {}, 0},
        FocusCase{"ClaimedKeysGoToTheClaimant",
                  Claim::Shown,
                  {K::Tab, K::Down, K::Left, K::Enter, K::Space},
                  "",
                  {},
                  5},
        FocusCase{
            "EscapeStaysTheEnginesWhileClaimed", Claim::Shown, {K::Escape, K::T}, "", {"C"}, 0},
        FocusCase{
            "AHiddenClaimantClaimsNothing", Claim::Hidden, {K::Tab, K::Enter}, "A", {"A"}, 0}),
    [](const ::testing::TestParamInfo<FocusCase>& info) { return std::string(info.param.name); });

// A focused button that is hidden loses the focus at once, and the next Tab starts again from
// the first button still focusable; a claim that starts later leaves the focus where it was.
TEST(KeyboardFocus, HidingTheFocusedButtonDropsTheFocus) {
    KeysFixture page(Claim::None);
    page.type({Key::Tab});
    Button* first = page.engine().focused_button();
    ASSERT_NE(first, nullptr);
    first->game_object()->set_active(false);
    page.backend_.step();
    EXPECT_EQ(page.engine().focused_button(), nullptr);
    EXPECT_FALSE(first->has_focus());
    page.type({Key::Tab});
    EXPECT_EQ(page.focus_name(), "B");
}

// Each move of the focus is announced for a screen reader: the button the keys came to, by its
// label; keys that a claimant holds move no focus and announce nothing.
TEST(KeyboardFocus, EachMoveAnnouncesTheFocusedButton) {
    struct Case {
        Claim claim;
        std::vector<Key> keys;
        std::vector<std::string> said;
    };
    const Case cases[] = {
        {Claim::None, {Key::Tab, Key::Tab, Key::Left, Key::Enter}, {"A", "B", "A"}},
        {Claim::None, {Key::Up}, {"C"}},
        {Claim::Shown, {Key::Tab, Key::Down}, {}},
    };
    for (const Case& c : cases) {
        KeysFixture page(c.claim);
        page.backend_.clear_announcements();
        page.type(c.keys);
        const std::vector<std::string> said(page.backend_.announcements().begin(),
                                            page.backend_.announcements().end());
        EXPECT_EQ(said, c.said);
    }
}

// While the advert overlay shows, no key moves or presses anything.
TEST(KeyboardFocus, TheAdvertOverlayTakesNoKeys) {
    KeysFixture page(Claim::None);
    DemoAdClient demo;
    page.engine().set_ad_client(&demo);
    demo.initialize("game", true);
    const std::optional<PlacementContent> content = demo.get_placement_content("video");
    ASSERT_TRUE(content.has_value());
    demo.show(*content);
    ASSERT_TRUE(demo.overlay_showing());
    page.type({Key::Tab, Key::Enter, Key::Escape});
    EXPECT_EQ(page.focus_name(), "");
    EXPECT_TRUE(page.pressed.empty());
    page.engine().set_ad_client(nullptr);
}

// One highlight: whichever of the pointer and the keys the player used last lights a button.
// A move, a press or a release of the pointer drops the focus and lets the pointer light the
// button under it; a navigation key, claimed or not, takes that from the pointer. A pointer
// that stays put, and a tap that a behaviour queues for the keys, change nothing.
TEST(OneHighlight, TheWayUsedLastLightsAButton) {
    struct Use {
        const char* what;
        std::function<void(KeysFixture&)> act;
        bool focused;        // a button has the focus afterwards
        bool pointer_leads;  // the pointer may light the button under it
    };
    KeysFixture page(Claim::None);
    Engine& engine = page.engine();
    const glm::vec2 on_a =
        engine.find("A")->get_component<Button>()->screen_rect(engine.screen_size()).center();
    const glm::vec2 on_b =
        engine.find("B")->get_component<Button>()->screen_rect(engine.screen_size()).center();
    const Use uses[] = {
        {"Tab", [](KeysFixture& p) { p.type({Key::Tab}); }, true, false},
        {"the mouse moves over A",
         [&](KeysFixture& p) {
             p.backend_.move(on_a);
             p.backend_.step();
         },
         false, true},
        {"Down", [](KeysFixture& p) { p.type({Key::Down}); }, true, false},
        {"the mouse stays still", [](KeysFixture& p) { p.backend_.step_frames(3); }, true, false},
        {"the mouse moves over B",
         [&](KeysFixture& p) {
             p.backend_.move(on_b);
             p.backend_.step();
         },
         false, true},
        {"Right", [](KeysFixture& p) { p.type({Key::Right}); }, true, false},
        {"a press and release where the mouse is",
         [](KeysFixture& p) {
             p.backend_.press(p.backend_.engine().pointer().position);
             p.backend_.step();
             p.backend_.release();
             p.backend_.step();
         },
         false, true},
        {"Tab again", [](KeysFixture& p) { p.type({Key::Tab}); }, true, false},
        {"a queued tap on empty space",
         [](KeysFixture& p) {
             p.engine().tap_next_frame({5.0f, 99.0f});
             p.backend_.step_frames(2);
         },
         true, false},
    };
    for (const Use& use : uses) {
        SCOPED_TRACE(use.what);
        use.act(page);
        EXPECT_EQ(engine.focused_button() != nullptr, use.focused);
        EXPECT_EQ(engine.pointer_leads(), use.pointer_leads);
        EXPECT_FALSE(engine.focused_button() != nullptr && engine.pointer_leads())
            << "a focus outline and a lit button under the mouse at once";
    }
}

// Claimed navigation keys (the board cursor's) take the highlight from the pointer too.
TEST(OneHighlight, ClaimedKeysTakeItFromThePointer) {
    KeysFixture page(Claim::Shown);
    page.backend_.move({50.0f, 4.0f});
    page.backend_.step();
    ASSERT_TRUE(page.engine().pointer_leads());
    page.type({Key::Left});
    EXPECT_FALSE(page.engine().pointer_leads());
    EXPECT_EQ(page.claimed.size(), 1u);
}

// A queued tap is the next frame's pointer input: a button under it clicks then, and a point
// over no widget is a board tap then, not in the frame that queued it.
TEST(QueuedTap, LandsOnTheNextFrameThroughTheWidgets) {
    KeysFixture page(Claim::None);
    Engine& engine = page.engine();
    const glm::vec2 on_b =
        engine.find("B")->get_component<Button>()->screen_rect(engine.screen_size()).center();
    engine.tap_next_frame(on_b);
    EXPECT_TRUE(engine.tap_pending());
    EXPECT_TRUE(page.pressed.empty());
    page.backend_.step();
    EXPECT_FALSE(engine.tap_pending());
    EXPECT_EQ(page.pressed, (std::vector<std::string>{"B"}));

    bool board_tap = false;
    GameObject& watcher = engine.create_object("Watcher");
    struct Watch : Behaviour {
        bool* seen = nullptr;
        void update() override { *seen = *seen || engine().pointer().released_on_scene(); }
    };
    watcher.add_component<Watch>().seen = &board_tap;
    page.backend_.step();
    const glm::vec2 below_everything = {5.0f, engine.screen_size().y - 2.0f};
    engine.tap_next_frame(below_everything);
    page.backend_.step();
    EXPECT_TRUE(board_tap);
    EXPECT_EQ(page.pressed.size(), 1u);
}

// A queued tap waits while a pointer gesture is under way, and a scene load drops it.
TEST(QueuedTap, WaitsForTheReleaseAndDiesWithTheScene) {
    KeysFixture page(Claim::None);
    Engine& engine = page.engine();
    const glm::vec2 on_a =
        engine.find("A")->get_component<Button>()->screen_rect(engine.screen_size()).center();
    page.backend_.press({5.0f, 5.0f});
    page.backend_.step();
    engine.tap_next_frame(on_a);
    page.backend_.step();
    EXPECT_TRUE(engine.tap_pending()) << "the button is still held";
    page.backend_.release();
    page.backend_.step();
    EXPECT_TRUE(engine.tap_pending()) << "the release has the frame";
    page.backend_.step();
    EXPECT_EQ(page.pressed, (std::vector<std::string>{"A"}));

    engine.tap_next_frame(on_a);
    engine.load_scene_now("Keys");
    EXPECT_FALSE(engine.tap_pending());
}

}  // namespace
}  // namespace engine::testing
