// AudioManager.cpp: the audio manager's wake, start and per-frame steps, the playlist task and
// the result sounds.
#include "shell/AudioManager.hpp"

#include <utility>

#include "engine/engine.hpp"
#include "shell/GlobalControlScript.hpp"
#include "shell/run_long.hpp"

namespace alq {

namespace {

// Counts one playlist task for as long as its coroutine frame exists.
class LivePlaylist {
public:
    explicit LivePlaylist(std::shared_ptr<int> count) : count_(std::move(count)) { ++*count_; }
    LivePlaylist(const LivePlaylist&) = delete;
    LivePlaylist& operator=(const LivePlaylist&) = delete;
    ~LivePlaylist() { --*count_; }

private:
    std::shared_ptr<int> count_;
};

}  // namespace

engine::Ref<AudioManager> AudioManager::Instance;

AudioManager* live_audio_manager(const engine::Engine& engine) {
    return engine.find_first_of_kind<AudioManager>();
}

// The first audio manager to wake becomes the run's, survives scene changes and takes the
// first live audio output; any later one removes its scene object.
void AudioManager::awake() {
    if (!claim_the_run(*this, Instance)) {
        return;
    }
    audio = engine::Ref<engine::AudioOutput>(engine().find_first_of_kind<engine::AudioOutput>());
}

void AudioManager::start() {
    start_music();
}

void AudioManager::update() {
    take_volume();
}

void AudioManager::take_volume() {
    engine::AudioOutput* output = audio.get();
    GlobalControlScript* settings = GlobalControlScript::Instance.get();
    if (output != nullptr && settings != nullptr) {
        output->set_volume(settings->volume);
    }
}

void AudioManager::start_music() {
    start_task(Playlist());
}

// 1. First step: the settings' volume, the list from its first clip, then a second's wait.
// 2. Every later step, once a second: an idle output gets the next clip (the first again after
//    the last) and plays it; a busy one is left alone.
// A newer playlist task ends this one at its next step.
engine::Task AudioManager::Playlist() {
    const LivePlaylist counted(live_playlists_);
    const std::uint64_t generation = ++playlist_generation_;
    take_volume();
    i = 0;
    co_await engine::WaitSeconds{1.0};
    while (generation == playlist_generation_) {
        engine::AudioOutput* output = audio.get();
        if (output != nullptr && !output->is_playing() && !sounds.empty()) {
            if (i < 0 || static_cast<std::size_t>(i) >= sounds.size()) {
                i = 0;
            }
            output->set_clip(sounds[static_cast<std::size_t>(i)]);
            output->play();
            ++i;
        }
        co_await engine::WaitSeconds{1.0};
    }
}

void AudioManager::stop_music() {
    engine::AudioOutput* output = audio.get();
    if (output != nullptr && output->is_playing()) {
        output->stop();
    }
}

void AudioManager::play_win() {
    play_result(win);
}
void AudioManager::play_loss() {
    play_result(loss);
}
void AudioManager::play_draw() {
    play_result(draw);
}

// The live manager's music stops, then this manager's output plays the clip at the settings'
// volume. The playlist finds the output busy until the clip has ended.
void AudioManager::play_result(const engine::ClipHandle& clip) {
    if (AudioManager* live = live_audio_manager(engine())) {
        live->stop_music();
    }
    take_volume();
    if (engine::AudioOutput* output = audio.get()) {
        output->set_clip(clip);
        output->play();
    }
}

}  // namespace alq
