// ad_client.hpp: the scripted advertising client of the headless backend. Tests say which
// placements are ready and what content they give; the client records every call in order.
#pragma once

#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/ads.hpp"

namespace engine::headless {

class ScriptedAdClient final : public AdClient {
public:
    enum class CallKind { Initialize, IsReady, GetPlacementContent, Show };

    struct Call {
        CallKind kind;
        // The placement, or for Initialize the game identifier.
        std::string argument;
        // Initialize: the test-mode flag. Show: whether the content was of the ShowAd kind.
        bool flag = false;
        // The call as text, e.g. "initialize(1234567, false)", "is_ready(video)",
        // "get_placement_content(video)", "show(video)".
        std::string describe() const;
    };

    void initialize(std::string game_id, bool test_mode) override;
    bool is_ready(std::string_view placement) override;
    std::optional<PlacementContent> get_placement_content(std::string_view placement) override;
    void show(const PlacementContent& content) override;

    // Scripting. By default no placement is ready and none has content.
    void set_ready(std::string placement, bool ready) { ready_[std::move(placement)] = ready; }
    void set_content(std::string placement, std::optional<PlacementContent> content) {
        content_[std::move(placement)] = std::move(content);
    }
    // Ready, with content of the ShowAd kind.
    void make_available(const std::string& placement);

    const std::vector<Call>& calls() const { return calls_; }
    std::vector<std::string> call_log() const;
    int count(CallKind kind) const;
    // The placements shown with ShowAd content, in order.
    std::vector<std::string> shown() const;
    void clear_calls() { calls_.clear(); }

private:
    std::map<std::string, bool, std::less<>> ready_;
    std::map<std::string, std::optional<PlacementContent>, std::less<>> content_;
    std::vector<Call> calls_;
};

}  // namespace engine::headless
