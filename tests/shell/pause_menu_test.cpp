// pause_menu_test.cpp: both pause menus in headless board scenes: the pages each handler
// leaves shown, the volume, restart and the start handlers through the scene table, and the
// way back to the main menu, with and without the run-long audio and ad managers.
#include <gtest/gtest.h>

#include <string>
#include <type_traits>
#include <vector>

#include "engine/audio.hpp"
#include "engine/engine.hpp"
#include "platform/headless/backend.hpp"
#include "engine/widgets.hpp"
#include "shell/AdManager.hpp"
#include "shell/AudioManager.hpp"
#include "shell/GlobalControlScript.hpp"
#include "shell/PauseMenu.hpp"
#include "shell/scene_table.hpp"
#include "test_scenes.hpp"

namespace alq {
namespace {

using Lines = std::vector<std::string>;

// Runs the same checks against PauseMenu and PauseFaceToFace, calling handlers through
// PauseMenuBase and comparing pages, log, settings and scene. A PauseRun first opens "Menu", which
// creates the settings and, unless left out, the audio and ad managers that live on across scenes.
// A test then calls open() to store the variant, load a board scene, set its pages to a known
// state and clear the log. Handlers queue their scene loads, so a test checks the old scene's
// pages before stepping and the new scene after it. The page tables fix the letter order of the
// visibility strings.
template <class Menu>
struct PauseMenuPage {
    const char* name;
    engine::Ref<engine::GameObject> Menu::*field;
};

// The pages of both menus, in the order of the expected-visibility strings below.
const PauseMenuPage<PauseMenuBase> kPauseMenuPages[] = {
    {"pause_menu_ui", &PauseMenuBase::pause_menu_ui},
    {"resume_tiles", &PauseMenuBase::resume_tiles},
    {"win_menu", &PauseMenuBase::win_menu},
    {"loss_menu", &PauseMenuBase::loss_menu},
    {"draw_menu", &PauseMenuBase::draw_menu},
    {"player_1_stones", &PauseMenuBase::player_1_stones},
    {"player_2_stones", &PauseMenuBase::player_2_stones},
    {"the_board", &PauseMenuBase::the_board},
    {"player_1_remain", &PauseMenuBase::player_1_remain},
    {"player_2_remain", &PauseMenuBase::player_2_remain},
    {"title_block2", &PauseMenuBase::title_block2},
    {"title_tiles", &PauseMenuBase::title_tiles},
    {"title_block", &PauseMenuBase::title_block},
    {"declaration", &PauseMenuBase::declaration},
    {"outside_tiles", &PauseMenuBase::outside_tiles},
    {"rules_ui", &PauseMenuBase::rules_ui},
    {"rules_layout", &PauseMenuBase::rules_layout},
    {"setting_ui", &PauseMenuBase::setting_ui},
};
// The face-to-face menu's own pages. Every board scene here has these objects; only
// PauseFaceToFace is given them.
const PauseMenuPage<PauseFaceToFace> kFaceToFacePages[] = {
    {"title_tiles2", &PauseFaceToFace::title_tiles2},
    {"player_1_win", &PauseFaceToFace::player_1_win},
    {"player_2_win", &PauseFaceToFace::player_2_win},
};

// How a board scene's pages stand when a test begins: a game in progress, or the end of a
// game as the board controller leaves it (game view hidden, banner, backdrop and a result page
// shown). The strings follow kPauseMenuPages, then kFaceToFacePages.
constexpr const char* kPlaying = "HHHHHSSSSSSSSHHHHH";
// title_tiles2 is shown and both winner pages are hidden.
constexpr const char* kPlayingOwn = "SHH";
// The shown positions are 2, 13 and 14: win_menu, declaration and outside_tiles. The game view at
// 5 to 12 is hidden.
constexpr const char* kEnded = "HHSHHHHHHHHHHSSHHH";
// player_1_win is the result page shown.
constexpr const char* kEndedOwn = "HSH";

// What the run holds besides the board scene.
struct RunOptions {
    // Without them AudioManager::Instance is empty and no ad client is set up, which the handlers
    // have to cope with.
    bool managers = true;  // the menu scene's audio manager (with its output) and ad manager
};

// A run opened on a "Menu" scene (settings, and the audio and ad managers unless left out),
// with every board scene of the table registered: each holds a pause menu of kind Menu with
// all its pages, and a volume slider that calls set_volume.
template <class Menu>
class PauseRun {
public:
    explicit PauseRun(RunOptions options = {}) {
        // The options are captured by value because this function runs again whenever "Menu" is
        // reloaded, long after the constructor's parameter is gone.
        engine().register_scene("Menu", [options](engine::Engine& e) {
            e.create_object("Settings").add_component<GlobalControlScript>();
            if (!options.managers) {
                return;
            }
            engine::GameObject& music = e.create_object("Music");
            music.add_component<engine::AudioOutput>();
            AudioManager& audio = music.add_component<AudioManager>();
            // Two clips let a test tell a restarted playlist, which is back at "one", from one
            // that simply plays on.
            audio.sounds = {engine::make_clip("one", 2.0), engine::make_clip("two", 2.0)};
            e.create_object("Ads").add_component<AdManager>();
        });
        for (const GameScene& scene : kGameScenes) {
            engine().register_scene(std::string(scene.name), &PauseRun::build_board_scene);
        }
        engine().load_scene_now("Menu");
        backend.step();
    }

