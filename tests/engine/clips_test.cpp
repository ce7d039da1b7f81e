// clips_test.cpp: the clip catalogue, the WAV reader's handling of good and malformed files,
// the data folder, and the sounds that the build synthesises.
#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "engine/audio.hpp"
#include "engine/clips.hpp"
#include "platform/headless/backend.hpp"
#include "engine/log.hpp"

namespace engine {
namespace {

namespace fs = std::filesystem;
using Bytes = std::vector<std::uint8_t>;

// --- Building WAV bytes by hand ------------------------------------------------------------

void put_u16(Bytes& out, std::uint32_t value) {
    // The low byte goes first, as RIFF files are little-endian: 22050 is 0x5622 and is stored as
    // 0x22, 0x56. The bits above the low sixteen are dropped, which lets put_u32 and the fields
    // narrower than 32 bits share this function.
    out.push_back(static_cast<std::uint8_t>(value & 0xFF));
    out.push_back(static_cast<std::uint8_t>((value >> 8) & 0xFF));
}

// Writes the low half and then the high half, so 0x0002B110 becomes the bytes 10 B1 02 00.
void put_u32(Bytes& out, std::uint32_t value) {
    put_u16(out, value & 0xFFFF);
    put_u16(out, value >> 16);
}

struct Chunk {
    // Must be exactly four characters, as in "fmt " with its trailing space. riff() copies the id
    // as it stands, so another length would shift the size field and everything after it.
    std::string id;
    // The contents without the pad byte, which riff() adds.
    Bytes payload;
};

// The fields of a "fmt " chunk, a valid 22050 Hz mono 16-bit block unless a case changes one.
struct Format {
    std::uint16_t tag = 1;
    std::uint16_t channels = 1;
    std::uint32_t rate = 22050;
    // Nothing derives this from the other fields: it has to equal rate * block_align, here 22050 *
    // 2. A case that changes one field sets the dependent ones by hand, or leaves them wrong on
    // purpose.
    std::uint32_t byte_rate = 44100;
    // Bytes in one frame, channels * bits / 8, here 1 * 16 / 8.
    std::uint16_t block_align = 2;
    std::uint16_t bits = 16;
    // For the extensible tag: the subformat's leading tag, and whether the 24 extra bytes exist.
    std::optional<std::uint16_t> subformat;
};

// Serialises the fields in file order without checking them, so that a case can write a format the
// reader must refuse. The payload is 16 bytes long for the plain tag and 40 with a subformat.
Chunk fmt_chunk(const Format& format) {
    Bytes payload;
    put_u16(payload, format.tag);
    put_u16(payload, format.channels);
    put_u32(payload, format.rate);
    put_u32(payload, format.byte_rate);
    put_u16(payload, format.block_align);
    put_u16(payload, format.bits);
    // The extension hangs on the subformat and not on the tag. A Format with the extensible tag
    // but no subformat therefore gives a 16-byte chunk, which the ExtensibleTooShort case needs.
    if (format.subformat) {
        // Counts the bytes after this field: 2 for the valid bits, 4 for the channel mask and 16
        // for the GUID. With the 16 basic bytes and these 2 that makes the 40 of the resize below,
        // which fills the last 14 with 0x11.
        put_u16(payload, 22);  // size of the extension
        put_u16(payload, format.bits);
        put_u32(payload, 0);  // channel mask
        put_u16(payload, *format.subformat);
        payload.resize(40, 0x11);  // the rest of the GUID
    }
    return Chunk{"fmt ", payload};
}

Chunk data_chunk(const std::vector<std::int16_t>& samples) {
    Bytes payload;
    for (const std::int16_t sample : samples) {
        // The cast keeps the two's complement bit pattern, so -32768 becomes 0x8000 and is stored
        // as 00 80.
        put_u16(payload, static_cast<std::uint16_t>(sample));
    }
    return Chunk{"data", payload};
}

// A RIFF WAVE file of the chunks in order, each odd-sized one followed by its pad byte.
Bytes riff(const std::vector<Chunk>& chunks) {
    Bytes body;
    for (const Chunk& chunk : chunks) {
        body.insert(body.end(), chunk.id.begin(), chunk.id.end());
        // The declared size leaves out the pad byte: a 3-byte payload declares 3 but takes up 4
        // bytes in the file.
        put_u32(body, static_cast<std::uint32_t>(chunk.payload.size()));
        body.insert(body.end(), chunk.payload.begin(), chunk.payload.end());
        if (chunk.payload.size() % 2 != 0) {
            body.push_back(0);
        }
    }
    Bytes out{'R', 'I', 'F', 'F'};
    // The RIFF size covers "WAVE" and the chunks, but not the "RIFF" tag or the size field itself.
    // It is therefore always the file's length minus 8.
    put_u32(out, static_cast<std::uint32_t>(body.size() + 4));
    out.insert(out.end(), {'W', 'A', 'V', 'E'});
    out.insert(out.end(), body.begin(), body.end());
    return out;
}

// Zero, half scale and both ends of the 16-bit range. Divided by 32768 they become 0, 0.5, -1 and
// 32767/32768, so the positive end stays just below 1.
const std::vector<std::int16_t> kFourSamples{0, 16384, -32768, 32767};

// A 52-byte file whose layout the malformed cases rely on: RIFF size at byte 4, "WAVE" at 8, "fmt
// " at 12 with its size at 16, "data" at 36 with its size at 40, samples from 44. Adding a chunk
// or changing the format's length here would make those cases damage other fields than they mean
// to.
Bytes valid_mono() {
    return riff({fmt_chunk({}), data_chunk(kFourSamples)});
}

// Works on its own copy and leaves the declared sizes alone, so the RIFF size and the last chunk
// both promise a byte that is gone. The input must not be empty.
Bytes without_last_byte(Bytes bytes) {
    bytes.pop_back();
    return bytes;
}

// --- Reading good files --------------------------------------------------------------------

struct GoodCase {
    const char* name;
    Bytes bytes;
    int sample_rate;
    // Compared exactly and not within a tolerance. That works because dividing a 16-bit value by
    // 32768, a power of two, loses nothing in a float.
    std::vector<float> samples;
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// GoodCase. Without it a failure would dump the raw bytes of the struct.
void PrintTo(const GoodCase& c, std::ostream* out) {
    *out << c.name;
}

class GoodWav : public ::testing::TestWithParam<GoodCase> {};

TEST_P(GoodWav, DecodesToMonoFloats) {
    const GoodCase& c = GetParam();
    const DecodedClip decoded = decode_wav(c.bytes);
    // Stops here on an error so that the message is the reader's own, not a mismatch of empty
    // samples.
    ASSERT_TRUE(decoded.ok()) << decoded.error;
    EXPECT_EQ(decoded.sample_rate, c.sample_rate);
    EXPECT_EQ(decoded.samples, c.samples);
}

// Two 16-bit channels make a 4-byte frame, and 44100 frames of 4 bytes give a byte rate of 176400.
Format stereo_format() {
    Format format;
    format.channels = 2;
    format.rate = 44100;
    format.byte_rate = 44100 * 4;
    format.block_align = 4;
    return format;
}

// The tag 0xFFFE says that the real format stands in the subformat: 1 is integer PCM, which the
// reader accepts, and 3 is floating point, which it must refuse.
Format extensible_format(std::uint16_t subformat) {
    Format format;
    format.tag = 0xFFFE;
    format.subformat = subformat;
    return format;
}

// In the stereo case 16384 and -16384 cancel to 0, while two samples of 32767 average to 32767. In
// the skipping case the LIST and fact payloads have odd lengths, 3 and 1, so a reader that forgot
// the pad byte would look for the next chunk header one byte too early. An empty data chunk counts
// as a good file with no samples.
INSTANTIATE_TEST_SUITE_P(
    Wav, GoodWav,
    ::testing::Values(
        GoodCase{"Mono", valid_mono(), 22050, {0.0f, 0.5f, -1.0f, 32767.0f / 32768.0f}},
        GoodCase{"StereoIsAveraged",
                 riff({fmt_chunk(stereo_format()), data_chunk({16384, -16384, 32767, 32767})}),
                 44100,
                 {0.0f, 32767.0f / 32768.0f}},
        GoodCase{"ExtensiblePcm",
                 riff({fmt_chunk(extensible_format(1)), data_chunk({16384})}),
                 22050,
                 {0.5f}},
        GoodCase{"OtherChunksAreSkippedWithTheirPadByte",
                 riff({Chunk{"LIST", {1, 2, 3}}, fmt_chunk({}), Chunk{"fact", {4}},
                       data_chunk({-16384})}),
                 22050,
                 {-0.5f}},
        GoodCase{"NoFrames", riff({fmt_chunk({}), data_chunk({})}), 22050, {}}),
    [](const ::testing::TestParamInfo<GoodCase>& info) { return std::string(info.param.name); });

// Ties encode_wav to the bytes built by hand above, so that later tests can use it to make their
// files. The last stereo frame averages 32767 and -32768 to -0.5, which shows that the half is
// kept; an average in whole numbers would lose it.
TEST(Wav, EncodedBytesReadBackExactly) {
    const std::vector<std::int16_t> stereo{1, -1, 32767, -32768};
    EXPECT_EQ(encode_wav(kFourSamples, 1, 22050), valid_mono());
    const DecodedClip decoded = decode_wav(encode_wav(stereo, 2, 44100));
    ASSERT_TRUE(decoded.ok()) << decoded.error;
    EXPECT_EQ(decoded.sample_rate, 44100);
    EXPECT_EQ(decoded.samples, (std::vector<float>{0.0f, -0.5f / 32768.0f}));
}

// --- Rejecting malformed files -------------------------------------------------------------

struct BadCase {
    const char* name;
    Bytes bytes;
};

void PrintTo(const BadCase& c, std::ostream* out) {
    *out << c.name;
}

class MalformedWav : public ::testing::TestWithParam<BadCase> {};

// Asks for an error and for no samples, since a caller could otherwise play what was decoded
// before the fault was found. The wording of the error is left open.
TEST_P(MalformedWav, IsRejectedWithNoSamples) {
    const DecodedClip decoded = decode_wav(GetParam().bytes);
    EXPECT_FALSE(decoded.ok());
    EXPECT_TRUE(decoded.samples.empty());
}

// The change is a plain function pointer, so the lambdas passed here cannot capture anything. The
// format is taken by value, and each case starts from its own copy.
Format with(Format format, void (*change)(Format&)) {
    change(format);
    return format;
}

// Overwrites bytes 4 to 7, low byte first, and leaves the length of the file as it is. The input
// must hold at least 8 bytes.
Bytes with_riff_size(Bytes bytes, std::uint32_t size) {
    for (int i = 0; i < 4; ++i) {
        bytes[4 + static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(size >> (8 * i));
    }
    return bytes;
}

// The index is not checked, so it must lie inside the file.
Bytes with_byte(Bytes bytes, std::size_t at, std::uint8_t value) {
    bytes[at] = value;
    return bytes;
}

// Each case is meant to break one rule while the rest of the file stays consistent, so that no
// other check rejects it first. When a field changes, those computed from it change along with it,
// unless the mismatch is the point of the case.
std::vector<BadCase> malformed_cases() {
    const Bytes good = valid_mono();
    // The payload is 14 bytes, two fewer than the shortest block that fmt_chunk writes.
    Bytes short_fmt = riff({Chunk{"fmt ", Bytes(14, 0)}, data_chunk(kFourSamples)});
    // The RIFF size of 10 agrees with the 18 bytes present, so the fault lies in the chunk header:
    // it has its id but only two of its four size bytes.
    const Bytes dangling_header{'R', 'I', 'F', 'F', 10,  0,   0,   0,  'W',
                                'A', 'V', 'E', 'f', 'm', 't', ' ', 16, 0};
    // The offsets are those of valid_mono. Its RIFF size should be 44, and size() - 7 gives 45,
    // one byte past the end. In 32 bits, 0xFFFFFFFF + 8 would wrap round to 7 and seem to fit.
    // Byte 40 turns the data size from 8 into 10, and bytes 18 and 19 turn the format size from 16
    // into 0xFFFF0010.
    return {
        {"Empty", {}},
        {"ShorterThanTheRiffHeader", Bytes(good.begin(), good.begin() + 11)},
        {"NotRiff", with_byte(good, 0, 'X')},
        {"NotWave", with_byte(good, 8, 'X')},
        {"RiffSizePastTheEnd", with_riff_size(good, static_cast<std::uint32_t>(good.size() - 7))},
        {"RiffSizeHuge", with_riff_size(good, 0xFFFFFFFFu)},
        {"DataSizePastTheEnd", with_byte(good, 40, 10)},
        {"ChunkSizeHuge", with_byte(with_byte(good, 19, 0xFF), 18, 0xFF)},
        {"TruncatedChunkHeader", dangling_header},
        {"FormatTooShort", short_fmt},
        {"FloatSamples",
         riff({fmt_chunk(with({}, [](Format& f) { f.tag = 3; })), data_chunk(kFourSamples)})},
        {"EightBit", riff({fmt_chunk(with({},
                                          [](Format& f) {
                                              f.bits = 8;
                                              // One byte per frame and 22050 bytes a second fit
                                              // 8-bit mono, which leaves the sample width as the
                                              // reason to refuse.
                                              f.block_align = 1;
                                              f.byte_rate = 22050;
                                          })),
                           data_chunk(kFourSamples)})},
        {"ThreeChannels", riff({fmt_chunk(with({},
                                               [](Format& f) {
                                                   f.channels = 3;
                                                   // Three 16-bit channels make 6 bytes a frame and
                                                   // 132300 a second, and the three samples below fill
                                                   // exactly one frame.
                                                   f.block_align = 6;
                                                   f.byte_rate = 132300;
                                               })),
                                data_chunk({1, 2, 3})})},
        {"NoChannels", riff({fmt_chunk(with({},
                                            [](Format& f) {
                                                f.channels = 0;
                                                // Zero is what the formula gives for no channels. A
                                                // reader that divides by the frame size has to
                                                // refuse this block first.
                                                f.block_align = 0;
                                                f.byte_rate = 0;
                                            })),
                             data_chunk(kFourSamples)})},
        {"RateZero", riff({fmt_chunk(with({},
                                          [](Format& f) {
                                              f.rate = 0;
                                              // Matches the rate of zero, so a comparison of the
                                              // two rates alone would not catch it.
                                              f.byte_rate = 0;
                                          })),
                           data_chunk(kFourSamples)})},
        {"BlockAlignWrong", riff({fmt_chunk(with({},
                                                 [](Format& f) {
                                                     f.block_align = 4;
                                                     // Follows the wrong frame size, 22050 * 4, so the
                                                     // byte rate agrees with it. Only a comparison with
                                                     // channels * bits / 8, which is 2, shows the fault.
                                                     f.byte_rate = 88200;
                                                 })),
                                  data_chunk(kFourSamples)})},
        {"ByteRateWrong",
         riff({fmt_chunk(with({}, [](Format& f) { f.byte_rate = 1; })), data_chunk(kFourSamples)})},
        {"ExtensibleTooShort",
         riff({fmt_chunk(with({}, [](Format& f) { f.tag = 0xFFFE; })), data_chunk(kFourSamples)})},
        {"ExtensibleNotPcm", riff({fmt_chunk(extensible_format(3)), data_chunk(kFourSamples)})},
        {"DataBeforeFormat", riff({data_chunk(kFourSamples), fmt_chunk({})})},
        {"NoData", riff({fmt_chunk({})})},
        {"NoFormat", riff({data_chunk(kFourSamples)})},
        {"PartFrame", riff({fmt_chunk(stereo_format()), data_chunk({1, 2, 3})})},
    };
}

// A new case needs only a new entry in malformed_cases().
INSTANTIATE_TEST_SUITE_P(Wav, MalformedWav, ::testing::ValuesIn(malformed_cases()),
                         [](const ::testing::TestParamInfo<BadCase>& info) {
                             // GoogleTest takes this as part of the test's name, so the names in
                             // the list must be unique and made of letters, digits or underscores.
                             return std::string(info.param.name);
                         });

// A clip of exactly the longest length reads; one frame more is rejected before its samples are
// allocated.
TEST(Wav, AClipBeyondTheLongestIsRejected) {
    // A low rate keeps the test small, as the limit is in seconds and the number of samples grows
    // with the rate. It must still be a rate that the reader accepts.
    constexpr int kRate = 1000;
    const std::vector<std::int16_t> longest(static_cast<std::size_t>(kRate) * kMaxClipSeconds, 7);
    EXPECT_TRUE(decode_wav(encode_wav(longest, 1, kRate)).ok());
    std::vector<std::int16_t> longer = longest;
    longer.push_back(7);
    const DecodedClip rejected = decode_wav(encode_wav(longer, 1, kRate));
    EXPECT_FALSE(rejected.ok());
    EXPECT_TRUE(rejected.samples.empty());
}

// The whole file is 68 bytes, and prefixes of 0 to 67 bytes are tried. A cut between two chunks,
// as at 48 bytes where the data chunk would begin, leaves only whole chunks behind, but the RIFF
// size still promises 60 bytes after its field.
TEST(Wav, EveryTruncationIsRejected) {
    const Bytes good = riff(
        {Chunk{"LIST", {1, 2, 3}}, fmt_chunk(stereo_format()), data_chunk({1, 2, 3, 4, 5, 6})});
    // Without this the loop would pass for a file that was never acceptable.
    ASSERT_TRUE(decode_wav(good).ok());
    for (std::size_t length = 0; length < good.size(); ++length) {
        const DecodedClip decoded = decode_wav(std::span(good.data(), length));
        EXPECT_FALSE(decoded.ok()) << "accepted the first " << length << " bytes";
    }
}

// Random bytes, and a valid file with random bytes changed, in fixed pseudo-random sequences:
// whatever the reader makes of them, it stays in bounds (the sanitizer build checks) and any
// file it accepts is a sound.
TEST(Wav, GarbageNeverReadsOutOfBounds) {
    // The state of this xorshift generator must not be zero, as it would then stay zero for good.
    // A fixed start makes a round number in a failure enough to find the same input again.
    std::uint32_t state = 0x2545F491u;
    const auto next = [&state] {
        state ^= state << 13;
        state ^= state >> 17;
        state ^= state << 5;
        return state;
    };
    const Bytes good = riff({Chunk{"LIST", {1, 2, 3}}, fmt_chunk({}), data_chunk(kFourSamples)});
    for (int round = 0; round < 4000; ++round) {
        Bytes bytes;
        if (round % 2 == 0) {
            // From 0 to 95 bytes, so that inputs shorter than the 12-byte RIFF header come up too.
            bytes.resize(next() % 96);
            for (std::uint8_t& byte : bytes) {
                byte = static_cast<std::uint8_t>(next());
            }
        } else {
            bytes = good;
            // One to four bytes are overwritten. The same place may be hit twice, or a byte may
            // get its old value, so some rounds leave the file valid.
            for (int flips = 1 + static_cast<int>(next() % 4); flips > 0; --flips) {
                bytes[next() % bytes.size()] = static_cast<std::uint8_t>(next());
            }
            // Cuts 0 to 7 bytes off the 64 of the good file, so the new size cannot fall below 57.
            bytes.resize(bytes.size() - next() % 8);
        }
        const DecodedClip decoded = decode_wav(bytes);
        if (decoded.ok()) {
            EXPECT_GT(decoded.sample_rate, 0) << "round " << round;
            // A mono sample takes two bytes and a stereo frame four, so an accepted file cannot
            // yield more samples than half its length.
            EXPECT_LE(decoded.samples.size(), bytes.size() / 2) << "round " << round;
            for (const float sample : decoded.samples) {
                // Written as one condition so that a NaN fails as well. The upper end is open
                // because the largest sample is 32767/32768.
                ASSERT_TRUE(sample >= -1.0f && sample < 1.0f) << "round " << round;
            }
        } else {
            EXPECT_TRUE(decoded.samples.empty()) << "round " << round;
        }
    }
}

// --- The catalogue -------------------------------------------------------------------------

// A fresh sounds folder for each test, with one readable clip in it, on a headless backend.
class Catalogue : public ::testing::Test {
protected:
    // The process id keeps test programs that run at the same time apart. The name of a
    // parameterised test contains a slash, which adds a folder level that create_directories makes
    // as well.
    void SetUp() override {
        const auto* test = ::testing::UnitTest::GetInstance()->current_test_info();
        root_ = fs::temp_directory_path() /
                ("alq_clips_" + std::string(test->name()) + "_" + std::to_string(::getpid()));
        // Clears what an earlier run with the same process id may have left, since a stray file
        // could turn a silent clip into a sound.
        fs::remove_all(root_);
        fs::create_directories(folder());
        write(folder() / "tune.wav", encode_wav(kFourSamples, 1, 22050));
    }
    void TearDown() override { fs::remove_all(root_); }

    // Lies one level below root_, so that a test can put a file beside it, outside the catalogue's
    // reach but still removed in TearDown.
    fs::path folder() const { return root_ / "sounds"; }
    static void write(const fs::path& path, const Bytes& bytes) {
        // The stream is a temporary that is closed at the end of the statement, so the file is
        // complete before a catalogue looks for it.
        std::ofstream(path, std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes.data()),
                   static_cast<std::streamsize>(bytes.size()));
    }
    // How many log lines mention the clip's name in quotes.
    int lines_about(std::string_view name) {
        // The quotes keep a name from matching inside a longer one. For the empty name this looks
        // for two quotes side by side.
        const std::string quoted = "\"" + std::string(name) + "\"";
        return static_cast<int>(std::count_if(
            backend.log().lines().begin(), backend.log().lines().end(),
            [&](const std::string& line) { return line.find(quoted) != std::string::npos; }));
    }

    // GoogleTest builds a new fixture for each test, so the log starts empty and a test can count
    // its lines from zero.
    headless::HeadlessBackend backend;
    fs::path root_;
};

TEST_F(Catalogue, ServesAFileOnceLoadedAndKeepsIt) {
    ClipCatalogue clips(folder(), backend.log());
    const ClipHandle tune = clips.get("tune");
    ASSERT_TRUE(tune);
    EXPECT_EQ(tune->name(), "tune");
    EXPECT_EQ(tune->sample_rate(), 22050);
    EXPECT_DOUBLE_EQ(tune->duration(), 4.0 / 22050.0);
    EXPECT_EQ(tune->samples().size(), 4u);

    // With the file gone, the second request can only be answered from memory. It must return the
    // same handle and log nothing.
    fs::remove(folder() / "tune.wav");
    EXPECT_EQ(clips.get("tune"), tune);
    EXPECT_TRUE(backend.log().lines().empty());
}

struct SilentCase {
    const char* name;
    std::string clip;
    // Written into the folder as CLIP.wav first, when set.
    std::optional<Bytes> file;
};

void PrintTo(const SilentCase& c, std::ostream* out) {
    *out << c.name;
}

// Catalogue is a plain fixture, so the parameter comes in through WithParamInterface, and the
// setup above still runs for each case.
class SilentClip : public Catalogue, public ::testing::WithParamInterface<SilentCase> {};

TEST_P(SilentClip, IsSilentLogsOneLineOnceAndChangesNothingElse) {
    const SilentCase& c = GetParam();
    if (c.file) {
        write(folder() / (c.clip + ".wav"), *c.file);
    }
    // A good clip just outside the folder, where "../outside" would lead. Silence in that case
    // thus comes from refusing the name, not from a file that is missing.
    write(root_ / "outside.wav", encode_wav(kFourSamples, 1, 22050));
    ClipCatalogue clips(folder(), backend.log());

    const ClipHandle silent = clips.get(c.clip);
    ASSERT_TRUE(silent);
    EXPECT_EQ(silent->name(), c.clip);
    EXPECT_EQ(silent->duration(), 0.0);
    EXPECT_TRUE(silent->samples().empty());
    // The silent clip is kept like a loaded one: asking again gives the same handle, and the line
    // count below stays at one.
    EXPECT_EQ(clips.get(c.clip), silent);
    EXPECT_EQ(backend.log().lines().size(), 1u);
    EXPECT_EQ(lines_about(c.clip), 1);

    // Playing a silent clip must be harmless: the output takes it and is simply not playing
    // afterwards.
    AudioOutput& output = backend.engine().create_object("Music").add_component<AudioOutput>();
    output.set_clip(silent);
    output.play();
    EXPECT_FALSE(output.is_playing());

    // A failed clip must not spoil the catalogue for the others, and loading a good one adds no
    // log line.
    EXPECT_EQ(clips.get("tune")->samples().size(), 4u);
    EXPECT_EQ(backend.log().lines().size(), 1u);
}

INSTANTIATE_TEST_SUITE_P(
    Clips, SilentClip,
    ::testing::Values(SilentCase{"Missing", "music_9", std::nullopt},
                      SilentCase{"Garbage", "music_9",
                                 Bytes{'n', 'o', 't', ' ', 'a', ' ', 'w', 'a', 'v'}},
                      SilentCase{"Truncated", "music_9", without_last_byte(valid_mono())},
                      SilentCase{"OutsideTheFolder", "../outside", std::nullopt},
                      SilentCase{"EmptyName", "", std::nullopt}),
    [](const ::testing::TestParamInfo<SilentCase>& info) { return std::string(info.param.name); });

TEST_F(Catalogue, RegisteredClipsAreServedWithoutFilesAndPlayForTheirDuration) {
    ClipCatalogue clips(backend.log());
    clips.add(make_clip(std::string(kWinClip), 2.0));
    // A null clip is ignored: nothing is logged, and the clip added before it is still served.
    clips.add(nullptr);
    const ClipHandle win = clips.get(kWinClip);
    EXPECT_EQ(win->duration(), 2.0);
    EXPECT_TRUE(backend.log().lines().empty());

    AudioOutput& output = backend.engine().create_object("Music").add_component<AudioOutput>();
    output.set_clip(win);
    output.play();
    // The clip lasts 2.0 seconds, so it still plays after 1.9 and has ended after 1.9 + 0.2 = 2.1.
    backend.step_seconds(1.9);
    EXPECT_TRUE(output.is_playing());
    backend.step_seconds(0.2);
    EXPECT_FALSE(output.is_playing());

    // Without a folder every other name is silent, and said so once.
    EXPECT_EQ(clips.get(kLossClip)->duration(), 0.0);
    // The repeat is on purpose: the first request logs the line, and this one must not add a
    // second.
    EXPECT_EQ(clips.get(kLossClip)->duration(), 0.0);
    EXPECT_EQ(lines_about(kLossClip), 1);
}

TEST_F(Catalogue, AClipAddedLaterReplacesALoadedOrSilentOne) {
    ClipCatalogue clips(folder(), backend.log());
    // Both names are asked for before the additions, so that the catalogue already holds a loaded
    // clip and a silent one to replace. The one log line counted at the end comes from the first
    // request for "gone".
    EXPECT_EQ(clips.get("tune")->samples().size(), 4u);
    EXPECT_EQ(clips.get("gone")->duration(), 0.0);
    clips.add(make_clip("tune", 5.0));
    clips.add(make_clip("gone", 1.0));
    EXPECT_EQ(clips.get("tune")->duration(), 5.0);
    EXPECT_EQ(clips.get("gone")->duration(), 1.0);
    EXPECT_EQ(backend.log().lines().size(), 1u);
}

TEST_F(Catalogue, AnOversizedFileIsNotRead) {
    const fs::path huge = folder() / "huge.wav";
    write(huge, valid_mono());
    // Extends the small file to 65 MiB with zero bytes, without the test having to hold them in
    // memory. A size limit raised to this or beyond needs a larger number here.
    fs::resize_file(huge, 65u * 1024u * 1024u);
    ClipCatalogue clips(folder(), backend.log());
    EXPECT_EQ(clips.get("huge")->duration(), 0.0);
    EXPECT_EQ(lines_about("huge"), 1);
}

// --- The data folder -----------------------------------------------------------------------

// Sets or clears ALQUERQUE_DATA for one test and puts back what was there.
class DataFolder : public ::testing::Test {
protected:
    void SetUp() override {
        if (const char* value = std::getenv("ALQUERQUE_DATA")) {
            // Copied into a string because the pointer from getenv may no longer be valid once a
            // test calls setenv.
            saved_ = value;
        }
    }
    void TearDown() override {
        // An unset variable and one set to an empty string are different states, and the optional
        // keeps them apart when putting the old one back.
        if (saved_) {
            ::setenv("ALQUERQUE_DATA", saved_->c_str(), 1);
        } else {
            ::unsetenv("ALQUERQUE_DATA");
        }
    }
    std::optional<std::string> saved_;
};

TEST_F(DataFolder, TheEnvironmentWinsOverTheBuildFolder) {
    ::unsetenv("ALQUERQUE_DATA");
    EXPECT_EQ(default_data_folder(), fs::path(ALQ_TEST_DATA_DIR));
    ::setenv("ALQUERQUE_DATA", "", 1);
    // An empty value counts as unset and does not become an empty path.
    EXPECT_EQ(default_data_folder(), fs::path(ALQ_TEST_DATA_DIR));
    ::setenv("ALQUERQUE_DATA", "/opt/elsewhere", 1);
    EXPECT_EQ(default_data_folder(), fs::path("/opt/elsewhere"));
    // The sounds folder follows the data folder, so one variable moves both.
    EXPECT_EQ(default_sounds_folder(), fs::path("/opt/elsewhere") / "sounds");
}

TEST(RunningExecutable, IsThisTestBinary) {
    const fs::path executable = running_executable();
    EXPECT_TRUE(executable.is_absolute()) << executable;
    // This is the name of the test program, so renaming its build target means changing it here
    // too.
    EXPECT_EQ(executable.filename(), "alq_clips_tests");
}

// A fake install prefix: PREFIX/bin/alquerque beside a PREFIX/share/alquerque3d folder, and a
// bare prefix that holds only the binary.
class InstallPrefix : public ::testing::Test {
protected:
    void SetUp() override {
        root_ = fs::temp_directory_path() / ("alq_prefix_" + std::to_string(::getpid()));
        fs::remove_all(root_);
        // Only folders are made. The tests hand over the path of a binary that does not exist, as
        // the choice rests on where the binary would be.
        fs::create_directories(installed() / "bin");
        fs::create_directories(installed() / "share" / "alquerque3d" / kFontsSubfolder);
        fs::create_directories(bare() / "bin");
    }
    void TearDown() override { fs::remove_all(root_); }

