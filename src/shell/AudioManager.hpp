// AudioManager.hpp: the run's music player. It plays the playlist one clip after another for
// the whole run, lets the result sounds (won, lost, drawn) interrupt it, and takes the volume
// from the settings every frame.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/audio.hpp"
#include "engine/object.hpp"
#include "engine/task.hpp"

namespace engine {
class Engine;
}

namespace alq {

// Drives one audio output: the playlist over and over, and a result sound on request. The
// first audio manager to wake is the run's and survives scene changes; a later one removes
// itself at its wake.
class AudioManager : public engine::Behaviour {
public:
    // The audio manager of the run; empty until the first one has woken.
    static engine::Ref<AudioManager> Instance;

    engine::ClipHandle win;                  // result sound of a won game
    engine::ClipHandle loss;                 // result sound of a lost game
    engine::ClipHandle draw;                 // result sound of a drawn game
    engine::Ref<engine::AudioOutput> audio;  // found at wake: the first live audio output
    std::vector<engine::ClipHandle> sounds;  // the playlist, in playing order
    std::int32_t i = 0;                      // index in sounds of the next clip to play

    void awake() override;
    void start() override;
    void update() override;

    // Starts a new playlist task, which begins again at the first clip. It replaces the
    // running one: after any number of starts exactly one task goes on playing.
    void start_music();
    // Stops the clip that plays now, if any; the playlist starts its next clip within a second.
    void stop_music();
    // Interrupt the music with a result sound; the playlist carries on after it.
    void play_win();
    void play_loss();
    void play_draw();

    // Playlist tasks that still exist. A replaced task ends at its next step (within a second)
    // without touching the output, so once a second has passed since the last start this is 1.
    int live_playlists() const { return *live_playlists_; }

private:
    // The playlist task: once a second, when the output is idle, plays the next clip.
    engine::Task Playlist();
    // Gives the output the settings' volume; without settings the volume stays as it is.
    void take_volume();
    void play_result(const engine::ClipHandle& clip);

    // Counts up with every playlist start; a task whose count is not the latest has been
    // replaced and ends.
    std::uint64_t playlist_generation_ = 0;
    std::shared_ptr<int> live_playlists_ = std::make_shared<int>(0);
};

// The live audio manager: the first one among the active objects of the loaded scenes, or
// nullptr.
AudioManager* live_audio_manager(const engine::Engine& engine);

}  // namespace alq
