// engine.cpp: the scene tree, scene loads, lifecycle dispatch and the frame step.
#include "engine/engine.hpp"

#include <algorithm>
#include <cassert>
#include <utility>

namespace engine {

namespace {

// Engine time can drift by rounding when many small steps add up; a wait that is due within
// this margin counts as over.
constexpr double kTimeEpsilon = 1e-9;

}  // namespace

Engine::Engine() = default;

void Engine::set_log(Log* log) {
    log_ = log != nullptr ? log : &null_log_;
    clips_->set_log(*log_);
}

void Engine::set_clips(ClipCatalogue* clips) {
    clips_ = clips != nullptr ? clips : &own_clips_;
    clips_->set_log(*log_);
}

Engine::~Engine() {
    tasks_.clear();
    roots_.clear();
}

GameObject& Engine::create_object(std::string name) {
    auto object = std::make_shared<GameObject>(*this, std::move(name));
    roots_.push_back(object);
    return *object;
}

void Engine::destroy(GameObject& object) {
    anything_destroyed_ = true;
    std::vector<GameObject*> stack{&object};
    while (!stack.empty()) {
        GameObject* current = stack.back();
        stack.pop_back();
        current->destroyed_ = true;
        for (const auto& component : current->components_) {
            component->destroyed_ = true;
        }
        for (const auto& child : current->children_) {
            stack.push_back(child.get());
        }
    }
}

void Engine::destroy(Component& component) {
    component.destroyed_ = true;
    anything_destroyed_ = true;
}

void Engine::dont_destroy_on_load(GameObject& object) {
    GameObject* root = &object;
    while (root->parent_ != nullptr) {
        root = root->parent_;
    }
    root->survives_ = true;
}

void Engine::for_each_object(const std::function<bool(GameObject&)>& visit) const {
    // Depth first with an explicit stack of (object, next child index).
    for (std::size_t r = 0; r < roots_.size(); ++r) {
        GameObject* root = roots_[r].get();
        if (root->destroyed_) {
            continue;
        }
        if (!visit(*root)) {
            return;
        }
        std::vector<std::pair<GameObject*, std::size_t>> stack{{root, 0}};
        while (!stack.empty()) {
            auto& [parent, next] = stack.back();
            if (next >= parent->children_.size()) {
                stack.pop_back();
                continue;
            }
            GameObject* child = parent->children_[next++].get();
            if (child->destroyed_) {
                continue;
            }
            if (!visit(*child)) {
                return;
            }
            stack.emplace_back(child, 0);
        }
    }
}

GameObject* Engine::find(std::string_view name) const {
    GameObject* found = nullptr;
    for_each_object([&](GameObject& object) {
        if (object.name() == name && object.active_in_hierarchy()) {
            found = &object;
            return false;
        }
        return true;
    });
    return found;
}

void Engine::register_scene(std::string name, SceneBuilder builder, SceneKind kind) {
    scenes_[std::move(name)] = {std::move(builder), kind};
}

bool Engine::has_scene(std::string_view name) const {
    return scenes_.find(name) != scenes_.end();
}

bool Engine::load_scene(std::string_view name) {
    if (!has_scene(name)) {
        debug_log("Unknown scene: " + std::string(name));
        return false;
    }
    pending_scene_ = std::string(name);
    scene_load_pending_ = true;
    return true;
}

// A load inside a frame would free objects that the running step still walks, and one inside
// another load would tear down the scene that is being built; both are refused.
bool Engine::load_scene_now(std::string_view name) {
    if (in_frame_) {
        debug_log("load_scene_now refused inside a frame: " + std::string(name));
        return false;
    }
    if (scene_loading_) {
        debug_log("load_scene_now refused during a scene load: " + std::string(name));
        return false;
    }
    if (!has_scene(name)) {
        debug_log("Unknown scene: " + std::string(name));
        return false;
    }
    perform_scene_load(std::string(name));
    return true;
}

void Engine::perform_scene_load(const std::string& name) {
    scene_loading_ = true;
    // A tap aimed at the old scene's screen would land on the new one.
    pending_tap_.reset();
    // 1. Everything that does not survive scene changes goes, and is freed at once.
    for (const auto& root : roots_) {
        if (!root->survives_) {
            destroy(*root);
        }
    }
    free_destroyed();
    // 2. The new scene is built without waking anything.
    scene_awake_ = false;
    current_scene_ = name;
    ++scene_load_count_;
    const RegisteredScene scene = scenes_.at(name);
    current_scene_kind_ = scene.kind;
    scene.builder(*this);
    // 3. Then everything active wakes in scene order; survivors woke long ago.
    scene_awake_ = true;
    for (std::size_t r = 0; r < roots_.size(); ++r) {
        std::shared_ptr<GameObject> root = roots_[r];
        wake_tree(*root);
    }
    scene_loading_ = false;
}

void Engine::wake_tree(GameObject& object) {
    if (!object.active_in_hierarchy()) {
        return;
    }
    std::shared_ptr<GameObject> keep = object.shared_from_this();
    for (std::size_t c = 0; c < object.components_.size(); ++c) {
        if (object.destroyed_) {
            return;
        }
        std::shared_ptr<Component> component = object.components_[c];
        auto* behaviour = dynamic_cast<Behaviour*>(component.get());
        if (behaviour != nullptr && !behaviour->awoken_ && !behaviour->destroyed_) {
            behaviour->awoken_ = true;
            behaviour->awake();
        }
    }
    for (std::size_t c = 0; c < object.children_.size(); ++c) {
        if (object.destroyed_) {
            return;
        }
        std::shared_ptr<GameObject> child = object.children_[c];
        if (!child->destroyed_ && child->active_self_) {
            wake_tree(*child);
        }
    }
}

void Engine::collect_behaviours(std::vector<std::shared_ptr<Behaviour>>& out) const {
    for_each_object([&](GameObject& object) {
        for (const auto& component : object.components_) {
            if (auto behaviour = std::dynamic_pointer_cast<Behaviour>(component)) {
                out.push_back(std::move(behaviour));
            }
        }
        return true;
    });
}

void Engine::step(double delta_seconds) {
    in_frame_ = true;
    delta_time_ = delta_seconds;
    time_ += delta_seconds;
    ++frame_count_;
    next_frame_requested_ = false;
    // 1. Input: the widgets see the pointer and the keys first.
    keys_ = std::exchange(pending_keys_, {});
    note_pointer_use();
    apply_pending_tap();
    pointer_seen_at_ = pointer_.position;
    dispatch_widget_input();
    dispatch_key_input();
    // 2. and 3. Start steps, then updates.
    // One list serves both: a behaviour added during a start step or an update is not started
    // before the next frame, so it would have no update in this one either way.
    std::vector<std::shared_ptr<Behaviour>> behaviours;
    collect_behaviours(behaviours);
    run_start_steps(behaviours);
    run_updates(behaviours);
    // 4. Tasks whose wait is over.
    run_tasks();
    // 5. Free what was destroyed, then load a requested scene.
    free_destroyed();
    if (scene_load_pending_) {
        scene_load_pending_ = false;
        perform_scene_load(pending_scene_);
    }
    pointer_.end_frame();
    in_frame_ = false;
}

void Engine::run_start_steps(const std::vector<std::shared_ptr<Behaviour>>& behaviours) {
    for (const auto& behaviour : behaviours) {
        if (behaviour->is_alive() && behaviour->awoken_ && !behaviour->started_ &&
            behaviour->game_object()->active_in_hierarchy()) {
            behaviour->started_ = true;
            behaviour->start();
        }
    }
}

void Engine::run_updates(const std::vector<std::shared_ptr<Behaviour>>& behaviours) {
    for (const auto& behaviour : behaviours) {
        if (behaviour->is_alive() && behaviour->started_ &&
            behaviour->game_object()->active_in_hierarchy()) {
            behaviour->update();
        }
    }
}

bool Engine::task_owner_alive(const TaskSlot& slot) const {
    std::shared_ptr<Component> owner = slot.owner.lock();
    return owner && owner->is_alive();
}

void Engine::add_task(Behaviour& owner, Task task) {
    if (!task.valid()) {
        return;
    }
    tasks_.push_back(std::make_unique<TaskSlot>(TaskSlot{owner.weak_from_this(), std::move(task)}));
    TaskSlot* slot = tasks_.back().get();
    slot->task.begin(*this);
}

std::optional<double> Engine::next_task_time() const {
    std::optional<double> earliest;
    for (const auto& slot : tasks_) {
        if (!slot->task.done() && task_owner_alive(*slot) &&
            (!earliest || slot->task.wake_time() < *earliest)) {
            earliest = slot->task.wake_time();
        }
    }
    return earliest;
}

void Engine::run_tasks() {
    const std::size_t count = tasks_.size();
    for (std::size_t t = 0; t < count; ++t) {
        TaskSlot* slot = tasks_[t].get();
        if (!slot->task.done() && task_owner_alive(*slot) &&
            time_ + kTimeEpsilon >= slot->task.wake_time()) {
            slot->task.resume();
        }
    }
}

void Engine::free_destroyed() {
    // Tasks end with their behaviour.
    std::erase_if(tasks_, [&](const std::unique_ptr<TaskSlot>& slot) {
        return slot->task.done() || !task_owner_alive(*slot);
    });
    // Objects and components marked destroyed are dropped from the tree.
    if (!std::exchange(anything_destroyed_, false)) {
        return;
    }
    std::vector<GameObject*> stack;
    std::erase_if(roots_, [](const std::shared_ptr<GameObject>& root) { return root->destroyed_; });
    for (const auto& root : roots_) {
        stack.push_back(root.get());
    }
    while (!stack.empty()) {
        GameObject* object = stack.back();
        stack.pop_back();
        std::erase_if(object->children_,
                      [](const std::shared_ptr<GameObject>& child) { return child->destroyed_; });
        std::erase_if(object->components_, [](const std::shared_ptr<Component>& component) {
            return component->destroyed_;
        });
        for (const auto& child : object->children_) {
            stack.push_back(child.get());
        }
    }
}

void Engine::announce(std::string text) {
    if (text.empty()) {
        return;
    }
    if (announcements_.size() >= kAnnouncementsKept) {
        announcements_.erase(announcements_.begin());
    }
    announcements_.push_back(std::move(text));
}

std::vector<std::string> Engine::take_announcements() {
    return std::exchange(announcements_, {});
}

}  // namespace engine