    // Opens a board scene with the variant stored and runs it up to its first frame, the start
    // steps included; then sets its pages and clears the log.
    void open(const char* scene, std::int32_t variant, const char* pages = kPlaying,
              const char* own_pages = kPlayingOwn) {
        // Stored before the load, so the board scene already finds its variant when it starts.
        settings().beads_12_or_15 = variant;
        // A failed assertion returns from open() only; the calling test carries on after recording
        // the failure.
        ASSERT_TRUE(engine().load_scene(scene));
        // The first frame ends with the queued load, and the second is the new scene's first
        // frame.
        backend.step_frames(2);
        // Comes after the start steps so that they cannot alter the chosen pages. Clearing the log
        // last means that tests can compare the whole log with what their handlers wrote.
        set_pages(pages, own_pages);
        backend.log().clear();
    }

    engine::Engine& engine() { return backend.engine(); }
    Menu& menu() { return *engine().template find_first_of_kind<Menu>(); }
    GlobalControlScript& settings() { return *GlobalControlScript::Instance; }
    // Finds a page by name by walking the objects, because engine.find misses hidden ones and most
    // pages start hidden. The name must belong to an object in the open scene, since the result is
    // dereferenced without a check.
    engine::GameObject& page(const char* name) {
        engine::GameObject* found = nullptr;
        engine().for_each_object([&](engine::GameObject& object) {
            found = object.name() == name ? &object : nullptr;
            // Returning false ends the walk, so the first match is kept and not overwritten by the
            // next object.
            return found == nullptr;
        });
        return *found;
    }
    // "S" or "H" per page of kPauseMenuPages, and of kFaceToFacePages.
    std::string visibility() { return shown(kPauseMenuPages); }
    std::string own_visibility() { return shown(kFaceToFacePages); }

