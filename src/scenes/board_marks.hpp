// board_marks.hpp: the marks on a board that help a person read the match: while a person has
// a stone picked, every point it can move to (a dot for a step, a ring for a capture, and a red
// cross under the stone the capture would take); the Expert's suggested move, when a person asks
// for a hint (two diamonds); after each completed move, its origin (a square outline), its
// target (a filled square) and, for a capture, the point the captured stone was taken from (a
// cross); and a brief fade of a captured stone as it goes to its tray.
#pragma once

#include <array>
#include <string_view>

#include "match/match_controller.hpp"
#include "engine/object.hpp"
#include "rules/reach.hpp"

namespace alq {

// The mark objects' names, for tests and scripts.
namespace board_marks {
inline constexpr std::string_view kGroup = "BoardMarks";
inline constexpr std::string_view kHintStep = "HintStep";
inline constexpr std::string_view kHintCapture = "HintCapture";
inline constexpr std::string_view kHintTaken = "HintTaken";
inline constexpr std::string_view kLastFrom = "LastFrom";
inline constexpr std::string_view kLastTo = "LastTo";
inline constexpr std::string_view kLastTaken = "LastTaken";
// The Expert's suggested move (the Hint button, the H key): its origin and its target.
inline constexpr std::string_view kSuggestedFrom = "SuggestedFrom";
inline constexpr std::string_view kSuggestedTo = "SuggestedTo";

// The captured stone's fade: its alpha goes from 1 down to kFadeLowestAlpha and back to 1 over
// kFadeSeconds.
inline constexpr double kFadeSeconds = 0.4;
inline constexpr float kFadeLowestAlpha = 0.35f;
}  // namespace board_marks

// Drives the marks from the controller, once per frame after the controller's own step. The
// marks are children of the board, so they hide with it.
template <class V>
class BoardMarks : public engine::Behaviour {
public:
    using Stone = StoneOf<V>;
    using ObjectRef = engine::Ref<engine::GameObject>;

    engine::Ref<MatchController<V>> controller;
    float surface_height = 0.0f;  // the height of the board's playing surface
    // No stone reaches more than this many points by a step, or by a jump.
    std::array<ObjectRef, kMaxNeighbours> step_marks;
    std::array<ObjectRef, kMaxJumpTargets> capture_marks;
    std::array<ObjectRef, kMaxJumpTargets> taken_marks;
    ObjectRef last_from, last_to, last_taken;
    ObjectRef suggested_from, suggested_to;

    void update() override;

private:
    // Shows the marks of every point that a tap would play the picked stone to.
    void show_hints(const MatchController<V>& match);
    // Shows the origin and target of the last completed move, and where it captured.
    void show_last_move(const MatchController<V>& match);
    // Shows the origin and target of the Expert's suggestion while there is one.
    void show_suggestion(const MatchController<V>& match);
    // Starts the fade of a newly captured stone and runs the fade under way.
    void fade_capture(const MatchController<V>& match);
    // Stands `mark` on the surface at cell (x, z) and shows it.
    void place(const ObjectRef& mark, std::int32_t x, std::int32_t z) const;
    void set_fading_alpha(float alpha);

    const Stone* seen_capture_ = nullptr;     // the controller's last_captured on the last frame
    engine::Ref<engine::GameObject> fading_;  // the fading stone's object
    double fade_start_ = 0.0;
};

// Adds the marks and their behaviour to `board`, whose playing surface is at `surface_height`.
template <class V>
BoardMarks<V>& add_board_marks(engine::GameObject& board, MatchController<V>& controller,
                               float surface_height);

extern template class BoardMarks<Game12>;
extern template class BoardMarks<Game15>;

}  // namespace alq
