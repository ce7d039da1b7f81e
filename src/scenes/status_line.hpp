// status_line.hpp: the game view's status line, just below the top bar: a small stone of the
// side it names and the words of the match's turn status ("Your move", "White to move", "The
// computer is moving", "The computer is thinking"). It shows only while the match controller
// gives a status.
#pragma once

#include <optional>
#include <string_view>

#include "match/match_controller.hpp"
#include "engine/object.hpp"
#include "engine/widgets.hpp"

namespace alq {

// The status line's object names, for tests and scripts: the line itself, its stone and its
// text label.
namespace status_line {
inline constexpr std::string_view kLine = "StatusLine";
inline constexpr std::string_view kStone = "StatusStone";
inline constexpr std::string_view kText = "StatusText";
// Where the line stands on the board scenes' canvas: centred under the top bar.
inline constexpr engine::Rect kRect{{360.0f, 102.0f}, {480.0f, 56.0f}};
// In a short window (the canvas's short band): in the left-hand bar, under the title, with room
// for its words on three lines.
inline constexpr engine::Rect kShortRect{{10.0f, 180.0f}, {180.0f, 150.0f}};
}  // namespace status_line

// Mirrors the controller's turn status into the line once per frame, after the controller's
// own step. It sits on the line's parent, so it goes on running while the line is hidden.
template <class V>
class StatusLine : public engine::Behaviour {
public:
    engine::Ref<MatchController<V>> controller;
    engine::Ref<engine::GameObject> line;
    engine::Ref<engine::Panel> stone;
    engine::Ref<engine::Text> text;
    engine::Colour white_colour;  // the stone beside the words, by the side they name
    engine::Colour black_colour;

    void update() override;
};

// Adds the status line under `parent` (the game view), hidden until the first frame, and its
// behaviour on `parent`.
template <class V>
StatusLine<V>& add_status_line(engine::GameObject& parent, MatchController<V>& controller,
                               engine::Colour white_stone, engine::Colour black_stone);

// The text of the status line as shown, or nothing when no status line shows (any scene).
std::optional<std::string_view> shown_status_text(const engine::Engine& engine);

extern template class StatusLine<Game12>;
extern template class StatusLine<Game15>;

}  // namespace alq
