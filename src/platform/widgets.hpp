// widgets.hpp: the user-interface widgets of the engine layer: canvas, panel, text label,
// button and slider.
//
// Widgets are components on objects below a Canvas object. Their rects are given in the
// canvas's reference resolution (origin top left, y down); the canvas scales that layout
// uniformly to fit the window and centres it (letterboxing the spare side). A widget with no
// Canvas above it is laid out in screen pixels.
//
// Input: at frame step 1 the engine calls Engine::dispatch_widget_input(). If the pointer was
// released this frame, the topmost widget under the release point takes it (topmost = last in
// scene order, among active Buttons, Sliders and Panels that block the pointer): a button runs
// its handlers, a slider takes the value at the tap's x position, a blocking panel just
// swallows the tap. A taken release is no board tap (PointerState::taken_by_widget). While the
// engine's ad client shows an overlay (the demo interstitial), a release only closes it.
//
// Drawing is the backend's: it walks the objects in scene order and draws what it finds.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include <glm/vec2.hpp>
#include "platform/colour.hpp"
#include "platform/object.hpp"

namespace engine {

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

// The root of a widget layout.
class Canvas : public Component {
public:
    Canvas() = default;
    explicit Canvas(glm::vec2 reference) : reference_resolution(reference) {}

    // The size the layout is authored in, e.g. 1080 x 1920 (portrait) or 1920 x 1080.
    glm::vec2 reference_resolution{1080.0f, 1920.0f};

    // Screen pixels per reference unit for a window of `screen` pixels: the uniform scale that
    // fits the whole reference area into the window.
    float scale(glm::vec2 screen) const;
    // Screen position of the reference origin (the letterbox offset).
    glm::vec2 offset(glm::vec2 screen) const;
    // A rect in reference units mapped to screen pixels, and a screen point mapped back.
    Rect to_screen(const Rect& reference, glm::vec2 screen) const;
    glm::vec2 to_reference(glm::vec2 screen_point, glm::vec2 screen) const;
};

// Base of the widgets that have a rect.
class Widget : public Component {
public:
    Rect rect;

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

// A push button. A tap released over it runs its handlers in the order they were added.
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

    // Adds a handler. Handlers may load scenes (that happens at frame end), show and hide
    // objects, or destroy objects, this button included.
    void add_handler(Handler handler) { handlers_.push_back(std::move(handler)); }
    void clear_handlers() { handlers_.clear(); }
    std::size_t handler_count() const { return handlers_.size(); }

    // Adds a handler that calls `target.*method()` through a weak handle: a destroyed target
    // is skipped.
    template <class T>
    void add_call(T& target, void (T::*method)()) {
        Ref<T> ref(&target);
        add_handler([ref, method] {
            if (T* live = ref.get()) {
                (live->*method)();
            }
        });
    }
    // Adds a handler that shows (active = true) or hides an object; a destroyed one is skipped.
    void add_set_active(GameObject& object, bool active);

    // Runs the handlers as a tap would (also when not interactable: this is the programmatic
    // click).
    void click();

private:
    std::vector<Handler> handlers_;
};

// A horizontal slider between min and max.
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
    void clear_listeners() { listeners_.clear(); }
    std::size_t listener_count() const { return listeners_.size(); }

    // The value at fraction t in [0, 1] along the track, clamped and rounded, and back.
    float value_at(float t) const;
    float normalized_value() const;

private:
    float constrain(float value) const;

    float value_ = 0.0f;
    // Shared so that a listener added during notification cannot invalidate the one running.
    std::vector<std::shared_ptr<Listener>> listeners_;
};

}  // namespace engine