    engine::headless::HeadlessBackend backend;

private:
    // Builds the same objects for both menu kinds, so the visibility strings mean the same in
    // either. It is static because the engine calls it as a plain function on each load.
    static void build_board_scene(engine::Engine& e) {
        Menu& menu = e.create_object("PauseMenu").add_component<Menu>();
        for (const auto& page : kPauseMenuPages) {
            menu.*page.field = engine::Ref<engine::GameObject>(&e.create_object(page.name));
        }
        for (const auto& page : kFaceToFacePages) {
            engine::GameObject& object = e.create_object(page.name);
            // Has to be a compile-time branch: these fields belong to PauseFaceToFace, and
            // applying them to a PauseMenu would not compile.
            if constexpr (std::is_same_v<Menu, PauseFaceToFace>) {
                menu.*page.field = engine::Ref<engine::GameObject>(&object);
            }
        }
        // Starts the slider at 0, away from the settings' start volume of 1, so that a slider
        // which follows the settings visibly moves.
        test::add_volume_slider(e, menu, 0.0f);
    }
    template <class Pages>
    std::string shown(const Pages& pages) {
        std::string text;
        for (const auto& named : pages) {
            // Reads the scene object by name and not through the menu's field, which also works
            // for the pages that PauseMenu has no field for.
            text += page(named.name).active_self() ? 'S' : 'H';
        }
        return text;
    }
    template <class Pages>
    void set_shown(const Pages& pages, const char* text) {
        for (const auto& named : pages) {
            // Moves one letter on per page, so the text must have at least as many letters as the
            // table has pages: 18 for kPauseMenuPages and 3 for kFaceToFacePages. Any letter other
            // than S hides the page.
            page(named.name).set_active(*text++ == 'S');
        }
    }
    void set_pages(const char* pages, const char* own_pages) {
        set_shown(kPauseMenuPages, pages);
        set_shown(kFaceToFacePages, own_pages);
    }
};

// Holds no state; the tests create their own PauseRun, because some need different options or
// several runs.
template <class Menu>
class PauseMenuTest : public ::testing::Test {};
using PauseMenus = ::testing::Types<PauseMenu, PauseFaceToFace>;
TYPED_TEST_SUITE(PauseMenuTest, PauseMenus);

template <class Menu>
constexpr bool kFaceToFace = std::is_same_v<Menu, PauseFaceToFace>;

// The board scene of the 12 game in this menu's mode.
template <class Menu>
const char* twelve_scene() {
    // The menu kind must match the scene's mode, as restart picks its scene by the kind of menu.
    return kFaceToFace<Menu> ? "_SCENE_Face_To_Face" : "_SCENE_";
}

TYPED_TEST(PauseMenuTest, EachHandlerLeavesItsPagesShown) {
    using Handler = void (PauseMenuBase::*)();
    struct Case {
        const char* name;
        bool ended;  // the game had ended before the first press
        std::vector<Handler> presses;
        const char* pages;
        const char* own_pages;  // PauseFaceToFace's own pages; PauseMenu leaves them alone
        bool paused;
        Lines log;
    };
    // Pausing an ended game gives "SSHHHHHHSSSSSHHHHH": 0 and 1 are pause_menu_ui and
    // resume_tiles, 8 to 12 the remain counters and titles, while the result pages at 2, 13 and 14
    // go away. Resuming an ended game instead keeps 2, 13 and 14 and brings back the stones and
    // board at 5 to 7. Closing the rules restores the playing view but not the pause page;
    // update_pause does that, and logs the pause line a second time.
    const Case cases[] = {
        {"pause then resume",
         false,
         {&PauseMenuBase::pause, &PauseMenuBase::resume},
         kPlaying,
         "SHH",
         false,
         {"PAUSEE!!!!!!!", "RESUME!!!!"}},
        {"pause after the game has ended",
         true,
         {&PauseMenuBase::pause},
         "SSHHHHHHSSSSSHHHHH",
         "SHH",
         true,
         {"PAUSEE!!!!!!!"}},
        {"resume after the game has ended keeps the result",
         true,
         {&PauseMenuBase::resume},
         "HHSHHSSSHHHHHSSHHH",
         "HHH",
         false,
         {"RESUME!!!!"}},
        {"rules opened from the pause page",
         false,
         {&PauseMenuBase::pause, &PauseMenuBase::rules},
         "HHHHHHHHHHHHHHHSSH",
         "HHH",
         true,
         {"PAUSEE!!!!!!!"}},
        {"rules opened from the pause page and closed",
         false,
         {&PauseMenuBase::pause, &PauseMenuBase::rules, &PauseMenuBase::rules},
         kPlaying,
         "SHH",
         true,
         {"PAUSEE!!!!!!!"}},
        {"update after the rules shows the pause page again",
         false,
         {&PauseMenuBase::pause, &PauseMenuBase::rules, &PauseMenuBase::rules,
          &PauseMenuBase::update_pause},
         "SSHHHHHHSSSSSHHHHH",
         "SHH",
         true,
         {"PAUSEE!!!!!!!", "PAUSEE!!!!!!!"}},
        {"settings opened from the pause page",
         false,
         {&PauseMenuBase::pause, &PauseMenuBase::settings},
         "HSHHHHHHSSSSSHHHHS",
         "SHH",
         true,
         {"PAUSEE!!!!!!!"}},
        {"settings pressed twice",
         false,
         {&PauseMenuBase::settings, &PauseMenuBase::settings},
         kPlaying,
         "SHH",
         false,
         {}},
        {"settings after the game has ended",
         true,
         {&PauseMenuBase::settings},
         "HSHHHHHHHHHHHHHHHS",
         "HHH",
         false,
         {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PauseRun<TypeParam> run;
        run.open(twelve_scene<TypeParam>(), kTwelveGame, c.ended ? kEnded : kPlaying,
                 c.ended ? kEndedOwn : kPlayingOwn);
        for (Handler press : c.presses) {
            (run.menu().*press)();
        }
        EXPECT_EQ(run.visibility(), c.pages);
        // PauseMenu has no fields for these pages, so they must still stand as open() set them.
        const char* untouched = c.ended ? kEndedOwn : kPlayingOwn;
        EXPECT_EQ(run.own_visibility(), kFaceToFace<TypeParam> ? c.own_pages : untouched);
        // Checked apart from the pages because the two can differ: after the rules are opened from
        // the pause page and closed, the pages look like a running game while game_paused is still
        // true.
        EXPECT_EQ(run.menu().game_paused, c.paused);
        EXPECT_EQ(run.backend.log().lines(), c.log);
    }
}

TYPED_TEST(PauseMenuTest, RestartReloadsTheVariantsSceneInThisMode) {
    struct Case {
        std::int32_t variant;
        const char* computer_scene;
        const char* face_to_face_scene;
    };
    const Case cases[] = {
        {kTwelveGame, "_SCENE_", "_SCENE_Face_To_Face"},
        {kFifteenGame, "Bead_15", "Bead_15_Face_To_Face"},
    };
    for (const Case& c : cases) {
        const char* scene = kFaceToFace<TypeParam> ? c.face_to_face_scene : c.computer_scene;
        SCOPED_TRACE(scene);
        PauseRun<TypeParam> run;
        // An advert must be available beforehand for restart to have one to show.
        run.backend.ads().make_available("video");
        // Opens with the pages of an ended game, so that the restored game view is a visible
        // change.
        run.open(scene, c.variant, kEnded, kEndedOwn);
        run.menu().restart();
        EXPECT_EQ(run.backend.log().lines(),
                  (Lines{std::to_string(c.variant), "Loading New Scene"}));
        EXPECT_EQ(run.backend.ads().shown(), (Lines{"video"}));
        // Read before the step, while the old scene and its pages are still there.
        EXPECT_EQ(run.visibility(), kPlaying) << "the game view is restored";
        run.backend.step();
        EXPECT_EQ(run.engine().current_scene(), scene);
        EXPECT_EQ(run.settings().beads_12_or_15, c.variant);
    }
}

TYPED_TEST(PauseMenuTest, RestartStartsThePlaylistAgainAtItsFirstClip) {
    PauseRun<TypeParam> run;
    run.open(twelve_scene<TypeParam>(), kTwelveGame);
    AudioManager& audio = *AudioManager::Instance;
    // Waits for the second clip; starting again at "one" would prove nothing if "one" were still
    // playing.
    while (run.backend.audio().playing_clip() != "two") {
        run.backend.step();
    }
    const std::size_t plays_before = run.backend.audio().plays().size();
    run.menu().restart();
    EXPECT_FALSE(run.backend.audio().any_playing()) << "the music stops at once";
    // Long enough for the new playlist to start its first clip, yet shorter than that clip's 2
    // seconds, so exactly one more play is expected.
    run.backend.step_seconds(1.1);
    // One live playlist means that the earlier one was ended and does not run on beside the new
    // one.
    EXPECT_EQ(audio.live_playlists(), 1);
    ASSERT_EQ(run.backend.audio().plays().size(), plays_before + 1);
    EXPECT_EQ(run.backend.audio().plays().back().clip, "one");
}

TYPED_TEST(PauseMenuTest, RestartOfAnotherVariantRestoresTheViewAndLoadsNothing) {
    PauseRun<TypeParam> run;
    // Variant 0 is neither of the two games. Restart still logs the number and restores the view,
    // but has no scene to pick.
    run.open(twelve_scene<TypeParam>(), 0, kEnded, kEndedOwn);
    run.menu().restart();
    EXPECT_EQ(run.backend.log().lines(), (Lines{"0"}));
    EXPECT_EQ(run.visibility(), kPlaying);
    run.backend.step();
    EXPECT_EQ(run.engine().current_scene(), twelve_scene<TypeParam>());
    // The scene name alone could not show this, since a reload would end in the same scene; the
    // missing log line does.
    EXPECT_EQ(run.backend.log().count("Loading New Scene"), 0);
}

TYPED_TEST(PauseMenuTest, StartHandlersLoadTheirSceneAndOnlyTheFaceToFaceOnesStoreTheVariant) {
    using Handler = void (PauseMenuBase::*)();
    struct Case {
        const char* name;
        Handler start;
        std::int32_t variant_before;
        const char* scene;
        std::int32_t variant_after;
        bool restores_the_view;
    };
    // The variant stored beforehand is the opposite of the one being started, so a handler that
    // stores it is told apart from one that does not. The plain handlers leave it as it was; the
    // face-to-face ones replace it.
    const Case cases[] = {
        {"start_game_12", &PauseMenuBase::start_game_12, kFifteenGame, "_SCENE_", kFifteenGame,
         true},
        {"start_game_15", &PauseMenuBase::start_game_15, kTwelveGame, "Bead_15", kTwelveGame, true},
        {"start_game_12_face_to_face", &PauseMenuBase::start_game_12_face_to_face, kFifteenGame,
         "_SCENE_Face_To_Face", kTwelveGame, false},
        {"start_game_15_face_to_face", &PauseMenuBase::start_game_15_face_to_face, kTwelveGame,
         "Bead_15_Face_To_Face", kFifteenGame, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PauseRun<TypeParam> run;
        run.open(twelve_scene<TypeParam>(), c.variant_before);
        // Hides the board first, so that the next check can tell whether the start handler brought
        // it back. That check must come before the step, which replaces the scene.
        run.menu().pause();
        (run.menu().*c.start)();
        EXPECT_EQ(run.page("the_board").active_self(), c.restores_the_view);
        EXPECT_EQ(run.backend.log().lines().back(), "Loading New Scene");
        run.backend.step();
        EXPECT_EQ(run.engine().current_scene(), c.scene);
        EXPECT_EQ(run.settings().beads_12_or_15, c.variant_after);
    }
}

TYPED_TEST(PauseMenuTest, VolumeSliderFollowsTheSettingsAtStartAndKeepsTheNewValue) {
    PauseRun<TypeParam> run;
    // Set before the board scene opens, so that the menu's start has a value to copy to the
    // slider, which was built at 0.
    run.settings().volume = 0.4f;
    run.open(twelve_scene<TypeParam>(), kTwelveGame);
    engine::Slider& slider = *run.menu().volume_slider;
    EXPECT_FLOAT_EQ(slider.value(), 0.4f);
    EXPECT_FLOAT_EQ(run.settings().volume, 0.4f);

    slider.set_value(0.25f);
    EXPECT_FLOAT_EQ(run.settings().volume, 0.25f);
    // The slider is set back to the stored 0.4 in the middle of the change, so the nested call
    // logs 0.4 before the outer one logs 0.25. Lines from the start steps are absent because
    // open() cleared them.
    EXPECT_EQ(run.backend.log().lines(), (Lines{"0.4 SAVED VOLUME", "0.25 SAVED VOLUME"}));
}

TYPED_TEST(PauseMenuTest, MenuRemovesTheMusicPlayerOffersAnAdvertAndLoadsTheMenu) {
    PauseRun<TypeParam> run;
    run.backend.ads().make_available("video");
    run.open(twelve_scene<TypeParam>(), kTwelveGame);
    // Gets past the first clip, so that hearing "one" later shows a new player at work.
    while (run.backend.audio().playing_clip() != "two") {
        run.backend.step();
    }
    run.backend.log().clear();
    run.menu().menu();
    // The instance is already empty before the scene changes, which leaves the way clear for the
    // reloaded menu's own AudioManager.
    EXPECT_FALSE(AudioManager::Instance);
    EXPECT_EQ(run.backend.ads().shown(), (Lines{"video"}));
    EXPECT_TRUE(run.backend.log().lines().empty());
    // Counted before the load, so that the new player's first clip is the only addition.
    const std::size_t plays_before = run.backend.audio().plays().size();
    run.backend.step();

    EXPECT_EQ(run.engine().current_scene(), "Menu");
    EXPECT_FALSE(run.backend.audio().any_playing()) << "the old output went with its manager";
    EXPECT_EQ(test::objects_named(run.engine(), "Music"), 1)
        << "nothing of the old music player is left";
    ASSERT_TRUE(AudioManager::Instance);
    run.backend.step_seconds(1.1);
    ASSERT_EQ(run.backend.audio().plays().size(), plays_before + 1);
    EXPECT_EQ(run.backend.audio().plays().back().clip, "one");
    // The reloaded menu scene creates another ad manager object, but the ad client must not be
    // initialized a second time in the same run.
    EXPECT_EQ(run.backend.ads().count(engine::headless::ScriptedAdClient::CallKind::Initialize), 1);
}

TYPED_TEST(PauseMenuTest, WithoutTheRunLongManagersTheHandlersStillDoTheRest) {
    struct Case {
        const char* name;
        void (PauseMenuBase::*handler)();
        const char* scene;
    };
    const Case cases[] = {
        {"restart", &PauseMenuBase::restart, twelve_scene<TypeParam>()},
        {"menu", &PauseMenuBase::menu, "Menu"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Leaves the managers out of the menu scene, so the handlers meet empty instances.
        PauseRun<TypeParam> run(RunOptions{.managers = false});
        run.open(twelve_scene<TypeParam>(), kTwelveGame, kEnded, kEndedOwn);
        (run.menu().*c.handler)();
        run.backend.step();
        EXPECT_EQ(run.engine().current_scene(), c.scene);
        // No ad manager means no call of any kind reaches the ad client, initialization included.
        EXPECT_TRUE(run.backend.ads().calls().empty());
    }
}

TYPED_TEST(PauseMenuTest, QuitQuits) {
    PauseRun<TypeParam> run;
    run.open(twelve_scene<TypeParam>(), kTwelveGame);
    run.menu().quit();
    EXPECT_TRUE(run.engine().quit_requested());
    // Unlike the main menu's quit_game, this handler writes no line.
    EXPECT_TRUE(run.backend.log().lines().empty());
}

TEST(PauseMenuStart, FifteenFromTheTwelveGameKeepsTheVariantSoRestartComesBack) {
    PauseRun<PauseMenu> run;
    run.open("_SCENE_", kTwelveGame);
    // Loads the 15 scene but leaves the 12 variant in the settings.
    run.menu().start_game_15();
    run.backend.step();
    EXPECT_EQ(run.engine().current_scene(), "Bead_15");
    EXPECT_EQ(run.settings().beads_12_or_15, kTwelveGame);
    // This is the menu of "Bead_15", looked up anew after the load. Its restart goes by the stored
    // variant and not by the scene it stands in, so it leads back to the 12 game.
    run.menu().restart();
    run.backend.step();
    EXPECT_EQ(run.engine().current_scene(), "_SCENE_");
}

}  // namespace
}  // namespace alq
