// ui_parts.hpp: the widget parts that the scenes' pages are built from, in one look: text
// labels, buttons, panels, sliders and pages on a canvas authored at a square reference size.
#pragma once

#include <string>

#include "engine/colour.hpp"
#include "engine/object.hpp"
#include "engine/widgets.hpp"

namespace alq::ui {

// Every canvas is authored on a square, so that it fits portrait and wide windows alike.
inline constexpr glm::vec2 kCanvasSize{1200.0f, 1200.0f};
// A reference unit is never smaller than half a point, so that a button is at least 44 points
// high, as touch guidelines ask, and text at least 16 points.
inline constexpr float kMinPointsPerUnit = 0.5f;
inline constexpr float kMinButtonHeight = 88.0f;
inline constexpr float kMinFontSize = 32.0f;
inline constexpr float kButtonHeight = 96.0f;
// The band that a short window (a phone turned to landscape, down to 360 points high) shows the
// pages in at the least unit size: as wide as the canvas, so that a centred column of buttons
// (button_row) reads the same in it, and short enough for that window. A page's panel takes
// its lower part, a scene's title the strip above.
inline constexpr glm::vec2 kShortBand{1200.0f, 700.0f};
inline constexpr engine::Rect kShortPagePanel{{20.0f, 110.0f}, {1160.0f, 590.0f}};
// A settings page's volume, in a short window: on the left, beside its column of buttons.
inline constexpr engine::Rect kShortVolumeLabel{{60.0f, 320.0f}, {520.0f, 60.0f}};
inline constexpr engine::Rect kShortVolumeSlider{{110.0f, 400.0f}, {420.0f, 72.0f}};

inline constexpr engine::Colour kPanelColour{0.10f, 0.08f, 0.06f, 0.88f};
inline constexpr engine::Colour kBackdropColour{0.05f, 0.05f, 0.07f, 0.92f};
inline constexpr engine::Colour kButtonColour{0.55f, 0.36f, 0.18f, 0.95f};

// The canvas of a scene's widgets, on `object`: authored on kCanvasSize, its units never
// smaller than kMinPointsPerUnit, with the short band kShortBand.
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
// A page of the canvas: a blocking panel over the middle of the canvas (kShortPagePanel in a
// short window), with a title as its first child. Hidden unless `shown`.
engine::GameObject& add_page(engine::GameObject& canvas, std::string name, std::string title,
                             bool shown = false);

// The rect of the n-th button of a column of buttons on a page, from the top.
engine::Rect button_row(int n, float top = 380.0f);
// The rect of the n-th of the four buttons under a settings page's volume, from the top: a
// column closer than button_row's.
engine::Rect settings_row(int n);
// In the short band: the rect of the button in column `column` (0 on the left, 1 on the right)
// and row `row` of a page's two columns, from `top` down.
engine::Rect short_cell(int column, int row, float top = 230.0f);

}  // namespace alq::ui
