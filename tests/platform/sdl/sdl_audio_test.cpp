// sdl_audio_test.cpp: the real backend's audio device on SDL's dummy output, which needs no
// sound card: voices, their channels, what plays nothing, and what the cached chunks hold.
#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <cstdlib>
#include <set>
#include <thread>
#include <vector>

#include "engine/clips.hpp"
#include "engine/log.hpp"
#include "platform/sdl/sdl_audio.hpp"

namespace engine::sdl {
namespace {

// A sine tone of `seconds` at `rate` (the game's sounds, and the mixer, are at 22050 Hz).
ClipHandle tone(const char* name, double seconds, int rate = 22050) {
    std::vector<float> samples(static_cast<std::size_t>(seconds * rate));
    for (std::size_t i = 0; i < samples.size(); ++i) {
        samples[i] = 0.3f * static_cast<float>(std::sin(static_cast<double>(i) * 0.06));
    }
    return std::make_shared<const AudioClip>(name, std::move(samples), rate);
}

class SdlAudioTest : public testing::Test {
protected:
    void SetUp() override {
        setenv("SDL_AUDIODRIVER", "dummy", 1);
        ASSERT_TRUE(audio_.open(log_)) << (log_.lines().empty() ? "" : log_.lines().front());
    }
    void TearDown() override { audio_.close(); }

    CapturedLog log_;
    SdlAudioDevice audio_;
};

TEST_F(SdlAudioTest, AVoicePlaysUntilStoppedOrDone) {
    const AudioDevice::Voice voice = audio_.play(tone("long", 5.0), 0.5f);
    ASSERT_NE(voice, 0u);
    EXPECT_TRUE(audio_.is_playing(voice));
    audio_.set_volume(voice, 2.0f);  // clamped, not an error
    audio_.stop(voice);
    EXPECT_FALSE(audio_.is_playing(voice));
    audio_.stop(voice);  // an ended voice is ignored

    const AudioDevice::Voice short_voice = audio_.play(tone("short", 0.05), 1.0f);
    ASSERT_NE(short_voice, 0u);
    const auto give_up = std::chrono::steady_clock::now() + std::chrono::seconds(3);
    while (audio_.is_playing(short_voice) && std::chrono::steady_clock::now() < give_up) {
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    EXPECT_FALSE(audio_.is_playing(short_voice)) << "a finished clip still reads as playing";
}

// A held voice stays where it is, however long the hold: it still plays when let go, and only
// then runs to its end.
TEST_F(SdlAudioTest, AHeldVoiceWaitsAndThenPlaysOnToItsEnd) {
    const AudioDevice::Voice voice = audio_.play(tone("short", 0.1), 1.0f);
    ASSERT_NE(voice, 0u);
    audio_.set_held(true);
    std::this_thread::sleep_for(std::chrono::milliseconds(400));
    EXPECT_TRUE(audio_.is_playing(voice)) << "the hold let the clip run out";
    audio_.set_held(false);
    const auto give_up = std::chrono::steady_clock::now() + std::chrono::seconds(3);
    while (audio_.is_playing(voice) && std::chrono::steady_clock::now() < give_up) {
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    EXPECT_FALSE(audio_.is_playing(voice)) << "let go, the clip never ended";
}

TEST_F(SdlAudioTest, ManyVoicesAtOnceEachKeepTheirOwnChannel) {
    const ClipHandle clip = tone("chord", 5.0);
    std::set<AudioDevice::Voice> voices;
    for (int i = 0; i < 24; ++i) {
        const AudioDevice::Voice voice = audio_.play(clip, 0.1f);
        ASSERT_NE(voice, 0u) << "voice " << i << " found no channel";
        voices.insert(voice);
    }
    EXPECT_EQ(voices.size(), 24u);
    for (const AudioDevice::Voice voice : voices) {
        EXPECT_TRUE(audio_.is_playing(voice)) << voice;
    }
    // Stopping one leaves the others alone.
    audio_.stop(*voices.begin());
    EXPECT_FALSE(audio_.is_playing(*voices.begin()));
    EXPECT_TRUE(audio_.is_playing(*voices.rbegin()));
}

TEST_F(SdlAudioTest, NothingToPlayIsVoiceZero) {
    // A missing sound file gives a named clip without samples.
    EXPECT_EQ(audio_.play(make_clip("missing", 0.0), 1.0f), 0u);
    EXPECT_EQ(audio_.play(nullptr, 1.0f), 0u);
    EXPECT_FALSE(audio_.is_playing(0));
    audio_.close();
    EXPECT_EQ(audio_.play(tone("after close", 1.0), 1.0f), 0u);
}

// A long piece of music plays from its own samples, however often it plays: the device keeps no
// copy; one at another rate is converted once and kept at the mixer's rate. (Mixed in the sound
// card's usual format, each piece's chunk took four times its file and its conversion twice that
// again, for every piece the playlist reached.)
TEST_F(SdlAudioTest, AClipAtTheMixersRatePlaysFromItsOwnSamples) {
    const ClipHandle music = tone("music", 20.0);
    for (int play = 0; play < 3; ++play) {
        const AudioDevice::Voice voice = audio_.play(music, 0.5f);
        ASSERT_NE(voice, 0u);
        EXPECT_TRUE(audio_.is_playing(voice));
        audio_.stop(voice);
    }
    EXPECT_EQ(audio_.cached_bytes(), 0u);

    const ClipHandle fast = tone("fast", 2.0, 44100);
    const AudioDevice::Voice voice = audio_.play(fast, 0.5f);
    ASSERT_NE(voice, 0u);
    EXPECT_TRUE(audio_.is_playing(voice));
    // Half the samples, four bytes each.
    const double at_mixer_rate = static_cast<double>(fast->samples().size()) * 2.0;
    EXPECT_NEAR(static_cast<double>(audio_.cached_bytes()), at_mixer_rate, 0.01 * at_mixer_rate);
}

// A damaged file can give a clip any rate that a reader lets through and any length from one
// sample: each is converted to the mixer's rate within its own buffers (the sanitizer build
// checks). One of a few hundred samples or more plays; a shorter one may come out of the
// conversion empty, and is then silent.
TEST_F(SdlAudioTest, ClipsOfEveryRateAndLengthAReaderAllowsAreConvertedInBounds) {
    const int rates[] = {kMinClipSampleRate, 1001, 7919, 11025, 22051, 44100, 48000, 96001,
                         kMaxClipSampleRate};
    const std::size_t lengths[] = {1, 2, 3, 511, 4097};
    for (const int rate : rates) {
        for (const std::size_t length : lengths) {
            const std::vector<float> samples(length, 0.25f);
            const auto clip = std::make_shared<const AudioClip>("odd", samples, rate);
            const AudioDevice::Voice voice = audio_.play(clip, 0.5f);
            if (length >= 511) {
                EXPECT_NE(voice, 0u) << rate << " Hz, " << length << " samples";
            }
            audio_.stop(voice);
        }
    }
}

}  // namespace
}  // namespace engine::sdl
