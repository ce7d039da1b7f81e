// run_test.cpp: whole runs from the first frame: the run-long objects, the way from the menu to
// each board and back, restarts, adverts, the pages' fit at every window shape, and many cycles
// of restarting and leaving.
#include <gtest/gtest.h>

#include <ostream>
#include <string>

#include "match/match_controller.hpp"
#include "engine/camera.hpp"
#include "platform/headless/ad_client.hpp"
#include "match/geometry.hpp"
#include "run_fixture.hpp"
#include "scenes/board_marks.hpp"
#include "scenes/expert_choice.hpp"
#include "scenes/hints_toggle.hpp"
#include "shell/AdManager.hpp"
#include "shell/AudioManager.hpp"
#include "shell/GlobalControlScript.hpp"
#include "shell/PauseMenu.hpp"
#include "shell/scene_table.hpp"

namespace alq::testing {
namespace {

using engine::headless::ScriptedAdClient;

class RunTest : public RunFixture {
protected:
    GlobalControlScript& settings() { return *GlobalControlScript::Instance; }

    // Whether the computer plays black in the loaded board scene.
    bool computer_plays() {
        if (auto* match = engine().find_first_of_kind<MatchController<Game12>>()) {
            return match->ai_player[1];
        }
        return engine().find_first_of_kind<MatchController<Game15>>()->ai_player[1];
    }

