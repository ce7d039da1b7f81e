// rules_pages.cpp: the rules of both variants, as the rules pages show them.
#include "scenes/rules_pages.hpp"

#include <array>
#include <string>
#include <string_view>

#include "scenes/ui_parts.hpp"

namespace alq {

namespace {

constexpr std::array<std::string_view, 5> kRulesOfMoving{
    "White moves first; then the sides take turns. Tap one of your stones, then the point it "
    "goes to.",
    "A step moves a stone along a line to the next point, which must be empty.",
    "A jump moves it along a line over an enemy stone next to it, onto the empty point just "
    "beyond. The jumped stone is captured.",
    "Capturing is never forced, and a move captures one stone at most: after a jump the turn "
    "passes.",
    "The 12 game: the 5 x 5 board, 12 stones a side. The 15 game: the 31-point board, 15 a "
    "side. Only the centre is empty at the start.",
};

constexpr std::array<std::string_view, 2> kRulesOfWinning{
    "You win when the other side has no stone left on the board, or cannot move on its turn.",
    "A match is drawn after 20 moves in a row without a capture while each side has two "
    "stones (or one), and after 100 such moves in any position.",
};

// A part of the rules page: a panel with one left-aligned line per paragraph.
template <std::size_t N>
engine::GameObject& add_part(engine::GameObject& canvas, std::string name, engine::Rect panel,
                             float first_line, float line_step,
                             const std::array<std::string_view, N>& paragraphs) {
    engine::GameObject& part = canvas.add_child(std::move(name));
    ui::add_panel(part, panel, ui::kPanelColour, true);
    for (std::size_t p = 0; p < N; ++p) {
        ui::add_text(part, "Line" + std::to_string(p),
                     {{panel.position.x + 30.0f, first_line + line_step * static_cast<float>(p)},
                      {panel.size.x - 60.0f, line_step - 10.0f}},
                     std::string(paragraphs[p]), 34.0f)
            .alignment = engine::TextAlignment::Left;
    }
    part.set_active(false);
    return part;
}

}  // namespace

RulesPages add_rules_pages(engine::GameObject& canvas) {
    engine::GameObject& first = add_part(canvas, "RulesUi", {{60.0f, 60.0f}, {1080.0f, 640.0f}},
                                         180.0f, 100.0f, kRulesOfMoving);
    ui::add_text(first, "Title", {{60.0f, 80.0f}, {1080.0f, 80.0f}}, "How to play", 64.0f);
    engine::GameObject& second = add_part(canvas, "RulesLayout",
                                          {{60.0f, 720.0f}, {1080.0f, 420.0f}}, 740.0f, 120.0f,
                                          kRulesOfWinning);
    engine::Button& close = ui::add_button(second, "Close",
                                           {{300.0f, 1010.0f}, {600.0f, ui::kButtonHeight}},
                                           "Close");
    return RulesPages{first, second, close};
}

}  // namespace alq
