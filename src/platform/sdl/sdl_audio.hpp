// sdl_audio.hpp: the real backend's audio device, through SDL2_mixer. Each voice plays on a
// mixer channel of its own. The mixer mixes mono 32-bit floats at the game's sounds' rate
// (22050 Hz), so a clip plays from its own samples; a clip at another rate is converted the first
// time it plays, and stays cached.
//
//   engine::sdl::SdlAudioDevice audio;
//   if (audio.open(log)) engine.set_audio_device(&audio);   // else the game runs silent
//   ...
//   audio.close();
#pragma once

#include <cstddef>
#include <cstdint>
#include <map>
#include <vector>

#include "engine/audio.hpp"
#include "engine/log.hpp"

struct Mix_Chunk;

namespace engine::sdl {

// An AudioDevice on SDL2_mixer. Until open() succeeds and after close(), nothing plays: play()
// returns voice 0 and every other call is ignored.
class SdlAudioDevice final : public AudioDevice {
public:
    SdlAudioDevice() = default;
    SdlAudioDevice(const SdlAudioDevice&) = delete;
    SdlAudioDevice& operator=(const SdlAudioDevice&) = delete;
    ~SdlAudioDevice() override;

    // Opens the audio output. False when there is none (no sound card, no sound server): the
    // reason goes to `log` in one line. The log must outlive the device.
    bool open(Log& log);
    // Stops every voice, frees the cached chunks and closes the output.
    void close();
    bool is_open() const { return open_; }
    // Holds every voice where it is, or lets them all play on from there. A held voice still
    // counts as playing.
    void set_held(bool held);

    // A clip with no samples (a missing sound file) plays nothing: voice 0.
    Voice play(const ClipHandle& clip, float volume) override;
    void stop(Voice voice) override;
    bool is_playing(Voice voice) const override;
    void set_volume(Voice voice, float volume) override;

    // The bytes that the cached chunks hold besides the clips: none for a clip at the mixer's
    // rate.
    std::size_t cached_bytes() const;

private:
    // A clip's mixer chunk: it points into the clip's own samples, or into `pcm` when the clip
    // had to be converted.
    struct CachedChunk {
        ClipHandle clip;
        std::vector<std::uint8_t> pcm;
        Mix_Chunk* chunk = nullptr;
    };
    // The clip's chunk, converted now if it is new; nullptr when it cannot be converted.
    Mix_Chunk* chunk_for(const ClipHandle& clip);
    // A channel that plays nothing, allocating more channels when all are busy; -1 if none.
    int free_channel();
    // The channel that plays `voice` now, or -1.
    int channel_of(Voice voice) const;

    Log* log_ = nullptr;
    bool open_ = false;
    int frequency_ = 0;
    std::uint16_t format_ = 0;
    int channels_ = 0;
    std::map<const AudioClip*, CachedChunk> chunks_;
    // The voice that each mixer channel was last given.
    std::vector<Voice> channel_voices_;
    Voice next_voice_ = 1;
};

}  // namespace engine::sdl
