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

#include "engine/clips.hpp"
#include "engine/log.hpp"
#include "engine/ogg_clip.hpp"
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

// The checksum of an Ogg page: CRC-32 with the polynomial 0x04C11DB7, not reflected, over the
// page with its checksum field zeroed.
std::uint32_t ogg_page_checksum(const Bytes& page) {
    std::uint32_t crc = 0;
    for (const std::uint8_t byte : page) {
        crc ^= static_cast<std::uint32_t>(byte) << 24;
        for (int bit = 0; bit < 8; ++bit) {
            crc = (crc & 0x80000000u) != 0 ? (crc << 1) ^ 0x04C11DB7u : crc << 1;
        }
    }
    return crc;
}

// `ogg` with its last page's granule position (the length of the stream, in frames) set to
// `frames`, and the page's checksum made good again, so that only the declared length is wrong.
Bytes with_declared_length(Bytes ogg, std::uint64_t frames) {
    constexpr std::size_t kGranuleAt = 6;
    constexpr std::size_t kChecksumAt = 22;
    std::size_t last = ogg.size() - 4;
    while (last > 0 && !(ogg[last] == 'O' && ogg[last + 1] == 'g' && ogg[last + 2] == 'g' &&
                         ogg[last + 3] == 'S')) {
        --last;
    }
    for (std::size_t k = 0; k < 8; ++k) {
        ogg[last + kGranuleAt + k] = static_cast<std::uint8_t>(frames >> (8 * k));
    }
    for (std::size_t k = 0; k < 4; ++k) {
        ogg[last + kChecksumAt + k] = 0;
    }
    const std::uint32_t checksum =
        ogg_page_checksum(Bytes(ogg.begin() + static_cast<std::ptrdiff_t>(last), ogg.end()));
    for (std::size_t k = 0; k < 4; ++k) {
        ogg[last + kChecksumAt + k] = static_cast<std::uint8_t>(checksum >> (8 * k));
    }
    return ogg;
}

// The length that the last page declares is what the samples are allocated for: one beyond
// the longest clip, or far beyond what the file could hold, rejects the file before decoding.
TEST(Ogg, ADeclaredLengthBeyondTheLongestClipIsRejected) {
    const Bytes good = read_bytes(kOgg);
    const DecodedClip decoded = decode_ogg(good);
    ASSERT_TRUE(decoded.ok()) << decoded.error;
    const auto longest = static_cast<std::uint64_t>(decoded.sample_rate) * kMaxClipSeconds;
    // The page's own length, rewritten: the file still reads.
    const DecodedClip same = decode_ogg(with_declared_length(good, decoded.samples.size()));
    EXPECT_TRUE(same.ok()) << same.error;
    for (const std::uint64_t frames : {longest + 1, std::uint64_t{1} << 62}) {
        const DecodedClip rejected = decode_ogg(with_declared_length(good, frames));
        EXPECT_FALSE(rejected.ok()) << frames;
        EXPECT_TRUE(rejected.samples.empty()) << frames;
        EXPECT_NE(rejected.error.find("longer than"), std::string::npos) << rejected.error;
    }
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
