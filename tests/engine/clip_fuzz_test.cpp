// clip_fuzz_test.cpp: every clip reader (WAV, Ogg Vorbis) fed damaged copies of the game's own
// clips: bits flipped, bytes and sizes overwritten, pieces cut out, doubled or taken from
// another clip, and files cut short. Whatever a reader makes of them, it stays in its memory
// (the sanitizer build checks), gives a sound or an error and never both, and the catalogue
// turns a rejected file into one log line and a silent clip. Then the damaged files that once
// took the game down, kept as fixtures.
//
// Each round's input follows from a fixed seed. The rounds run for a time budget:
//   ALQ_FUZZ_SECONDS  seconds per reader (default 2)
//   ALQ_FUZZ_SEED     the first round's seed (default 1); round k uses seed + k
//   ALQ_FUZZ_KEEP     a folder: each input is written there before it is decoded, so that the
//                     input of a crash is left behind (a long run by hand; see docs/)
#include <gtest/gtest.h>

#include <unistd.h>

#include <array>
#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <ostream>
#include <random>
#include <string>
#include <vector>

#include "engine/clips.hpp"
#include "engine/log.hpp"
#include "engine/ogg_clip.hpp"
#include "clip_bytes.hpp"

// libvorbisfile 1.3.7 loses the serial number list of a chained stream when a later link of a
// damaged file fails to open (_bisect_forward_serialno returns without freeing it): a few bytes
// per damaged file, once per clip. The leak check passes over that one library.
extern "C" const char* __lsan_default_suppressions() {
    return "leak:libvorbisfile.so\n";
}

namespace engine {
namespace {

namespace fs = std::filesystem;
using testing::Bytes;
using testing::read_bytes;
using testing::write_bytes;

std::uint64_t environment_number(const char* name, std::uint64_t fallback) {
    const char* text = std::getenv(name);
    return text != nullptr && *text != '\0' ? std::strtoull(text, nullptr, 10) : fallback;
}

// A reader under test: its decoder, the file extension the catalogue looks for, and the game's
// clips in its format.
struct Reader {
    const char* name;
    ClipDecoder decode;
    std::string_view extension;
    fs::path folder;
};

// Test names and messages show a reader by its name.
void PrintTo(const Reader& reader, std::ostream* out) {
    *out << reader.name;
}

const std::array<Reader, 2> kReaders{{
    {"wav", decode_wav, kClipFileExtension, fs::path(ALQ_TEST_DATA_DIR) / "sounds"},
    {"ogg", decode_ogg, kCompressedClipFileExtension, fs::path(ALQ_TEST_OGG_DIR)},
}};
constexpr std::array<std::string_view, 3> kSeedClips{"win", "loss", "draw"};

// Values that sizes, counts and rates go wrong with.
constexpr std::array<std::uint32_t, 9> kEdgeValues{
    0u, 1u, 0x7Fu, 0x80u, 0xFFu, 0x7FFFFFFFu, 0x80000000u, 0xFFFFFFF8u, 0xFFFFFFFFu};

// Damages `bytes` once or a few times. Half of the changes fall in the first 4 KiB, where the
// headers and their declared sizes are.
void damage(Bytes& bytes, const Bytes& other, std::mt19937_64& random) {
    const auto below = [&random](std::size_t limit) {
        return limit == 0 ? std::size_t{0} : static_cast<std::size_t>(random() % limit);
    };
    const auto position = [&] {
        return below(random() % 2 == 0 ? std::min<std::size_t>(bytes.size(), 4096) : bytes.size());
    };
    for (std::size_t changes = 1 + below(4); changes > 0 && !bytes.empty(); --changes) {
        switch (below(7)) {
            case 0:  // bits flipped
                for (std::size_t flips = 1 + below(8); flips > 0; --flips) {
                    bytes[position()] ^= static_cast<std::uint8_t>(1u << below(8));
                }
                break;
            case 1:  // a byte set to an edge value
                bytes[position()] =
                    static_cast<std::uint8_t>(kEdgeValues[below(kEdgeValues.size())]);
                break;
            case 2: {  // a little-endian 32-bit field set to an edge value
                const std::size_t at = position();
                const std::uint32_t value = kEdgeValues[below(kEdgeValues.size())];
                for (std::size_t k = 0; k < 4 && at + k < bytes.size(); ++k) {
                    bytes[at + k] = static_cast<std::uint8_t>(value >> (8 * k));
                }
                break;
            }
            case 3:  // cut short
                bytes.resize(below(bytes.size()));
                break;
            case 4: {  // a piece cut out
                const std::size_t from = position();
                const std::size_t length = std::min(below(512) + 1, bytes.size() - from);
                bytes.erase(bytes.begin() + static_cast<std::ptrdiff_t>(from),
                            bytes.begin() + static_cast<std::ptrdiff_t>(from + length));
                break;
            }
            case 5: {  // a piece doubled
                const std::size_t from = position();
                const std::size_t length = std::min(below(512) + 1, bytes.size() - from);
                const Bytes piece(bytes.begin() + static_cast<std::ptrdiff_t>(from),
                                  bytes.begin() + static_cast<std::ptrdiff_t>(from + length));
                bytes.insert(bytes.begin() + static_cast<std::ptrdiff_t>(position()), piece.begin(),
                             piece.end());
                break;
            }
            default: {  // the rest taken from another clip
                const std::size_t at = position();
                const std::size_t from = below(other.size());
                bytes.resize(at);
                bytes.insert(bytes.end(), other.begin() + static_cast<std::ptrdiff_t>(from),
                             other.end());
                break;
            }
        }
    }
}

// A reader's answer to any input: a sound (samples in [-1, 1) at a rate a clip may have, no
// longer than a clip may be) or an error with no samples.
void expect_sound_or_error(const DecodedClip& decoded, const std::string& label) {
    if (!decoded.ok()) {
        EXPECT_TRUE(decoded.samples.empty()) << label << ": an error with samples";
        return;
    }
    ASSERT_GE(decoded.sample_rate, kMinClipSampleRate) << label;
    ASSERT_LE(decoded.sample_rate, kMaxClipSampleRate) << label;
    EXPECT_FALSE(decoded.samples.empty()) << label << ": a sound without samples";
    EXPECT_LE(decoded.samples.size(),
              static_cast<std::size_t>(decoded.sample_rate) * kMaxClipSeconds)
        << label;
    for (const float sample : decoded.samples) {
        ASSERT_TRUE(sample >= -1.0f && sample < 1.0f) << label << ": sample " << sample;
    }
}

// A folder of its own for the catalogue's part of a test, removed afterwards.
class ClipFolder {
public:
    explicit ClipFolder(const std::string& name)
        : path_(fs::temp_directory_path() /
                ("alq_clip_fuzz_" + name + "_" + std::to_string(::getpid()))) {
        fs::remove_all(path_);
        fs::create_directories(path_);
    }
    ~ClipFolder() { fs::remove_all(path_); }
    ClipFolder(const ClipFolder&) = delete;
    ClipFolder& operator=(const ClipFolder&) = delete;

