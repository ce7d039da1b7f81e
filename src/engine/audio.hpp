// audio.hpp: audio clips, the AudioOutput component, and the AudioDevice interface that a
// backend implements (headless: clips play for their duration on the engine clock; SDL:
// SDL2_mixer).
//
// An AudioOutput plays one clip at a time. With no device on the engine (or on a free-standing
// output) it is silent and is_playing() is false. A destroyed output stops its sound when it is
// freed at the end of the frame, and reads as not playing from the moment it is destroyed.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/object.hpp"

namespace engine {

// A shared, immutable sound.
class AudioClip {
public:
    // A clip known by name and length only (headless tests, or a backend that loads by name).
    AudioClip(std::string name, double duration_seconds)
        : name_(std::move(name)), duration_(duration_seconds) {}
    // A clip with mono float PCM samples; the duration follows from them.
    AudioClip(std::string name, std::vector<float> samples, int sample_rate)
        : name_(std::move(name)),
          duration_(sample_rate > 0 ? static_cast<double>(samples.size()) / sample_rate : 0.0),
          samples_(std::move(samples)),
          sample_rate_(sample_rate) {}

    const std::string& name() const { return name_; }
    double duration() const { return duration_; }
    const std::vector<float>& samples() const { return samples_; }
    int sample_rate() const { return sample_rate_; }

private:
    std::string name_;
    double duration_;
    std::vector<float> samples_;
    int sample_rate_ = 0;
};

using ClipHandle = std::shared_ptr<const AudioClip>;

inline ClipHandle make_clip(std::string name, double duration_seconds) {
    return std::make_shared<const AudioClip>(std::move(name), duration_seconds);
}

// What a backend provides: voices that play one clip each.
class AudioDevice {
public:
    // 0 is never a valid voice.
    using Voice = std::uint64_t;

    virtual ~AudioDevice() = default;
    // Starts the clip at `volume` (0 = silent, 1 = full) and returns its voice.
    virtual Voice play(const ClipHandle& clip, float volume) = 0;
    // Ends a voice at once; an ended or unknown voice is ignored.
    virtual void stop(Voice voice) = 0;
    virtual bool is_playing(Voice voice) const = 0;
    virtual void set_volume(Voice voice, float volume) = 0;
};

// A sound source on a scene object.
class AudioOutput : public Component {
public:
    AudioOutput() = default;
    ~AudioOutput() override;

    const ClipHandle& clip() const { return clip_; }
    // Changes the clip for the next play(); what plays now goes on.
    void set_clip(ClipHandle clip) { clip_ = std::move(clip); }
    float volume() const { return volume_; }
    // Takes effect at once, also on the sound playing now.
    void set_volume(float volume);

    // Plays the clip from its start, ending what this output played before. No clip, no device
    // or a destroyed output: nothing plays.
    void play();
    void stop();
    bool is_playing() const;

private:
    AudioDevice* device() const;

    ClipHandle clip_;
    float volume_ = 1.0f;
    AudioDevice* playing_on_ = nullptr;
    AudioDevice::Voice voice_ = 0;
};

}  // namespace engine
