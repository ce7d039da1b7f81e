// status_line.cpp: the status line's parts and the frame step that shows the turn status.
#include "scenes/status_line.hpp"

#include <string>

#include "engine/engine.hpp"
#include "scenes/ui_parts.hpp"

namespace alq {

namespace {

// Sizes in the canvas's units. The padding stands left of the stone, between stone and words, and
// right of the words.
constexpr float kStatusFontSize = 34.0f;
constexpr float kStoneSize = 40.0f;
constexpr float kPadding = 12.0f;

}  // namespace

// Step 1. No status: the line hides.
// Step 2. Otherwise its words, and the stone in the colour of the side it names.
template <class V>
void StatusLine<V>::update() {
    // Looks up each part through its `Ref` and skips those that are gone. Without the line itself
    // there is nothing to show or hide.
    const MatchController<V>* match = controller.get();
    engine::GameObject* shown = line.get();
    if (shown == nullptr) {
        return;
    }
    // A match that is gone gives a default-built status, which then passes through the same test
    // as a real one.
    const TurnStatus status = match != nullptr ? match->turn_status() : TurnStatus{};
    if (status.state == TurnState::None) {
        shown->set_active(false);
        return;
    }
    if (engine::Text* label = text.get()) {
        label->text = std::string(turn_status_text(status));
    }
    if (engine::Panel* disc = stone.get()) {
        disc->colour = status.white ? white_colour : black_colour;
    }
    // Shown last, once the words and the colour fit the current status.
    shown->set_active(true);
}

// Builds the line under `parent` and hands its parts to the behaviour that updates them. Both
// stone colours are kept there, because the one stone panel is recoloured as the named side
// changes.
template <class V>
StatusLine<V>& add_status_line(engine::GameObject& parent, MatchController<V>& controller,
                               engine::Colour white_stone, engine::Colour black_stone) {
    // Anchored as the title bar is: to the window's top edge, centred across it; in a short
    // window to its top left corner, as the left-hand bar is.
    const engine::Anchors top{engine::Anchor::Centre, engine::Anchor::Start};
    const engine::Anchors top_left{engine::Anchor::Start, engine::Anchor::Start};
    // The stone at the line's left, its words beside it.
    const auto stone_rect = [](const engine::Rect& on) {
        // A square set in from the left by the padding and centred on the line's height. In a line
        // from x = 100 to 600, the stone spans 112 to 152.
        return engine::Rect{{on.position.x + kPadding, on.center().y - 0.5f * kStoneSize},
                            {kStoneSize, kStoneSize}};
    };
    const auto text_rect = [](const engine::Rect& on) {
        // Leaves room for padding, stone and padding again, and ends one padding short of the
        // right edge. In the same line from 100 to 600, the words start at 164 and are 424 wide.
        const float left = on.position.x + 2.0f * kPadding + kStoneSize;
        return engine::Rect{{left, on.position.y}, {on.max().x - kPadding - left, on.size.y}};
    };
    engine::GameObject& line = parent.add_child(std::string(status_line::kLine));
    engine::Panel& panel = ui::add_panel(line, status_line::kRect, ui::kPanelColour, false);
    panel.short_rect = status_line::kShortRect;
    engine::GameObject& stone_object = line.add_child(std::string(status_line::kStone));
    engine::Panel& stone =
        ui::add_panel(stone_object, stone_rect(status_line::kRect), white_stone, false);
    stone.disc = true;
    engine::Text& text = ui::add_text(line, std::string(status_line::kText),
                                      text_rect(status_line::kRect), "", kStatusFontSize);
    // Panel, stone and words need the same anchors, or they would drift apart as the window
    // changes size. The casts give the braced list the single element type that the loop needs.
    for (engine::Widget* widget :
         {static_cast<engine::Widget*>(&panel), static_cast<engine::Widget*>(&stone),
          static_cast<engine::Widget*>(&text)}) {
        widget->anchors = top;
        widget->short_anchors = top_left;
    }
    // Worked out by the same functions from the short rect, so the parts keep their arrangement
    // within the line.
    stone.short_rect = stone_rect(status_line::kShortRect);
    text.short_rect = text_rect(status_line::kShortRect);
    // Stays hidden until `update` finds a status to show.
    line.set_active(false);

    // The behaviour sits on `parent` and not on the line, so hiding the line does not deactivate
    // the object that carries it.
    auto& status = parent.add_component<StatusLine<V>>();
    status.controller = engine::Ref<MatchController<V>>(&controller);
    status.line = engine::Ref<engine::GameObject>(&line);
    status.stone = engine::Ref<engine::Panel>(&stone);
    status.text = engine::Ref<engine::Text>(&text);
    status.white_colour = white_stone;
    status.black_colour = black_stone;
    return status;
}

// Finds the words by object name and gives nothing while the line is missing or hidden. The view
// points into the widget's own string, so copy it if it must last beyond the next `update`, which
// assigns that string anew.
std::optional<std::string_view> shown_status_text(const engine::Engine& engine) {
    const engine::GameObject* line = engine.find(status_line::kLine);
    if (line == nullptr) {
        return std::nullopt;
    }
    for (int c = 0; c < line->child_count(); ++c) {
        const engine::GameObject* child = line->child(c);
        // A hidden line makes its children inactive in the hierarchy, so words left from an
        // earlier status are not reported.
        if (child->name() == status_line::kText && child->active_in_hierarchy()) {
            if (const auto* text = child->get_component<engine::Text>()) {
                return std::string_view(text->text);
            }
        }
    }
    return std::nullopt;
}

// Both the class's `update` and the adding function are defined in this source file, so each
// variant must be instantiated here for other files to link to it.
template class StatusLine<Game12>;
template class StatusLine<Game15>;
template StatusLine<Game12>& add_status_line(engine::GameObject&, MatchController<Game12>&,
                                             engine::Colour, engine::Colour);
template StatusLine<Game15>& add_status_line(engine::GameObject&, MatchController<Game15>&,
                                             engine::Colour, engine::Colour);

}  // namespace alq