    const fs::path& path() const { return path_; }

private:
    fs::path path_;
};

// The catalogue's answer to a file: its clip, and one log line exactly when it is silent.
void expect_one_line_when_silent(const fs::path& folder, const std::string& label) {
    CapturedLog log;
    ClipCatalogue clips(folder, log);
    const ClipHandle clip = clips.get("clip");
    ASSERT_TRUE(clip) << label;
    if (clip->samples().empty()) {
        ASSERT_EQ(log.lines().size(), 1u) << label;
        EXPECT_EQ(log.lines().front().rfind("Sound \"clip\" is silent: ", 0), 0u)
            << label << ": " << log.lines().front();
    } else {
        EXPECT_TRUE(log.lines().empty()) << label << ": " << log.lines().front();
    }
}

class ClipFuzz : public ::testing::TestWithParam<Reader> {};

TEST_P(ClipFuzz, DamagedCopiesOfTheGamesClipsGiveASoundOrOneLogLine) {
    const Reader& reader = GetParam();
    std::vector<Bytes> seeds;
    for (const std::string_view clip : kSeedClips) {
        seeds.push_back(
            read_bytes(reader.folder / (std::string(clip) + std::string(reader.extension))));
        ASSERT_GT(seeds.back().size(), 1000u) << clip;
        ASSERT_TRUE(reader.decode(seeds.back()).ok()) << clip;
    }
    const auto budget = std::chrono::milliseconds(1000 * environment_number("ALQ_FUZZ_SECONDS", 2));
    const std::uint64_t first_seed = environment_number("ALQ_FUZZ_SEED", 1);
    const char* keep = std::getenv("ALQ_FUZZ_KEEP");
    const fs::path kept =
        keep != nullptr && *keep != '\0'
            ? fs::path(keep) / (std::string("input") + std::string(reader.extension))
            : fs::path();
    ClipFolder folder(reader.name);
    const fs::path file = folder.path() / ("clip" + std::string(reader.extension));

    const auto start = std::chrono::steady_clock::now();
    std::uint64_t round = 0;
    for (; std::chrono::steady_clock::now() - start < budget; ++round) {
        std::mt19937_64 random(first_seed + round);
        Bytes bytes = seeds[random() % seeds.size()];
        damage(bytes, seeds[random() % seeds.size()], random);
        const std::string label =
            std::string(reader.name) + " seed " + std::to_string(first_seed + round);
        if (!kept.empty()) {
            write_bytes(kept, bytes);
        }
        expect_sound_or_error(reader.decode(bytes), label);
        // Now and then the whole path, through a file and the catalogue.
        if (round % 32 == 0) {
            write_bytes(file, bytes);
            expect_one_line_when_silent(folder.path(), label);
        }
        if (HasFailure()) {
            break;
        }
    }
    std::cout << reader.name << ": " << round << " damaged files from seed " << first_seed << '\n';
}

INSTANTIATE_TEST_SUITE_P(Readers, ClipFuzz, ::testing::ValuesIn(kReaders),
                         [](const ::testing::TestParamInfo<Reader>& info) {
                             return std::string(info.param.name);
                         });

// Damaged copies of the game's win clip that once took the game down as win.ogg with no win.wav
// beside it: the old decoder asked for an allocation of nearly 2^64 bytes while reading the
// setup header, and on its way out freed pointers it had never set.
struct DamagedFile {
    const char* file;
    const char* took_the_game_down_with;
};

const std::array<DamagedFile, 3> kDamagedFiles{{
    {"win_invalid_free.ogg", "free(): invalid pointer"},
    {"win_invalid_free_2.ogg", "free(): invalid pointer"},
    {"win_segfault.ogg", "Segmentation fault"},
}};

TEST(DamagedClipFiles, EachIsASilentClipWithOneLogLine) {
    ClipFolder folder("fixtures");
    for (const DamagedFile& damaged : kDamagedFiles) {
        const fs::path source = fs::path(ALQ_TEST_FIXTURES_DIR) / damaged.file;
        const std::string label =
            std::string(damaged.file) + " (once " + damaged.took_the_game_down_with + ")";
        ASSERT_TRUE(fs::exists(source)) << label;
        expect_sound_or_error(read_ogg_file(source), label);
        fs::copy_file(source, folder.path() / "clip.ogg", fs::copy_options::overwrite_existing);
        expect_one_line_when_silent(folder.path(), label);
    }
}

}  // namespace
}  // namespace engine
