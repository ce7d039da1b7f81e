// GlobalControlScript.hpp: the run's one settings record. It wakes with the main menu, survives
// every scene change, and keeps the volume slider of whatever scene is loaded in step with the
// stored volume. Nothing is stored between runs.
#pragma once

#include <cstdint>

#include "engine/object.hpp"

namespace engine {
class Slider;
}

namespace alq {

// The player's choices for this run: difficulty (or the Expert), volume, variant, mode, view, move
// hints and coordinates.
class GlobalControlScript : public engine::Behaviour {
public:
    // The settings object of the run; empty until the first one has woken.
    static engine::Ref<GlobalControlScript> Instance;

    std::int32_t difficulty = 1;      // 1 easy, 2 medium, 3 hard (0 is also stored)
    float volume = 1.0f;              // as a volume slider delivers it
    std::int32_t sfx = 0;             // set by the start step, read by nobody
    std::int32_t beads_12_or_15 = 0;  // 1: the 12 game, 2: the 15 game, 0: none started yet
    engine::Ref<engine::Slider> volume_slider;  // the slider at "Canvas" child 3, child 2
    bool face_to_face = false;                  // two people share the device
    bool top_down_view = false;                 // the board scenes' camera looks straight down
    bool show_hints = true;                     // the points a picked stone can reach are marked
    bool show_coordinates = false;              // the points' names stand beside the board
    bool expert = false;  // against the computer, the computer plays as the Expert

    void awake() override;
    void start() override;
    void update() override;
};

}  // namespace alq
