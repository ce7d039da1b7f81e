// audio.cpp: the AudioOutput component on top of the engine's AudioDevice.
#include "engine/audio.hpp"

#include "engine/engine.hpp"

namespace engine {

// The device that the output plays on must outlive the engine's objects (backends own the
// device beside the engine and destroy the engine first).
AudioOutput::~AudioOutput() {
    stop();
}

AudioDevice* AudioOutput::device() const {
    const GameObject* owner = game_object();
    return owner != nullptr ? owner->engine().audio_device() : nullptr;
}

void AudioOutput::set_volume(float volume) {
    volume_ = volume;
    if (playing_on_ != nullptr && voice_ != 0) {
        playing_on_->set_volume(voice_, volume_);
    }
}

void AudioOutput::play() {
    stop();
    AudioDevice* target = device();
    if (target == nullptr || !clip_ || !is_alive()) {
        return;
    }
    voice_ = target->play(clip_, volume_);
    playing_on_ = voice_ != 0 ? target : nullptr;
}

void AudioOutput::stop() {
    if (playing_on_ != nullptr && voice_ != 0) {
        playing_on_->stop(voice_);
    }
    playing_on_ = nullptr;
    voice_ = 0;
}

bool AudioOutput::is_playing() const {
    return playing_on_ != nullptr && voice_ != 0 && is_alive() && playing_on_->is_playing(voice_);
}

}  // namespace engine
