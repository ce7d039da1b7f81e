// object.hpp: scene objects, components, behaviours and the weak handles between them.
//
// A GameObject has a name, an own active flag, a parent, ordered children, a world position
// (children follow their parent) and components that it owns. A Behaviour is a component with
// the three lifecycle steps awake, start and update, which the Engine dispatches. Objects and
// components are destroyed at once (lookups skip them, handles read as empty) and freed at the
// end of the frame. Ref<T> is the only kind of reference that may outlive a frame.
#pragma once

#include <cassert>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

#include <glm/vec3.hpp>

namespace engine {

class Engine;
class GameObject;
class Task;

// Anything that can be destroyed: a GameObject or a Component.
class Destroyable {
public:
    virtual ~Destroyable() = default;
    // False from the moment the object (or, for a component, its owner) is destroyed.
    virtual bool is_alive() const = 0;
};

// Weak handle to a scene object or component. It reads as empty once its target is destroyed,
// even before the target's memory is freed at the end of the frame.
template <class T>
class Ref {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    explicit Ref(const std::shared_ptr<T>& target) : target_(target) {}
    // Handle to an object that is owned by the engine (or by a shared_ptr elsewhere); empty for
    // one that nothing shares, such as a local variable.
    Ref(T* target) {
        if (target != nullptr) {
            target_ = std::static_pointer_cast<T>(target->weak_from_this().lock());
        }
    }
    template <class U>
        requires std::is_convertible_v<U*, T*> Ref(const Ref<U>& other) : target_(other.weak()) {}

        // The live target, or nullptr when it was destroyed or never set.
        T* get() const {
            std::shared_ptr<T> locked = target_.lock();
            if (!locked || !locked->is_alive()) {
                return nullptr;
            }
            return locked.get();
        }
        T* operator->() const {
            T* target = get();
            assert(target != nullptr && "Ref: dereferenced an empty or destroyed handle");
            return target;
        }
        T& operator*() const {
            return *operator->();
        }
        explicit operator bool() const {
            return get() != nullptr;
        }
        void reset() {
            target_.reset();
        }
        const std::weak_ptr<T>& weak() const {
            return target_;
        }

        friend bool operator==(const Ref& a, const Ref& b) {
            return a.get() == b.get();
        }
        friend bool operator==(const Ref& a, const T* b) {
            return a.get() == b;
        }

    private:
        std::weak_ptr<T> target_;
};

// Base of everything that is attached to a GameObject. A component may also be created on its
// own (std::make_shared) for code that needs its data without a scene; then it has no owner.
class Component : public Destroyable, public std::enable_shared_from_this<Component> {
public:
    Component() = default;
    Component(const Component&) = delete;
    Component& operator=(const Component&) = delete;
    ~Component() override = default;

    // The owning object, or nullptr for a free-standing component.
    GameObject* game_object() const { return owner_; }
    // The engine of the owning object; the component must be attached.
    Engine& engine() const;
    bool is_alive() const override;
    bool is_destroyed() const { return destroyed_; }

private:
    friend class GameObject;
    friend class Engine;
    GameObject* owner_ = nullptr;
    bool destroyed_ = false;
};

// A component with lifecycle steps. awake runs once when the object is first active after its
// scene loads (in scene order), start once before the first update, update every frame while
// the object is active and the behaviour alive.
class Behaviour : public Component {
public:
    ~Behaviour() override;

    virtual void awake() {}
    virtual void start() {}
    virtual void update() {}

    // Starts a resumable task owned by this behaviour. Its first step runs at once, up to its
    // first wait; the task ends with the behaviour.
    void start_task(Task task);

    bool has_awoken() const { return awoken_; }
    bool has_started() const { return started_; }

private:
    friend class Engine;
    bool awoken_ = false;
    bool started_ = false;
};

// A node of the scene tree.
class GameObject : public Destroyable, public std::enable_shared_from_this<GameObject> {
public:
    GameObject(Engine& engine, std::string name);
    GameObject(const GameObject&) = delete;
    GameObject& operator=(const GameObject&) = delete;
    ~GameObject() override;

    const std::string& name() const { return name_; }
    void set_name(std::string name) { name_ = std::move(name); }

    // The own flag, whatever the parents say.
    bool active_self() const { return active_self_; }
    // Shows or hides the object. Showing an object after its scene has woken wakes the
    // behaviours below it that have not woken yet.
    void set_active(bool active);
    // True when this object and all its parents are active and none is destroyed.
    bool active_in_hierarchy() const;

    bool is_alive() const override { return !destroyed_; }
    bool is_destroyed() const { return destroyed_; }

    GameObject* parent() const { return parent_; }
    // The index-th live child, counting hidden children; nullptr when out of range.
    GameObject* child(int index) const;
    // The number of live children, hidden ones included.
    int child_count() const;
    // Creates a new child at the end of the child list.
    GameObject& add_child(std::string name);

    // World position; setting it moves the children along.
    glm::vec3 position() const;
    void set_position(const glm::vec3& world);
    glm::vec3 local_position() const { return local_position_; }
    void set_local_position(const glm::vec3& local) { local_position_ = local; }

    // Attaches a new component. A behaviour added after the scene has woken, to an active
    // object, wakes at once.
    template <class T, class... Args>
    T& add_component(Args&&... args) {
        auto component = std::make_shared<T>(std::forward<Args>(args)...);
        T& ref = *component;
        attach(component);
        return ref;
    }
    // The first live component of kind T on this object, or nullptr.
    template <class T>
    T* get_component() const {
        for (const auto& component : components_) {
            if (!component->destroyed_) {
                if (auto* typed = dynamic_cast<T*>(component.get())) {
                    return typed;
                }
            }
        }
        return nullptr;
    }
    const std::vector<std::shared_ptr<Component>>& components() const { return components_; }

    // Marks this object (which must be a root) to survive scene loads.
    bool survives_scene_changes() const { return survives_; }

    Engine& engine() const { return *engine_; }

private:
    friend class Engine;
    void attach(std::shared_ptr<Component> component);

    Engine* engine_;
    std::string name_;
    bool active_self_ = true;
    bool destroyed_ = false;
    bool survives_ = false;
    GameObject* parent_ = nullptr;
    std::vector<std::shared_ptr<GameObject>> children_;
    std::vector<std::shared_ptr<Component>> components_;
    glm::vec3 local_position_{0.0f};
};

}  // namespace engine
