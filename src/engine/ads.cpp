// ads.cpp: the local demo advertising client.
#include "engine/ads.hpp"

namespace engine {

void DemoAdClient::initialize(std::string game_id, bool test_mode) {
    game_id_ = std::move(game_id);
    test_mode_ = test_mode;
    initialized_ = true;
}

// Ready once initialised, except while the interstitial is already up.
bool DemoAdClient::is_ready(std::string_view) {
    return initialized_ && !showing_;
}

std::optional<PlacementContent> DemoAdClient::get_placement_content(std::string_view placement) {
    if (!initialized_) {
        return std::nullopt;
    }
    return PlacementContent{std::string(placement), PlacementKind::ShowAd};
}

void DemoAdClient::show(const PlacementContent& content) {
    if (content.kind != PlacementKind::ShowAd) {
        return;
    }
    showing_ = true;
    showing_placement_ = content.placement;
    ++shown_count_;
}

}  // namespace engine
