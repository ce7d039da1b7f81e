// ogg_clip.hpp: clips compressed as Ogg Vorbis (the browser build ships its sounds so), decoded
// into the same mono samples as a WAV file.
#pragma once

#include <cstdint>
#include <filesystem>
#include <span>

#include "engine/clips.hpp"

namespace engine {

// Decodes Ogg Vorbis bytes of any channel count into mono samples in [-1, 1). The length that
// the file declares is checked against its size and the longest clip before the samples are
// allocated; malformed input gives an error and no samples.
DecodedClip decode_ogg(std::span<const std::uint8_t> bytes);

// Reads and decodes an Ogg Vorbis file; a missing, unreadable or oversized file gives an error.
DecodedClip read_ogg_file(const std::filesystem::path& path);

}  // namespace engine
