// menu_test.cpp: the main menu's pages, its volume and difficulty handlers, its start handlers
// and the scene table, in a headless menu scene.
#include <gtest/gtest.h>

#include "engine/decimal_text.hpp"

#include <limits>
#include <string>
#include <vector>

#include "engine/engine.hpp"
#include "platform/headless/backend.hpp"
#include "engine/widgets.hpp"
#include "shell/GlobalControlScript.hpp"
#include "shell/Menu.hpp"
#include "shell/menu_steps.hpp"
#include "shell/scene_table.hpp"
#include "test_scenes.hpp"

namespace alq {
namespace {

using Lines = std::vector<std::string>;

// Checks the main menu by calling its handlers directly on a headless engine and then reading back
// page visibility, stored settings, log lines and the current scene. The tests build a MenuRun,
// whose constructor registers the scenes, opens "Menu" and runs one frame, so handlers are pressed
// on a menu that has already woken. Page state is compared as a string with one letter per entry
// of kPages, which ties the table's order to the expected strings. Scene loads are queued by the
// handlers, so a test must step the backend before it looks at the new scene.
struct NamedPage {
    const char* name;
    engine::Ref<engine::GameObject> Menu::*field;
};

// The pages in the order of the expected-visibility strings below.
const NamedPage kPages[] = {
    {"menu_layout", &Menu::menu_layout},
    {"layout_12", &Menu::layout_12},
    {"layout_15", &Menu::layout_15},
    {"boards", &Menu::boards},
    {"options_main_page", &Menu::options_main_page},
    {"main_menu_ui", &Menu::main_menu_ui},
    {"options_menu", &Menu::options_menu},
    {"change_difficulty_12", &Menu::change_difficulty_12},
    {"change_difficulty_15", &Menu::change_difficulty_15},
    {"rules_layout", &Menu::rules_layout},
    {"rules_ui", &Menu::rules_ui},
};

// A run opened on a "Menu" scene: the settings, the menu with every page (all shown as built),
// a "HowDifficult" label, a volume slider that calls set_volume, and an empty scene for each
// board scene of the table.
class MenuRun {
public:
    // Leaves the run one frame into "Menu". The scene functions are registered before the load
    // because loading runs them, and "Menu" is built afresh when a test loads it again.
    MenuRun() {
        engine().register_scene("Menu", [](engine::Engine& e) {
            e.create_object("Settings").add_component<GlobalControlScript>();
            Menu& menu = e.create_object("MenuController").add_component<Menu>();
            for (const NamedPage& page : kPages) {
                // Member access binds tighter than the pointer-to-member operator, so this reads
                // as menu.*(page.field) and fills the field that the table entry names.
                menu.*page.field = engine::Ref<engine::GameObject>(&e.create_object(page.name));
            }
            e.create_object("HowDifficult").add_component<engine::Text>().text = "Start";
            test::add_volume_slider(e, menu, 1.0f);
        });
        // The start handlers load scenes by the names in this table, so they need to be registered
        // even though nothing is built in them.
        for (const GameScene& scene : kGameScenes) {
            engine().register_scene(std::string(scene.name), [](engine::Engine&) {});
        }
        engine().load_scene_now("Menu");
        backend.step();
    }

    engine::Engine& engine() { return backend.engine(); }
    // Looks the menu up on each call, because a reload of "Menu" builds a new one. A reference
    // kept across such a load would still point at the old menu.
    Menu& menu() { return *engine().find_first_of_kind<Menu>(); }
    GlobalControlScript& settings() { return *GlobalControlScript::Instance; }
    engine::Slider& slider() { return *engine().find("Volume")->get_component<engine::Slider>(); }
    // "S" or "H" per page, in the order of kPages.
    std::string visibility() {
        // Dereferences the page fields unchecked, so it may be used only while the menu's pages
        // still exist.
        std::string shown;
        for (const NamedPage& page : kPages) {
            shown += (menu().*page.field)->active_self() ? 'S' : 'H';
        }
        return shown;
    }
    // The log lines written from the `from`-th on.
    Lines lines_since(std::size_t from) {
        // Returns a copy, so lines logged later do not change the result. The start index must not
        // exceed the current number of lines; tests take it from lines().size() before they act.
        const Lines& all = backend.log().lines();
        return Lines(all.begin() + static_cast<std::ptrdiff_t>(from), all.end());
    }

