// ogg_clip_test.cpp: Ogg Vorbis clips: a sound the build made, encoded by oggenc, decodes to
// what the WAV holds within the codec's loss; malformed bytes are rejected; the catalogue reads
// NAME.ogg only where NAME.wav is missing.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cmath>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/clips.hpp"
#include "platform/log.hpp"
#include "platform/ogg_clip.hpp"
#include "clip_bytes.hpp"

namespace engine {
namespace {

namespace fs = std::filesystem;
using testing::Bytes;
using testing::read_bytes;
using testing::write_bytes;

const fs::path kOgg = fs::path(ALQ_TEST_OGG_DIR) / "win.ogg";
const fs::path kWav = fs::path(ALQ_TEST_DATA_DIR) / "sounds" / "win.wav";

TEST(Ogg, DecodesTheEncodedSoundWithinTheCodecsLoss) {
    const DecodedClip wav = read_wav_file(kWav);
    const DecodedClip ogg = read_ogg_file(kOgg);
    ASSERT_TRUE(wav.ok()) << wav.error;
    ASSERT_TRUE(ogg.ok()) << ogg.error;
    EXPECT_EQ(ogg.sample_rate, wav.sample_rate);
    ASSERT_EQ(ogg.samples.size(), wav.samples.size());
    double signal = 0.0;
    double error = 0.0;
    for (std::size_t k = 0; k < wav.samples.size(); ++k) {
        signal += double{wav.samples[k]} * wav.samples[k];
        const double difference = double{ogg.samples[k]} - wav.samples[k];
        error += difference * difference;
    }
    // Lossy, but the same sound: the error's energy is a small share of the signal's.
    EXPECT_LT(error / signal, 0.05);
}

TEST(Ogg, MalformedBytesAreRejectedWithNoSamples) {
    const Bytes good = read_bytes(kOgg);
    ASSERT_GT(good.size(), 1000u);
    const std::vector<std::pair<const char*, Bytes>> cases = {
        {"empty", {}},
        {"not ogg", Bytes(4096, 0x5a)},
        {"header only", Bytes(good.begin(), good.begin() + 64)},
        {"a wav file", read_bytes(kWav)},
    };
    for (const auto& [name, bytes] : cases) {
        const DecodedClip decoded = decode_ogg(bytes);
        EXPECT_FALSE(decoded.ok()) << name;
        EXPECT_TRUE(decoded.samples.empty()) << name;
    }
    EXPECT_FALSE(read_ogg_file(fs::path(ALQ_TEST_OGG_DIR) / "missing.ogg").ok());
}

// A folder with the encoded clip as NAME.ogg, and a WAV of four samples as NAME.wav beside it
// when the case asks for one.
class OggCatalogue : public ::testing::Test {
protected:
    void SetUp() override {
        folder_ = fs::temp_directory_path() / ("alq_ogg_" + std::to_string(::getpid()));
        fs::remove_all(folder_);
        fs::create_directories(folder_);
        fs::copy_file(kOgg, folder_ / "tune.ogg");
    }
    void TearDown() override { fs::remove_all(folder_); }

    fs::path folder_;
    CapturedLog log_;
};

TEST_F(OggCatalogue, ReadsTheOggWhenThereIsNoWav) {
    ClipCatalogue clips(folder_, log_);
    const ClipHandle clip = clips.get("tune");
    EXPECT_TRUE(log_.lines().empty());
    EXPECT_EQ(clip->samples().size(), read_wav_file(kWav).samples.size());
}

TEST_F(OggCatalogue, TheWavWinsWhereBothAreThere) {
    const std::vector<std::int16_t> four{0, 1000, -1000, 0};
    const Bytes wav = encode_wav(four, 1, 22050);
    write_bytes(folder_ / "tune.wav", wav);
    ClipCatalogue clips(folder_, log_);
    EXPECT_EQ(clips.get("tune")->samples().size(), 4u);
}

}  // namespace
}  // namespace engine
