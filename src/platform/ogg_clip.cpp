// ogg_clip.cpp: Ogg Vorbis clips through Debian's stb_vorbis, whose decoder is compiled here.
#include "platform/ogg_clip.hpp"

#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include <stb/stb_vorbis.h>

namespace engine {

namespace {

// No clip of the game comes near this; a larger file is not read.
constexpr std::uintmax_t kMaxOggFileBytes = 16u * 1024u * 1024u;

DecodedWav ogg_failure(std::string error) {
    DecodedWav result;
    result.error = std::move(error);
    return result;
}

}  // namespace

// Decodes the whole clip to 16-bit samples and averages the channels of each frame into one float,
// so the result is mono at the file's own sample rate.
DecodedWav decode_ogg(std::span<const std::uint8_t> bytes) {
    if (bytes.empty() || bytes.size() > kMaxOggFileBytes) {
        return ogg_failure("not an Ogg Vorbis file");
    }
    int channels = 0;
    int sample_rate = 0;
    short* output = nullptr;
    // The size limit above keeps the cast to int in range. The decoder allocates the output
    // buffer, and it has to be freed here on every path; free accepts a null pointer.
    const int frames = stb_vorbis_decode_memory(bytes.data(), static_cast<int>(bytes.size()),
                                                &channels, &sample_rate, &output);
    if (frames < 0 || channels <= 0 || sample_rate <= 0 || output == nullptr) {
        std::free(output);
        return ogg_failure("not an Ogg Vorbis file");
    }
    DecodedWav result;
    result.sample_rate = sample_rate;
    result.samples.reserve(static_cast<std::size_t>(frames));
    // Divides by the 16-bit range and the channel count at once, keeping the average within -1 to
    // 1: stereo samples 16384 and 8192 add up to 24576, which becomes 24576 / 65536 = 0.375.
    const float scale = 1.0f / (32768.0f * static_cast<float>(channels));
    for (int frame = 0; frame < frames; ++frame) {
        float sum = 0.0f;
        for (int channel = 0; channel < channels; ++channel) {
            // Samples are interleaved by frame: in stereo, frame 3 has indices 6 and 7.
            sum += static_cast<float>(
                output[static_cast<std::size_t>(frame) * static_cast<std::size_t>(channels) +
                       static_cast<std::size_t>(channel)]);
        }
        result.samples.push_back(sum * scale);
    }
    std::free(output);
    return result;
}

DecodedWav read_ogg_file(const std::filesystem::path& path) {
    std::error_code error;
    // With the error code argument a missing file is reported through error instead of an
    // exception.
    const std::uintmax_t size = std::filesystem::file_size(path, error);
    if (error) {
        return ogg_failure("cannot open " + path.string());
    }
    // Checked before the buffer is allocated, so an oversized file costs no memory.
    if (size > kMaxOggFileBytes) {
        return ogg_failure("too large: " + path.string());
    }
    std::ifstream file(path, std::ios::binary);
    std::vector<std::uint8_t> bytes(static_cast<std::size_t>(size));
    // A read that comes up short also fails. An empty file passes here and is turned down by
    // decode_ogg.
    if (!file ||
        !file.read(reinterpret_cast<char*>(bytes.data()), static_cast<std::streamsize>(size))) {
        return ogg_failure("cannot read " + path.string());
    }
    DecodedWav decoded = decode_ogg(bytes);
    if (!decoded.ok()) {
        decoded.error += ": " + path.string();
    }
    return decoded;
}

}  // namespace engine
