// AdManager.hpp: the run's link to the advertising client. It initialises the client once per
// run and shows a video advert, when one is ready, as the player restarts a game or leaves it.
#pragma once

#include <string>

#include "engine/object.hpp"

namespace engine {
class Engine;
}

namespace alq {

// Shows the "video" placement when the advertising client has it ready; never waits for one.
// The first ad manager to wake is the run's and survives scene changes; a later one removes
// itself at its wake.
class AdManager : public engine::Behaviour {
public:
    // The ad manager of the run; empty until the first one has woken.
    static engine::Ref<AdManager> Instance;

    // store_id is the build's game identifier (seven digits, the ALQ_STORE_ID build setting).
    AdManager();

    std::string store_id;            // the game identifier the advertising service knows
    std::string video_ad = "video";  // the placement whose content is shown

    void awake() override;
    void start() override;

    // Shows a video advert if the client has one ready, otherwise does nothing; returns at once.
    void show_ads();
};

// The live ad manager: the first one among the active objects of the loaded scenes, or nullptr.
AdManager* live_ad_manager(const engine::Engine& engine);

}  // namespace alq
