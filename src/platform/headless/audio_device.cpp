// audio_device.cpp: clips played against the engine clock.
#include "platform/headless/audio_device.hpp"

namespace engine::headless {

namespace {

// The same margin as the engine's task waits: a clip whose end is due counts as over.
constexpr double kTimeEpsilon = 1e-9;

}  // namespace

// Playback needs no ticking: the end time is fixed here and is_playing compares the clock with it.
// A clip of 1.5 s begun at 2.0 ends at 3.5. A null clip returns 0 without using up a voice number
// or entering the play list.
AudioDevice::Voice HeadlessAudioDevice::play(const ClipHandle& clip, float volume) {
    if (!clip) {
        return 0;
    }
    const Voice voice = next_voice_++;
    const double start = clock_();
    voices_[voice] = VoiceState{clip->name(), start + clip->duration(), volume, false};
    plays_.push_back(Play{voice, clip->name(), start, clip->duration(), volume});
    return voice;
}

void HeadlessAudioDevice::stop(Voice voice) {
    auto found = voices_.find(voice);
    // A repeated stop is not counted, but the first stop of a clip that already ran out is,
    // because only the flag is checked.
    if (found != voices_.end() && !found->second.stopped) {
        found->second.stopped = true;
        ++stop_count_;
    }
}

bool HeadlessAudioDevice::is_playing(Voice voice) const {
    auto found = voices_.find(voice);
    return found != voices_.end() && !found->second.stopped &&
           clock_() + kTimeEpsilon < found->second.end;
}

void HeadlessAudioDevice::set_volume(Voice voice, float volume) {
    auto found = voices_.find(voice);
    if (found != voices_.end()) {
        found->second.volume = volume;
    }
}

std::vector<std::string> HeadlessAudioDevice::played_clips() const {
    std::vector<std::string> names;
    names.reserve(plays_.size());
    for (const Play& play : plays_) {
        names.push_back(play.clip);
    }
    return names;
}

std::optional<std::string> HeadlessAudioDevice::playing_clip() const {
    // Voice numbers rise with each play, so walking backwards finds the newest clip still playing:
    // with 1 and 2 both playing, 2 wins.
    for (auto it = voices_.rbegin(); it != voices_.rend(); ++it) {
        if (is_playing(it->first)) {
            return it->second.clip;
        }
    }
    return std::nullopt;
}

std::optional<float> HeadlessAudioDevice::volume_of(Voice voice) const {
    // Stopped or finished voices keep their entry, so their last volume can still be read.
    auto found = voices_.find(voice);
    if (found == voices_.end()) {
        return std::nullopt;
    }
    return found->second.volume;
}

}  // namespace engine::headless