    fs::path installed() const { return root_ / "installed"; }
    fs::path bare() const { return root_ / "bare"; }

    fs::path root_;
};

// What the game is given, and which folder it should pick.
struct DataFolderCase {
    std::string_view name;
    // Null stands for an unset variable and "" for an empty one, and the cases expect the same
    // choice for both.
    const char* environment;
    // Which prefix the binary sits in: "installed", "bare" or "" (unknown).
    std::string_view prefix;
    // Which folder wins: "environment", "installed" or "build".
    std::string_view expected;
};

TEST_F(InstallPrefix, DataFolderComesFromTheEnvironmentThenThePrefixThenTheBuild) {
    // Need not exist, as the last resort is returned without a look at the disk.
    const fs::path build = "/somewhere/build/data";
    const DataFolderCase cases[] = {
        {"environment beats an installed folder", "/opt/data", "installed", "environment"},
        {"environment beats an unknown binary", "/opt/data", "", "environment"},
        {"installed folder when unset", nullptr, "installed", "installed"},
        {"installed folder when empty", "", "installed", "installed"},
        {"build when the prefix has no data", nullptr, "bare", "build"},
        {"build when the binary is unknown", nullptr, "", "build"},
    };
    for (const DataFolderCase& each : cases) {
        SCOPED_TRACE(std::string(each.name));
        // Stays empty for a prefix of "", which is how a binary of unknown place is passed on.
        fs::path executable;
        if (each.prefix == "installed") {
            executable = installed() / "bin" / "alquerque";
        } else if (each.prefix == "bare") {
            executable = bare() / "bin" / "alquerque";
        }
        fs::path expected = build;
        if (each.expected == "environment") {
            expected = each.environment;
        } else if (each.expected == "installed") {
            expected = installed() / "share" / "alquerque3d";
        }
        EXPECT_EQ(choose_data_folder(each.environment, executable, build), expected);
    }
}

TEST_F(InstallPrefix, AFileWhereTheDataFolderShouldBeIsNotUsed) {
    // Creates an empty regular file named "share", so the path to the data folder runs through
    // something that is not a folder. The lookup has to treat that as no data and fall back to the
    // build's folder, not fail.
    std::ofstream(bare() / "share");
    EXPECT_EQ(choose_data_folder(nullptr, bare() / "bin" / "alquerque", "/build/data"),
              fs::path("/build/data"));
}

TEST_F(InstallPrefix, AFontComesFromTheDataFolderWhenItHoldsOneElseFromTheSystem) {
    const fs::path data = installed() / "share" / "alquerque3d";
    // Only the text font is put in the data folder, so the bold one has to come from the system:
    // the choice is made file by file. The contents are no real font, as only the file's presence
    // counts.
    std::ofstream(data / kFontsSubfolder / kTextFontFile) << "font";
    EXPECT_EQ(find_font_file(kTextFontFile, data), data / kFontsSubfolder / kTextFontFile);
    EXPECT_EQ(find_font_file(kBoldFontFile, data), fs::path(kSystemFontsFolder) / kBoldFontFile);
}

// --- The sounds the build made -------------------------------------------------------------

struct MadeSound {
    std::string_view clip;
    double shortest_seconds;
    double longest_seconds;
};

void PrintTo(const MadeSound& made, std::ostream* out) {
    *out << made.clip;
}

class BuiltSound : public ::testing::TestWithParam<MadeSound> {};

// Each file loads through the catalogue, lasts as long as its use needs, stays 3 dB below full
// scale, and starts and ends at silence so that it neither clicks nor jumps when looped.
TEST_P(BuiltSound, LoadsWithItsLengthLevelAndQuietEnds) {
    const MadeSound& made = GetParam();
    CapturedLog log;
    ClipCatalogue clips(fs::path(ALQ_TEST_DATA_DIR) / kSoundsSubfolder, log);
    const ClipHandle clip = clips.get(made.clip);
    // A clip that failed to load has no samples, so the test ends here before front() and back()
    // are called on an empty vector below.
    ASSERT_TRUE(log.lines().empty()) << log.lines().front();
    EXPECT_GE(clip->duration(), made.shortest_seconds);
    EXPECT_LE(clip->duration(), made.longest_seconds);
    EXPECT_TRUE(clip->sample_rate() == 22050 || clip->sample_rate() == 44100);

    const std::vector<float>& samples = clip->samples();
    float peak = 0.0f;
    for (const float sample : samples) {
        peak = std::max(peak, std::abs(sample));
    }
    // The limits are decibels turned into amplitude by 10^(dB/20): -3 dB is about 0.708 and -12 dB
    // about 0.251, so the peak must lie between the two.
    EXPECT_LT(peak, std::pow(10.0f, -3.0f / 20.0f));
    EXPECT_GT(peak, std::pow(10.0f, -12.0f / 20.0f)) << "too quiet";
    // One thousandth of full scale is about 33 steps of a 16-bit sample, which allows for a fade
    // that does not end on exact zero.
    EXPECT_LT(std::abs(samples.front()), 1e-3f);
    EXPECT_LT(std::abs(samples.back()), 1e-3f);
}

// The clip names double as test names, so they must be free of characters that GoogleTest does not
// allow there. The music gets a far longer range than the clips that mark the end of a game.
INSTANTIATE_TEST_SUITE_P(
    Clips, BuiltSound,
    ::testing::Values(MadeSound{kMusicClips[0], 30.0, 60.0}, MadeSound{kMusicClips[1], 30.0, 60.0},
                      MadeSound{kMusicClips[2], 30.0, 60.0}, MadeSound{kWinClip, 1.0, 3.0},
                      MadeSound{kLossClip, 1.0, 3.0}, MadeSound{kDrawClip, 0.75, 2.5}),
    [](const ::testing::TestParamInfo<MadeSound>& info) { return std::string(info.param.clip); });

}  // namespace
}  // namespace engine
