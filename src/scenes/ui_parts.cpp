// ui_parts.cpp: the widget parts of the scenes' pages.
#include "scenes/ui_parts.hpp"

#include <algorithm>
#include <utility>

namespace alq::ui {

engine::Canvas& add_canvas(engine::GameObject& object) {
    auto& canvas = object.add_component<engine::Canvas>(kCanvasSize);
    canvas.min_points_per_unit = kMinPointsPerUnit;
    canvas.short_size = kShortBand;
    return canvas;
}

engine::Text& add_text(engine::GameObject& parent, std::string name, engine::Rect rect,
                       std::string text, float font_size) {
    engine::GameObject& object = parent.add_child(std::move(name));
    auto& label = object.add_component<engine::Text>();
    label.rect = rect;
    label.text = std::move(text);
    // A smaller request is raised without notice: 24 becomes 32, while 64 stays as asked.
    label.font_size = std::max(font_size, kMinFontSize);
    return label;
}

engine::Button& add_button(engine::GameObject& parent, std::string name, engine::Rect rect,
                           std::string label) {
    engine::GameObject& object = parent.add_child(std::move(name));
    auto& button = object.add_component<engine::Button>();
    // Only the height grows, so the top edge stays put: a rect 60 high becomes 88 and reaches 28
    // units further down, which the row below has to allow for.
    rect.size.y = std::max(rect.size.y, kMinButtonHeight);
    button.rect = rect;
    button.label = std::move(label);
    button.font_size = 44.0f;
    button.colour = kButtonColour;
    return button;
}

engine::Slider& add_slider(engine::GameObject& parent, std::string name, engine::Rect rect,
                           float min, float max, bool whole_numbers, float value) {
    engine::GameObject& object = parent.add_child(std::move(name));
    auto& slider = object.add_component<engine::Slider>();
    slider.rect = rect;
    slider.min = min;
    slider.max = max;
    slider.whole_numbers = whole_numbers;
    // The value goes in last, once the range and the whole-number rule are set, and without
    // notice, so that building a page does not count as the player moving the slider.
    slider.set_value_without_notify(value);
    return slider;
}

engine::Panel& add_panel(engine::GameObject& object, engine::Rect rect, engine::Colour colour,
                         bool blocks) {
    auto& panel = object.add_component<engine::Panel>();
    panel.rect = rect;
    panel.colour = colour;
    panel.blocks_pointer = blocks;
    return panel;
}

engine::Panel& add_backdrop(engine::GameObject& object, engine::Colour colour, bool blocks) {
    engine::Panel& panel = add_panel(object, {{0.0f, 0.0f}, kCanvasSize}, colour, blocks);
    panel.anchors = {engine::Anchor::Stretch, engine::Anchor::Stretch};
    panel.covers_window = true;
    return panel;
}

engine::GameObject& add_page(engine::GameObject& canvas, std::string name, std::string title,
                             bool shown) {
    engine::GameObject& page = canvas.add_child(std::move(name));
    add_panel(page, {{150.0f, 150.0f}, {900.0f, 900.0f}}, kPanelColour, true).short_rect =
        kShortPagePanel;
    // The title's rect is measured on the canvas, like the panel's, not from the panel's corner.
    // As child 0 it shifts the parts added later: the child(2) that GlobalControlScript::update
    // looks up on a page is the second part after the title.
    add_text(page, "Title", {{150.0f, 190.0f}, {900.0f, 90.0f}}, std::move(title), 64.0f)
        .short_rect = engine::Rect{{20.0f, 125.0f}, {1160.0f, 80.0f}};
    page.set_active(shown);
    return page;
}

// Rows are 120 apart. From the default top, row 4 spans 860 to 956; a row 5 would end at 1076,
// below the page panel's edge at 1050.
engine::Rect button_row(int n, float top) {
    return {{300.0f, top + static_cast<float>(n) * (kButtonHeight + 24.0f)},
            {600.0f, kButtonHeight}};
}

// Rows are 106 apart, so the four start at 560, 666, 772 and 878, and the last ends at 974.
engine::Rect settings_row(int n) {
    return {{300.0f, 560.0f + static_cast<float>(n) * (kButtonHeight + 10.0f)},
            {600.0f, kButtonHeight}};
}

// The columns span 60 to 580 and 620 to 1140. From the default top, row 3 ends at 686, the last to
// fit the band's 700.
engine::Rect short_cell(int column, int row, float top) {
    return {{60.0f + static_cast<float>(column) * 560.0f,
             top + static_cast<float>(row) * (kButtonHeight + 24.0f)},
            {520.0f, kButtonHeight}};
}

}  // namespace alq::ui
