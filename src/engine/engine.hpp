// engine.hpp: the engine core that game code sees: the scene tree, scenes registered by name,
// lookups, destroy, the frame step, the clock, the pointer and the services (debug log, random
// source, advertising client, audio device, quit).
//
// The frame step runs, in this order:
//   1. input, including the handlers of widgets (a press, drag or release that a widget takes
//      is no board tap; see widgets.hpp);
//   2. pending start steps;
//   3. update of the active behaviours;
//   4. tasks whose wait is over;
//   5. freeing destroyed objects, then any requested scene load.
// Drawing (step 6) is the backend's, after step() returns.
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <glm/vec2.hpp>

#include "engine/ads.hpp"
#include "engine/clips.hpp"
#include "engine/insets.hpp"
#include "engine/log.hpp"
#include "engine/object.hpp"
#include "engine/pointer.hpp"
#include "engine/random.hpp"
#include "engine/task.hpp"

namespace engine {

class AudioDevice;
class Button;
class Widget;

// Builds a scene's objects into the engine.
using SceneBuilder = std::function<void(Engine&)>;

// What a scene shows, as its registration says: a board in 3-D seen through the scene's camera,
// with widgets over it, or a menu: pages of widgets alone, no board behind them (while one shows,
// a backend may ready its drawing of a board).
enum class SceneKind { Board, Menu };

// The engine core. One per running application (tests make one per case).
class Engine {
public:
    Engine();
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;
    ~Engine();

    // --- Scene tree -------------------------------------------------------------------------

    // Creates a root object at the end of the scene order.
    GameObject& create_object(std::string name);
    // Marks an object, its children and their components absent at once; freed at frame end.
    void destroy(GameObject& object);
    void destroy(Component& component);
    // Marks the root of `object` to survive scene loads.
    void dont_destroy_on_load(GameObject& object);

    // The first active object of that name in scene order; hidden objects are not found.
    GameObject* find(std::string_view name) const;
    // The first live component of kind T on an active object, in scene order.
    template <class T>
    T* find_first_of_kind() const {
        T* found = nullptr;
        for_each_object([&](GameObject& object) {
            if (found == nullptr && object.active_in_hierarchy()) {
                found = object.get_component<T>();
            }
            return found == nullptr;
        });
        return found;
    }
    // Visits every live object depth first in scene order until `visit` returns false.
    void for_each_object(const std::function<bool(GameObject&)>& visit) const;

    // --- Scenes -----------------------------------------------------------------------------

    void register_scene(std::string name, SceneBuilder builder, SceneKind kind = SceneKind::Board);
    bool has_scene(std::string_view name) const;
    // Asks for a scene load; it takes effect at the end of the current frame. Returns false
    // (and logs) for an unknown scene.
    bool load_scene(std::string_view name);
    // Loads a scene at once, outside a frame: used to open the first scene of a run. Refuses
    // (logs and returns false) inside a frame, while Engine::step runs, and while another
    // scene is being built or woken; use load_scene there.
    bool load_scene_now(std::string_view name);
    const std::string& current_scene() const { return current_scene_; }
    // What the current scene shows, from its registration; none before the first scene loads.
    std::optional<SceneKind> current_scene_kind() const { return current_scene_kind_; }
    // How many scene loads have taken effect; a reload of the same scene counts too.
    long scene_load_count() const { return scene_load_count_; }

    // --- Frame loop -------------------------------------------------------------------------

    // Runs steps 1 to 5 of one frame that lasted `delta_seconds`.
    void step(double delta_seconds);
    // Engine time in seconds: the elapsed times of all frames so far, the current one included
    // (so 1/60 throughout the first frame at 60 fps), and the current frame's elapsed time.
    double time() const { return time_; }
    double delta_time() const { return delta_time_; }
    // The engine time at which the first waiting task is to be resumed; none while no task of a
    // live behaviour waits. A frame loop with nothing else to do may sleep until then.
    std::optional<double> next_task_time() const;
    long frame_count() const { return frame_count_; }
    // Work that goes on over many frames without changing the picture (a search thought a
    // slice a frame) asks for the next frame at once: a frame loop whose frames show no change
    // would otherwise sleep between them. The request lasts until the next step begins.
    void request_next_frame() { next_frame_requested_ = true; }
    bool next_frame_requested() const { return next_frame_requested_; }
    // True while step() runs (handlers, updates, tasks and the frame-end scene load included).
    bool in_frame() const { return in_frame_; }

    // --- Input ------------------------------------------------------------------------------

