// widgets.hpp: the user-interface widgets of the engine layer: canvas, panel, text label,
// button and slider.
//
// Widgets are components on objects below a Canvas object. Their rects are given in the
// canvas's reference resolution (origin top left, y down); the canvas scales that layout
// uniformly to fit the window and centres it (letterboxing the spare side). A widget with no
// Canvas above it is laid out in screen pixels.
//
// Sizes in points: a canvas may keep a least size for its units, in points (screen units over
// Engine::ui_scale()), so that on a small, dense screen its buttons and text stay big enough to
// read and touch. The layout then no longer fits the window along one side or both, and each
// widget's anchors place it (Canvas::to_screen): a widget anchored to an edge keeps its
// distance from that edge of the window, a stretched one both distances, a scaled one grows and
// shrinks with the window, and a centred one stays centred and narrows, in step with how wide
// it is, to stay inside the window. Anchors work on a layout that fits as well: the bars of a
// game view sit at the window's edges, and a long text may take a tall window's height.
//
// Safe insets: the canvas lays its widgets out in the screen's safe area (Engine::safe_insets),
// as if that were the window: the bars and buttons at its edges keep clear of a notch, rounded
// corners and a home indicator. A widget that covers the window (Widget::covers_window, a page's
// backdrop) is placed in the whole window instead, at the same scale.
//
// Scrolling: a window shorter than the layout at the least unit size (or than the short band,
// in the short arrangement) does not squeeze its centred widgets together: they keep their
// sizes and gaps and the layout scrolls up and down (Canvas::scroll) over what its shown,
// centred widgets span (Canvas::content_span), starting at their top. A drag pressed on a widget
// that moves up or down by kScrollStartPoints scrolls the shown canvases that can scroll and clicks
// nothing. The widgets anchored to the window's top or bottom edge (the bars) stay where they are.
//
// Short windows: a window too short for the layout at its least unit size (a phone turned to
// landscape) would squeeze a page's column of buttons together. A canvas with a short band
// (Canvas::short_size) shows such a window, when it is at least as wide as the band, at the
// least unit size; a widget with a short rect (Widget::short_rect, its place in that window: a
// page's rows in two columns, say) then takes that rect, authored in the band's own units and
// placed by its short anchors in a band centred in the window, rather than its rect in the
// whole layout. Other widgets keep their rects and anchors (the bars at the window's edges).
//
// Input: at frame step 1 the engine calls Engine::dispatch_widget_input(), which decides what
// this frame's press, drag and release hit; a backend only feeds the pointer. The widget hit is
// the topmost one under the point (the last in scene order among active Buttons, Sliders and
// Panels that block the pointer).
//   - A press opens a gesture on the widget under it, or on the scene when there is none. A
//     release with no press before it (a backend that only saw the release) counts as a press
//     and a release at that point, that is, a tap.
//   - A press on a slider captures it: its value takes the pointer's x at once, and follows the
//     pointer's x on every frame while the button is held, and at the release, wherever the
//     pointer is (set_value: listeners hear only changes). Hiding or destroying the slider
//     ends the following.
//   - A button clicks when the release lands on the same button that the press landed on (and
//     it is interactable). A press on a button released elsewhere clicks nothing; a press on
//     the scene released over a button clicks nothing either.
//   - A blocking panel swallows what lands on it.
//   - A gesture pressed on a widget is the widget's from its press to its release, and a
//     release over a widget is the widget's: PointerState::taken_by_widget, so neither is a
//     board tap. Only a gesture pressed and released over no widget reaches the board.
//   - A tap (press and release in one frame) is the gesture at a single point: a button under
//     it clicks, a slider under it takes the value at the tap's x.
//   - While the engine's ad client shows an overlay (the demo interstitial), every press and
//     release is the overlay's, a release closes it, and a gesture under way is dropped.
//
// Keys, also at frame step 1, in the order they were pressed (none while the ad overlay shows):
//   - Escape presses the topmost shown, interactable cancel button (Button::cancel).
//   - The navigation keys move and press the keyboard focus: Tab, Right and Down move it to the
//     next focusable button in scene order, Left and Up to the one before, wrapping at the ends
//     (from no focus: Tab, Right and Down take the first, Left and Up the last); Enter and
//     Space press the focused button. A button is focusable while it is shown, interactable and
//     the topmost widget at its own middle, so a button that a page covers cannot take the
//     focus, just as a tap there would not reach it. A focus that stops being focusable is
//     dropped. Each move of the focus announces the button's label (Engine::announce).
//   - While a behaviour claims them (Engine::claim_navigation_keys), the navigation keys are
//     the claimant's instead (the board cursor, while the board shows); the focus stays put and
//     nothing is pressed.
//
// One highlight: a button is lit either by the keyboard focus or by the mouse over it, never
// both at once, by whichever the player used last. Moving, pressing or releasing the pointer
// drops the focus; a navigation key makes Engine::pointer_leads() false, and the backend lights
// the button under the mouse only while it is true. (A tap that the board cursor queues is the
// keys' and counts as neither.)
//
// Drawing is the backend's: it walks the objects in scene order and draws what it finds. The
// focused button (Button::has_focus) is drawn with a clear outline in kFocusColour.
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include <glm/vec2.hpp>

