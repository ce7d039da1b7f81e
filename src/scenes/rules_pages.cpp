// rules_pages.cpp: the rules of both variants, as the rules pages show them.
#include "scenes/rules_pages.hpp"

#include <array>
#include <string>
#include <string_view>

#include "engine/translation.hpp"
#include "scenes/ui_parts.hpp"

namespace alq {

namespace {

// The rules' parts in a short window take their shares of its width and height.
constexpr engine::Anchors kShortScaled{engine::Anchor::Scale, engine::Anchor::Scale};

constexpr std::array<std::string_view, 5> kRulesOfMoving{
    engine::shown_text(
        "White moves first; then the sides take turns. Tap one of your stones, then the point it "
        "goes to."),
    engine::shown_text("A step moves a stone along a line to the next point, which must be empty."),
    engine::shown_text(
        "A jump moves it along a line over an enemy stone next to it, onto the empty point just "
        "beyond. The jumped stone is captured."),
    engine::shown_text(
        "Capturing is never forced, and a move captures one stone at most: after a jump the turn "
        "passes."),
    engine::shown_text(
        "The 12 game: the 5 x 5 board, 12 stones a side. The 15 game: the 31-point board, 15 a "
        "side. Only the centre is empty at the start."),
};

constexpr std::array<std::string_view, 2> kRulesOfWinning{
    engine::shown_text(
        "You win when the other side has no stone left on the board, or cannot move on its turn."),
    engine::shown_text(
        "A match is drawn after 20 moves in a row without a capture while each side has two "
        "stones (or one), and after 100 such moves in any position."),
};

// A part of the rules page: a panel with its paragraphs as one left-aligned text, which wraps
// them and shrinks to fit. Both take a share of the window's height, so that on a tall window
// the wrapped lines have room. The first part also covers the whole window (its backdrop, with
// the page's panel on a child above it), the game's bars included. In a short window the parts
// stand side by side at `short_panel` and `short_text`, in the short band's units, taking their
// shares of the window's width and height.
template <std::size_t N>
engine::GameObject& add_part(engine::GameObject& canvas, std::string name, engine::Rect panel,
                             float text_top, float text_bottom, engine::Rect short_panel,
                             engine::Rect short_text,
                             const std::array<std::string_view, N>& paragraphs,
                             bool covers_window) {
    const engine::Anchors scaled{engine::Anchor::Centre, engine::Anchor::Scale};
    engine::GameObject& part = canvas.add_child(std::move(name));
    if (covers_window) {
        engine::Colour opaque = ui::kBackdropColour;
        opaque.a = 1.0f;
        ui::add_backdrop(part, opaque, true);
    }
    engine::Panel& page =
        ui::add_panel(covers_window ? part.add_child("Page") : part, panel, ui::kPanelColour, true);
    page.anchors = scaled;
    page.short_rect = short_panel;
    page.short_anchors = kShortScaled;
    std::string text;
    for (const std::string_view paragraph : paragraphs) {
        text += (text.empty() ? "" : "\n\n") + std::string(paragraph);
    }
    engine::Text& lines = ui::add_text(
        part, "Text",
        {{panel.position.x + 60.0f, text_top}, {panel.size.x - 120.0f, text_bottom - text_top}},
        std::move(text), 34.0f);
    lines.alignment = engine::TextAlignment::Left;
    lines.anchors = scaled;
    lines.short_rect = short_text;
    lines.short_anchors = kShortScaled;
    part.set_active(false);
    return part;
}

}  // namespace

// In a short window the rules of moving fill the left, and the title, the rules of winning and
// the close button stand on the right.
RulesPages add_rules_pages(engine::GameObject& canvas) {
    engine::GameObject& first = add_part(canvas, "RulesUi", {{60.0f, 60.0f}, {1080.0f, 640.0f}},
                                         170.0f, 680.0f, {{20.0f, 20.0f}, {740.0f, 660.0f}},
                                         {{50.0f, 40.0f}, {680.0f, 620.0f}}, kRulesOfMoving, true);
    engine::Text& title =
        ui::add_text(first, "Title", {{60.0f, 80.0f}, {1080.0f, 80.0f}}, "How to play", 64.0f);
    title.anchors = {engine::Anchor::Centre, engine::Anchor::Scale};
    title.short_rect = engine::Rect{{780.0f, 20.0f}, {400.0f, 90.0f}};
    title.short_anchors = kShortScaled;
    engine::GameObject& second =
        add_part(canvas, "RulesLayout", {{60.0f, 720.0f}, {1080.0f, 420.0f}}, 740.0f, 990.0f,
                 {{780.0f, 120.0f}, {400.0f, 560.0f}}, {{800.0f, 140.0f}, {360.0f, 410.0f}},
                 kRulesOfWinning, false);
    engine::Button& close =
        ui::add_button(second, "Close", {{300.0f, 1010.0f}, {600.0f, ui::kButtonHeight}}, "Close");
    close.anchors = {engine::Anchor::Centre, engine::Anchor::Follow};
    close.short_rect = engine::Rect{{800.0f, 570.0f}, {360.0f, ui::kButtonHeight}};
    close.short_anchors = {engine::Anchor::Follow, engine::Anchor::Follow};
    return RulesPages{first, second, close};
}

}  // namespace alq
