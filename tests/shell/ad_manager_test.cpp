// ad_manager_test.cpp: the ad manager's one initialisation per run and the adverts it shows,
// against the headless backend's scripted advertising client.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/engine.hpp"
#include "platform/headless/backend.hpp"
#include "shell/AdManager.hpp"
#include "test_scenes.hpp"

namespace alq {
namespace {

using Calls = std::vector<std::string>;
using engine::headless::ScriptedAdClient;

// A run whose "Menu" scene holds an ad manager, opened and past its first frame.
class AdManagerTest : public ::testing::Test {
protected:
    // GoogleTest builds a new fixture for every test, so each one starts with its own engine,
    // scripted client and first manager. The scene has to be registered before it is loaded, and
    // the step runs the first frame before the test body begins.
    AdManagerTest() {
        engine().register_scene(
            "Menu", [](engine::Engine& e) { e.create_object("Ads").add_component<AdManager>(); });
        engine().load_scene_now("Menu");
        backend.step();
    }
    engine::Engine& engine() { return backend.engine(); }
    ScriptedAdClient& ads() { return backend.ads(); }

    engine::headless::HeadlessBackend backend;
};

// The whole call log is compared, so an extra call of any kind during start-up fails the test, not
// just a second initialisation.
TEST_F(AdManagerTest, ClientIsInitialisedOncePerRunWithTheStoreIdAndTestModeOff) {
    AdManager* first = AdManager::Instance.get();
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->store_id, ALQ_STORE_ID);
    // The comparison above would also pass if both sides were empty; the length check rules that
    // out.
    EXPECT_EQ(first->store_id.size(), 7u);
    EXPECT_EQ(first->video_ad, "video");
    EXPECT_EQ(ads().call_log(), (Calls{"initialize(" + first->store_id + ", false)"}));

    // Every later menu brings an ad manager that gives way and initialises nothing.
    for (int reload = 0; reload < 2; ++reload) {
        ASSERT_TRUE(engine().load_scene("Menu"));
        backend.step_frames(2);
        EXPECT_EQ(AdManager::Instance.get(), first);
        EXPECT_EQ(live_ad_manager(engine()), first);
        // Counting the objects catches a duplicate that leaves Instance alone but stays alive
        // beside the first manager.
        EXPECT_EQ(test::objects_with<AdManager>(engine()), 1);
    }
    EXPECT_EQ(ads().count(ScriptedAdClient::CallKind::Initialize), 1);
}

TEST_F(AdManagerTest, ShowsTheVideoAdvertOnlyWhenOneIsReady) {
    // Each case prepares a client with script and gives the exact calls one show_ads must make.
    // The rows go one step deeper each time: readiness, then content, then the kind of content,
    // and show comes only after all three pass.
    struct Case {
        const char* name;
        std::function<void(ScriptedAdClient&)> script;
        Calls calls;
    };
    const Case cases[] = {
        {"nothing ready", [](ScriptedAdClient&) {}, {"is_ready(video)"}},
        {"another placement ready",
         [](ScriptedAdClient& c) { c.make_available("rewardedVideo"); },
         {"is_ready(video)"}},
        {"ready without content",
         [](ScriptedAdClient& c) { c.set_ready("video", true); },
         {"is_ready(video)", "get_placement_content(video)"}},
        {"content of another kind",
         [](ScriptedAdClient& c) {
             c.set_ready("video", true);
             c.set_content("video",
                           engine::PlacementContent{"video", engine::PlacementKind::Other});
         },
         {"is_ready(video)", "get_placement_content(video)"}},
        {"an advert ready",
         [](ScriptedAdClient& c) { c.make_available("video"); },
         {"is_ready(video)", "get_placement_content(video)", "show(video)"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new client per case starts with an empty log and no readiness left from the case
        // before.
        ScriptedAdClient client;
        engine().set_ad_client(&client);
        c.script(client);
        AdManager::Instance->show_ads();
        EXPECT_EQ(client.call_log(), c.calls);
    }
    // The last case's client was local to the loop, so the engine is given back the backend's own
    // client, which lives as long as the engine does.
    engine().set_ad_client(&ads());
}

TEST_F(AdManagerTest, EveryCallAsksAfreshAndQueuesNothing) {
    // Drops the initialize call that the fixture's start-up logged.
    ads().clear_calls();
    ads().make_available("video");
    AdManager::Instance->show_ads();
    AdManager::Instance->show_ads();
    EXPECT_EQ(ads().shown(), (Calls{"video", "video"}));

    ads().set_ready("video", false);
    AdManager::Instance->show_ads();
    ads().set_ready("video", true);
    backend.step_frames(3);
    EXPECT_EQ(ads().shown(), (Calls{"video", "video"})) << "nothing was kept for later";
    // Two calls that showed an advert and one that found none ready make three questions; the
    // three frames stepped afterwards added none.
    EXPECT_EQ(ads().count(ScriptedAdClient::CallKind::IsReady), 3);
}

// This does not use the fixture, whose constructor would start a manager with a client in place.
// Here the client is removed before the scene loads, so start-up itself runs without one.
TEST(AdManagerWithoutClient, DoesNothing) {
    engine::headless::HeadlessBackend backend;
    backend.engine().set_ad_client(nullptr);
    backend.engine().register_scene(
        "Menu", [](engine::Engine& e) { e.create_object("Ads").add_component<AdManager>(); });
    backend.engine().load_scene_now("Menu");
    backend.step();
    ASSERT_TRUE(AdManager::Instance);
    AdManager::Instance->show_ads();
    EXPECT_TRUE(backend.ads().calls().empty());
}

}  // namespace
}  // namespace alq