#include "engine/colour.hpp"
#include "engine/insets.hpp"
#include "engine/object.hpp"

namespace engine {

// How far a press on a widget must move up or down before it scrolls rather than clicks.
inline constexpr float kScrollStartPoints = 12.0f;

// The colour that marks where the keyboard is: the focused button's outline, the board cursor.
inline constexpr Colour kFocusColour{0.15f, 0.95f, 1.0f, 1.0f};

// An axis-aligned rectangle: top-left corner and size, y down.
struct Rect {
    glm::vec2 position{0.0f};
    glm::vec2 size{0.0f};

    // Half-open on the right and bottom edges; an empty rect contains nothing.
    bool contains(glm::vec2 point) const {
        return size.x > 0.0f && size.y > 0.0f && point.x >= position.x && point.y >= position.y &&
               point.x < position.x + size.x && point.y < position.y + size.y;
    }
    glm::vec2 max() const { return position + size; }
    glm::vec2 center() const { return position + size * 0.5f; }
};

// How a widget's rect follows the window along one axis (see the top of this file).
enum class Anchor {
    Centre,   // with the middle of the layout, narrowing when the window is narrower than it
    Start,    // at its distance from the window's left (or top) edge
    End,      // at its distance from the window's right (or bottom) edge
    Stretch,  // at its distances from both edges
    Scale,    // in proportion: place and length grow and shrink with the window
    Follow,   // its middle in proportion, its length as authored (a button on a scaled panel)
};

// The anchors of a widget, one per axis.
struct Anchors {
    Anchor x = Anchor::Centre;
    Anchor y = Anchor::Centre;
};

// The root of a widget layout.
class Canvas : public Component {
public:
    Canvas() = default;
    explicit Canvas(glm::vec2 reference) : reference_resolution(reference) {}

    // The size the layout is authored in, e.g. 1080 x 1920 (portrait) or 1920 x 1080.
    glm::vec2 reference_resolution{1080.0f, 1920.0f};
    // The least size of a reference unit, in points (0: none, the layout always fits).
    float min_points_per_unit = 0.0f;
    // A centred widget keeps at least this far (reference units) from the window's edges when
    // the window is narrower than the layout.
    float edge_margin = 24.0f;
    // The window's content scale, screen units per point, when the canvas sits on no engine
    // object (on one, the engine's Engine::ui_scale()).
    float ui_scale = 1.0f;
    // The screen's safe insets, in screen units, when the canvas sits on no engine object (on
    // one, the engine's Engine::safe_insets()).
    Insets safe_insets;
    // The size, in reference units, of the band that the widgets' short rects are authored in
    // (see the top of this file); zero: the canvas has no short arrangement.
    glm::vec2 short_size{0.0f};

    // Screen units per reference unit for a window of `screen` units: the uniform scale that
    // fits the whole reference area into the window, or the least size of a unit when that is
    // bigger (a window too short for the layout then scrolls).
    float scale(glm::vec2 screen) const;
    // How far the layout is scrolled down past the top of its content, in reference units.
    float scroll = 0.0f;
    // How far it can scroll: the height of its content less the window's, in reference units;
    // 0 when it fits.
    float scroll_range(glm::vec2 screen) const;
    // The same for a content span already measured (content_span walks every widget).
    float scroll_range(glm::vec2 screen, glm::vec2 span) const;
    // The top and bottom, in the units of the arrangement shown (the layout, or the short band
    // in a short window), of the shown widgets below the canvas that are centred up and down.
    glm::vec2 content_span(glm::vec2 screen) const;
    // Scrolls by `units` (down for positive ones), held within the range; true when it moved.
    bool scroll_by(float units, glm::vec2 screen);
    // True when the window shows the short arrangement: at the least unit size it is less tall
    // than 82 % of the layout, and at least as wide as the short band.
    bool is_short(glm::vec2 screen) const;
    // Screen position of the reference origin (the letterbox offset).
    glm::vec2 offset(glm::vec2 screen) const;
    // A rect in reference units mapped to screen units by its anchors in the safe area (in the
    // whole window for `whole_window`; never cut shorter for `whole_height`, a button's), and a
    // screen point mapped back (by the centred mapping of a layout that fits).
    Rect to_screen(const Rect& reference, glm::vec2 screen, Anchors anchors = {},
                   bool whole_window = false, bool whole_height = false) const;
    // A rect in the short band's units mapped to screen units by its anchors, the band taking
    // the place of the layout.
    Rect short_to_screen(const Rect& band_rect, glm::vec2 screen, Anchors anchors,
                         bool whole_window = false, bool whole_height = false) const;
    glm::vec2 to_reference(glm::vec2 screen_point, glm::vec2 screen) const;
    // Screen units per point.
    float points_scale() const;
    // The safe insets that the canvas lays out within.
    Insets insets() const;

private:
    // A rect authored on a layout of `layout` units (the reference area or the short band)
    // mapped to screen units by its anchors.
    Rect place(const Rect& rect, glm::vec2 layout, glm::vec2 screen, Anchors anchors,
               bool whole_window, bool whole_height) const;
};

// A callable that calls `target.*method(args...)` through a weak handle: once the target is
// destroyed the call does nothing. Button::add_call and Slider::add_call are built on it.
template <class T, class... Args>
std::function<void(Args...)> weak_call(T& target, void (T::*method)(Args...)) {
    return [ref = Ref<T>(&target), method](Args... args) {
        if (T* live = ref.get()) {
            (live->*method)(args...);
        }
    };
}

// Base of the widgets that have a rect.
class Widget : public Component {
public:
    Rect rect;
    Anchors anchors;
    // The rect in a short window (Canvas::is_short), in the units of the canvas's short band,
    // and how it follows the window there; none: `rect` and `anchors` there too.
    std::optional<Rect> short_rect;
    Anchors short_anchors;
    // Placed in the whole window rather than its safe area (a backdrop over everything).
    bool covers_window = false;