    PointerState& pointer() { return pointer_; }
    const PointerState& pointer() const { return pointer_; }
    glm::vec2 screen_size() const { return screen_size_; }
    void set_screen_size(glm::vec2 size) { screen_size_ = size; }
    // Screen units per point: the display's content scale as the screen's units see it (2 on a
    // screen of 192 dots per inch whose units are pixels). The widgets are sized in points.
    float ui_scale() const { return ui_scale_; }
    // Keeps a scale from 0.5 to 8; anything else (not a number included) leaves it as it was.
    void set_ui_scale(float scale) {
        if (scale >= 0.5f && scale <= 8.0f) {
            ui_scale_ = scale;
        }
    }
    // The screen's safe insets in screen units (none by default), kept sane for the screen's
    // size as it is when asked (sane_insets): the canvases lay their widgets out inside them.
    Insets safe_insets() const { return sane_insets(safe_insets_, screen_size_); }
    void set_safe_insets(Insets insets) { safe_insets_ = insets; }
    // A key press for the next frame's input step (from a backend or a script).
    void key_pressed(Key key) { pending_keys_.push_back(key); }
    // The keys pressed for this frame, in order; read by behaviours during the frame.
    const std::vector<Key>& keys_this_frame() const { return keys_; }
    // Frame step 1: the widgets take this frame's press, drag and release (defined with the
    // widgets, which describe the rules).
    void dispatch_widget_input();
    // Scrolls every shown canvas that is taller than the window by `screen_dy` screen units, as
    // a drag by that much would (up for a negative one, showing what lies below); true when one
    // could scroll.
    bool scroll_canvases(float screen_dy);

    // A tap (a press and a release at `screen`) for the next frame's input, on the pointer's
    // own path: a widget over the point takes it, otherwise the board sees it. It waits while
    // the pointer is held or already has a press or release of its own for that frame; a scene
    // load drops it. A second call before it is applied replaces it.
    void tap_next_frame(glm::vec2 screen) { pending_tap_ = screen; }
    bool tap_pending() const { return pending_tap_.has_value(); }

    // Keyboard focus (see widgets.hpp, "Keys"): the focused button, or nullptr. The backend
    // draws it marked (Button::has_focus).
    Button* focused_button() const;
    // The navigation keys (Tab, the arrows, Enter, Space) are `owner`'s while it is alive and
    // its object shown: the engine's focus leaves them alone and lists them in
    // claimed_keys_this_frame() instead. Escape stays the engine's. A later claim replaces it.
    void claim_navigation_keys(Component& owner) { key_claimant_ = Ref<Component>(&owner); }
    bool navigation_keys_claimed() const;
    // True while `owner` holds the claim: the claimed keys of this frame are its own.
    bool holds_navigation_keys(const Component& owner) const {
        return navigation_keys_claimed() && key_claimant_.get() == &owner;
    }
    // The navigation keys of this frame that the claimant holds, in order.
    const std::vector<Key>& claimed_keys_this_frame() const { return claimed_keys_; }
    // True when the player last used the pointer (moved, pressed or released it) rather than a
    // navigation key. One button is lit at a time, by the way last used: using the pointer
    // drops the keyboard focus, and the backend lights the button under the mouse only while
    // this holds (widgets.hpp, "One highlight").
    bool pointer_leads() const { return pointer_leads_; }

    // --- Services ---------------------------------------------------------------------------

    Log& log() const { return *log_; }
    // Writes one line to the debug log.
    void debug_log(std::string_view line) const { log_->write(line); }
    // Also the log of the clip catalogue in use.
    void set_log(Log* log);

    // A new random source from the current factory (clock-seeded unless a test set another).
    std::unique_ptr<RandomSource> make_random() const { return random_factory_(); }
    const RandomFactory& random_factory() const { return random_factory_; }
    void set_random_factory(RandomFactory factory) { random_factory_ = std::move(factory); }

    // Never null: an engine-owned NoAdClient until a backend sets another.
    AdClient* ad_client() const { return ad_client_; }
    // The client must outlive its use by the engine; nullptr restores the NoAdClient.
    void set_ad_client(AdClient* client) {
        ad_client_ = client != nullptr ? client : &no_ad_client_;
    }
    // Null means no audio: every AudioOutput is silent and reads as not playing.
    AudioDevice* audio_device() const { return audio_device_; }
    void set_audio_device(AudioDevice* device) { audio_device_ = device; }
    // The clips by name, for the scenes. Never null: an engine-owned catalogue without a folder
    // (every clip silent) until a backend sets one that loads the game's sound files.
    ClipCatalogue& clips() const { return *clips_; }
    // The catalogue must outlive its use by the engine; nullptr restores the engine's own.
    void set_clips(ClipCatalogue* clips);

