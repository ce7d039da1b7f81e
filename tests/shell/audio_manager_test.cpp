// audio_manager_test.cpp: the playlist, the result sounds, the volume and the run-long audio
// manager, on the headless audio device.
#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

#include "engine/audio.hpp"
#include "engine/engine.hpp"
#include "platform/headless/backend.hpp"
#include "shell/AudioManager.hpp"
#include "shell/GlobalControlScript.hpp"
#include "test_scenes.hpp"

namespace alq {
namespace {

using Names = std::vector<std::string>;

// One run of the application: a "Menu" scene with the settings and an audio manager whose
// output sits on its own object, and an empty "Board" scene.
class MusicRun {
public:
    // The playlist is captured by value because the scene function runs again at each load of
    // "Menu", long after the argument is gone. The constructor loads the scene but steps no frame,
    // so each test decides how time passes.
    explicit MusicRun(const std::vector<engine::ClipHandle>& playlist, bool with_settings = true) {
        engine().register_scene("Menu", [playlist, with_settings](engine::Engine& e) {
            if (with_settings) {
                e.create_object("Settings").add_component<GlobalControlScript>();
            }
            engine::GameObject& music = e.create_object("Music");
            // 0.7 differs from the settings' starting volume of 1.0, so a test can tell whether
            // the settings or the output decided the volume of a play.
            music.add_component<engine::AudioOutput>().set_volume(0.7f);
            AudioManager& manager = music.add_component<AudioManager>();
            manager.win = engine::make_clip("win", 0.5);
            manager.loss = engine::make_clip("loss", 0.5);
            manager.draw = engine::make_clip("draw", 0.5);
            manager.sounds = playlist;
        });
        engine().register_scene("Board", [](engine::Engine&) {});
        engine().load_scene_now("Menu");
    }

    engine::Engine& engine() { return backend.engine(); }
    engine::headless::HeadlessAudioDevice& audio() { return backend.audio(); }
    // Valid only while a manager is alive, since it dereferences Instance.
    AudioManager& manager() { return *AudioManager::Instance; }

    // Steps frames until `clip` is the one playing; false after `max_seconds`.
    bool play_until(const std::string& clip, double max_seconds = 20.0) {
        // The limit is in engine time, so a clip that never comes ends the wait with false. The
        // clip is checked before each step, so one already playing returns true without moving
        // time on.
        const double until = engine().time() + max_seconds;
        while (engine().time() < until) {
            if (audio().playing_clip() == clip) {
                return true;
            }
            backend.step();
        }
        return false;
    }
    // The clips played from the `from`-th play on.
    Names played_since(std::size_t from) {
        Names all = audio().played_clips();
        // The clamp makes a start past the end give an empty list: with 3 plays and from = 5,
        // skipped is 3.
        const auto skipped = static_cast<std::ptrdiff_t>(std::min(from, all.size()));
        return Names(all.begin() + skipped, all.end());
    }

