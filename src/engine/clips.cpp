// clips.cpp: the data folder and its fonts, the clip catalogue, and the WAV reader and writer.
#include "engine/clips.hpp"

#include <cstdlib>
#include <fstream>
#include <optional>
#include <system_error>
#include <utility>

#include "engine/ogg_clip.hpp"

#ifndef ALQ_BUILD_DATA_DIR
#error "ALQ_BUILD_DATA_DIR names the build's data folder; the build defines it"
#endif

namespace engine {

namespace {

// No sound of the game comes near this; a larger file is not read at all.
constexpr std::uintmax_t kMaxWavFileBytes = 64u * 1024u * 1024u;

// The format tag of uncompressed samples, the one kind that decode_wav takes and encode_wav
// writes.
constexpr std::uint16_t kFormatPcm = 1;
// This tag says that the real format stands in the subformat field further on.
constexpr std::uint16_t kFormatExtensible = 0xFFFE;
// The tag "RIFF", a 32-bit size and the tag "WAVE".
constexpr std::size_t kRiffHeaderBytes = 12;
// A four-letter tag and the 32-bit size of the payload, which does not count these 8 bytes.
constexpr std::size_t kChunkHeaderBytes = 8;
// The part of the format block that plain and extensible files share; the fields up to the bits
// per sample fill it.
constexpr std::size_t kFmtBytes = 16;
// The extensible format block ends with a 16-byte subformat GUID whose first two bytes are
// the plain format tag.
constexpr std::size_t kFmtExtensibleBytes = 40;
// The 16 shared bytes are followed by 8 bytes of extension fields, then by the GUID, which ends at
// 24 + 16 = 40.
constexpr std::size_t kSubformatOffset = 24;

// Low byte first, as RIFF stores its numbers. There is no bounds check here or in the two readers
// below, so callers check the size first.
std::uint16_t read_u16(std::span<const std::uint8_t> bytes, std::size_t at) {
    return static_cast<std::uint16_t>(bytes[at] | (bytes[at + 1] << 8));
}

// Each byte is widened before the shift; as a plain int, a top byte of 0x80 or more would be
// shifted into the sign bit.
std::uint32_t read_u32(std::span<const std::uint8_t> bytes, std::size_t at) {
    return static_cast<std::uint32_t>(bytes[at]) |
           (static_cast<std::uint32_t>(bytes[at + 1]) << 8) |
           (static_cast<std::uint32_t>(bytes[at + 2]) << 16) |
           (static_cast<std::uint32_t>(bytes[at + 3]) << 24);
}

bool has_tag(std::span<const std::uint8_t> bytes, std::size_t at, std::string_view tag) {
    for (std::size_t i = 0; i < tag.size(); ++i) {
        if (bytes[at + i] != static_cast<std::uint8_t>(tag[i])) {
            return false;
        }
    }
    return true;
}

// Writes the low 16 bits, low byte first, and ignores the rest: 0x1234 becomes 34 12.
void put_u16(std::vector<std::uint8_t>& out, std::uint32_t value) {
    out.push_back(static_cast<std::uint8_t>(value & 0xFF));
    out.push_back(static_cast<std::uint8_t>((value >> 8) & 0xFF));
}

// The low half goes first, so the whole word is little-endian: 44100, or 0xAC44, becomes 44 AC 00
// 00.
void put_u32(std::vector<std::uint8_t>& out, std::uint32_t value) {
    put_u16(out, value & 0xFFFF);
    put_u16(out, value >> 16);
}

// A byte at a time: GCC 12 at -O3 warns falsely about a range inserted into a short vector.
void put_tag(std::vector<std::uint8_t>& out, std::string_view tag) {
    for (const char letter : tag) {
        out.push_back(static_cast<std::uint8_t>(letter));
    }
}

// Sets only the error; the samples and the rate keep their defaults.
DecodedClip failure(std::string error) {
    DecodedClip result;
    result.error = std::move(error);
    return result;
}

// The sample layout that a "fmt " chunk describes.
struct WavFormat {
    int channels = 0;
    int sample_rate = 0;
};

// Checks a "fmt " chunk's payload: 16-bit PCM, one or two channels, a plausible rate, and a
// block size and byte rate that agree with them.
std::optional<WavFormat> parse_format(std::span<const std::uint8_t> fmt, std::string& error) {
    // Covers every read below up to offset 15; only the subformat lies further on and has its own
    // check.
    if (fmt.size() < kFmtBytes) {
        error = "format chunk too short";
        return std::nullopt;
    }
    std::uint16_t tag = read_u16(fmt, 0);
    if (tag == kFormatExtensible) {
        if (fmt.size() < kFmtExtensibleBytes) {
            error = "extensible format chunk too short";
            return std::nullopt;
        }
        // From here on an extensible block is judged like a plain one, by the tag in its
        // subformat.
        tag = read_u16(fmt, kSubformatOffset);
    }
    if (tag != kFormatPcm) {
        error = "not PCM";
        return std::nullopt;
    }
    const std::uint16_t channels = read_u16(fmt, 2);
    const std::uint32_t rate = read_u32(fmt, 4);
    const std::uint32_t byte_rate = read_u32(fmt, 8);
    const std::uint16_t block_align = read_u16(fmt, 12);
    const std::uint16_t bits = read_u16(fmt, 14);
    if (bits != 16) {
        error = "not 16-bit";
        return std::nullopt;
    }
    if (channels != 1 && channels != 2) {
        error = "not mono or stereo";
        return std::nullopt;
    }
    // The comparison is unsigned, so a huge rate in a damaged file is refused here rather than
    // turning negative in the cast to int below.
    if (rate < static_cast<std::uint32_t>(kMinClipSampleRate) ||
        rate > static_cast<std::uint32_t>(kMaxClipSampleRate)) {
        error = "sample rate out of range";
        return std::nullopt;
    }
    // A frame holds one 2-byte sample per channel. Stereo at 44100 Hz must therefore give a block
    // of 4 bytes and 176400 bytes per second.
    if (block_align != channels * 2u || byte_rate != rate * block_align) {
        error = "block size or byte rate does not match the format";
        return std::nullopt;
    }
    return WavFormat{channels, static_cast<int>(rate)};
}

}  // namespace

// The first source that applies wins. The three are passed in, so the order can be exercised
// without touching the real environment or the running program's path.
std::filesystem::path choose_data_folder(const char* from_environment,
                                         const std::filesystem::path& executable,
                                         const std::filesystem::path& build_folder) {
    // 1. The environment names the folder (a moved build, a test, a packaged game's launcher).
    if (from_environment != nullptr && *from_environment != '\0') {
        // Returned without looking whether it exists, so a mistyped folder shows up as missing
        // files and not as a silent switch to another folder.
        return from_environment;
    }
    // 2. An installed game finds its data by its own install prefix.
    if (!executable.empty()) {
        std::filesystem::path installed = installed_data_folder(executable);
        // With an error code, a folder that is missing or cannot be examined reads as false
        // instead of throwing, and the build's folder is used.
        std::error_code error;
        if (std::filesystem::is_directory(installed, error)) {
            return installed;
        }
    }
    // 3. The data folder of the build that made this binary.
    return build_folder;
}

std::filesystem::path installed_data_folder(const std::filesystem::path& executable) {
    // Drops the file name and then its folder: /usr/bin/game gives /usr/share/alquerque3d.
    return executable.parent_path().parent_path() / "share" / "alquerque3d";
}

// Asks Linux's /proc for the program's path. Where that fails the path is empty, and
// choose_data_folder then skips the installed folder.
std::filesystem::path running_executable() {
    std::error_code error;
    std::filesystem::path executable = std::filesystem::read_symlink("/proc/self/exe", error);
    return error ? std::filesystem::path() : executable;
}

std::filesystem::path default_data_folder() {
    return choose_data_folder(std::getenv("ALQUERQUE_DATA"), running_executable(),
                              ALQ_BUILD_DATA_DIR);
}

std::filesystem::path default_sounds_folder() {
    return default_data_folder() / kSoundsSubfolder;
}

// A font in the data folder wins over the system's. The system path is returned unchecked, so the
// caller must still expect that the file cannot be opened.
std::filesystem::path find_font_file(std::string_view file_name,
                                     const std::filesystem::path& data_folder) {
    std::filesystem::path bundled = data_folder / kFontsSubfolder / file_name;
    std::error_code error;
    if (std::filesystem::is_regular_file(bundled, error)) {
        return bundled;
    }
    return std::filesystem::path(kSystemFontsFolder) / file_name;
}

// Decoding walks the RIFF chunks:
//   1. the 12-byte RIFF header, whose size must fit in the bytes given;
//   2. each chunk's 8-byte header, and its payload, which must fit before the RIFF end;
//   3. "fmt " is checked as it comes, "data" must follow it, other chunks are skipped;
//   4. the data's frames are turned into mono floats.
DecodedClip decode_wav(std::span<const std::uint8_t> bytes) {
    // 1. RIFF header.
    if (bytes.size() < kRiffHeaderBytes || !has_tag(bytes, 0, "RIFF") ||
        !has_tag(bytes, 8, "WAVE")) {
        return failure("not a RIFF WAVE file");
    }
    // The stored size leaves out the first 8 bytes, so they are added back: a 44-byte file stores
    // 36. The sum is made in 64 bits because a stored size near the 32-bit limit would wrap to a
    // small number.
    const std::uint64_t riff_end = std::uint64_t{read_u32(bytes, 4)} + kChunkHeaderBytes;
    // Only a file that is too short is refused; bytes after the RIFF end are ignored.
    if (riff_end > bytes.size()) {
        return failure("file shorter than its header says");
    }
    const auto end = static_cast<std::size_t>(riff_end);

    std::optional<WavFormat> format;
    // Stands at a chunk header at the top of each round; every round returns or moves it on by at
    // least the 8 header bytes, so the loop ends.
    std::size_t at = kRiffHeaderBytes;
    while (at < end) {
        // 2. Chunk header and payload bounds.
        if (end - at < kChunkHeaderBytes) {
            return failure("truncated chunk header");
        }
        const std::uint32_t size = read_u32(bytes, at + 4);
        const std::size_t payload = at + kChunkHeaderBytes;
        // Compared with the space left, not by adding to payload, so a huge size cannot wrap. The
        // header check above ensures that payload is not past end.
        if (size > end - payload) {
            return failure("chunk runs past the end of the file");
        }
        const std::span<const std::uint8_t> body = bytes.subspan(payload, size);

        // 3. The chunks that matter.
        if (has_tag(bytes, at, "fmt ")) {
            std::string error;
            format = parse_format(body, error);
            if (!format) {
                return failure(error);
            }
        } else if (has_tag(bytes, at, "data")) {
            // The channel count and the rate are needed to read the samples, so data that comes
            // first cannot be decoded.
            if (!format) {
                return failure("data before format");
            }
            // 4. Frames to mono floats.
            const std::size_t frame_bytes = static_cast<std::size_t>(format->channels) * 2;
            if (body.size() % frame_bytes != 0) {
                return failure("data is not a whole number of frames");
            }
            // Compared in frames, so the limit is in seconds whatever the rate or channel count,
            // and checked before any memory is reserved.
            if (body.size() / frame_bytes >
                static_cast<std::size_t>(format->sample_rate) * kMaxClipSeconds) {
                return failure("longer than a clip may be");
            }
            DecodedClip result;
            result.sample_rate = format->sample_rate;
            result.samples.reserve(body.size() / frame_bytes);
            // Both loop counters are byte offsets: for stereo, frame moves by 4 and channel takes
            // 0 and 2.
            for (std::size_t frame = 0; frame < body.size(); frame += frame_bytes) {
                float sum = 0.0f;
                for (std::size_t channel = 0; channel < frame_bytes; channel += 2) {
                    // The cast to a signed 16-bit number restores the sign: 0xFFFF is -1, not
                    // 65535.
                    sum += static_cast<float>(
                        static_cast<std::int16_t>(read_u16(body, frame + channel)));
                }
                // Averages the channels and scales to -1 up to just below 1. Stereo samples 16384
                // and 0 give 16384 / 65536 = 0.25; a mono -32768 gives -1.
                result.samples.push_back(sum / (32768.0f * static_cast<float>(format->channels)));
            }
            // The first data chunk completes the clip; chunks after it are not looked at.
            return result;
        }
        // An odd-sized chunk is followed by one pad byte, which may be missing at the very end.
        at = payload + size + (size % 2);
    }
    // Reached when the chunks end without data; the message tells whether a format had been seen.
    return failure(format ? "no data chunk" : "no format chunk");
}

// The reading shared by the clip formats: decode gets the whole file's bytes, and max_bytes is
// checked before they are allocated.
DecodedClip read_clip_file(const std::filesystem::path& path, std::uintmax_t max_bytes,
                           ClipDecoder decode) {
    std::error_code error;
    const std::uintmax_t size = std::filesystem::file_size(path, error);
    if (error) {
        return failure("cannot open " + path.string());
    }
    if (size > max_bytes) {
        return failure("too large: " + path.string());
    }
    std::ifstream file(path, std::ios::binary);
    std::vector<std::uint8_t> bytes(static_cast<std::size_t>(size));
    // A file that shrank after its size was taken gives a short read and fails here. An empty file
    // passes and is left to the decoder to judge.
    if (!file ||
        !file.read(reinterpret_cast<char*>(bytes.data()), static_cast<std::streamsize>(size))) {
        return failure("cannot read " + path.string());
    }
    DecodedClip decoded = decode(bytes);
    if (!decoded.ok()) {
        // The decoder sees only bytes, so the path is added here for the log.
        decoded.error += ": " + path.string();
    }
    return decoded;
}

DecodedClip read_wav_file(const std::filesystem::path& path) {
    return read_clip_file(path, kMaxWavFileBytes, decode_wav);
}

// Writes a 44-byte header and then the samples as given. The number of samples must be a multiple
// of channels, or decode_wav refuses the result as holding a broken frame.
std::vector<std::uint8_t> encode_wav(std::span<const std::int16_t> interleaved, int channels,
                                     int sample_rate) {
    const auto data_bytes = static_cast<std::uint32_t>(interleaved.size() * 2);
    const auto block_align = static_cast<std::uint32_t>(channels * 2);
    std::vector<std::uint8_t> out;
    out.reserve(44 + data_bytes);
    put_tag(out, "RIFF");
    // 36 is the "WAVE" tag (4), the format chunk (8 + 16) and the data chunk's header (8). Two
    // stereo frames are 8 data bytes, so 44 is stored and the file has 52 bytes.
    put_u32(out, 36 + data_bytes);
    put_tag(out, "WAVE");
    put_tag(out, "fmt ");
    put_u32(out, static_cast<std::uint32_t>(kFmtBytes));
    put_u16(out, kFormatPcm);
    put_u16(out, static_cast<std::uint32_t>(channels));
    put_u32(out, static_cast<std::uint32_t>(sample_rate));
    // Byte rate and block size are derived just as parse_format checks them, so the two must
    // change together.
    put_u32(out, static_cast<std::uint32_t>(sample_rate) * block_align);
    put_u16(out, block_align);
    put_u16(out, 16);
    put_tag(out, "data");
    put_u32(out, data_bytes);
    for (const std::int16_t sample : interleaved) {
        // The cast keeps the bit pattern, so -1 is written as FF FF. The data size is always even
        // and needs no pad byte.
        put_u16(out, static_cast<std::uint16_t>(sample));
    }
    return out;
}

// The log is kept by pointer and must outlive the catalogue.
ClipCatalogue::ClipCatalogue(std::filesystem::path folder, Log& log)
    : folder_(std::move(folder)), log_(&log) {}

// Without a folder only clips given to add() have sound; any other name yields a silent clip.
ClipCatalogue::ClipCatalogue(Log& log) : log_(&log) {}

// Each name is loaded once and then kept, silent results too. A missing sound is thus logged a
// single time, and a file added later is not noticed for a name already asked for.
ClipHandle ClipCatalogue::get(std::string_view name) {
    auto found = clips_.find(name);
    if (found == clips_.end()) {
        found = clips_.emplace(std::string(name), load(name)).first;
    }
    return found->second;
}

// Replaces a clip of the same name, while handles given out before keep the old one. The name is
// copied first, since clip is moved from in the same call. A null clip is ignored.
void ClipCatalogue::add(ClipHandle clip) {
    if (clip) {
        std::string name = clip->name();
        clips_.insert_or_assign(std::move(name), std::move(clip));
    }
}

// Never returns null: whatever goes wrong is logged and gives a clip of zero length, so a missing
// sound does not stop the game.
ClipHandle ClipCatalogue::load(std::string_view name) const {
    const std::string text(name);
    std::string why;
    if (folder_.empty()) {
        why = "no sounds folder";
    } else if (text.empty() || text.find_first_of("/\\") != std::string::npos || text == "." ||
               text == "..") {
        why = "not a clip name";
    } else {
        // The extension is appended to the text, so a dot inside a clip name is kept. The name
        // check above keeps the path directly inside the folder.
        const std::filesystem::path wav = folder_ / (text + std::string(kClipFileExtension));
        const std::filesystem::path ogg =
            folder_ / (text + std::string(kCompressedClipFileExtension));
        std::error_code error;
        // The WAV wins when both files exist. With neither, the WAV reader is still called, and
        // its "cannot open" message becomes the reason in the log.
        DecodedClip decoded =
            !std::filesystem::exists(wav, error) && std::filesystem::exists(ogg, error)
                ? read_ogg_file(ogg)
                : read_wav_file(wav);
        if (decoded.ok()) {
            return std::make_shared<const AudioClip>(text, std::move(decoded.samples),
                                                     decoded.sample_rate);
        }
        why = std::move(decoded.error);
    }
    log_->write("Sound \"" + text + "\" is silent: " + why);
    return make_clip(text, 0.0);
}

}  // namespace engine