    // From the main page to a started game.
    void start_game(const std::string& variant, bool face_to_face) {
        click("Play");
        click("Game" + variant);
        if (face_to_face) {
            click("FaceToFace");
        } else {
            click("AgainstComputer");
            click("Start");
        }
    }
};

// The first frame: the settings' start values, logged once, one of each run-long object, and
// the advertising client initialised once with the build's identifier and test mode off.
TEST_F(RunTest, FirstFrameOfARun) {
    EXPECT_EQ(settings().difficulty, 1);
    EXPECT_EQ(settings().volume, 1.0f);
    EXPECT_EQ(settings().sfx, 0);
    EXPECT_EQ(settings().beads_12_or_15, 0);
    EXPECT_FALSE(settings().face_to_face);
    EXPECT_EQ(backend_.log().count("STARTINGGNGNGNG"), 1);
    EXPECT_EQ(live_count<GlobalControlScript>(), 1);
    EXPECT_EQ(live_count<AudioManager>(), 1);
    EXPECT_EQ(live_count<AdManager>(), 1);
    EXPECT_EQ(backend_.ads().count(ScriptedAdClient::CallKind::Initialize), 1);
    ASSERT_FALSE(backend_.ads().calls().empty());
    EXPECT_EQ(backend_.ads().calls().front().describe(),
              "initialize(" + AdManager().store_id + ", false)");
    EXPECT_EQ(engine().find("MainMenu")->active_self(), true);
}

// Difficulty, volume, variant and mode survive the way to a board and back; the settings are
// still the first object; and a game against the computer after a face-to-face game really is
// against the computer.
TEST_F(RunTest, MenuBoardMenuKeepsTheChoices) {
    GlobalControlScript* first = GlobalControlScript::Instance.get();
    click("Options");
    slide("VolumeSlider", 0.25f);
    click("Back");
    start_game("12", true);
    EXPECT_EQ(engine().current_scene(), "_SCENE_Face_To_Face");
    EXPECT_FALSE(computer_plays());
    click("PauseButton");
    click("Menu");
    EXPECT_EQ(engine().current_scene(), "Menu");
    EXPECT_EQ(GlobalControlScript::Instance.get(), first);
    EXPECT_NEAR(settings().volume, 0.25f, 0.01f);
    EXPECT_EQ(settings().beads_12_or_15, 1);
    EXPECT_TRUE(settings().face_to_face);
    EXPECT_EQ(live_count<GlobalControlScript>(), 1);
    EXPECT_EQ(live_count<AudioManager>(), 1);
    EXPECT_EQ(live_count<AdManager>(), 1);

    click("Play");
    click("Game15");
    click("AgainstComputer");
    slide("DifficultySlider", 2.0f);
    click("Start");
    EXPECT_EQ(engine().current_scene(), "Bead_15");
    EXPECT_TRUE(computer_plays());
    EXPECT_EQ(settings().difficulty, 2);
    EXPECT_EQ(settings().beads_12_or_15, 2);
    EXPECT_FALSE(settings().face_to_face);
}

// Each way of choosing on a difficulty page, and what the page then shows: the level's label,
// or "Expert" with the slider grey, out of use, until a level is chosen again. The choice
// outlives a return to the menu, and the page shows it when it opens again.
TEST_F(RunTest, TheSliderShowsGreyWhileTheExpertIsChosen) {
    struct Shown {
        const char* label;
        bool expert;
    };
    const auto expect_page = [&](Shown shown) {
        const engine::GameObject* object = engine().find("DifficultySlider");
        ASSERT_NE(object, nullptr);
        const auto& slider = *object->get_component<engine::Slider>();
        const auto same = [](engine::Colour a, engine::Colour b) {
            return a.r == b.r && a.g == b.g && a.b == b.b && a.a == b.a;
        };
        const engine::Slider plain;
        EXPECT_EQ(settings().expert, shown.expert);
        EXPECT_EQ(engine().find("HowDifficult")->get_component<engine::Text>()->text, shown.label);
        EXPECT_TRUE(same(slider.fill_colour, shown.expert ? kUnusedSliderFill : plain.fill_colour));
        EXPECT_TRUE(
            same(slider.track_colour, shown.expert ? kUnusedSliderTrack : plain.track_colour));
    };
    for (const char* game : {"Game12", "Game15"}) {
        SCOPED_TRACE(game);
        click("Play");
        click(game);
        click("AgainstComputer");
        expect_page({"Easy", false});
        click(kExpertChoice);
        expect_page({"Expert", true});
        click(kExpertChoice);
        expect_page({"Easy", false});
        slide("DifficultySlider", 2.0f);
        click(kExpertChoice);
        expect_page({"Expert", true});
        slide("DifficultySlider", 3.0f);
        expect_page({"Hard", false});
        click(kExpertChoice);
        expect_page({"Expert", true});
        ASSERT_TRUE(engine().load_scene_now("Menu"));
        backend_.step();
        click("Play");
        click(game);
        click("AgainstComputer");
        expect_page({"Expert", true});
        click(kExpertChoice);
        expect_page({"Easy", false});
        ASSERT_TRUE(engine().load_scene_now("Menu"));
        backend_.step();
    }
}

// The move hints' toggle, on the main menu's options page and on a board's settings page:
// its label says the state, the volume slider keeps its place, the setting lasts for the run,
// and the board shows hints only while it is on.
TEST_F(RunTest, HintsToggleOnBothSettingsPages) {
    auto label = [&] {
        const engine::GameObject* toggle = engine().find(kHintsToggle);
        return toggle != nullptr ? toggle->get_component<engine::Button>()->label : "";
    };
    // On the shown settings page: the volume slider in its place, the label saying the state,
    // and a click that flips it.
    auto flip_on_the_page = [&](bool was_on) {
        const engine::GameObject* page = engine().find("Canvas")->child(3);
        EXPECT_TRUE(page->active_self() && page->child(2)->name() == "VolumeSlider");
        EXPECT_EQ(label(), was_on ? kHintsOnLabel : kHintsOffLabel);
        click(kHintsToggle);
        EXPECT_EQ(settings().show_hints, !was_on);
        EXPECT_EQ(label(), was_on ? kHintsOffLabel : kHintsOnLabel);
    };
    EXPECT_TRUE(settings().show_hints);
    click("Options");
    flip_on_the_page(true);
    click("Back");
    start_game("12", true);

    // A picked stone shows no hints; the board's settings page shows the state and turns
    // them on, and the stone still picked shows them.
    backend_.tap_world(world_of_cell<Game12>(2, 3));
    backend_.step();
    ASSERT_NE(engine().find_first_of_kind<MatchController<Game12>>()->selected_stone, nullptr);
    EXPECT_EQ(engine().find(board_marks::kHintStep), nullptr);
    click("PauseButton");
    // "Settings" also names the run's settings object.
    click_child("PausePage", "Settings");
    flip_on_the_page(false);
    click("Close");
    backend_.step();
    EXPECT_NE(engine().find(board_marks::kHintStep), nullptr);
}

struct GameCase {
    const char* name;
    const char* variant;
    bool face_to_face;
    const char* scene;
};

class StartAndRestartTest : public RunTest, public ::testing::WithParamInterface<GameCase> {};

// Each way of starting a game loads its scene, and a restart loads the same scene again.
TEST_P(StartAndRestartTest, LoadsTheSceneAndRestartsIt) {
    const GameCase& game = GetParam();
    start_game(game.variant, game.face_to_face);
    EXPECT_EQ(engine().current_scene(), game.scene);
    const int match_starts = backend_.log().count("DIFFICULTY 1");
    click("PauseButton");
    click("Restart");
    EXPECT_EQ(engine().current_scene(), game.scene);
    EXPECT_EQ(backend_.log().count("DIFFICULTY 1"), match_starts + 1) << "the match starts again";
}

INSTANTIATE_TEST_SUITE_P(
    Games, StartAndRestartTest,
    ::testing::Values(GameCase{"Game12AgainstComputer", "12", false, "_SCENE_"},
                      GameCase{"Game12FaceToFace", "12", true, "_SCENE_Face_To_Face"},
                      GameCase{"Game15AgainstComputer", "15", false, "Bead_15"},
                      GameCase{"Game15FaceToFace", "15", true, "Bead_15_Face_To_Face"}),
    [](const ::testing::TestParamInfo<GameCase>& info) { return std::string(info.param.name); });

// What each scene says it shows agrees with what it holds: the menu no camera, every board one.
// The window readies its drawing of a board while a menu shows, and only then.
TEST_F(RunTest, EachSceneSaysWhetherItShowsABoard) {
    EXPECT_EQ(engine().current_scene_kind(), engine::SceneKind::Menu);
    EXPECT_EQ(engine::main_camera(engine()), nullptr);
    for (const GameScene& scene : kGameScenes) {
        SCOPED_TRACE(std::string(scene.name));
        ASSERT_TRUE(engine().load_scene_now(scene.name));
        backend_.step();
        EXPECT_EQ(engine().current_scene_kind(), engine::SceneKind::Board);
        EXPECT_NE(engine::main_camera(engine()), nullptr);
    }
    click("PauseButton");
    click("Menu");
    EXPECT_EQ(engine().current_scene(), "Menu");
    EXPECT_EQ(engine().current_scene_kind(), engine::SceneKind::Menu);
    EXPECT_EQ(engine::main_camera(engine()), nullptr);
}

// With no advert ready, restart and menu go on as without the advert step; with one ready, each
// call shows it once.
TEST_F(RunTest, AdvertsOnRestartAndMenu) {
    start_game("12", false);
    click("PauseButton");
    click("Restart");
    EXPECT_TRUE(backend_.ads().shown().empty());
    EXPECT_EQ(engine().current_scene(), "_SCENE_");
    backend_.ads().make_available("video");
    click("PauseButton");
    click("Restart");
    click("PauseButton");
    click("Menu");
    EXPECT_EQ(backend_.ads().shown(), (std::vector<std::string>{"video", "video"}));
    EXPECT_EQ(engine().current_scene(), "Menu");
}

// Every button and text of every page, shown or hidden, lies inside the canvas, and every button
// is at least 44 reference pixels high, so that each page is usable at any window shape.
TEST_F(RunTest, PagesFitTheCanvasWithTouchSizedButtons) {
    for (const char* scene :
         {"Menu", "_SCENE_", "_SCENE_Face_To_Face", "Bead_15", "Bead_15_Face_To_Face"}) {
        SCOPED_TRACE(scene);
        engine().load_scene_now(scene);
        int widgets = 0;
        engine().for_each_object([&](engine::GameObject& object) {
            for (const auto& component : object.components()) {
                auto* widget = dynamic_cast<engine::Widget*>(component.get());
                const engine::Canvas* canvas = widget != nullptr ? widget->canvas() : nullptr;
                if (canvas == nullptr) {
                    continue;
                }
                ++widgets;
                const engine::Rect& rect = widget->rect;
                const glm::vec2 size = canvas->reference_resolution;
                EXPECT_TRUE(rect.position.x >= 0.0f && rect.position.y >= 0.0f &&
                            rect.max().x <= size.x && rect.max().y <= size.y)
                    << object.name() << " leaves the canvas";
                if (dynamic_cast<engine::Button*>(widget) != nullptr) {
                    EXPECT_GE(rect.size.y, 44.0f) << object.name();
                }
            }
            return true;
        });
        EXPECT_GT(widgets, 20);
    }
}

// Many restarts and returns to the menu leave one of each run-long object, one playlist task,
// and as many objects as before.
TEST_F(RunTest, StressOfRestartsAndReturns) {
    start_game("12", false);
    const int objects_in_game = live_objects();
    for (int cycle = 0; cycle < 500; ++cycle) {
        click("PauseButton");
        if (cycle % 2 == 0) {
            click("Restart");
        } else {
            click("Menu");
            start_game("12", false);
        }
    }
    EXPECT_EQ(engine().current_scene(), "_SCENE_");
    EXPECT_EQ(live_count<GlobalControlScript>(), 1);
    EXPECT_EQ(live_count<AudioManager>(), 1);
    EXPECT_EQ(live_count<AdManager>(), 1);
    backend_.step_seconds(1.1);
    ASSERT_NE(live_audio_manager(engine()), nullptr);
    EXPECT_EQ(live_audio_manager(engine())->live_playlists(), 1);
    EXPECT_EQ(live_objects(), objects_in_game);
}

}  // namespace
}  // namespace alq::testing