    engine::headless::HeadlessBackend backend;
};

const std::vector<engine::ClipHandle> kThreeClips = {
    engine::make_clip("one", 2.0), engine::make_clip("two", 3.0), engine::make_clip("three", 1.5)};

// The longest silence between two clips: the playlist looks once a second, plus one frame.
constexpr double kMaxGap = 1.0 + 1.0 / 60.0 + 1e-9;

TEST(AudioManagerPlaylist, PlaysTheClipsInListOrderOverAndOver) {
    struct Case {
        const char* name;
        Names playlist;
        Names expected;
    };
    const Case cases[] = {
        {"one clip repeats", {"a"}, {"a", "a", "a"}},
        {"two clips alternate", {"a", "b"}, {"a", "b", "a", "b"}},
        {"three clips in order", {"a", "b", "c"}, {"a", "b", "c", "a", "b", "c", "a"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<engine::ClipHandle> clips;
        for (const std::string& name : c.playlist) {
            clips.push_back(engine::make_clip(name, 1.5));
        }
        MusicRun run(clips);
        // The count is checked after each frame, so the run stops in the frame where the last
        // expected clip starts and the lists can be compared whole.
        while (run.audio().plays().size() < c.expected.size()) {
            run.backend.step();
        }
        EXPECT_EQ(run.audio().played_clips(), c.expected);
        const auto& plays = run.audio().plays();
        for (std::size_t p = 1; p < plays.size(); ++p) {
            // The gap runs from the end of one clip to the start of the next: a 1.5 second clip
            // started at 0 must be followed by about 2.517.
            EXPECT_LE(plays[p].start - (plays[p - 1].start + plays[p - 1].duration), kMaxGap);
        }
    }
}

TEST(AudioManagerPlaylist, AResultSoundOrAStopInterruptsAndTheListGoesOnWhereItStood) {
    // interrupt is the manager's method to call, and sound is the clip it should start, or nullopt
    // where silence should follow.
    struct Case {
        const char* name;
        void (AudioManager::*interrupt)();
        std::optional<std::string> sound;
    };
    const Case cases[] = {
        {"win", &AudioManager::play_win, "win"},
        {"loss", &AudioManager::play_loss, "loss"},
        {"draw", &AudioManager::play_draw, "draw"},
        {"stop", &AudioManager::stop_music, std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        MusicRun run(kThreeClips);
        ASSERT_TRUE(run.play_until("two"));
        // Half a second into "two", which lasts 3 seconds, so the interruption cuts a clip that is
        // still playing.
        run.backend.step_seconds(0.5);
        const double interrupted_at = run.engine().time();
        (run.manager().*c.interrupt)();
        // No frame is stepped after the call, so the change must happen inside it.
        EXPECT_EQ(run.audio().playing_clip(), c.sound) << "at once";

        ASSERT_TRUE(run.play_until("three"));
        Names expected{"one", "two"};
        // Silence starts at once after a stop, but only when the 0.5 second sound ends after a
        // result. The clip that was cut is not resumed: the list moves on to "three".
        double silent_from = interrupted_at;
        if (c.sound) {
            expected.push_back(*c.sound);
            silent_from += 0.5;
        }
        expected.push_back("three");
        EXPECT_EQ(run.audio().played_clips(), expected);
        EXPECT_LE(run.audio().plays().back().start - silent_from, kMaxGap);
    }
}

TEST(AudioManagerPlaylist, StopWhileNothingPlaysTouchesNothing) {
    MusicRun run(kThreeClips);
    ASSERT_TRUE(run.play_until("one"));
    // Stops in the pause between "one" and "two", before the playlist's next look starts another
    // clip.
    while (run.audio().any_playing()) {
        run.backend.step();
    }
    const int stops = run.audio().stop_count();
    run.manager().stop_music();
    // An unchanged count shows that stop_music did not reach the device when there was nothing to
    // stop.
    EXPECT_EQ(run.audio().stop_count(), stops);
    EXPECT_TRUE(run.play_until("two"));
}

TEST(AudioManagerPlaylist, VolumeReachesTheOutputWithinAFrameAndBeforeEachResultSound) {
    MusicRun run(kThreeClips);
    ASSERT_TRUE(run.play_until("one"));
    const auto voice = run.audio().plays().back().voice;
    // 1.0 and not 0.7: the settings' volume had replaced the output's own before the first clip
    // started.
    EXPECT_FLOAT_EQ(run.audio().plays().back().volume, 1.0f);

    GlobalControlScript::Instance->volume = 0.3f;
    run.backend.step();
    EXPECT_EQ(run.audio().volume_of(voice), 0.3f) << "in the middle of the clip";

    GlobalControlScript::Instance->volume = 0.4f;
    // No frame runs between the new volume and this call, so play_loss has to pass the volume on
    // itself; the per-frame update would come too late for the sound's start.
    run.manager().play_loss();
    EXPECT_EQ(run.audio().plays().back().clip, "loss");
    EXPECT_FLOAT_EQ(run.audio().plays().back().volume, 0.4f);
}

TEST(AudioManagerPlaylist, WithoutSettingsTheVolumeStaysAsItIs) {
    MusicRun run(kThreeClips, /*with_settings=*/false);
    ASSERT_TRUE(run.play_until("one"));
    run.manager().play_win();
    // Covers both the playlist's clip and the win sound, so neither path changes the volume when
    // there are no settings.
    for (const auto& play : run.audio().plays()) {
        EXPECT_FLOAT_EQ(play.volume, 0.7f) << play.clip;
    }
}

TEST(AudioManagerPlaylist, StartingAgainReplacesTheRunningTaskAndBeginsAtTheFirstClip) {
    MusicRun run(kThreeClips);
    ASSERT_TRUE(run.play_until("two"));
    EXPECT_EQ(run.manager().live_playlists(), 1);
    // Four starts 0.2 seconds apart all fall within one look of the playlist, so replaced tasks
    // could still be waiting when the next one begins.
    for (int start = 0; start < 4; ++start) {
        run.manager().start_music();
        run.backend.step_seconds(0.2);
    }
    const std::size_t plays_before = run.audio().plays().size();
    // A full second lets every replaced task wake and end before the count. With the 0.8 seconds
    // above, that is about 1.8 seconds into the 3 second "two", so no new clip has started yet.
    run.backend.step_seconds(1.0);
    EXPECT_EQ(run.manager().live_playlists(), 1) << "the replaced tasks have ended";

    // "two" plays on to its end; then the list starts again from its first clip.
    while (run.audio().plays().size() < plays_before + 4) {
        run.backend.step();
    }
    // Four plays take the list once round and back to "one"; a leftover task would add clips or
    // upset the order.
    EXPECT_EQ(run.played_since(plays_before), (Names{"one", "two", "three", "one"}));
    EXPECT_EQ(run.manager().live_playlists(), 1);
}

TEST(AudioManagerRunLong, ALaterManagerGivesWayUntilTheFirstIsGone) {
    MusicRun run(kThreeClips);
    ASSERT_TRUE(run.play_until("two"));
    AudioManager* first = &run.manager();

    // Through a board scene and back to the menu: one manager, and the music goes on.
    for (const char* scene : {"Board", "Menu"}) {
        ASSERT_TRUE(run.engine().load_scene(scene));
        run.backend.step();
        EXPECT_EQ(AudioManager::Instance.get(), first) << scene;
        EXPECT_EQ(live_audio_manager(run.engine()), first) << scene;
        EXPECT_EQ(test::objects_with<AudioManager>(run.engine()), 1) << scene;
        EXPECT_EQ(run.audio().playing_clip(), "two") << scene;
    }

    // With the first one gone, the next menu's manager takes over from the first clip.
    run.engine().destroy(*first->game_object());
    EXPECT_FALSE(AudioManager::Instance);
    // Taken before the new scene loads, so the later comparison sees only what the new manager
    // plays.
    const std::size_t plays_before = run.audio().plays().size();
    ASSERT_TRUE(run.engine().load_scene("Menu"));
    run.backend.step();
    AudioManager* next = AudioManager::Instance.get();
    ASSERT_NE(next, nullptr);
    EXPECT_EQ(test::objects_with<AudioManager>(run.engine()), 1);
    EXPECT_FALSE(run.audio().any_playing()) << "the first manager's output went with it";
    ASSERT_TRUE(run.play_until("one"));
    EXPECT_EQ(run.played_since(plays_before), (Names{"one"}));
}

}  // namespace
}  // namespace alq
