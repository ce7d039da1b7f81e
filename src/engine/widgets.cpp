// widgets.cpp: canvas layout, button and slider behaviour, and the widgets' share of the
// frame's input step (Engine::dispatch_widget_input).
#include "engine/widgets.hpp"

#include <algorithm>
#include <cmath>
#include <utility>

#include "engine/ads.hpp"
#include "engine/catalogue.hpp"
#include "engine/engine.hpp"

namespace engine {

namespace {

// A window less tall than this share of the layout at the least unit size shows the short
// arrangement, when it has one.
constexpr float kLeastHeightShare = 0.82f;

}  // namespace

// --- Canvas -----------------------------------------------------------------------------------

// The uniform scale that fits the reference area into the safe area, raised to the least size
// of a unit.
float Canvas::scale(glm::vec2 whole_screen) const {
    const glm::vec2 screen = insets().safe_size(whole_screen);
    if (reference_resolution.x <= 0.0f || reference_resolution.y <= 0.0f) {
        return 1.0f;
    }
    const float fit =
        std::min(screen.x / reference_resolution.x, screen.y / reference_resolution.y);
    return std::max(fit, min_points_per_unit * points_scale());
}

// The canvas's object and its descendants, walked depth first.
glm::vec2 Canvas::content_span(glm::vec2 screen) const {
    const bool short_window = is_short(screen);
    glm::vec2 span{1e9f, -1e9f};
    const auto visit = [&](const GameObject& object, const auto& self) -> void {
        if (!object.active_in_hierarchy()) {
            return;
        }
        for (const auto& component : object.components()) {
            const auto* widget = dynamic_cast<const Widget*>(component.get());
            if (widget == nullptr || !widget->is_alive() || widget->covers_window) {
                continue;
            }
            const bool own_short = short_window && widget->short_rect.has_value();
            const Rect& rect = own_short ? *widget->short_rect : widget->rect;
            if ((own_short ? widget->short_anchors.y : widget->anchors.y) == Anchor::Centre) {
                span = {std::min(span[0], rect.position.y), std::max(span[1], rect.max().y)};
            }
        }
        for (int c = 0; c < object.child_count(); ++c) {
            self(*object.child(c), self);
        }
    };
    if (const GameObject* root = game_object()) {
        visit(*root, visit);
    }
    return span[0] <= span[1] ? span : glm::vec2(0.0f);
}

// A window as tall as the layout (the short band, in a short window) shows it whole.
float Canvas::scroll_range(glm::vec2 screen) const {
    return scroll_range(screen, content_span(screen));
}

float Canvas::scroll_range(glm::vec2 screen, glm::vec2 span) const {
    const float s = scale(screen);
    if (s <= 0.0f) {
        return 0.0f;
    }
    const float window = insets().safe_size(screen).y / s;
    const float layout = is_short(screen) ? short_size.y : reference_resolution.y;
    if (window >= layout) {
        return 0.0f;
    }
    return std::max(0.0f, span[1] - span[0] + 2.0f * edge_margin - window);
}

bool Canvas::scroll_by(float units, glm::vec2 screen) {
    const float before = scroll;
    scroll = std::clamp(scroll + units, 0.0f, scroll_range(screen));
    return scroll != before;
}

// The safe area is measured in reference units at the least unit size.
bool Canvas::is_short(glm::vec2 whole_screen) const {
    const glm::vec2 screen = insets().safe_size(whole_screen);
    const float least = min_points_per_unit * points_scale();
    if (least <= 0.0f || short_size.x <= 0.0f || short_size.y <= 0.0f) {
        return false;
    }
    const glm::vec2 window = screen / least;
    return window.y < kLeastHeightShare * reference_resolution.y && window.x >= short_size.x;
}

float Canvas::points_scale() const {
    const GameObject* object = game_object();
    return object != nullptr ? object->engine().ui_scale() : ui_scale;
}

Insets Canvas::insets() const {
    const GameObject* object = game_object();
    return object != nullptr ? object->engine().safe_insets() : safe_insets;
}

// The scaled layout is centred in the safe area.
glm::vec2 Canvas::offset(glm::vec2 screen) const {
    const Insets safe = insets();
    return safe.origin() + (safe.safe_size(screen) - reference_resolution * scale(screen)) * 0.5f;
}

namespace {

// One axis of an anchored rect, in reference units: the authored span [start, start + size] of
// a layout `layout` long, placed in a window `window` long.
//   - Start and End keep the distance from their edge, Stretch both distances, Scale keeps
//     the span's share of the window, and Follow its middle's share (but not past the window's
//     edges). A span anchored to an edge within its own half of the layout stays in that half
//     of the window, less half the margin, and is cut short if need be: two labels at the ends
//     of a bar never overlap. A `whole` span (a button's: its touch target) is never cut.
//   - Centre keeps the span's place from the middle while the layout fits. Up and down (given
//     `scroll`, where the window's top falls in the layout), a window shorter than the layout
//     shows the span at its size and place less the scroll. Across, in a narrower
//     window the span narrows to leave the margin at the window's edges, and by a further
//     quarter of how much narrower than the layout it is authored, so that nested spans (a
//     text on its panel) keep some of their gap; its far edge draws toward the middle as the
//     edge of a span centred there would.
glm::vec2 place_span(float start, float size, float layout, float window, Anchor anchor,
                     float margin, const float* scroll = nullptr, bool whole = false) {
    switch (anchor) {
        case Anchor::Start:
            if (start + size <= 0.5f * layout && !whole) {
                return {start, std::clamp(0.5f * (window - margin) - start, 0.0f, size)};
            }
            return {start, size};
        case Anchor::End: {
            const float from = window - (layout - start);
            if (start >= 0.5f * layout && !whole) {
                const float cut = std::clamp(0.5f * (window + margin) - from, 0.0f, size);
                return {from + cut, size - cut};
            }
            return {from, size};
        }
        case Anchor::Stretch:
            return {start, std::max(0.0f, window - (layout - size))};
        case Anchor::Scale:
            return glm::vec2(start, size) * (window / layout);
        case Anchor::Follow: {
            const float from = (start + 0.5f * size) * (window / layout) - 0.5f * size;
            return {window >= size ? std::clamp(from, 0.0f, window - size) : from, size};
        }
        case Anchor::Centre:
            break;
    }
    if (window >= layout) {
        return {start + (window - layout) * 0.5f, size};
    }
    if (scroll != nullptr) {
        return {start - *scroll, size};
    }
    const float room = std::max(0.0f, window - 2.0f * margin);
    const auto narrowed = [&](float length) {
        return std::clamp(std::min(length, room - 0.25f * (layout - length)), 0.0f, length);
    };
    // The span's far edge from the middle narrows as a span centred there would, so a span
    // keeps its place within one around it that narrows too.
    const float offset = start + size * 0.5f - layout * 0.5f;
    const float length = narrowed(size);
    const float reach = 0.5f * narrowed(2.0f * std::abs(offset) + size);
    const float moved = std::max(0.0f, reach - 0.5f * length);
    const float middle = window * 0.5f + (offset < 0.0f ? -moved : moved);
    return {middle - length * 0.5f, length};
}

}  // namespace

Rect Canvas::place(const Rect& rect, glm::vec2 layout, glm::vec2 screen, Anchors anchors,
                   bool whole_window, bool whole_height) const {
    const float s = scale(screen);
    if (s <= 0.0f) {
        return Rect{};
    }
    const Insets safe = whole_window ? Insets{} : insets();
    const glm::vec2 window = safe.safe_size(screen) / s;
    const glm::vec2 x =
        place_span(rect.position.x, rect.size.x, layout.x, window.x, anchors.x, edge_margin);
    // A window too short for the layout shows its content from the top, less the margin, down
    // by the scroll.
    float scrolled = 0.0f;
    if (window.y < layout.y) {
        const glm::vec2 span = content_span(screen);
        scrolled = span[0] - edge_margin + std::clamp(scroll, 0.0f, scroll_range(screen, span));
    }
    const glm::vec2 y = place_span(rect.position.y, rect.size.y, layout.y, window.y, anchors.y,
                                   edge_margin, &scrolled, whole_height);
    return Rect{safe.origin() + glm::vec2(x[0], y[0]) * s, glm::vec2(x[1], y[1]) * s};
}

Rect Canvas::to_screen(const Rect& reference, glm::vec2 screen, Anchors anchors, bool whole_window,
                       bool whole_height) const {
    return place(reference, reference_resolution, screen, anchors, whole_window, whole_height);
}

// The short band is a layout of its own: its spans are placed in the window as the layout's are.
Rect Canvas::short_to_screen(const Rect& band_rect, glm::vec2 screen, Anchors anchors,
                             bool whole_window, bool whole_height) const {
    return place(band_rect, short_size, screen, anchors, whole_window, whole_height);
}

glm::vec2 Canvas::to_reference(glm::vec2 screen_point, glm::vec2 screen) const {
    return (screen_point - offset(screen)) / scale(screen);
}

// --- Widget -----------------------------------------------------------------------------------

// The canvas is searched from the widget's own object upward.
Canvas* Widget::canvas() const {
    for (const GameObject* object = game_object(); object != nullptr; object = object->parent()) {
        if (Canvas* found = object->get_component<Canvas>()) {
            return found;
        }
    }
    return nullptr;
}

Rect Widget::screen_rect(glm::vec2 screen) const {
    const Canvas* layout = canvas();
    if (layout == nullptr) {
        return rect;
    }
    // A button keeps its whole height: its touch target.
    const bool whole_height = dynamic_cast<const Button*>(this) != nullptr;
    Rect placed = short_rect.has_value() && layout->is_short(screen)
                      ? layout->short_to_screen(*short_rect, screen, short_anchors, covers_window,
                                                whole_height)
                      : layout->to_screen(rect, screen, anchors, covers_window, whole_height);
    // In a language that reads from the right the pages mirror: what stood on the left stands on
    // the right, so rows of buttons and the bars run from the right (the board, drawn by the
    // camera, does not mirror).
    if (right_to_left()) {
        placed.position.x = screen.x - placed.position.x - placed.size.x;
    }
    return placed;
}

// --- Button -----------------------------------------------------------------------------------

void Button::add_set_active(GameObject& object, bool active) {
    Ref<GameObject> ref(&object);
    add_handler([ref, active] {
        if (GameObject* live = ref.get()) {
            live->set_active(active);
        }
    });
}

// Handlers run from a copy: one may add or clear handlers, or destroy this button.
void Button::click() {
    std::vector<Handler> handlers = handlers_;
    for (const Handler& handler : handlers) {
        if (handler) {
            handler();
        }
    }
}

// --- Slider -----------------------------------------------------------------------------------

float Slider::constrain(float value) const {
    const float low = std::min(min, max);
    const float high = std::max(min, max);
    float constrained = std::clamp(value, low, high);
    if (whole_numbers) {
        constrained = std::round(constrained);
    }
    return constrained;
}

// Each notification works on a snapshot of the listener list; the listeners are shared, so a
// re-entrant set_value or add_listener cannot pull the running one from under it.
void Slider::set_value(float value) {
    const float constrained = constrain(value);
    if (constrained == value_) {
        return;
    }
    value_ = constrained;
    std::vector<std::shared_ptr<Listener>> listeners = listeners_;
    for (const auto& listener : listeners) {
        if (*listener) {
            (*listener)(constrained);
        }
    }
}

void Slider::set_value_without_notify(float value) {
    value_ = constrain(value);
}

void Slider::add_listener(Listener listener) {
    listeners_.push_back(std::make_shared<Listener>(std::move(listener)));
}

float Slider::value_at(float t) const {
    return constrain(min + std::clamp(t, 0.0f, 1.0f) * (max - min));
}

float Slider::normalized_value() const {
    return max == min ? 0.0f : (value_ - min) / (max - min);
}

float Slider::value_at_screen_x(float x, glm::vec2 screen) const {
    const Rect track = screen_rect(screen);
    return value_at(track.size.x > 0.0f ? (x - track.position.x) / track.size.x : 0.0f);
}

// --- Input ------------------------------------------------------------------------------------

// Topmost is the last in scene order (depth first, components in order), which is also the one
// drawn last.
std::shared_ptr<Widget> Engine::widget_at(glm::vec2 point) const {
    std::shared_ptr<Widget> top;
    for_each_object([&](GameObject& object) {
        if (!object.active_in_hierarchy()) {
            return true;
        }
        for (const auto& component : object.components()) {
            if (!component->is_alive()) {
                continue;
            }
            auto widget = std::dynamic_pointer_cast<Widget>(component);
            if (!widget) {
                continue;
            }
            const auto* panel = dynamic_cast<const Panel*>(widget.get());
            const bool takes_pointer = dynamic_cast<const Button*>(widget.get()) != nullptr ||
                                       dynamic_cast<const Slider*>(widget.get()) != nullptr ||
                                       (panel != nullptr && panel->blocks_pointer);
            if (takes_pointer && widget->screen_rect(screen_size_).contains(point)) {
                top = std::move(widget);
            }
        }
        return true;
    });
    return top;
}

bool Engine::scroll_canvases(float screen_dy) {
    bool could = false;
    for_each_object([&](GameObject& object) {
        if (object.active_in_hierarchy()) {
            if (auto* canvas = object.get_component<Canvas>(); canvas != nullptr) {
                const float s = canvas->scale(screen_size_);
                if (s > 0.0f && canvas->scroll_range(screen_size_) > 0.0f) {
                    canvas->scroll_by(-screen_dy / s, screen_size_);
                    could = true;
                }
            }
        }
        return true;
    });
    return could;
}

// Step 1 of the frame, by the rules in widgets.hpp:
//   1. an advert overlay takes everything, and a release closes it;
//   2. a press (or a release with no press before it) opens a gesture on the widget under it;
//   3. a pressed slider follows the pointer's x;
//   4. a gesture pressed on another widget that moves up or down far enough, where a canvas
//      can scroll, scrolls the canvases from then on, and clicks nothing;
//   5. the release closes the gesture: a button pressed and released on clicks.
void Engine::dispatch_widget_input() {
    // 1. The advert drawn over everything.
    if (ad_client_->overlay_showing()) {
        if (pointer_.pressed || pointer_.released) {
            pointer_.taken_by_widget = true;
            gesture_ = PointerGesture{};
        }
        if (pointer_.released) {
            ad_client_->dismiss_overlay();
        }
        return;
    }
    // 2. The press decides whose gesture it is.
    if (pointer_.pressed || (pointer_.released && !gesture_.open)) {
        std::shared_ptr<Widget> pressed_on = widget_at(pointer_.position);
        gesture_ = PointerGesture{true,
                                  pressed_on != nullptr,
                                  Ref<Widget>(pressed_on),
                                  pointer_.position,
                                  pointer_.position,
                                  false};
    }
    if (!gesture_.open) {
        return;
    }
    pointer_.taken_by_widget = gesture_.on_widget;
    // 3. A captured slider follows the pointer while it is held and at its release.
    auto* slider = dynamic_cast<Slider*>(gesture_.widget.get());
    if (slider != nullptr && slider->game_object() != nullptr &&
        slider->game_object()->active_in_hierarchy()) {
        slider->set_value(slider->value_at_screen_x(pointer_.position.x, screen_size_));
    }
    // 4. A drag up or down scrolls.
    if (slider == nullptr && gesture_.on_widget && !gesture_.scrolling &&
        std::abs(pointer_.position.y - gesture_.pressed_at.y) > kScrollStartPoints * ui_scale_ &&
        scroll_canvases(pointer_.position.y - gesture_.pressed_at.y)) {
        gesture_.scrolling = true;
        gesture_.widget.reset();
    } else if (gesture_.scrolling) {
        scroll_canvases(pointer_.position.y - gesture_.last_at.y);
    }
    gesture_.last_at = pointer_.position;
    if (!pointer_.released) {
        return;
    }
    // 5. The release ends the gesture; it is the widget's when it lands on one.
    const PointerGesture ended = std::exchange(gesture_, PointerGesture{});
    const std::shared_ptr<Widget> released_on = widget_at(pointer_.position);
    if (released_on != nullptr) {
        pointer_.taken_by_widget = true;
    }
    auto* button = dynamic_cast<Button*>(ended.widget.get());
    if (button != nullptr && button == released_on.get() && button->interactable) {
        button->click();
    }
}

// --- Keys -------------------------------------------------------------------------------------

namespace {

bool is_navigation_key(Key key) {
    return key == Key::Tab || key == Key::Left || key == Key::Right || key == Key::Up ||
           key == Key::Down || key == Key::Enter || key == Key::Space;
}

}  // namespace

bool Button::has_focus() const {
    const GameObject* object = game_object();
    return object != nullptr && object->engine().focused_button() == this;
}

// A handler may have hidden the focused button since the frame's input step: it reads as
// unfocused at once.
Button* Engine::focused_button() const {
    Button* focused = focus_.get();
    return focused != nullptr && focused->interactable &&
                   focused->game_object()->active_in_hierarchy()
               ? focused
               : nullptr;
}

bool Engine::navigation_keys_claimed() const {
    const Component* claimant = key_claimant_.get();
    return claimant != nullptr && claimant->game_object() != nullptr &&
           claimant->game_object()->active_in_hierarchy();
}

bool Engine::focusable(const Button& button) const {
    const GameObject* object = button.game_object();
    return button.is_alive() && button.interactable && object != nullptr &&
           object->active_in_hierarchy() &&
           widget_at(button.screen_rect(screen_size_).center()).get() == &button;
}

void Engine::move_focus(int steps) {
    std::vector<Button*> buttons;
    for_each_object([&](GameObject& object) {
        if (auto* button = object.get_component<Button>();
            button != nullptr && focusable(*button)) {
            buttons.push_back(button);
        }
        return true;
    });
    if (buttons.empty()) {
        focus_.reset();
        return;
    }
    const auto count = static_cast<int>(buttons.size());
    const auto at = std::find(buttons.begin(), buttons.end(), focus_.get());
    const int from =
        at != buttons.end() ? static_cast<int>(at - buttons.begin()) : (steps > 0 ? -1 : count);
    const int to = ((from + steps) % count + count) % count;
    focus_ = Ref<Button>(buttons[static_cast<std::size_t>(to)]);
    // A screen reader says the button that the keys have come to.
    announce(buttons[static_cast<std::size_t>(to)]->label);
    // A page taller than the window scrolls the focused button into view.
    const Rect focused = buttons[static_cast<std::size_t>(to)]->screen_rect(screen_size_);
    if (focused.max().y > screen_size_.y) {
        scroll_canvases(screen_size_.y - focused.max().y);
    } else if (focused.position.y < 0.0f) {
        scroll_canvases(-focused.position.y);
    }
}

void Engine::note_pointer_use() {
    if (pointer_.pressed || pointer_.released || pointer_.position != pointer_seen_at_) {
        pointer_leads_ = true;
        focus_.reset();
    }
}

void Engine::apply_pending_tap() {
    if (!pending_tap_ || pointer_.down || pointer_.pressed || pointer_.released) {
        return;
    }
    pointer_.press_at(*pending_tap_);
    pointer_.release_at(*pending_tap_);
    pending_tap_.reset();
}

// By the rules in widgets.hpp ("Keys"):
//   1. a focus that is no longer focusable is dropped;
//   2. nothing while the advert overlay shows;
//   3. Escape presses the last shown, interactable cancel button in scene order, the one drawn
//      on top;
//   4. claimed navigation keys go to the claimant's list;
//   5. the others move the focus or press the focused button.
// Every navigation key, claimed or not, takes the highlight from the pointer.
void Engine::dispatch_key_input() {
    claimed_keys_.clear();
    // 1.
    if (const Button* focused = focus_.get(); focused != nullptr && !focusable(*focused)) {
        focus_.reset();
    }
    for (const Key key : keys_) {
        // 2.
        if (ad_client_->overlay_showing()) {
            continue;
        }
        // 3.
        if (key == Key::Escape) {
            Button* cancel = nullptr;
            for_each_object([&](GameObject& object) {
                if (object.active_in_hierarchy()) {
                    if (auto* button = object.get_component<Button>();
                        button != nullptr && button->cancel && button->interactable) {
                        cancel = button;
                    }
                }
                return true;
            });
            if (cancel != nullptr) {
                cancel->click();
            }
            continue;
        }
        if (!is_navigation_key(key)) {
            continue;
        }
        pointer_leads_ = false;
        // 4.
        if (navigation_keys_claimed()) {
            claimed_keys_.push_back(key);
            continue;
        }
        // 5.
        switch (key) {
            case Key::Tab:
            case Key::Right:
            case Key::Down:
                move_focus(1);
                break;
            case Key::Left:
            case Key::Up:
                move_focus(-1);
                break;
            default:
                if (Button* focused = focus_.get(); focused != nullptr && focusable(*focused)) {
                    focused->click();
                }
                break;
        }
    }
}

}  // namespace engine