namespace alq::testing {
namespace {

// Escape is the way back: from a menu page to the one before, from the game to the pause page
// and back.
TEST_F(RunTest, EscapeGoesBack) {
    click("Play");
    engine().key_pressed(engine::Key::Escape);
    backend_.step();
    EXPECT_NE(engine().find("MainMenu"), nullptr);
    EXPECT_EQ(engine().find("Boards"), nullptr);

    start_game("12", true);
    engine().key_pressed(engine::Key::Escape);
    backend_.step();
    EXPECT_NE(engine().find("PausePage"), nullptr);
    EXPECT_EQ(engine().find("TheBoard"), nullptr);
    engine().key_pressed(engine::Key::Escape);
    backend_.step();
    EXPECT_EQ(engine().find("PausePage"), nullptr);
    EXPECT_NE(engine().find("TheBoard"), nullptr);
    EXPECT_EQ(backend_.log().count("PAUSEE!!!!!!!"), 1);
    EXPECT_EQ(backend_.log().count("RESUME!!!!"), 1);
}

// Quit on a platform that ends the run when the game quits, and on one that does not (a page
// in a browser), in both modes of both variants.
struct QuitCase {
    bool can_quit;
    const char* variant;
    bool face_to_face;

    std::string name() const {
        return std::string(can_quit ? "CanQuit" : "CannotQuit") + variant +
               (face_to_face ? "FaceToFace" : "AgainstComputer");
    }
    friend void PrintTo(const QuitCase& c, std::ostream* out) { *out << c.name(); }
};

class QuitTest : public RunTest, public ::testing::WithParamInterface<QuitCase> {
protected:
    void SetUp() override {
        engine().set_can_quit(GetParam().can_quit);
        RunTest::SetUp();
    }
};

// The main page offers Quit only where the platform can end the run; the pause page's Quit
// ends it there, and elsewhere goes back to the main menu, whose music plays on.
TEST_P(QuitTest, MainPageAndPausePage) {
    const QuitCase& c = GetParam();
    EXPECT_EQ(engine().find("Quit") != nullptr, c.can_quit);
    start_game(c.variant, c.face_to_face);
    const std::string board = engine().current_scene();
    click("PauseButton");
    click("Quit");
    EXPECT_EQ(engine().quit_requested(), c.can_quit);
    EXPECT_EQ(engine().current_scene(), c.can_quit ? board : "Menu");
    EXPECT_EQ(live_count<AudioManager>(), 1);
    if (!c.can_quit) {
        EXPECT_NE(engine().find("Play"), nullptr);
    }
}

INSTANTIATE_TEST_SUITE_P(Platforms, QuitTest,
                         ::testing::Values(QuitCase{true, "12", false}, QuitCase{true, "15", true},
                                           QuitCase{false, "12", true},
                                           QuitCase{false, "15", false}),
                         [](const ::testing::TestParamInfo<QuitCase>& info) {
                             return info.param.name();
                         });

}  // namespace
}  // namespace alq::testing
