// ogg_clip.cpp: Ogg Vorbis clips through libvorbisfile (Debian's package on the desktop, the
// same sources built for the browser), which reads them from memory. libvorbis is fuzzed
// upstream for damaged input; what it declares is checked here before anything is allocated.
#include "engine/ogg_clip.hpp"

#include <vorbis/vorbisfile.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

namespace engine {

namespace {

// No clip of the game comes near this; a larger file is not read.
constexpr std::uintmax_t kMaxOggFileBytes = 16u * 1024u * 1024u;
// A Vorbis packet yields at most half of the largest block (8192 samples) and takes at least one
// byte of the file: no honest file decodes to more frames than this many per byte.
constexpr std::uint64_t kMostFramesPerByte = 4096;
// The game's clips decode to about 11 frames per byte of file; up to this many are reserved at
// once.
constexpr std::uint64_t kFramesPerByteReserved = 64;
// Frames asked of the decoder at a time.
constexpr int kReadFrames = 4096;
// The largest sample below 1, as the WAV reader's 16-bit samples give it.
constexpr float kLargestSample = 32767.0f / 32768.0f;

DecodedClip ogg_failure(std::string error) {
    DecodedClip result;
    result.error = std::move(error);
    return result;
}

// The bytes that the decoder reads through its callbacks, and how far it has read.
struct MemorySource {
    std::span<const std::uint8_t> bytes;
    std::size_t position = 0;
};

std::size_t read_memory(void* into, std::size_t size, std::size_t count, void* source) {
    auto& memory = *static_cast<MemorySource*>(source);
    if (size == 0) {
        return 0;
    }
    const std::size_t left = memory.bytes.size() - memory.position;
    const std::size_t items = std::min(count, left / size);
    std::memcpy(into, memory.bytes.data() + memory.position, items * size);
    memory.position += items * size;
    return items;
}

int seek_memory(void* source, ogg_int64_t offset, int whence) {
    auto& memory = *static_cast<MemorySource*>(source);
    const auto size = static_cast<ogg_int64_t>(memory.bytes.size());
    ogg_int64_t base = 0;
    if (whence == SEEK_CUR) {
        base = static_cast<ogg_int64_t>(memory.position);
    } else if (whence == SEEK_END) {
        base = size;
    } else if (whence != SEEK_SET) {
        return -1;
    }
    if (offset < -base || offset > size - base) {
        return -1;
    }
    memory.position = static_cast<std::size_t>(base + offset);
    return 0;
}

long tell_memory(void* source) {
    return static_cast<long>(static_cast<MemorySource*>(source)->position);
}

// An open decoder, cleared when it goes out of scope.
class VorbisFile {
public:
    explicit VorbisFile(std::span<const std::uint8_t> bytes) : source_{bytes, 0} {
        const ov_callbacks callbacks{read_memory, seek_memory, nullptr, tell_memory};
        opened_ = ov_open_callbacks(&source_, &file_, nullptr, 0, callbacks);
        open_ = opened_ == 0;
    }
    ~VorbisFile() {
        if (open_) {
            ov_clear(&file_);
        }
    }
    VorbisFile(const VorbisFile&) = delete;
    VorbisFile& operator=(const VorbisFile&) = delete;

    bool open() const { return open_; }
    // Why the file did not open, in words.
    std::string why_not_open() const {
        switch (opened_) {
            case OV_ENOTVORBIS:
                return "not an Ogg Vorbis file";
            case OV_EBADHEADER:
                return "damaged Vorbis headers";
            case OV_EVERSION:
                return "an unknown Vorbis version";
            default:
                return "a damaged Ogg stream";
        }
    }
    OggVorbis_File* get() { return &file_; }

private:
    MemorySource source_;
    OggVorbis_File file_{};
    int opened_ = 0;
    bool open_ = false;
};

}  // namespace

// Decoding checks what the file declares before it allocates:
//   1. the headers: one channel or more, a sample rate that a clip may have;
//   2. the length that the last page declares, against the file's size and the longest clip;
//   3. every packet, each in the first stream's format, averaged to mono and checked as it
//      comes; a hole or a bad link in the stream rejects the whole clip.
DecodedClip decode_ogg(std::span<const std::uint8_t> bytes) {
    if (bytes.empty() || bytes.size() > kMaxOggFileBytes) {
        return ogg_failure("not an Ogg Vorbis file");
    }
    // 1. The headers.
    VorbisFile file(bytes);
    if (!file.open()) {
        return ogg_failure(file.why_not_open());
    }
    const vorbis_info* info = ov_info(file.get(), -1);
    if (info == nullptr || info->channels <= 0) {
        return ogg_failure("no channels");
    }
    if (info->rate < kMinClipSampleRate || info->rate > kMaxClipSampleRate) {
        return ogg_failure("sample rate out of range");
    }
    const int channels = info->channels;
    const long rate = info->rate;

    // 2. The declared length.
    const ogg_int64_t declared = ov_pcm_total(file.get(), -1);
    if (declared < 0) {
        return ogg_failure("no length");
    }
    const auto frames = static_cast<std::uint64_t>(declared);
    if (frames > static_cast<std::uint64_t>(rate) * kMaxClipSeconds) {
        return ogg_failure("longer than a clip may be");
    }
    if (frames > bytes.size() * kMostFramesPerByte) {
        return ogg_failure("longer than the file could hold");
    }

    // 3. The packets.
    DecodedClip result;
    result.sample_rate = static_cast<int>(rate);
    // An honest file's length is reserved at once; a damaged one that declares far more than
    // its size suggests grows only with what it really decodes to.
    result.samples.reserve(static_cast<std::size_t>(
        std::min<std::uint64_t>(frames, bytes.size() * kFramesPerByteReserved)));
    const float scale = 1.0f / static_cast<float>(channels);
    for (;;) {
        float** pcm = nullptr;
        int stream = 0;
        const long got = ov_read_float(file.get(), &pcm, kReadFrames, &stream);
        if (got == 0) {
            break;
        }
        if (got < 0) {
            return ogg_failure("damaged audio data");
        }
        const vorbis_info* now = ov_info(file.get(), stream);
        if (now == nullptr || now->channels != channels || now->rate != rate) {
            return ogg_failure("the format changes within the file");
        }
        if (result.samples.size() + static_cast<std::size_t>(got) > frames) {
            return ogg_failure("longer than the file says");
        }
        for (long frame = 0; frame < got; ++frame) {
            float sum = 0.0f;
            for (int channel = 0; channel < channels; ++channel) {
                sum += pcm[channel][frame];
            }
            const float sample = sum * scale;
            if (!std::isfinite(sample)) {
                return ogg_failure("damaged audio data");
            }
            result.samples.push_back(std::clamp(sample, -1.0f, kLargestSample));
        }
    }
    if (result.samples.empty()) {
        return ogg_failure("no audio data");
    }
    return result;
}

DecodedClip read_ogg_file(const std::filesystem::path& path) {
    return read_clip_file(path, kMaxOggFileBytes, decode_ogg);
}

}  // namespace engine
