// audio_device.hpp: the headless audio device. Nothing is heard; a clip "plays" from the engine
// time at which it started until that time plus its duration, and every play is recorded.
#pragma once

#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "engine/audio.hpp"

namespace engine::headless {

class HeadlessAudioDevice final : public AudioDevice {
public:
    // `clock` gives the engine time in seconds (Engine::time()).
    explicit HeadlessAudioDevice(std::function<double()> clock) : clock_(std::move(clock)) {}

    // One call of play(), in order.
    struct Play {
        Voice voice = 0;
        std::string clip;
        double start = 0.0;
        double duration = 0.0;
        float volume = 1.0f;
    };

    Voice play(const ClipHandle& clip, float volume) override;
    void stop(Voice voice) override;
    bool is_playing(Voice voice) const override;
    void set_volume(Voice voice, float volume) override;

    const std::vector<Play>& plays() const { return plays_; }
    // The names of the clips played so far, in order.
    std::vector<std::string> played_clips() const;
    // The clip playing now on any voice (the most recently started one), if any.
    std::optional<std::string> playing_clip() const;
    bool any_playing() const { return playing_clip().has_value(); }
    // The current volume of a voice that is still known, or nothing.
    std::optional<float> volume_of(Voice voice) const;
    int stop_count() const { return stop_count_; }
    void clear_history() { plays_.clear(); }

private:
    struct VoiceState {
        std::string clip;
        double end = 0.0;
        float volume = 1.0f;
        bool stopped = false;
    };
    std::function<double()> clock_;
    Voice next_voice_ = 1;
    std::map<Voice, VoiceState> voices_;
    std::vector<Play> plays_;
    int stop_count_ = 0;
};

}  // namespace engine::headless
