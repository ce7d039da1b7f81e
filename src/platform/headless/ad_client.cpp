// ad_client.cpp: the scripted advertising client.
#include "platform/headless/ad_client.hpp"

#include <algorithm>

namespace engine::headless {

// Answers the ad calls from two tables filled beforehand, one for readiness and one for content,
// and adds an entry to a shared call list each time. The queries at the end work from that list
// alone, so clearing it empties their results but leaves the scripted answers in place. The tables
// are independent: a placement can be ready without content, or have content while not ready.
std::string ScriptedAdClient::Call::describe() const {
    switch (kind) {
        case CallKind::Initialize:
            return "initialize(" + argument + ", " + (flag ? "true" : "false") + ")";
        case CallKind::IsReady:
            return "is_ready(" + argument + ")";
        case CallKind::GetPlacementContent:
            return "get_placement_content(" + argument + ")";
        case CallKind::Show:
            return "show(" + argument + (flag ? "" : ", not an ad") + ")";
    }
    return "?";
}

void ScriptedAdClient::initialize(std::string game_id, bool test_mode) {
    calls_.push_back(Call{CallKind::Initialize, std::move(game_id), test_mode});
}

bool ScriptedAdClient::is_ready(std::string_view placement) {
    // Recorded before the lookup, so a question about an unknown placement is counted too.
    calls_.push_back(Call{CallKind::IsReady, std::string(placement)});
    auto found = ready_.find(placement);
    return found != ready_.end() && found->second;
}

std::optional<PlacementContent> ScriptedAdClient::get_placement_content(
    std::string_view placement) {
    calls_.push_back(Call{CallKind::GetPlacementContent, std::string(placement)});
    auto found = content_.find(placement);
    // Empty in two cases: the placement has no entry, or its entry was itself set to nullopt.
    return found != content_.end() ? found->second : std::nullopt;
}

void ScriptedAdClient::show(const PlacementContent& content) {
    // Showing changes neither table, so the same placement stays ready and can be shown again.
    calls_.push_back(
        Call{CallKind::Show, content.placement, content.kind == PlacementKind::ShowAd});
}

void ScriptedAdClient::make_available(const std::string& placement) {
    set_ready(placement, true);
    set_content(placement, PlacementContent{placement, PlacementKind::ShowAd});
}

std::vector<std::string> ScriptedAdClient::call_log() const {
    std::vector<std::string> lines;
    for (const Call& call : calls_) {
        lines.push_back(call.describe());
    }
    return lines;
}

int ScriptedAdClient::count(CallKind kind) const {
    return static_cast<int>(
        std::count_if(calls_.begin(), calls_.end(), [&](const Call& c) { return c.kind == kind; }));
}

std::vector<std::string> ScriptedAdClient::shown() const {
    std::vector<std::string> placements;
    for (const Call& call : calls_) {
        if (call.kind == CallKind::Show && call.flag) {
            placements.push_back(call.argument);
        }
    }
    return placements;
}

}  // namespace engine::headless
