// services_test.cpp: audio output on the headless clock, the advertising clients and the
// captured log.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/ads.hpp"
#include "engine/audio.hpp"
#include "engine/engine.hpp"
#include "platform/headless/backend.hpp"

namespace engine::testing {
namespace {

using headless::HeadlessBackend;
using headless::ScriptedAdClient;

// --- Audio --------------------------------------------------------------------------------

struct ClipCase {
    const char* name;
    // The length of one engine step in seconds, passed to the headless backend as its clock.
    double dt;
    double duration;
    long silent_from_frame;  // the first frame at which engine time reaches the clip's end
};

class ClipPlayback : public ::testing::TestWithParam<ClipCase> {};

TEST_P(ClipPlayback, ClipPlaysForItsDurationThenStops) {
    const ClipCase c = GetParam();
    // The backend's clock advances by the case's step alone, so the result does not depend on how
    // fast the test runs.
    HeadlessBackend backend(headless::HeadlessConfig{c.dt});
    Engine& e = backend.engine();
    AudioOutput& output = e.create_object("Music").add_component<AudioOutput>();
    output.set_clip(make_clip("song", c.duration));
    output.play();
    EXPECT_TRUE(output.is_playing());
    // Checks the frames before the expected end one by one, so that a clip that stops early is
    // reported with its frame; the step after the loop is the one that must silence it.
    for (long frame = 1; frame < c.silent_from_frame; ++frame) {
        backend.step();
        ASSERT_TRUE(output.is_playing()) << "stopped early, at frame " << frame;
    }
    backend.step();
    EXPECT_FALSE(output.is_playing());
    // The record outlives the playback, and a single entry shows that the clip was started once
    // and did not loop.
    EXPECT_EQ(backend.audio().played_clips(), (std::vector<std::string>{"song"}));
}

// The last frame is the first whose time is not below the duration. With steps of 0.3, frame 6 is
// at 1.8 and frame 7 at 2.1, past 2.0. With halves, frame 3 lands exactly on 1.5, so reaching the
// end already counts as finished.
INSTANTIATE_TEST_SUITE_P(Clocks, ClipPlayback,
                         ::testing::Values(ClipCase{"sixtieths", 1.0 / 60.0, 2.0, 120},
                                           ClipCase{"tenths_0_3", 0.3, 2.0, 7},
                                           ClipCase{"halves", 0.5, 1.5, 3}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(Audio, StopEndsTheClipAtOnceAndVolumeReachesTheVoice) {
    HeadlessBackend backend;
    Engine& e = backend.engine();
    AudioOutput& output = e.create_object("Music").add_component<AudioOutput>();
    // Set before there is a voice, so play must hand the stored volume to the device; the later
    // change to 0.5 must reach a voice that is already sounding.
    output.set_volume(0.25f);
    output.set_clip(make_clip("win", 3.0));
    output.play();
    backend.step_frames(10);
    ASSERT_TRUE(output.is_playing());
    EXPECT_EQ(backend.audio().playing_clip(), "win");
    // The last recorded play is the one started above, and its voice is the key for asking the
    // device about the volume.
    const AudioDevice::Voice voice = backend.audio().plays().back().voice;
    EXPECT_FLOAT_EQ(*backend.audio().volume_of(voice), 0.25f);
    output.set_volume(0.5f);
    EXPECT_FLOAT_EQ(*backend.audio().volume_of(voice), 0.5f);

    output.stop();
    EXPECT_FALSE(output.is_playing());
    EXPECT_FALSE(backend.audio().any_playing());
    output.stop();  // stopping twice is harmless
    // The second stop must not reach the device, so the count stays at 1.
    EXPECT_EQ(backend.audio().stop_count(), 1);

    // Playing again starts the clip from its start.
    output.play();
    // 2.9 s leaves a tenth of the 3 s clip's last second; the next 0.2 s brings the total to 3.1
    // s, past the end.
    backend.step_seconds(2.9);
    EXPECT_TRUE(output.is_playing());
    backend.step_seconds(0.2);
    EXPECT_FALSE(output.is_playing());
}

TEST(Audio, SilentWithoutADeviceOrAClipAndStopsWhenDestroyed) {
    // An engine made without a backend has no audio device, so play has to do nothing rather than
    // fail.
    Engine bare;  // no device
    AudioOutput& quiet = bare.create_object("Quiet").add_component<AudioOutput>();
    quiet.set_clip(make_clip("song", 5.0));
    quiet.play();
    EXPECT_FALSE(quiet.is_playing());

    HeadlessBackend backend;
    Engine& e = backend.engine();
    AudioOutput& empty = e.create_object("Empty").add_component<AudioOutput>();
    empty.play();
    EXPECT_FALSE(empty.is_playing());

    GameObject& holder = e.create_object("Holder");
    AudioOutput& output = holder.add_component<AudioOutput>();
    output.set_clip(make_clip("song", 5.0));
    output.play();
    e.destroy(holder);
    // The component reports silence as soon as its object is destroyed. The reference may still be
    // read here because the object is freed in the step below; after that step it must not be
    // used.
    EXPECT_FALSE(output.is_playing());
    backend.step();  // freed: the voice stops with it
    EXPECT_FALSE(backend.audio().any_playing());
}

// --- Ads ----------------------------------------------------------------------------------

TEST(Ads, ScriptedClientRecordsCallsInOrder) {
    HeadlessBackend backend;
    ScriptedAdClient& ads = backend.ads();
    // The same object seen through the engine's interface: calls go in through client, while ads
    // scripts the answers and reads the record.
    AdClient& client = *backend.engine().ad_client();
    ASSERT_EQ(&client, &ads);

    // The ad manager's show_ads, once with nothing ready and once with an advert ready.
    auto show_ads = [&] {
        if (!client.is_ready("video")) {
            return;
        }
        const std::optional<PlacementContent> content = client.get_placement_content("video");
        // Being ready is not enough: content of another kind is fetched but must not be shown.
        if (content && content->kind == PlacementKind::ShowAd) {
            client.show(*content);
        }
    };
    client.initialize("1234567", false);
    show_ads();
    ads.make_available("video");
    show_ads();
    // Replaces the content with a kind that is not an advert, so the third round must stop after
    // fetching it.
    ads.set_content("video", PlacementContent{"video", PlacementKind::Other});
    show_ads();

    // The three rounds log one, three and two calls after the initialize: not ready, shown, then
    // fetched but not shown.
    EXPECT_EQ(ads.call_log(), (std::vector<std::string>{
                                  "initialize(1234567, false)",
                                  "is_ready(video)",
                                  "is_ready(video)",
                                  "get_placement_content(video)",
                                  "show(video)",
                                  "is_ready(video)",
                                  "get_placement_content(video)",
                              }));
    EXPECT_EQ(ads.shown(), (std::vector<std::string>{"video"}));
    EXPECT_EQ(ads.count(ScriptedAdClient::CallKind::IsReady), 3);
}

TEST(Ads, DesktopDefaultIsNeverReadyAndDemoShowsAnInterstitial) {
    NoAdClient none;
    none.initialize("1234567", false);
    // Initialising makes no difference to this client, whereas the demo client below becomes ready
    // through it.
    EXPECT_FALSE(none.is_ready("video"));
    EXPECT_FALSE(none.get_placement_content("video").has_value());

    DemoAdClient demo;
    EXPECT_FALSE(demo.is_ready("video"));
    demo.initialize("1234567", false);
    ASSERT_TRUE(demo.is_ready("video"));
    const auto content = demo.get_placement_content("video");
    ASSERT_TRUE(content);
    demo.show(*content);
    EXPECT_TRUE(demo.interstitial_showing());
    // While the interstitial is up, no further advert is offered.
    EXPECT_FALSE(demo.is_ready("video"));
    demo.dismiss();
    EXPECT_FALSE(demo.interstitial_showing());
    // Dismissing the interstitial does not take it out of the count.
    EXPECT_EQ(demo.shown_count(), 1);
}

TEST(Ads, EngineDefaultIsNoAdClientAndNullRestoresIt) {
    Engine bare;
    AdClient* fallback = bare.ad_client();
    // Callers such as the input step use the client without setting one first, so the default must
    // be a real object.
    ASSERT_NE(fallback, nullptr);
    EXPECT_NE(dynamic_cast<NoAdClient*>(fallback), nullptr);
    EXPECT_FALSE(fallback->is_ready("video"));
    // Press and release both happen before the step, so the step has pointer input to handle while
    // the default client is in place.
    bare.pointer().press_at({10.0f, 10.0f});
    bare.pointer().release_at({10.0f, 10.0f});
    bare.step(0.1);  // the input step asks the default client about its overlay

    DemoAdClient demo;
    bare.set_ad_client(&demo);
    EXPECT_EQ(bare.ad_client(), &demo);
    // Null means back to the default, not no client. It also detaches demo, which is destroyed
    // before the engine at the end of the test.
    bare.set_ad_client(nullptr);
    // The same default object returns, not a new one, so the earlier pointer is still good.
    EXPECT_EQ(bare.ad_client(), fallback);
}

// --- Log ----------------------------------------------------------------------------------

TEST(Log, BackendCapturesDebugLines) {
    HeadlessBackend backend;
    backend.engine().debug_log("Loading New Scene");
    // An unknown scene name ends as a log line rather than an exception, and it follows the first
    // message because lines are kept in order.
    backend.engine().load_scene("Nowhere");
    EXPECT_EQ(backend.log().lines(),
              (std::vector<std::string>{"Loading New Scene", "Unknown scene: Nowhere"}));
}

}  // namespace
}  // namespace engine::testing
