// AdManager.cpp: the ad manager's wake and start steps and the advert it shows.
#include "shell/AdManager.hpp"

#include <optional>

#include "engine/ads.hpp"
#include "engine/engine.hpp"
#include "shell/run_long.hpp"

#ifndef ALQ_STORE_ID
#error "ALQ_STORE_ID (the advertising service's seven-digit game identifier) must be defined"
#endif

namespace alq {

engine::Ref<AdManager> AdManager::Instance;

AdManager::AdManager() : store_id(ALQ_STORE_ID) {}

AdManager* live_ad_manager(const engine::Engine& engine) {
    return engine.find_first_of_kind<AdManager>();
}

// The first ad manager to wake becomes the run's and survives scene changes; any later one
// removes its scene object and takes no further part.
void AdManager::awake() {
    claim_the_run(*this, Instance);
}

// Only the run's ad manager gets here, so the client is initialised once, with test mode off.
void AdManager::start() {
    if (engine::AdClient* client = engine().ad_client()) {
        client->initialize(store_id, false);
    }
}

// 1. Nothing ready for the placement: return.
// 2. No content: return.
// 3. Content of the show-ad kind is shown; any other kind is ignored.
void AdManager::show_ads() {
    engine::AdClient* client = engine().ad_client();
    if (client == nullptr || !client->is_ready(video_ad)) {
        return;
    }
    const std::optional<engine::PlacementContent> content = client->get_placement_content(video_ad);
    if (content && content->kind == engine::PlacementKind::ShowAd) {
        client->show(*content);
    }
}

}  // namespace alq
