// clips.hpp: the game's data folder and the fonts in it, the clip catalogue, the one place where
// scenes get their sounds by name, and the WAV format that the sound files are kept in (16-bit
// PCM, mono or stereo).
//
// Both backends serve the same catalogue: the real one plays the samples it loads, the headless
// one plays each clip for its duration. A clip whose file is missing or unreadable is silent
// (duration 0, no samples) and is logged once; nothing else changes.
//
//   engine::ClipCatalogue clips(engine::default_sounds_folder(), engine.log());
//   output.set_clip(clips.get(engine::kWinClip));
#pragma once

#include <array>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "engine/audio.hpp"
#include "engine/log.hpp"

namespace engine {

// The game's clips, by name; each is the file NAME.wav in the sounds folder.
inline constexpr std::array<std::string_view, 3> kMusicClips{"music_1", "music_2", "music_3"};
inline constexpr std::string_view kWinClip = "win";
inline constexpr std::string_view kLossClip = "loss";
inline constexpr std::string_view kDrawClip = "draw";
inline constexpr std::string_view kClipFileExtension = ".wav";
// A clip may come compressed instead (the browser build's): NAME.ogg, read when NAME.wav is not
// there.
inline constexpr std::string_view kCompressedClipFileExtension = ".ogg";
// The sounds sit in this subfolder of the data folder.
inline constexpr std::string_view kSoundsSubfolder = "sounds";

// The fonts sit in this subfolder of an installed game's data folder; a build without one uses
// the system's copy of the same files (Debian's fonts-dejavu-core).
inline constexpr std::string_view kFontsSubfolder = "fonts";
inline constexpr std::string_view kSystemFontsFolder = "/usr/share/fonts/truetype/dejavu";
inline constexpr std::string_view kTextFontFile = "DejaVuSans.ttf";
inline constexpr std::string_view kBoldFontFile = "DejaVuSans-Bold.ttf";

// The folder of the game's data files: the environment variable ALQUERQUE_DATA when it is set
// and not empty, else the installed data folder beside the running binary when it exists, else
// the data folder of the build that made this binary.
std::filesystem::path default_data_folder();
// default_data_folder() / "sounds".
std::filesystem::path default_sounds_folder();

// The choice that default_data_folder() makes, from what it looks at: the environment's value
// (null when unset), the running binary's path (empty when unknown) and the build's folder.
std::filesystem::path choose_data_folder(const char* from_environment,
                                         const std::filesystem::path& executable,
                                         const std::filesystem::path& build_folder);
// Where an installed game keeps its data: PREFIX/share/alquerque3d for a binary PREFIX/bin/NAME.
std::filesystem::path installed_data_folder(const std::filesystem::path& executable);
// The path of the running binary, links resolved; empty when the system does not say.
std::filesystem::path running_executable();

// A font file by name: the copy in `data_folder`/fonts when there is one, else the system's.
// The path is not checked beyond that; whoever opens it logs a failure.
std::filesystem::path find_font_file(
    std::string_view file_name, const std::filesystem::path& data_folder = default_data_folder());

// A decoded sound file (WAV or Ogg Vorbis): mono samples in [-1, 1), or why the bytes are not a
// sound.
struct DecodedClip {
    std::vector<float> samples;
    int sample_rate = 0;
    // Empty when the bytes were read.
    std::string error;

    bool ok() const { return error.empty(); }
};

// Reads 16-bit PCM WAV bytes, mono or stereo (stereo is averaged to mono). Every chunk size and
// offset is checked against the length of `bytes`; malformed or unsupported input gives an
// error and no samples.
DecodedClip decode_wav(std::span<const std::uint8_t> bytes);

// Reads and decodes a WAV file; a missing, unreadable or oversized file gives an error.
DecodedClip read_wav_file(const std::filesystem::path& path);

// A clip reader's own part: bytes to samples, never trusting a size the bytes declare.
using ClipDecoder = DecodedClip (*)(std::span<const std::uint8_t> bytes);

// Reads a file of at most `max_bytes` and decodes it with `decode`. A missing, unreadable or
// larger file is not decoded; every error ends with the file's path.
DecodedClip read_clip_file(const std::filesystem::path& path, std::uintmax_t max_bytes,
                           ClipDecoder decode);

// No clip is longer than this; a file that declares more is rejected before anything is
// allocated for its samples.
inline constexpr int kMaxClipSeconds = 600;
// The sample rates a clip may have; a file outside them is damaged or not one of the game's.
inline constexpr int kMinClipSampleRate = 1000;
inline constexpr int kMaxClipSampleRate = 384000;

// The bytes of a 16-bit PCM WAV file holding `interleaved` samples of `channels` channels.
std::vector<std::uint8_t> encode_wav(std::span<const std::int16_t> interleaved, int channels,
                                     int sample_rate);

// Clips by name, each loaded once from NAME.wav in a folder and kept. A name with no readable
// file gets a silent clip of that name (duration 0, no samples) and one line in the debug log,
// the first time it is asked for.
class ClipCatalogue {
public:
    // Loads from `folder`; writes its one-line notices to `log`, which must outlive it.
    ClipCatalogue(std::filesystem::path folder, Log& log);
    // No folder: only the clips given to add() sound (headless tests).
    explicit ClipCatalogue(Log& log);

    const std::filesystem::path& folder() const { return folder_; }
    // Where later notices go; the log must outlive its use.
    void set_log(Log& log) { log_ = &log; }

    // The clip of that name: a registered or already loaded one, else loaded from its file now,
    // else silent. Never empty.
    ClipHandle get(std::string_view name);
    // Registers a clip under its own name, in place of any clip of that name; an empty handle
    // is ignored.
    void add(ClipHandle clip);

private:
    // Loads NAME.wav, or makes the silent clip and logs why.
    ClipHandle load(std::string_view name) const;

    std::filesystem::path folder_;
    Log* log_;
    std::map<std::string, ClipHandle, std::less<>> clips_;
};

}  // namespace engine
