// ui_parts.hpp: the widget parts that the scenes' pages are built from, in one look: text
// labels, buttons, panels, sliders and pages on a canvas authored at a square reference size.
#pragma once

#include <string>

#include "platform/colour.hpp"
#include "platform/object.hpp"
#include "platform/widgets.hpp"

namespace alq::ui {

// Every canvas is authored on a square, so that it fits portrait and wide windows alike.
inline constexpr glm::vec2 kCanvasSize{1200.0f, 1200.0f};
// A reference unit is never smaller than half a point, so that a button is at least 44 points
// high, as touch guidelines ask, and text at least 16 points.
inline constexpr float kMinPointsPerUnit = 0.5f;
inline constexpr float kMinButtonHeight = 88.0f;
inline constexpr float kMinFontSize = 32.0f;
inline constexpr float kButtonHeight = 96.0f;

inline constexpr engine::Colour kPanelColour{0.10f, 0.08f, 0.06f, 0.88f};
inline constexpr engine::Colour kBackdropColour{0.05f, 0.05f, 0.07f, 0.92f};
inline constexpr engine::Colour kButtonColour{0.55f, 0.36f, 0.18f, 0.95f};

// The canvas of a scene's widgets, on `object`: authored on kCanvasSize, its units never
// smaller than kMinPointsPerUnit.
engine::Canvas& add_canvas(engine::GameObject& object);
// A child with a text label.
engine::Text& add_text(engine::GameObject& parent, std::string name, engine::Rect rect,
                       std::string text, float font_size);
// A child with a button.
engine::Button& add_button(engine::GameObject& parent, std::string name, engine::Rect rect,
                           std::string label);
// A child with a horizontal slider.
engine::Slider& add_slider(engine::GameObject& parent, std::string name, engine::Rect rect,
                           float min, float max, bool whole_numbers, float value);
// A panel on `object` itself; a blocking one takes the taps that land on it.
engine::Panel& add_panel(engine::GameObject& object, engine::Rect rect, engine::Colour colour,
                         bool blocks);
// A panel on `object` over the whole window, whatever its shape: a page's backdrop.
engine::Panel& add_backdrop(engine::GameObject& object, engine::Colour colour, bool blocks);
// A page of the canvas: a blocking panel over the middle of the canvas, with a title as its
// first child. Hidden unless `shown`.
engine::GameObject& add_page(engine::GameObject& canvas, std::string name, std::string title,
                             bool shown = false);

// The rect of the n-th button of a column of buttons on a page, from the top.
engine::Rect button_row(int n, float top = 380.0f);

}  // namespace alq::ui
