// ads.hpp: the advertising client interface, the desktop default (no advert ever ready) and a
// local demo client that shows a placeholder interstitial.
//
// The game's ad manager calls initialize once, then per advert: is_ready, get_placement_content
// and, for content of the ShowAd kind, show. Clients never block.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <utility>

namespace engine {

enum class PlacementKind {
    ShowAd,  // a showable advert (video or interstitial)
    NoFill,  // the service has nothing to show for the placement
    Other,   // content of a kind the game ignores (promo, reward status, ...)
};

struct PlacementContent {
    std::string placement;
    PlacementKind kind = PlacementKind::Other;
};

class AdClient {
public:
    virtual ~AdClient() = default;
    virtual void initialize(std::string game_id, bool test_mode) = 0;
    virtual bool is_ready(std::string_view placement) = 0;
    virtual std::optional<PlacementContent> get_placement_content(std::string_view placement) = 0;
    // Shows content of the ShowAd kind; other kinds are ignored.
    virtual void show(const PlacementContent& content) = 0;

    // A client that draws its advert over the game (the demo client) says so here; while it
    // shows, the engine's input step gives every release to dismiss_overlay() and none to the
    // widgets or the board.
    virtual bool overlay_showing() const { return false; }
    virtual void dismiss_overlay() {}
};

// The desktop default: never ready, no content, shows nothing.
class NoAdClient final : public AdClient {
public:
    void initialize(std::string, bool) override {}
    bool is_ready(std::string_view) override { return false; }
    std::optional<PlacementContent> get_placement_content(std::string_view) override {
        return std::nullopt;
    }
    void show(const PlacementContent&) override {}
};

// A local placeholder advert (opted into from the command line): once initialised, every
// placement is ready, and show() raises an interstitial that the backend draws over everything
// until the player dismisses it (a tap anywhere, see AdClient::overlay_showing).
class DemoAdClient final : public AdClient {
public:
    void initialize(std::string game_id, bool test_mode) override;
    bool is_ready(std::string_view placement) override;
    std::optional<PlacementContent> get_placement_content(std::string_view placement) override;
    void show(const PlacementContent& content) override;
    bool overlay_showing() const override { return showing_; }
    void dismiss_overlay() override { dismiss(); }

    // For the backend: whether the interstitial is up, which placement, and its dismissal.
    bool interstitial_showing() const { return showing_; }
    const std::string& showing_placement() const { return showing_placement_; }
    void dismiss() { showing_ = false; }
    int shown_count() const { return shown_count_; }
    bool initialized() const { return initialized_; }
    const std::string& game_id() const { return game_id_; }
    bool test_mode() const { return test_mode_; }

private:
    std::string game_id_;
    bool test_mode_ = false;
    bool initialized_ = false;
    bool showing_ = false;
    std::string showing_placement_;
    int shown_count_ = 0;
};

}  // namespace engine