    engine::headless::HeadlessBackend backend;
};

// Positions 0 and 5 are shown: menu_layout and main_menu_ui.
constexpr const char* kMainPage = "SHHHHSHHHHH";

TEST(MenuPages, EachHandlerShowsItsPage) {
    struct Case {
        const char* name;
        std::vector<void (Menu::*)()> presses;
        const char* expected;
    };
    // The expected strings follow kPages. For settings, "SHHHHHSHHHH" has S at 0 and 6, so
    // menu_layout stays and options_menu replaces main_menu_ui. For rules, 9 and 10 are shown,
    // which are rules_layout and rules_ui. Closing the rules leads to the main page even when they
    // were opened from the options page.
    const Case cases[] = {
        {"wake shows the main page", {}, kMainPage},
        {"settings shows the options page", {&Menu::settings}, "SHHHHHSHHHH"},
        {"rules opens the rules page alone", {&Menu::rules}, "HHHHHHHHHSS"},
        {"rules twice comes back to the main page", {&Menu::rules, &Menu::rules}, kMainPage},
        {"rules from the options page, twice",
         {&Menu::settings, &Menu::rules, &Menu::rules},
         kMainPage},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh run per case keeps the pages left by one sequence of presses out of the next.
        MenuRun run;
        for (auto press : c.presses) {
            (run.menu().*press)();
        }
        EXPECT_EQ(run.visibility(), c.expected);
        // One wake line means that the presses changed pages in place and did not reload the menu.
        EXPECT_EQ(run.backend.log().count("AWAKE"), 1);
    }
}

TEST(MenuPages, ADestroyedPageIsSkipped) {
    MenuRun run;
    run.engine().destroy(*run.menu().rules_layout);
    run.menu().rules();
    run.menu().rules();
    // The second press would normally close the rules and hide rules_ui. With rules_layout gone it
    // takes the opening branch again, so rules_ui stays shown. The field is read directly because
    // visibility() would dereference the destroyed page.
    EXPECT_TRUE(run.menu().rules_ui->active_self())
        << "without rules_layout the rules never read as open";
}

TEST(MenuVolume, TheNewValueStaysStoredThroughTheSlidersNestedCall) {
    MenuRun run;
    const std::size_t from = run.backend.log().lines().size();
    // The player moves the slider: it notifies set_volume, which sets the slider back to the
    // stored volume, which notifies a nested set_volume with the old value.
    run.slider().set_value(0.25f);
    EXPECT_FLOAT_EQ(run.settings().volume, 0.25f);
    // The order shows the nesting: the inner call, with the old volume 1, finishes and logs first,
    // and the outer call then stores and logs 0.25. The outer store has to come after the slider
    // is set, or the inner call would overwrite it with 1.
    EXPECT_EQ(run.lines_since(from), (Lines{"1 SAVED VOLUME", "0.25 SAVED VOLUME"}));

    // Without a slider the value is stored and logged all the same.
    run.menu().volume_slider.reset();
    run.menu().set_volume(0.5f);
    EXPECT_FLOAT_EQ(run.settings().volume, 0.5f);
    EXPECT_EQ(run.backend.log().lines().back(), "0.5 SAVED VOLUME");
}

TEST(MenuVolume, VolumeTextIsTheShortestThatReadsBack) {
    struct Case {
        float value;
        const char* text;
    };
    // 0.1f is not exactly 0.1, and printing its full value would give a longer text. The short
    // form is enough to read the same float back.
    const Case cases[] = {{0.25f, "0.25"}, {1.0f, "1"},   {0.5f, "0.5"},          {0.1f, "0.1"},
                          {0.0f, "0"},     {0.7f, "0.7"}, {0.333333f, "0.333333"}};
    for (const Case& c : cases) {
        EXPECT_EQ(engine::decimal_text(c.value), c.text) << c.text;
    }
}

TEST(MenuDifficulty, StoresTheWholeLevelAndLabelsIt) {
    struct Case {
        const char* name;
        float value;
        std::int32_t stored;
        const char* label;
    };
    // The value is cut toward zero and the label chosen from the whole number: 0 and 1 give Easy,
    // 2 Medium, 3 Hard, and other levels leave the text as built, "Start". NaN becomes 0 and 1e10
    // becomes the largest int32, 2147483647; a plain cast of either would be undefined in C++.
    const Case cases[] = {
        {"2.9 drops its fraction", 2.9f, 2, "Medium"},
        {"0 is stored as 0 and reads Easy", 0.0f, 0, "Easy"},
        {"1", 1.0f, 1, "Easy"},
        {"3", 3.0f, 3, "Hard"},
        {"-0.5 goes toward zero", -0.5f, 0, "Easy"},
        {"4 has no label", 4.0f, 4, "Start"},
        {"-1 has no label", -1.0f, -1, "Start"},
        {"not a number", std::numeric_limits<float>::quiet_NaN(), 0, "Easy"},
        {"beyond the range", 1e10f, std::numeric_limits<std::int32_t>::max(), "Start"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        MenuRun run;
        // Skips the lines written while the scene started, so that the comparison covers the
        // handler's two lines alone.
        const std::size_t from = run.backend.log().lines().size();
        run.menu().set_difficulty(c.value);
        EXPECT_EQ(run.settings().difficulty, c.stored);
        EXPECT_EQ(run.engine().find("HowDifficult")->get_component<engine::Text>()->text, c.label);
        const std::string level = std::to_string(c.stored);
        EXPECT_EQ(run.lines_since(from),
                  (Lines{level + " DIFFICULTY", level + " SAVED DIFFICULTY"}));
    }
}

TEST(MenuDifficulty, AHiddenLabelIsSkippedAndTheLevelStillStored) {
    MenuRun run;
    // The pointer is taken while the label is still shown, because find passes over hidden
    // objects; the same lookup after hiding would not give the label back.
    engine::GameObject* how_difficult = run.engine().find("HowDifficult");
    how_difficult->set_active(false);
    run.menu().set_difficulty(3.0f);
    EXPECT_EQ(run.settings().difficulty, 3);
    EXPECT_EQ(how_difficult->get_component<engine::Text>()->text, "Start");
    EXPECT_EQ(run.backend.log().lines().back(), "3 SAVED DIFFICULTY");
}

TEST(MenuStart, EachStartHandlerStoresTheVariantAndLoadsItsScene) {
    struct Case {
        void (Menu::*start)();
        std::int32_t variant;
        const char* scene;
    };
    // The variant stored is 1 for the 12 games and 2 for the 15 games, whichever mode is started;
    // the mode shows only in the scene name.
    const Case cases[] = {
        {&Menu::start_game_12, 1, "_SCENE_"},
        {&Menu::start_game_12_face_to_face, 1, "_SCENE_Face_To_Face"},
        {&Menu::start_game_15, 2, "Bead_15"},
        {&Menu::start_game_15_face_to_face, 2, "Bead_15_Face_To_Face"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.scene);
        MenuRun run;
        run.settings().difficulty = 3;
        (run.menu().*c.start)();
        EXPECT_EQ(run.engine().current_scene(), "Menu") << "the load waits for the frame's end";
        EXPECT_EQ(run.backend.log().lines().back(), "Loading New Scene");
        // The queued load takes effect at the end of this frame.
        run.backend.step();
        EXPECT_EQ(run.engine().current_scene(), c.scene);
        EXPECT_EQ(run.settings().beads_12_or_15, c.variant);
        EXPECT_EQ(run.settings().difficulty, 3);
        EXPECT_FALSE(run.settings().face_to_face) << "start handlers leave the mode alone";
    }
}

TEST(MenuStart, AGameAgainstTheComputerAfterAFaceToFaceOneIsNotFaceToFace) {
    MenuRun run;
    run.menu().face_to_face();
    EXPECT_EQ(run.backend.log().lines().back(), "Face To Face True");
    run.menu().start_game_12_face_to_face();
    run.backend.step();
    EXPECT_TRUE(run.settings().face_to_face);

    ASSERT_TRUE(run.engine().load_scene("Menu"));
    run.backend.step();
    // The settings object outlives scene changes, so face_to_face is still true on returning to
    // the menu. Since start_game_12 does not touch the flag, this press is what clears it.
    run.menu().against_computer();
    EXPECT_EQ(run.backend.log().lines().back(), "Face To Face False");
    run.menu().start_game_12();
    run.backend.step();
    EXPECT_EQ(run.engine().current_scene(), "_SCENE_");
    EXPECT_FALSE(run.settings().face_to_face);
}

TEST(MenuStart, MainPageReloadsTheMenuAndKeepsTheSettings) {
    MenuRun run;
    run.menu().set_difficulty(2.0f);
    run.menu().set_volume(0.5f);
    run.menu().face_to_face();
    // Leaves the options page showing, so that the main page seen after the reload must come from
    // the new menu's wake.
    run.menu().settings();
    run.menu().main_page();
    run.backend.step();
    EXPECT_EQ(run.visibility(), kMainPage);
    EXPECT_EQ(run.settings().difficulty, 2);
    EXPECT_FLOAT_EQ(run.settings().volume, 0.5f);
    EXPECT_TRUE(run.settings().face_to_face);
    EXPECT_EQ(run.backend.log().count("AWAKE"), 2) << "a fresh menu woke";
}

TEST(MenuStart, QuitGameLogsAndQuits) {
    MenuRun run;
    run.menu().quit_game();
    // The request is only recorded here, which lets the test go on and read the log afterwards.
    EXPECT_TRUE(run.engine().quit_requested());
    EXPECT_EQ(run.backend.log().lines().back(), "Quit Game");
}

}  // namespace
}  // namespace alq
