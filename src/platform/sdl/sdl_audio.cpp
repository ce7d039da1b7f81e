// sdl_audio.cpp: voices on SDL2_mixer channels, and clips converted to mixer chunks.
#include "platform/sdl/sdl_audio.hpp"

#include <SDL2/SDL.h>
#include <SDL2/SDL_mixer.h>
// An SDL without ALSA (the browser's) has no ALSA messages to drop.
#ifdef SDL_AUDIO_DRIVER_ALSA
#include <alsa/error.h>
#endif

#include <algorithm>
#include <cmath>
#include <cstring>
#include <string>

#include "platform/sdl/browser_page.hpp"

namespace engine::sdl {

namespace {

// The mixer mixes at the rate that the game's sounds are made at (22050 Hz), mono, in 32-bit
// floats as the clips hold them, so that a clip plays from its own samples, with no copy; SDL
// converts the mixed output to the sound card's format a buffer at a time as it plays.
constexpr int kMixFrequency = 22050;
constexpr std::uint16_t kMixFormat = AUDIO_F32SYS;
constexpr int kMixChannels = 1;
// Channels to start with, and the most the device grows to when all are busy.
constexpr int kFirstChannelCount = 16;
constexpr int kMostChannels = 64;
// Sample frames per mixing buffer: about 23 ms (a browser's page takes bigger ones, see
// browser_page.hpp).
constexpr int kMixBufferFrames = 512;

// ALSA's library prints every step of a failed device search to stderr (eight lines on a machine
// without a sound card). SDL loads the same library: its messages are dropped, and the one
// line that says the game runs silent goes to the debug log.
#ifdef SDL_AUDIO_DRIVER_ALSA
void drop_alsa_message(const char*, int, const char*, int, const char*, ...) {}
#endif

// 0..1 to the mixer's 0..128.
int mixer_volume(float volume) {
    // NaN passes through std::clamp unchanged, so any non-finite volume becomes 0 first; even
    // infinity is silent, not loud.
    const float clamped = std::clamp(std::isfinite(volume) ? volume : 0.0f, 0.0f, 1.0f);
    // Rounded to nearest: 0.3 gives 38.4, so 38.
    return static_cast<int>(std::lround(clamped * MIX_MAX_VOLUME));
}

}  // namespace

SdlAudioDevice::~SdlAudioDevice() {
    close();
}

bool SdlAudioDevice::open(Log& log) {
    log_ = &log;
    if (open_) {
        return true;
    }
#ifdef SDL_AUDIO_DRIVER_ALSA
    snd_lib_error_set_handler(drop_alsa_message);
#endif
    prepare_page_audio(kMixFrequency);
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        log.write(std::string("no audio device, the game runs silent: ") + SDL_GetError());
        return false;
    }
    if (Mix_OpenAudioDevice(kMixFrequency, kMixFormat, kMixChannels,
                            audio_buffer_frames(kMixBufferFrames), nullptr, 0) != 0) {
        log.write(std::string("no audio device, the game runs silent: ") + Mix_GetError());
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return false;
    }
    // Opened without allowing changes, the output takes exactly the format asked for.
    frequency_ = kMixFrequency;
    format_ = kMixFormat;
    channels_ = kMixChannels;
    channel_voices_.assign(static_cast<std::size_t>(Mix_AllocateChannels(kFirstChannelCount)), 0);
    open_ = true;
    return true;
}

void SdlAudioDevice::set_held(bool held) {
    if (!open_) {
        return;
    }
    if (held) {
        // The mixer stamps a hold with SDL's tick count, and a stamp of 0 reads as no hold: in
        // SDL's first millisecond, the hold waits for the next tick.
        while (SDL_GetTicks() == 0) {
            SDL_Delay(1);
        }
        Mix_Pause(-1);
    } else {
        Mix_Resume(-1);
    }
}

// The order matters: voices halt before their chunks go, and the chunks go before the sample
// buffers they point into and before the mixer closes. next_voice_ keeps counting, so a voice from
// before a close matches nothing after a reopen.
void SdlAudioDevice::close() {
    if (!open_) {
        return;
    }
    Mix_HaltChannel(-1);
    for (auto& [clip, cached] : chunks_) {
        Mix_FreeChunk(cached.chunk);
    }
    chunks_.clear();
    channel_voices_.clear();
    Mix_CloseAudio();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    open_ = false;
}