    // The nearest live Canvas on this object or above it, or nullptr.
    Canvas* canvas() const;
    // The rect in screen pixels for a window of `screen` pixels.
    Rect screen_rect(glm::vec2 screen) const;
};

// A filled rectangle. With blocks_pointer it swallows taps so the board below does not see
// them (a modal page, for instance).
class Panel : public Widget {
public:
    Colour colour{0.0f, 0.0f, 0.0f, 0.5f};
    bool blocks_pointer = false;
    // Drawn as the circle inscribed in its rect, rimmed (a stone's mark), not as a rounded
    // rectangle.
    bool disc = false;
};

enum class TextAlignment { Left, Center, Right };

// A text label.
class Text : public Widget {
public:
    std::string text;
    // In reference units (pixels of the reference resolution).
    float font_size = 48.0f;
    Colour colour{1.0f, 1.0f, 1.0f, 1.0f};
    TextAlignment alignment = TextAlignment::Center;
};

// A push button. A press and a release on it (a tap) run its handlers in the order they were
// added.
class Button : public Widget {
public:
    using Handler = std::function<void()>;

    std::string label;
    float font_size = 48.0f;
    Colour colour{0.25f, 0.25f, 0.3f, 0.9f};
    Colour label_colour{1.0f, 1.0f, 1.0f, 1.0f};
    // A button that is not interactable takes taps (it still covers what is below) but runs
    // no handler.
    bool interactable = true;
    // The page's way back: Escape presses the topmost shown cancel button.
    bool cancel = false;

    // Adds a handler. Handlers may load scenes (that happens at frame end), show and hide
    // objects, or destroy objects, this button included.
    void add_handler(Handler handler) { handlers_.push_back(std::move(handler)); }
    void clear_handlers() { handlers_.clear(); }
    std::size_t handler_count() const { return handlers_.size(); }

    // Adds a handler that calls `target.*method()` through a weak handle: a destroyed target
    // is skipped.
    template <class T>
    void add_call(T& target, void (T::*method)()) {
        add_handler(weak_call(target, method));
    }
    // Adds a handler that shows (active = true) or hides an object; a destroyed one is skipped.
    void add_set_active(GameObject& object, bool active);

    // Runs the handlers as a tap would (also when not interactable: this is the programmatic
    // click).
    void click();
    // True while this button has the keyboard focus: the backend draws it outlined.
    bool has_focus() const;

private:
    std::vector<Handler> handlers_;
};

// A horizontal slider between min and max. A press on it drags its value (see Input above).
class Slider : public Widget {
public:
    using Listener = std::function<void(float)>;

    float min = 0.0f;
    float max = 1.0f;
    bool whole_numbers = false;
    Colour track_colour{0.2f, 0.2f, 0.2f, 0.9f};
    Colour fill_colour{0.9f, 0.7f, 0.3f, 1.0f};

    float value() const { return value_; }
    // Clamps to [min, max] and rounds when whole_numbers. If the result equals the current
    // value nothing happens; otherwise the value is stored and then every listener is called
    // with it, in the order they were added. A listener may set the value again (re-entrant);
    // the inner call stores and notifies in full before the outer notification goes on.
    void set_value(float value);
    // Stores the (clamped, rounded) value without notifying anyone.
    void set_value_without_notify(float value);
    void add_listener(Listener listener);
    // Adds a listener that calls `target.*method(value)` through a weak handle: a destroyed
    // target is skipped.
    template <class T>
    void add_call(T& target, void (T::*method)(float)) {
        add_listener(weak_call(target, method));
    }
    void clear_listeners() { listeners_.clear(); }
    std::size_t listener_count() const { return listeners_.size(); }

    // The value at fraction t in [0, 1] along the track, clamped and rounded, and back.
    float value_at(float t) const;
    float normalized_value() const;
    // The value under screen x on this slider's track, for a window of `screen` pixels.
    float value_at_screen_x(float x, glm::vec2 screen) const;

private:
    float constrain(float value) const;

    float value_ = 0.0f;
    // Shared so that a listener added during notification cannot invalidate the one running.
    std::vector<std::shared_ptr<Listener>> listeners_;
};

}  // namespace engine
