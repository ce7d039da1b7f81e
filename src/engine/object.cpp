// object.cpp: scene objects, components and behaviours.
#include "engine/object.hpp"

#include "engine/engine.hpp"
#include "engine/task.hpp"

namespace engine {

Engine& Component::engine() const {
    assert(owner_ != nullptr && "Component::engine: the component is not attached to an object");
    return owner_->engine();
}

bool Component::is_alive() const {
    // A free-standing component has no owner to ask, so only its own flag counts.
    return !destroyed_ && (owner_ == nullptr || owner_->is_alive());
}

Behaviour::~Behaviour() = default;

void Behaviour::start_task(Task task) {
    assert(game_object() != nullptr && "Behaviour::start_task: tasks need an attached behaviour");
    engine().add_task(*this, std::move(task));
}

GameObject::GameObject(Engine& engine, std::string name)
    : engine_(&engine), name_(std::move(name)) {}

GameObject::~GameObject() {
    // Components and children are held by shared pointers, so one that is also held elsewhere can
    // outlive this object; clearing its back pointer keeps it from reaching freed memory.
    for (auto& component : components_) {
        component->owner_ = nullptr;
    }
    for (auto& child : children_) {
        child->parent_ = nullptr;
    }
}

void GameObject::set_active(bool active) {
    if (active_self_ == active) {
        return;
    }
    active_self_ = active;
    // The flag is set first because active_in_hierarchy reads it; under a hidden parent nothing
    // wakes here.
    if (active && engine_->scene_awake() && active_in_hierarchy()) {
        engine_->wake_tree(*this);
    }
}

bool GameObject::active_in_hierarchy() const {
    for (const GameObject* object = this; object != nullptr; object = object->parent_) {
        if (!object->active_self_ || object->destroyed_) {
            return false;
        }
    }
    return true;
}

GameObject* GameObject::child(int index) const {
    if (index < 0) {
        return nullptr;
    }
    int live = 0;
    // Destroyed children can still be in the list, so they are skipped without using up an index:
    // with the first of three destroyed, index 0 gives the second.
    for (const auto& candidate : children_) {
        if (!candidate->destroyed_) {
            if (live == index) {
                return candidate.get();
            }
            ++live;
        }
    }
    return nullptr;
}

int GameObject::child_count() const {
    int live = 0;
    for (const auto& candidate : children_) {
        live += candidate->destroyed_ ? 0 : 1;
    }
    return live;
}

GameObject& GameObject::add_child(std::string name) {
    // Shared ownership is what lets a Ref be made later from a plain pointer to the child.
    auto object = std::make_shared<GameObject>(*engine_, std::move(name));
    object->parent_ = this;
    children_.push_back(object);
    return *object;
}

glm::vec3 GameObject::position() const {
    glm::vec3 world = local_position_;
    for (const GameObject* up = parent_; up != nullptr; up = up->parent_) {
        world += up->local_position_;
    }
    return world;
}

void GameObject::set_position(const glm::vec3& world) {
    // Only the offset from the parent is stored: under a parent at x = 2, world x = 5 is kept as
    // 3.
    local_position_ = parent_ != nullptr ? world - parent_->position() : world;
}

void GameObject::attach(std::shared_ptr<Component> component) {
    // The owner is set and the component listed before any waking, since engine() asserts that
    // there is an owner.
    component->owner_ = this;
    components_.push_back(component);
    auto* behaviour = dynamic_cast<Behaviour*>(component.get());
    if (behaviour != nullptr && engine_->scene_awake() && active_in_hierarchy()) {
        engine_->wake_tree(*this);
    }
}

}  // namespace engine