// A clip at the mixer's rate plays from its own samples (the mixer only reads them, and the
// cache keeps the clip alive). Any other goes through SDL's converter from mono 32-bit float at
// the clip's rate, whose working buffer is then given back: the cache keeps only the converted
// bytes.
Mix_Chunk* SdlAudioDevice::chunk_for(const ClipHandle& clip) {
    auto found = chunks_.find(clip.get());
    if (found != chunks_.end()) {
        return found->second.chunk;
    }
    const std::vector<float>& samples = clip->samples();
    CachedChunk cached{clip, {}, nullptr};
    if (clip->sample_rate() == frequency_ && format_ == AUDIO_F32SYS && channels_ == 1) {
        // SDL_mixer takes a writable pointer but neither writes nor frees a quickly loaded chunk.
        auto* bytes = reinterpret_cast<Uint8*>(const_cast<float*>(samples.data()));
        cached.chunk =
            Mix_QuickLoad_RAW(bytes, static_cast<Uint32>(samples.size() * sizeof(float)));
        Mix_Chunk* chunk = cached.chunk;
        chunks_[clip.get()] = std::move(cached);
        return chunk;
    }
    SDL_AudioCVT converter;
    if (SDL_BuildAudioCVT(&converter, AUDIO_F32SYS, 1, clip->sample_rate(), format_,
                          static_cast<Uint8>(channels_), frequency_) < 0) {
        log_->write("cannot convert the clip " + clip->name() + ": " + SDL_GetError());
        chunks_[clip.get()] = CachedChunk{clip, {}, nullptr};
        return nullptr;
    }
    const std::size_t bytes = samples.size() * sizeof(float);
    cached.pcm.resize(bytes * static_cast<std::size_t>(std::max(converter.len_mult, 1)));
    std::memcpy(cached.pcm.data(), samples.data(), bytes);
    converter.buf = cached.pcm.data();
    converter.len = static_cast<int>(bytes);
    if (converter.needed != 0 && SDL_ConvertAudio(&converter) != 0) {
        log_->write("cannot convert the clip " + clip->name() + ": " + SDL_GetError());
        chunks_[clip.get()] = CachedChunk{clip, {}, nullptr};
        return nullptr;
    }
    cached.pcm.resize(
        static_cast<std::size_t>(converter.needed != 0 ? converter.len_cvt : converter.len));
    cached.pcm.shrink_to_fit();
    cached.chunk = Mix_QuickLoad_RAW(cached.pcm.data(), static_cast<Uint32>(cached.pcm.size()));
    Mix_Chunk* chunk = cached.chunk;
    chunks_[clip.get()] = std::move(cached);
    return chunk;
}

std::size_t SdlAudioDevice::cached_bytes() const {
    std::size_t bytes = 0;
    for (const auto& [clip, cached] : chunks_) {
        bytes += cached.pcm.capacity();
    }
    return bytes;
}

int SdlAudioDevice::free_channel() {
    for (std::size_t channel = 0; channel < channel_voices_.size(); ++channel) {
        if (Mix_Playing(static_cast<int>(channel)) == 0) {
            return static_cast<int>(channel);
        }
    }
    const int had = static_cast<int>(channel_voices_.size());
    if (had >= kMostChannels) {
        return -1;
    }
    const int now = Mix_AllocateChannels(std::min(had * 2, kMostChannels));
    channel_voices_.resize(static_cast<std::size_t>(now), 0);
    // The old channels were all busy, so the first new one, numbered `had`, is free: growing from
    // 16 to 32 returns 16.
    return now > had ? had : -1;
}

int SdlAudioDevice::channel_of(Voice voice) const {
    // 0 also fills the empty slots, so searching for it would find a channel that has no voice.
    if (voice == 0) {
        return -1;
    }
    const auto found = std::find(channel_voices_.begin(), channel_voices_.end(), voice);
    return found == channel_voices_.end() ? -1 : static_cast<int>(found - channel_voices_.begin());
}

AudioDevice::Voice SdlAudioDevice::play(const ClipHandle& clip, float volume) {
    if (!open_ || !clip || clip->samples().empty() || clip->sample_rate() <= 0) {
        return 0;
    }
    Mix_Chunk* chunk = chunk_for(clip);
    const int channel = chunk != nullptr ? free_channel() : -1;
    if (channel < 0) {
        return 0;
    }
    // A mixer channel keeps its volume from one sound to the next, so it is set before the new
    // sound starts.
    Mix_Volume(channel, mixer_volume(volume));
    if (Mix_PlayChannel(channel, chunk, 0) != channel) {
        return 0;
    }
    // Numbers are not reused: once voice 9 takes the channel where voice 5 ended, stop(5) finds
    // nothing and leaves 9 playing.
    const Voice voice = next_voice_++;
    channel_voices_[static_cast<std::size_t>(channel)] = voice;
    return voice;
}

void SdlAudioDevice::stop(Voice voice) {
    const int channel = open_ ? channel_of(voice) : -1;
    if (channel >= 0) {
        Mix_HaltChannel(channel);
        channel_voices_[static_cast<std::size_t>(channel)] = 0;
    }
}

bool SdlAudioDevice::is_playing(Voice voice) const {
    const int channel = open_ ? channel_of(voice) : -1;
    // A voice that ended by itself keeps its slot until the channel is given away, so the mixer is
    // asked as well.
    return channel >= 0 && Mix_Playing(channel) != 0;
}

void SdlAudioDevice::set_volume(Voice voice, float volume) {
    const int channel = open_ ? channel_of(voice) : -1;
    if (channel >= 0) {
        Mix_Volume(channel, mixer_volume(volume));
    }
}

}  // namespace engine::sdl