    // Announcements for a screen reader: short texts that the scenes say, in the order said
    // (the moves, whose turn it is, the result). Each frame the backend takes them and speaks
    // them its own way: in a browser's page a polite live region reads them; a window of its
    // own has no reader and drops them. At most kAnnouncementsKept wait; older ones are dropped.
    static constexpr std::size_t kAnnouncementsKept = 64;
    void announce(std::string text);
    // The announcements said since the last call, oldest first.
    std::vector<std::string> take_announcements();

    void quit() { quit_requested_ = true; }
    bool quit_requested() const { return quit_requested_; }
    // Whether the platform ends the run when the game quits; where it does not (a page in a
    // browser is left through the browser), the scenes offer no way out of the game.
    bool can_quit() const { return can_quit_; }
    void set_can_quit(bool can_quit) { can_quit_ = can_quit; }

    // --- Used by objects and behaviours -----------------------------------------------------

    // True once the current scene's objects have been built and woken.
    bool scene_awake() const { return scene_awake_; }
    // Wakes the behaviours below `object` that are active and have not woken, in scene order.
    void wake_tree(GameObject& object);
    void add_task(Behaviour& owner, Task task);

private:
    // The pointer gesture from a press to its release: whether it is under way, whether it was
    // pressed on a widget, and that widget (empty once destroyed).
    struct PointerGesture {
        bool open = false;
        bool on_widget = false;
        Ref<Widget> widget;
        glm::vec2 pressed_at{0.0f};
        glm::vec2 last_at{0.0f};
        bool scrolling = false;  // the gesture became a drag that scrolls the canvases
    };
    struct TaskSlot {
        std::weak_ptr<Component> owner;
        Task task;
    };
    bool task_owner_alive(const TaskSlot& slot) const;
    void run_start_steps(const std::vector<std::shared_ptr<Behaviour>>& behaviours);
    void run_updates(const std::vector<std::shared_ptr<Behaviour>>& behaviours);
    void run_tasks();
    void free_destroyed();
    void perform_scene_load(const std::string& name);
    void collect_behaviours(std::vector<std::shared_ptr<Behaviour>>& out) const;
    // The topmost widget that takes the pointer at a screen point, or nullptr.
    std::shared_ptr<Widget> widget_at(glm::vec2 point) const;
    // A pointer that the player moved, pressed or released since the last frame takes the
    // highlight from the keyboard focus (a queued tap is the keys', and is not counted).
    void note_pointer_use();
    // The queued tap goes onto the pointer unless the pointer is busy.
    void apply_pending_tap();
    // Escape presses the topmost shown cancel button; the navigation keys move and press the
    // focus, unless they are claimed.
    void dispatch_key_input();
    // A shown, interactable, live button that is the topmost widget at its own middle.
    bool focusable(const Button& button) const;
    // Moves the focus `steps` along the focusable buttons in scene order, wrapping.
    void move_focus(int steps);

    std::vector<std::shared_ptr<GameObject>> roots_;
    struct RegisteredScene {
        SceneBuilder builder;
        SceneKind kind = SceneKind::Board;
    };
    std::map<std::string, RegisteredScene, std::less<>> scenes_;
    std::string current_scene_;
    std::optional<SceneKind> current_scene_kind_;
    long scene_load_count_ = 0;
    bool next_frame_requested_ = false;
    // Something was destroyed since the last free: the tree needs a sweep.
    bool anything_destroyed_ = false;
    std::string pending_scene_;
    bool scene_load_pending_ = false;
    bool scene_awake_ = false;
    bool scene_loading_ = false;
    bool in_frame_ = false;
    std::vector<std::unique_ptr<TaskSlot>> tasks_;

    double time_ = 0.0;
    double delta_time_ = 0.0;
    long frame_count_ = 0;
    PointerState pointer_;
    std::vector<Key> pending_keys_;
    std::vector<Key> keys_;
    PointerGesture gesture_;
    std::optional<glm::vec2> pending_tap_;
    Ref<Button> focus_;
    bool pointer_leads_ = true;
    glm::vec2 pointer_seen_at_{0.0f};  // where the last frame's input left the pointer
    Ref<Component> key_claimant_;
    std::vector<Key> claimed_keys_;
    glm::vec2 screen_size_{1280.0f, 720.0f};
    float ui_scale_ = 1.0f;
    Insets safe_insets_;

    NullLog null_log_;
    Log* log_ = &null_log_;
    RandomFactory random_factory_ = clock_seeded_random();
    NoAdClient no_ad_client_;
    AdClient* ad_client_ = &no_ad_client_;
    AudioDevice* audio_device_ = nullptr;
    ClipCatalogue own_clips_{null_log_};
    ClipCatalogue* clips_ = &own_clips_;
    bool quit_requested_ = false;
    std::vector<std::string> announcements_;
    bool can_quit_ = true;
};

}  // namespace engine
